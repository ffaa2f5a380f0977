// The desktop panels' pieces (common/common_t1, so they show in the hall and the fishing scene
// alike): the fish guide and settings buttons of the side menu, the two panel titles, the guide's
// page card, and the settings panel's slider, switch and buttons.
#include <cmath>
#include <string>

#include "kit/contact_sheet.h"
#include "kit/sheet.h"
#include "ui/ui_widgets.h"

namespace assetgen {
namespace {

using namespace ui;
constexpr double kPi = 3.14159265358979323846;

Sheet& t1() { return shared_sheet("common/common_t1.plist", "common/common_t1.pvr.ccz"); }

void add(const std::string& name, const Image& img) {
    t1().add(name, img);
    review("panel", name, img);
}

void add_pair(const std::string& stem, const Image& normal) {
    add(stem + ".png", normal);
    add(stem + "_d.png", pressed(normal));
}

// An open book with a fish on its right page: the guide.
void icon_guide(cairo_t* cr, double cx, double cy, double r) {
    for (int side : {-1, 1}) {
        const auto page = [&] {
            cairo_new_path(cr);
            cairo_move_to(cr, cx, cy - r * 0.55);
            cairo_curve_to(cr, cx + side * r * 0.4, cy - r * 0.75, cx + side * r * 0.8,
                           cy - r * 0.65, cx + side * r * 0.95, cy - r * 0.5);
            cairo_line_to(cr, cx + side * r * 0.95, cy + r * 0.6);
            cairo_curve_to(cr, cx + side * r * 0.8, cy + r * 0.45, cx + side * r * 0.4,
                           cy + r * 0.5, cx, cy + r * 0.7);
            cairo_close_path(cr);
        };
        page();
        fill_solid(cr, pal::white);
        page();
        stroke_solid(cr, pal::ink, r * 0.1);
    }
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, cx - r * 0.78, cy - r * 0.25 + i * r * 0.25);
        cairo_line_to(cr, cx - r * 0.18, cy - r * 0.32 + i * r * 0.25);
    }
    stroke_solid(cr, pal::sea_mid, r * 0.08);
    FishLook look{pal::orange, pal::coral, pal::red, pal::white, 2, 1.0, 0.55};
    side_fish(cr, cx + r * 0.5, cy + r * 0.02, r * 0.62, look, 0.25);
}

// Three slider rails with their knobs: the settings.
void icon_sliders(cairo_t* cr, double cx, double cy, double r) {
    const double knobs[] = {0.35, -0.4, 0.1};
    for (int i = 0; i < 3; ++i) {
        const double y = cy + (i - 1) * r * 0.55;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - r * 0.8, y);
        cairo_line_to(cr, cx + r * 0.8, y);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        stroke_solid(cr, pal::white, r * 0.16);
        cairo_new_path(cr);
        cairo_arc(cr, cx + knobs[i] * r, y, r * 0.2, 0, 2 * kPi);
        fill_solid(cr, pal::gold);
        stroke_solid(cr, pal::ink, r * 0.08);
    }
    cairo_new_path(cr);
}

// The guide's page: a deep-sea card with a gold trim, like the skill cards.
Image guide_card() {
    const int w = 424, h = 318;
    Canvas c(w, h);
    cairo_t* cr = c;
    auto body = [&](cairo_t* k) { rounded_rect(k, 4, 4, w - 8, h - 8, 22); };
    cartoon_shape(cr, body, 4, 4, w - 8, h - 8,
                  {hex(0x2a7fd6), hex(0x0b2f6b), pal::ink, 3.5, true, false});
    cairo_new_path(cr);
    rounded_rect(cr, 12, 12, w - 24, h - 24, 16);
    stroke_solid(cr, pal::gold, 2.5);
    cairo_new_path(cr);
    return c.image();
}

// One cell of the guide's fish grid: a dark well the picture and its figures sit in.
Image guide_cell() {
    const int w = 128, h = 84;
    Canvas c(w, h);
    cairo_t* cr = c;
    rounded_rect(cr, 2, 2, w - 4, h - 4, 12);
    fill_solid(cr, hex(0x031636, 0.55));
    cairo_new_path(cr);
    rounded_rect(cr, 2, 2, w - 4, h - 4, 12);
    stroke_solid(cr, pal::sea_light.alpha(0.7), 1.5);
    cairo_new_path(cr);
    return c.image();
}

// The slider: a rail with a gold fill drawn over it by the panel, and a round knob.
Image slider_rail(bool filled) {
    const int w = 300, h = 22;
    Canvas c(w, h);
    cairo_t* cr = c;
    rounded_rect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2.0);
    if (filled)
        fill_linear(cr, 0, 0, 0, h, {{0, pal::gold_light}, {1, pal::orange}});
    else
        fill_linear(cr, 0, 0, 0, h, {{0, hex(0x031636)}, {1, pal::navy}});
    stroke_solid(cr, pal::ink, 2);
    cairo_new_path(cr);
    return c.image();
}

Image slider_knob() {
    const int d = 44;
    Canvas c(d, d);
    glossy_ball(c, d / 2.0, d / 2.0, d / 2.0 - 3, pal::gold, 2.5);
    return c.image();
}

// The switch: a pill with the word on its lit or dark side.
Image toggle(bool on) {
    ButtonSpec look;
    look.w = 120;
    look.h = 50;
    look.label = on ? "ON" : "OFF";
    look.text_size = 26;
    look.top = on ? pal::lime : pal::grey;
    look.bottom = on ? pal::green : pal::grey_dark;
    return button(look);
}

}  // namespace

ASSETGEN_STEP(ui_desktop_panels) {
    const Rgba teal_top = hex(0x5eead4), teal_bottom = hex(0x0f766e);
    add_pair("common_guide", round_button(68, teal_top, teal_bottom, icon_guide));
    add_pair("common_option", round_button(68, pal::violet, pal::purple, icon_sliders));
    add("guide_title.png", ribbon_title("FISH GUIDE", 340, 78, pal::teal));
    add("fruit_odds_title.png", ribbon_title("FRUIT ODDS", 340, 78, pal::teal));
    add("option_title.png", ribbon_title("SETTINGS", 340, 78, pal::purple));
    add("guide_card.png", guide_card());
    add("guide_cell.png", guide_cell());
    add("option_rail.png", slider_rail(false));
    add("option_rail_full.png", slider_rail(true));
    add("option_knob.png", slider_knob());
    add_pair("option_on", toggle(true));
    add_pair("option_off", toggle(false));

    ButtonSpec reset;
    reset.w = 240;
    reset.h = 58;
    reset.label = "RESET MY SAVE";
    reset.text_size = 24;
    reset.top = pal::coral;
    reset.bottom = pal::red.darker(0.25);
    add_pair("option_reset", button(reset));
    ButtonSpec keep = reset;
    keep.w = 180;
    keep.label = "KEEP IT";
    keep.top = pal::lime;
    keep.bottom = pal::green;
    add_pair("option_keep", button(keep));
    ButtonSpec wipe = reset;
    wipe.w = 180;
    wipe.label = "RESET";
    add_pair("option_wipe", button(wipe));
    // Each language's button names it in its own words, whichever language is played.
    ButtonSpec lang = keep;
    lang.w = 130;
    lang.h = 50;
    lang.text_size = 24;
    lang.top = hex(0x5ec8ff);
    lang.bottom = hex(0x1b5fb8);
    lang.label = "English";
    add_pair("option_lang_en", button(lang));
    lang.label = "\u4E2D\u6587";  // 中文
    add_pair("option_lang_zh", button(lang));
}

}  // namespace assetgen
