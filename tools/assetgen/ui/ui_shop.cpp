// The second common sheet (common/common_t2): everything a panel opened from both the hall and
// the fishing scene shows: shop cards, the VIP pack, VIP and cannon cards, the relief-fund slot
// machine, the busy indicator, the loading glint, the bottom-bar buttons and the panel titles.
#include <cmath>
#include <string>

#include "kit/contact_sheet.h"
#include "kit/sheet.h"
#include "ui/ui_widgets.h"

namespace assetgen {
namespace {

using namespace ui;
// Draws a second sprite sheet in the same manner: functions in the unnamed namespace return
// finished images, and the ASSETGEN_STEP blocks name them and hand them to add(), which passes
// them to the sheet and to the review page. Many cards are backgrounds with wells and plates left
// empty for figures laid over them, so their positions are a contract with the panels that use
// them. Several of those heights are counted from the bottom edge and converted to cairo's
// downward axis. Paths survive the fill and stroke helpers and are cleared by hand between shapes.
constexpr double kPi = 3.14159265358979323846;

Sheet& t2() { return shared_sheet("common/common_t2.plist", "common/common_t2.pvr.ccz"); }

// Lists its pictures for review under "panel" without a choice of group. The unnamed namespace
// makes this function private to its source file, so helpers of the same name elsewhere can target
// a different sheet.
void add(const std::string& name, const Image& img) {
    t2().add(name, img);
    review("panel", name, img);
}
// The pressed look comes from the finished normal picture. Use it for things that react to a
// touch; single-state pictures and those whose "_d" means something else go through add()
// directly.
void add_pair(const std::string& stem, const Image& normal) {
    add(stem + ".png", normal);
    add(stem + "_d.png", pressed(normal));
}

// Text whose ink box ends at `right` (y measured from the top).
void text_right(cairo_t* cr, std::string_view t, double right, double cy, const TextStyle& ts) {
    // The text is measured with the same style it is drawn in, because draw_text centres on x and
    // the shift must be exactly half the width. For right = 98 and a width of 60 the centre is 68
    // and the text covers 38 to 98.
    const TextBox b = measure_text(t, ts);
    draw_text(cr, t, right - b.width / 2, cy, ts);
}

// ---- bottom bar and arrows ----

Image bar_button(const std::string& label, const Rgba& top, const Rgba& bottom,
                 const IconFn& icon) {
    const int w = 120, h = 104;
    Canvas c(w, h);
    cairo_t* cr = c;
    auto tile = [&](cairo_t* k) { rounded_rect(k, 10, 4, 100, 78, 24); };
    cartoon_shape(cr, tile, 10, 4, 100, 78, {top, bottom, pal::ink, 3, true, true});
    icon(cr, 60, 42, 28);
    TextStyle ts = caption(22, pal::white);
    ts.fill_bottom = pal::gold_light;
    ts.outline_width = 3.5;
    // The label may take 112 of the 120 pixels, more than the 100 pixel tile, so longer words can
    // stick out a little at both sides without being cut off by the canvas.
    ts = fit_text(label, ts, 112);
    // Centred at 88 while the tile ends at 82, so the word straddles the lower edge of the tile.
    // It is drawn after the icon to stay on top of it.
    draw_text(cr, label, 60, 88, ts);
    return c.image();
}

Image arrow() {
    Canvas c(100, 120);
    cairo_t* cr = c;
    // Points to the right and mirrors itself about y = 60: the shaft runs from 38 to 82, the head
    // from 10 to 110. No left-pointing picture is produced.
    auto a = [](cairo_t* k) {
        cairo_move_to(k, 14, 38);
        cairo_line_to(k, 50, 38);
        cairo_line_to(k, 50, 10);
        cairo_line_to(k, 94, 60);
        cairo_line_to(k, 50, 110);
        cairo_line_to(k, 50, 82);
        cairo_line_to(k, 14, 82);
        cairo_close_path(k);
    };
    cartoon_shape(cr, a, 14, 10, 80, 100,
                  {pal::yellow.lighter(0.3), pal::orange, pal::ink, 4, true, true});
    return c.image();
}

// ---- shop ----

Image shop_card(int n) {
    const int w = 185, h = 301;
    Canvas c(w, h);
    cairo_t* cr = c;
    // Card 4 is the one with gems: it changes the background here and the goods further down.
    // Cards 1 and 2 carry coin piles and card 3 a chest, so n is expected to be 1 to 4.
    const bool gems = n == 4;
    const Rgba top = gems ? hex(0xb58cff) : hex(0x56d6ff),
               bottom = gems ? hex(0x5b2aa8) : hex(0x0f5fae);
    auto card = [&](cairo_t* k) { rounded_rect(k, 6, 6, w - 12, h - 12, 20); };
    cartoon_shape(cr, card, 6, 6, w - 12, h - 12, {top, bottom, pal::ink, 3.5, true, false});
    // Gold trim and a light burst behind the goods.
    cairo_new_path(cr);
    rounded_rect(cr, 12, 12, w - 24, h - 24, 15);
    stroke_solid(cr, pal::gold, 3);
    cairo_new_path(cr);
    // The burst reaches 120 pixels from its centre, but the trim is just about 80 away on either
    // side, so the clip is needed to keep the rays off the gold line and the card's edge.
    cairo_save(cr);
    rounded_rect(cr, 12, 12, w - 24, h - 24, 15);
    cairo_clip(cr);
    // Twelve wedges 30 degrees apart, each about 14 degrees wide. cairo_arc draws a line from the
    // centre point to its start, and closing the path leads back, which makes each a slice of pie.
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        cairo_move_to(cr, w / 2.0, 140);
        cairo_arc(cr, w / 2.0, 140, 120, a - 0.12, a + 0.12);
        cairo_close_path(cr);
    }
    // The wedges are collected in one path and filled in a single go, so the white isn't laid on
    // twice where their tips meet in the centre.
    fill_radial(cr, w / 2.0, 140, 120, {{0, pal::white.alpha(0.5)}, {1, pal::white.alpha(0)}});
    cairo_new_path(cr);
    cairo_restore(cr);
    // The amount shows on a dark band at the top.
    cairo_new_path(cr);
    rounded_rect(cr, 18, 22, w - 36, 60, 12);
    fill_solid(cr, hex(0x031636, 0.55));
    cairo_new_path(cr);
    // The seed depends on the card number, so the two coin cards don't repeat the same
    // arrangement. Card 1 passes 54, 6 and 102 to the pile, card 2 passes 68, 9 and 103.
    const std::uint64_t seed = 101 + n;
    if (gems)
        icon_diamond_pile(cr, w / 2.0, 140, 70, 6, seed);
    else if (n == 3)
        icon_chest(cr, w / 2.0, 150, 52, pal::wood, pal::gold, true);
    else
        icon_coin_pile(cr, w / 2.0, 138, 40 + 14 * n, 3 + 3 * n, seed);
    // Price plate (the price and currency sign are drawn over it by the shop).
    cairo_new_path(cr);
    // The plate covers 173 to 213 from the top, centred 108 above the bottom edge. Whatever draws
    // the price counts on that height, so moving the plate means moving the price as well.
    rounded_rect(cr, 30, h - 108 - 20, w - 60, 40, 20);
    fill_linear(cr, 0, h - 128, 0, h - 88, {{0, pal::lime}, {1, pal::green}});
    stroke_solid(cr, pal::ink, 3);
    cairo_new_path(cr);
    TextStyle ts = caption(24, pal::white);
    ts.fill_bottom = pal::gold_light;
    draw_text(cr, "BUY", w / 2.0, h - 52, ts);
    return c.image();
}

Image first_buy_badge() {
    Canvas c(150, 48);
    cairo_t* cr = c;
    auto b = [](cairo_t* k) {
        cairo_move_to(k, 4, 8);
        cairo_line_to(k, 146, 8);
        cairo_line_to(k, 136, 24);
        cairo_line_to(k, 146, 40);
        cairo_line_to(k, 4, 40);
        cairo_line_to(k, 14, 24);
        cairo_close_path(k);
    };
    cartoon_shape(cr, b, 4, 8, 142, 32,
                  {pal::coral, pal::red.darker(0.2), pal::ink, 2.5, true, true});
    TextStyle ts = caption(18, pal::yellow);
    // The limit of 118 keeps the words between the notches, which reach in to 14 and 136 and so
    // leave 122 pixels.
    draw_text(cr, "1ST BUY +30%", 75, 24, fit_text("1ST BUY +30%", ts, 118));
    return c.image();
}

Image strike_line() {
    Canvas c(130, 12);
    cairo_t* cr = c;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 6, 8);
    cairo_line_to(cr, 124, 4);
    // A white stroke 6 wide under a red one 4 wide leaves a 1 pixel light edge, so the line stands
    // out on dark and coloured ground alike. It rises by 4 pixels to the right.
    stroke_solid(cr, pal::white, 6);
    stroke_solid(cr, pal::red, 4);
    cairo_new_path(cr);
    return c.image();
}

Image vip_pack_bg() {
    const int w = 420, h = 250;
    Canvas c(w, h);
    cairo_t* cr = c;
    auto b = [&](cairo_t* k) { rounded_rect(k, 6, 6, w - 12, h - 12, 24); };
    cartoon_shape(cr, b, 6, 6, w - 12, h - 12,
                  {hex(0x8a4bd6), hex(0x3b1670), pal::ink, 3.5, true, false});
    cairo_save(cr);
    // The card's own outline serves again as the clip, so the rays end exactly where the card
    // does, rounded corners included.
    b(cr);
    cairo_clip(cr);
    // Twenty rays at steps of 18 degrees, each about 8 degrees wide. Their radius of 260 exceeds
    // the distance of about 236 from the centre to a corner of the card's box, so they reach the
    // corners, and the gradient fades out at 240.
    for (int i = 0; i < 20; ++i) {
        const double a = i * kPi / 10;
        cairo_move_to(cr, w / 2.0, h / 2.0);
        cairo_arc(cr, w / 2.0, h / 2.0, 260, a - 0.07, a + 0.07);
        cairo_close_path(cr);
    }
    fill_radial(cr, w / 2.0, h / 2.0, 240,
                {{0, pal::gold_light.alpha(0.55)}, {1, pal::gold.alpha(0)}});
    cairo_new_path(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    rounded_rect(cr, 14, 14, w - 28, h - 28, 18);
    stroke_solid(cr, pal::gold, 4);
    cairo_new_path(cr);
    // The nested loops visit the four corners: x 18 and 402 with y 18 and 232. Both entries of
    // each list must be double, because a list of mixed int and double would not compile here.
    for (double x : {18.0, w - 18.0})
        for (double y : {18.0, h - 18.0}) icon_star(cr, x, y, 11, pal::gold);
    return c.image();
}

// Contains just the goods and words on a transparent ground; the violet card behind them is a
// picture of its own. The coin amount is painted in, so changing it means drawing the sheet again.
Image vip_pack_contents() {
    const int w = 380, h = 200;
    Canvas c(w, h);
    cairo_t* cr = c;
    icon_crown(cr, w / 2.0, 42, 34);
    TextStyle big = caption(30, pal::yellow.lighter(0.4));
    big.fill_bottom = pal::orange;
    big.outline_width = 3.5;
    draw_text(cr, "VIP PACK", w / 2.0, 92, big);
    // Three goods side by side with their words.
    icon_coin_pile(cr, 70, 142, 52, 6, 7);
    icon_crown(cr, w / 2.0, 140, 24);
    icon_cannon(cr, w - 70, 138, 26, pal::gold);
    TextStyle small = caption(15, pal::white);
    draw_text(cr, "250,000 COINS", 70, 185, small);
    draw_text(cr, "VIP STATUS", w / 2.0, 185, small);
    draw_text(cr, "ALL CANNONS", w - 70, 185, small);
    return c.image();
}

// ---- VIP and cannon cards ----

Image vip_card() {
    const int w = 420, h = 270;
    Canvas c(w, h);
    cairo_t* cr = c;
    auto b = [&](cairo_t* k) { rounded_rect(k, 4, 4, w - 8, h - 8, 20); };
    cartoon_shape(cr, b, 4, 4, w - 8, h - 8,
                  {hex(0xfff1c9), hex(0xe9c27a), pal::ink, 3.5, false, false});
    cairo_new_path(cr);
    rounded_rect(cr, 12, 12, w - 24, h - 24, 14);
    stroke_solid(cr, pal::gold_dark, 2.5);
    cairo_new_path(cr);
    // Rows of captions; the numbers are laid over them by the panel (y from the card bottom).
    auto Y = [&](double from_bottom) { return h - from_bottom; };
    TextStyle cap;
    cap.size = 17;
    // Setting both ends of the text gradient to one brown makes the letters flat, and the outline
    // of 0 removes the ink border, so the captions read like print on paper.
    cap.fill = cap.fill_bottom = hex(0x6b3a12);
    cap.outline_width = 0;
    cap.bold = true;
    // The captions end 2 pixels before the wells begin: 98 and 100 for the first, 304 and 306 for
    // the second, 234 and 236 for the daily bonus. Right alignment keeps that gap whatever the
    // length of the word.
    text_right(cr, "Top-up", 98, Y(233), cap);
    text_right(cr, "You", 304, Y(233), cap);
    text_right(cr, "Daily bonus", 234, Y(185), cap);
    text_right(cr, "Luck +", 222, Y(145), cap);
    draw_text(cr, "%", 286, Y(145), cap);
    text_right(cr, "Skin", 144, Y(102), cap);
    // Wells behind the figures.
    for (auto [x, y, ww] :
         {std::tuple{100.0, 233.0, 120.0}, {306.0, 233.0, 100.0}, {236.0, 185.0, 150.0}}) {
        cairo_new_path(cr);
        rounded_rect(cr, x, Y(y) - 15, ww, 30, 12);
        fill_solid(cr, hex(0x6b3a12, 0.15));
        cairo_new_path(cr);
    }
    // The dividing line is 145 from the top, between the luck row at 125 and the skin row at 168.
    cairo_move_to(cr, 24, Y(125));
    cairo_line_to(cr, w - 24, Y(125));
    stroke_solid(cr, pal::gold_dark.alpha(0.6), 2);
    cairo_new_path(cr);
    return c.image();
}

Image header_glow() {
    Canvas c(300, 46);
    cairo_t* cr = c;
    cairo_new_path(cr);
    ellipse(cr, 150, 26, 148, 20);
    // The gradient is round with radius 148 while the ellipse is just 20 high, so the gold fades
    // towards the left and right ends and stays strong along the top and bottom edges.
    fill_radial(
        cr, 150, 26, 148,
        {{0, pal::gold_light.alpha(0.95)}, {0.6, pal::gold.alpha(0.55)}, {1, pal::gold.alpha(0)}});
    cairo_new_path(cr);
    // Stars at 40, 95, 150, 205 and 260, alternating between heights 8 and 14 so that they don't
    // form a straight row.
    for (int i = 0; i < 5; ++i) icon_star(cr, 40 + i * 55, 8 + (i % 2) * 6, 5, pal::white);
    return c.image();
}

Image level_word(int level) {
    const std::string t = "Lv." + std::to_string(level);
    TextStyle ts = caption(30, pal::yellow.lighter(0.3));
    ts.fill_bottom = pal::orange;
    ts.outline_width = 3;
    return word(t, 96, 38, ts);
}

Image cannon_name(int family) {
    // The five cannon families, in the colours of their cannons.
    static const char* names[] = {"BRONZE", "STEEL", "GOLDEN", "JADE", "ROYAL"};
    // Names and colours are matched by index. family counts from 0 to 4 and isn't checked, while
    // the file names count from 1, so family 0 is saved as vip_pao_name_1.png.
    static const Rgba colours[] = {hex(0xd08a4a), hex(0xa9bccd), hex(0xffd54a), hex(0x3fe0a0),
                                   hex(0xb06ee8)};
    const int w = 130, h = 34;
    Canvas c(w, h);
    cairo_t* cr = c;
    cairo_new_path(cr);
    rounded_rect(cr, 3, 3, w - 6, h - 6, 14);
    fill_linear(cr, 0, 3, 0, h - 3,
                {{0, colours[family].lighter(0.2)}, {1, colours[family].darker(0.35)}});
    stroke_solid(cr, pal::ink, 2.5);
    cairo_new_path(cr);
    TextStyle ts = caption(20, pal::white);
    draw_text(cr, names[family], w / 2.0, h / 2.0, fit_text(names[family], ts, w - 16));
    return c.image();
}

Image unlock_card() {
    const int w = 154, h = 230;
    Canvas c(w, h);
    cairo_t* cr = c;
    auto b = [&](cairo_t* k) { rounded_rect(k, 4, 4, w - 8, h - 8, 18); };
    cartoon_shape(cr, b, 4, 4, w - 8, h - 8,
                  {pal::wood.lighter(0.35), pal::wood_dark, pal::ink, 3.5, true, false});
    // Glass window for the cannon (centre 120 above the bottom).
    cairo_new_path(cr);
    // The window spans 58 to 162 from the top, with its middle at 110. The value plate starts at
    // 154 and overlaps its lower edge, so it has to be drawn after the window.
    rounded_rect(cr, 16, h - 120 - 52, w - 32, 104, 14);
    fill_radial(cr, w / 2.0, h - 120, 70, {{0, pal::sea_light}, {1, pal::sea_deep}});
    stroke_solid(cr, pal::gold, 3);
    cairo_new_path(cr);
    // Value plate with a coin (figure at 62 above the bottom).
    cairo_new_path(cr);
    rounded_rect(cr, 22, h - 62 - 14, w - 44, 28, 14);
    fill_solid(cr, hex(0x031636, 0.75));
    stroke_solid(cr, pal::gold, 2);
    cairo_new_path(cr);
    // The coin covers 24 to 44 at the left end of the plate, which begins at 22. A figure laid
    // over the plate should start to the right of it.
    icon_coin(cr, 34, h - 62, 10);
    return c.image();
}

Image unlock_button(bool owned) {
    ButtonSpec b;
    b.w = 140;
    b.h = 64;
    // An owned cannon returns early with a greyed button that has a label and a check mark. The
    // other state has no label, just a diamond moved 6 pixels right of the usual icon place.
    if (owned) {
        b.label = "OWNED";
        b.top = pal::lime;
        b.bottom = pal::green;
        b.icon = [](cairo_t* cr, double x, double y, double r) { icon_check(cr, x, y, r); };
        return greyed(button(b));
    }
    b.top = pal::yellow;
    b.bottom = pal::orange;
    b.icon = [](cairo_t* cr, double x, double y, double r) { icon_diamond(cr, x + 6, y, r); };
    return button(b);
}

Image vip_skill_ring() {
    Canvas c(48, 48);
    cairo_t* cr = c;
    cairo_new_path(cr);
    cairo_arc(cr, 24, 24, 21, 0, 2 * kPi);
    // The light spot sits at 20, above the disc's centre at 24, so the gold looks lit from above.
    // The middle stop holds the plain gold until 0.7, which keeps the dark part to a narrow rim.
    fill_radial(cr, 24, 20, 22, {{0, pal::gold_light}, {0.7, pal::gold}, {1, pal::gold_dark}});
    stroke_solid(cr, pal::ink, 2.5);
    cairo_new_path(cr);
    return c.image();
}

Image skill_tag(const char* text, const Rgba& colour) {
    Canvas c(46, 18);
    cairo_t* cr = c;
    cairo_new_path(cr);
    // Half-pixel offsets leave room for the 1.8 pixel stroke, which reaches 0.9 beyond the path on
    // each side and would be cut off if the tag touched the canvas edge.
    rounded_rect(cr, 1.5, 1.5, 43, 15, 7);
    fill_solid(cr, colour);
    stroke_solid(cr, pal::ink, 1.8);
    cairo_new_path(cr);
    TextStyle ts = caption(11, pal::white);
    ts.outline_width = 1.5;
    draw_text(cr, text, 23, 9, fit_text(text, ts, 38));
    return c.image();
}

// ---- relief-fund slot ----

Image slot_light() {
    const int w = 520, h = 160;
    Canvas c(w, h);
    cairo_t* cr = c;
    // Angles from pi to 2 pi lie above the centre, because y grows downwards. Dividing by 13 for
    // 14 rays puts one on each end: i = 0 points left and i = 13 points right, with the fan rising
    // from the bottom edge between them.
    for (int i = 0; i < 14; ++i) {
        const double a = kPi + i * kPi / 13;
        cairo_move_to(cr, w / 2.0, h);
        cairo_arc(cr, w / 2.0, h, 260, a - 0.05, a + 0.05);
        cairo_close_path(cr);
    }
    fill_radial(cr, w / 2.0, h, 260, {{0, pal::gold_light.alpha(0.9)}, {1, pal::gold.alpha(0)}});
    cairo_new_path(cr);
    Rng rng(5);
    for (int i = 0; i < 18; ++i)
        icon_star(cr, rng.range(20, w - 20), rng.range(10, h - 30), rng.range(3, 7), pal::white);
    return c.image();
}

Image slot_machine() {
    const int w = 480, h = 300;
    Canvas c(w, h);
    cairo_t* cr = c;
    // The cabinet is a box with an arched top, described once as a function. The box passed along
    // with it (20, 6, 440 by 288) is the extent of these points and has to be kept in step.
    auto cab = [&](cairo_t* k) {
        cairo_move_to(k, 20, h - 6);
        cairo_line_to(k, 20, 90);
        cairo_curve_to(k, 20, 20, 80, 6, w / 2.0, 6);
        cairo_curve_to(k, w - 80, 6, w - 20, 20, w - 20, 90);
        cairo_line_to(k, w - 20, h - 6);
        cairo_close_path(k);
    };
    cartoon_shape(cr, cab, 20, 6, w - 40, h - 12,
                  {pal::coral, pal::red.darker(0.35), pal::ink, 4, true, true});
    // Marquee with bulbs.
    cairo_new_path(cr);
    rounded_rect(cr, 70, 26, w - 140, 60, 28);
    fill_linear(cr, 0, 26, 0, 86, {{0, pal::gold_light}, {1, pal::gold_dark}});
    stroke_solid(cr, pal::ink, 3);
    cairo_new_path(cr);
    // Bulbs are 28 pixels apart from 86 to 394, white and yellow in turn, and sit on the upper
    // edge of the marquee. They follow the marquee fill, which would otherwise cover their lower
    // halves.
    for (int i = 0; i < 12; ++i)
        glossy_ball(cr, 86 + i * (w - 172) / 11.0, 22, 6, i % 2 ? pal::yellow : pal::white, 1.5);
    TextStyle ts = caption(34, pal::white);
    ts.fill_bottom = pal::yellow;
    ts.outline_width = 4;
    draw_text(cr, "LUCKY SPIN", w / 2.0, 56, ts);
    // Reel bay: four windows centred 109 above the bottom.
    const double ry = h - 109;
    cairo_new_path(cr);
    // 84 to 444 across, which leaves 15 pixels on both sides of the four windows. The width is
    // written as 4 * 86 + 16, so it follows from the reel spacing used in the loop below.
    rounded_rect(cr, 84, ry - 56, 4 * 86 + 16, 112, 16);
    fill_solid(cr, hex(0x2a0606));
    stroke_solid(cr, pal::gold, 4);
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
        // Window centres at 135, 221, 307 and 393, each window 72 wide with 14 between them. Reels
        // placed over the machine have to use the same spacing of 86 and the same height ry.
        const double x = 135 + 86 * i;
        cairo_new_path(cr);
        rounded_rect(cr, x - 36, ry - 46, 72, 92, 10);
        // Grey at the top and bottom and white in the middle make the flat strip look like the
        // front of a turning drum.
        fill_linear(cr, 0, ry - 46, 0, ry + 46,
                    {{0, hex(0xbfc7d1)}, {0.5, pal::white}, {1, hex(0xbfc7d1)}});
        stroke_solid(cr, pal::ink, 2.5);
        cairo_new_path(cr);
    }
    // Win line.
    cairo_move_to(cr, 88, ry);
    cairo_line_to(cr, 96 + 4 * 86 + 8, ry);
    stroke_solid(cr, pal::red.alpha(0.5), 2);
    cairo_new_path(cr);
    // Lever socket on the right side.
    cairo_arc(cr, w - 24, ry, 16, 0, 2 * kPi);
    fill_linear(cr, 0, ry - 16, 0, ry + 16, {{0, pal::silver}, {1, pal::silver_dark}});
    stroke_solid(cr, pal::ink, 3);
    cairo_new_path(cr);
    return c.image();
}

Image slot_lever() {
    // Pivot at the bottom-left corner; the knob covers the grab box (63..145, 42..97 from the
    // bottom), so turning the picture clockwise pulls the knob down.
    const int w = 150, h = 100;
    Canvas c(w, h);
    cairo_t* cr = c;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 6, h - 8);
    cairo_line_to(cr, 104, h - 70);
    // Three strokes on one path, each narrower than the last: 14 of ink, 9 of silver and 3 of pale
    // shine. That leaves 2.5 pixels of outline along the shaft, so the order must stay as it is.
    stroke_solid(cr, pal::ink, 14);
    stroke_solid(cr, pal::silver, 9);
    stroke_solid(cr, pal::white.alpha(0.6), 3);
    cairo_new_path(cr);
    // Drawn last to hide the end of the shaft beneath it. Centre (104, 30) and radius 27 keep the
    // ball 3 pixels below the top of the canvas, just enough for its outline.
    glossy_ball(cr, 104, h - 70, 27, pal::red, 3);
    return c.image();
}

Image spin_counter() {
    const int w = 260, h = 44;
    Canvas c(w, h);
    cairo_t* cr = c;
    cairo_new_path(cr);
    rounded_rect(cr, 3, 3, w - 6, h - 6, 18);
    fill_linear(cr, 0, 3, 0, h - 3, {{0, hex(0x1a6fc4)}, {1, hex(0x0a2f6b)}});
    stroke_solid(cr, pal::ink, 3);
    cairo_new_path(cr);
    // The dark well from 180 to 238 is left empty for the number of spins. The words are centred
    // at 92, in the part to the left of it.
    rounded_rect(cr, 180, 7, 58, h - 14, 10);
    fill_solid(cr, hex(0x031636, 0.85));
    stroke_solid(cr, pal::gold, 2);
    cairo_new_path(cr);
    TextStyle ts = caption(20, pal::white);
    draw_text(cr, "SPINS LEFT", 92, h / 2.0, ts);
    return c.image();
}

Image reel_window() {
    Canvas c(66, 74);
    cairo_t* cr = c;
    cairo_new_path(cr);
    rounded_rect(cr, 1, 1, 64, 72, 10);
    fill_solid(cr, pal::white);
    cairo_new_path(cr);
    return c.image();
}

// ---- busy indicator and loading glint ----

Image busy_ring() {
    Canvas c(100, 100);
    cairo_t* cr = c;
    for (int i = 0; i < 10; ++i) {
        const double a = i * kPi / 5;
        // Dots grow from 4 to 12.1 and become more opaque, from 0.6 to 0.96, as they go round
        // clockwise. The jump from the largest back to the smallest marks the head of the trail;
        // the largest ends 48.1 from the centre, so it still fits the 100 pixel picture.
        const double r = 4 + i * 0.9;
        const double x = 50 + std::cos(a) * 36, y = 50 + std::sin(a) * 36;
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        fill_radial(cr, x - r * 0.3, y - r * 0.3, r * 1.3,
                    {{0, pal::white}, {1, pal::cyan.alpha(0.6 + i * 0.04)}});
        stroke_solid(cr, pal::navy, 1.5);
        cairo_new_path(cr);
    }
    return c.image();
}

Image busy_word() {
    TextStyle ts = caption(26, pal::white);
    ts.fill_bottom = pal::cyan;
    ts.outline_width = 3;
    return word("LOADING...", 200, 36, ts);
}

Image loading_glint() {
    const int w = 520, h = 40;
    Canvas c(w, h);
    cairo_t* cr = c;
    cairo_new_path(cr);
    ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 2, h / 2.0 - 4);
    // White at the core gives way to faint gold by 0.3 of the radius, so most of the width is a
    // thin tail and the brightness gathers around the star. The star goes on top of the finished
    // glow.
    fill_radial(
        cr, w / 2.0, h / 2.0, w / 2.0,
        {{0, pal::white.alpha(0.95)}, {0.3, pal::gold_light.alpha(0.6)}, {1, pal::gold.alpha(0)}});
    cairo_new_path(cr);
    icon_star(cr, w / 2.0, h / 2.0, 12, pal::white);
    return c.image();
}

}  // namespace

ASSETGEN_STEP(ui_shop) {
    // The count of four matches the cases in shop_card; a further number would get the larger coin
    // pile but not a look of its own.
    for (int n = 1; n <= 4; ++n) add("shop_item_" + std::to_string(n) + ".png", shop_card(n));
    add("shop_shouc.png", first_buy_badge());
    add("shop_hongxian.png", strike_line());
    add("vip_libao_bg.png", vip_pack_bg());
    add("vip_libao_4.png", vip_pack_contents());
    add("shop_title_name.png", ribbon_title("SHOP"));
    add("vip_libao_title.png", ribbon_title("VIP PACK", 340, 78, pal::purple));
    add("title_dhm.png", ribbon_title("REDEEM CODE", 340, 78, pal::magenta));
    add("title_gg.png", ribbon_title("NEWS", 340, 78, pal::orange));
    add("title_gy.png", ribbon_title("ABOUT", 340, 78, pal::blue));
    add("vip_title_name.png", ribbon_title("LEVEL UP", 340, 78, pal::purple));
}

ASSETGEN_STEP(ui_cards) {
    add("vip_scrol_bg.png", vip_card());
    add("vip_title_guang.png", header_glow());
    add("vip_jnhy.png", vip_skill_ring());
    add("vip_dy_1.png", skill_tag("ICE", pal::blue));
    add("vip_dy_2.png", skill_tag("FIRE", pal::red));
    add("vip_dy_3.png", skill_tag("RAPID", pal::green));
    add("vip_dy_4.png", skill_tag("BOMB", pal::grey_dark));
    TextStyle ts = caption(22, pal::yellow);
    ts.fill_bottom = pal::orange;
    {
        // The block gives this canvas a short life of its own, so the name c can be used again for
        // the lock further down.
        Canvas c(210, 50);
        cairo_new_path(c);
        rounded_rect(c, 4, 4, 202, 42, 20);
        fill_linear(c, 0, 4, 0, 46, {{0, hex(0x8a4bd6)}, {1, hex(0x3b1670)}});
        stroke_solid(c, pal::ink, 3);
        cairo_new_path(c);
        draw_text(c, "ALL CANNONS OWNED", 105, 25, fit_text("ALL CANNONS OWNED", ts, 186));
        add("vip_yijiesuo.png", c.image());
    }
    for (int l = 1; l <= 10; ++l) add("Lv." + std::to_string(l) + ".png", level_word(l));
    // family counts from 0 and the file names from 1, which is why 1 is added in the name and not
    // in the call.
    for (int f = 0; f < 5; ++f)
        add("vip_pao_name_" + std::to_string(f + 1) + ".png", cannon_name(f));
    add("common_jiesuo_kuang.png", unlock_card());
    add("button_jiesuo.png", unlock_button(false));
    // For this button "_d" means that the cannon is already owned, not that the button is held
    // down, so add_pair must not be used for it.
    add("button_jiesuo_d.png", unlock_button(true));
    {
        Canvas c(90, 100);
        icon_lock(c, 45, 48, 40);
        add("common_suo.png", c.image());
    }
    ButtonSpec up;
    up.w = 150;
    up.h = 54;
    up.label = "UPGRADE";
    up.text_size = 24;
    add_pair("button_shengji", button(up));
}

ASSETGEN_STEP(ui_slot) {
    add("jiangli_guang.png", slot_light());
    add("jiangli_slots.png", slot_machine());
    add("jiangli_laba.png", slot_lever());
    add("jiangli_cishu.png", spin_counter());
    add("slots_bg.png", reel_window());
    ButtonSpec claim;
    claim.w = 180;
    claim.h = 62;
    claim.label = "CLAIM";
    claim.top = pal::yellow;
    claim.bottom = pal::orange;
    // Registered in its normal state alone, without a pressed copy.
    add("button_lingjiang.png", button(claim));
    add("loading_q.png", busy_ring());
    add("loading_z.png", busy_word());
    add("loading_guang.png", loading_glint());
}

ASSETGEN_STEP(ui_bar) {
    // Gathers what bar_button needs for one button. The icon member takes plain icon functions as
    // well as lambdas, which lets an entry adjust an icon's size or position for the tile.
    struct Item {
        const char* label;
        Rgba top, bottom;
        IconFn icon;
    };
    // The position in this list becomes the number in the file name: "FREE" is hall_item_1 and
    // "VIP" is hall_item_6. Swapping entries would put a different picture behind an existing
    // name.
    const Item items[] = {
        {"FREE", pal::yellow, pal::orange, icon_bag},
        {"SKILLS", hex(0x5ec8ff), hex(0x1b5fb8), icon_snowflake},
        {"CANNON", pal::lime, pal::green,
         [](cairo_t* cr, double x, double y, double r) {
             // With the size of 28 used by bar_button the cannon is drawn at 36.4 and 2.8 pixels
             // lower than the other icons.
             icon_cannon(cr, x, y + r * 0.1, r * 1.3, pal::gold);
         }},
        {"SHOP", pal::coral, pal::red.darker(0.2),
         [](cairo_t* cr, double x, double y, double r) {
             icon_coin_pile(cr, x, y, r * 1.2, 6, 3);
         }},
        {"BOSS", hex(0x7d8ea0), hex(0x2c3e50), icon_skull_boss},
        {"VIP", hex(0xb58cff), hex(0x5b2aa8), icon_crown},
    };
    // The bound is written out and has to match the number of entries; a seventh item would be
    // left out until it is raised.
    for (int i = 0; i < 6; ++i) {
        const auto& it = items[i];
        add_pair("hall_item_" + std::to_string(i + 1),
                 bar_button(it.label, it.top, it.bottom, it.icon));
    }
    add_pair("hall_jiantou", arrow());
}

}  // namespace assetgen
