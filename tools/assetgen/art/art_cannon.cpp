// The cannon: fifteen barrels in five families (one, two, three tubes each), the skill barrels,
// the base with its energy tube, level plates, buttons, flame and lock, all in "scene/pao".
#include <cmath>
#include <string>
#include <vector>

#include "art/art_creature.h"
#include "kit/contact_sheet.h"
#include "kit/draw.h"
#include "fishing/muzzle_points.h"
#include "kit/sheet.h"

namespace assetgen::art {
namespace {

// The tubes are drawn under the game's muzzle points, so the flames sit on the muzzles.
using reef::kMuzzlePoints;
using reef::kMuzzleScale;

// Draws the parts of the player's cannon and packs them into one sheet. The barrel's shape comes
// from the shared muzzle table: tubes_of turns a level's points into tube positions, width_of
// picks an image width that centres them, and barrel and fever_barrel then paint tubes first and
// the hub over their lower ends. A Family holds the four colours that these painters and the level
// plates share. The step at the end builds each image, keeps those it needs again, and also puts
// three whole cannons together for review. Levels count from 1, and three successive levels share
// a family.
struct Family {
    Rgba metal, metal_dark, trim, glow;
};
// Indexed from 0 by family, so levels 1 to 3 use the first row and levels 13 to 15 the last.
const Family kFamilies[5] = {
    {hex(0xd08a4a), hex(0x7a4420), hex(0xffd27a), pal::orange},   // bronze
    {hex(0xd7e3ee), hex(0x6f8396), hex(0x59c3ff), pal::cyan},     // steel
    {hex(0xffd54a), hex(0xb87a0a), hex(0xff5a5a), pal::gold},     // gold
    {hex(0x3fe0a0), hex(0x0f7a55), hex(0xfff27a), pal::lime},     // jade
    {hex(0xb06ee8), hex(0x4a1f8a), hex(0xffd23f), pal::magenta},  // royal amethyst
};

// One tube's place in the image, measured from the top left as cairo does.
struct Tube {
    double x, top;  // centre and muzzle, cairo pixels
};

std::vector<Tube> tubes_of(int level, double h) {
    const auto& m = kMuzzlePoints[level - 1];
    // The position within the family sets the tube count: level 1 gives 0, level 8 gives 1 and
    // level 15 gives 2.
    const int kind = (level - 1) % 3;  // 0 one tube, 1 two, 2 three
    std::vector<Tube> t;
    // The table measures height from the bottom edge and cairo from the top, hence h minus the
    // scaled value. The h given here must be the height of the canvas, or the muzzles miss their
    // flames.
    auto add = [&](int k) { t.push_back({m[k][0] * kMuzzleScale, h - m[k][1] * kMuzzleScale}); };
    if (kind == 0)
        add(0);
    else if (kind == 1)
        add(0), add(2);
    else
        add(0), add(2), add(1);  // the middle tube last: it is drawn in front
    return t;
}

int width_of(int level) {
    const auto& m = kMuzzlePoints[level - 1];
    const int kind = (level - 1) % 3;
    // Makes the tubes' axis the middle of the image, where hub() draws the pivot. For two tubes
    // the left margin is repeated on the right: points at 20 and 50 with a scale of 1 give a width
    // of 70, whose middle, 35, lies halfway between them. Rounding up can add less than one pixel.
    const double w = kind == 0 ? 2 * m[0][0] : kind == 1 ? m[0][0] + m[2][0] : 2 * m[1][0];
    return static_cast<int>(std::ceil(w * kMuzzleScale));
}

void tube(cairo_t* cr, double x, double top, double bottom, double r, const Family& f, int family) {
    // Barrel: flared muzzle, bands of trim, a gloss line.
    cairo_new_path(cr);
    cairo_move_to(cr, x - r * 0.85, bottom);
    cairo_line_to(cr, x - r * 0.75, top + r * 0.9);
    cairo_line_to(cr, x - r * 1.05, top + r * 0.5);
    cairo_line_to(cr, x - r * 1.05, top);
    cairo_line_to(cr, x + r * 1.05, top);
    cairo_line_to(cr, x + r * 1.05, top + r * 0.5);
    cairo_line_to(cr, x + r * 0.75, top + r * 0.9);
    cairo_line_to(cr, x + r * 0.85, bottom);
    cairo_close_path(cr);
    // The gradient runs across the tube, dark at both edges with the light left of the middle,
    // which makes the flat outline look round.
    fill_linear(
        cr, x - r, 0, x + r, 0,
        {{0, f.metal_dark}, {0.3, f.metal.lighter(0.35)}, {0.55, f.metal}, {1, f.metal_dark}});
    stroke_solid(cr, pal::ink, 2.2);
    cairo_new_path(cr);
    // Families 0 and 1 get one band, 2 and 3 get two, and 4 gets three. The path is started once
    // before the loop so that the bands collect in it and are filled and outlined together. A band
    // that would begin within 4 pixels of the bottom is left out.
    for (int k = 0; k < 1 + family / 2; ++k) {
        const double y = top + r * 1.4 + k * r * 0.9;
        if (y > bottom - 4) break;
        rounded_rect(cr, x - r * 0.95, y, r * 1.9, r * 0.45, r * 0.2);
    }
    fill_linear(cr, 0, top, 0, bottom, {{0, f.trim.lighter(0.3)}, {1, f.trim.darker(0.2)}});
    stroke_solid(cr, pal::ink, 1.5);
    cairo_new_path(cr);
    cairo_move_to(cr, x - r * 0.4, top + r * 0.8);
    cairo_line_to(cr, x - r * 0.35, bottom - r * 0.3);
    set_colour(cr, pal::white.alpha(0.55));
    cairo_set_line_width(cr, r * 0.25);
    cairo_stroke(cr);
    // The bore.
    cairo_new_path(cr);
    ellipse(cr, x, top + r * 0.22, r * 0.6, r * 0.18);
    fill_solid(cr, pal::ink);
    // Leaves no path behind, so the bore is not drawn again by the caller's next shape.
    cairo_new_path(cr);
}

// The hub the barrel turns on: 20 % above its bottom edge.
void hub(cairo_t* cr, double w, double h, const Family& f, int family) {
    // The radius is limited by the width on narrow barrels, where 2 pixels a side are kept for the
    // outline, and by the height on the others. For h = 100 and w = 60 it is 21, the smaller of 28
    // and 21.
    const double cx = w / 2, cy = h * 0.8, r = std::min(w * 0.5 - 2, h * 0.21);
    if (family >= 2) {
        // Fins either side of the hub on the grander families.
        for (int side = -1; side <= 1; side += 2) {
            // Fins are painted before the disc, so their inner ends disappear under it. Their
            // outer edge stops 1 pixel short of the image's side.
            cairo_new_path(cr);
            cairo_move_to(cr, cx + side * r * 0.6, cy - r * 0.9);
            cairo_curve_to(cr, cx + side * r * 1.6, cy - r * 1.6, cx + side * (w / 2 - 1),
                           cy - r * 0.6, cx + side * (w / 2 - 1), cy + r * 0.2);
            cairo_line_to(cr, cx + side * r * 0.6, cy + r * 0.4);
            cairo_close_path(cr);
            fill_shape(cr, f.trim.lighter(0.2), f.trim.darker(0.3), cy - r * 1.6, cy + r * 0.4, 2);
        }
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fill_radial(cr, cx, cy, r, {{0, f.metal.lighter(0.5)}, {0.7, f.metal}, {1, f.metal_dark}},
                -r * 0.3, -r * 0.4);
    stroke_solid(cr, pal::ink, 2.2);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * M_PI);
    set_colour(cr, f.metal_dark);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    glossy_ball(cr, cx, cy, r * 0.32, f.trim, 1.5);
}

Image barrel(int level) {
    const int family = (level - 1) / 3;
    const Family& f = kFamilies[family];
    const int w = width_of(level);
    // Levels 13 to 15, the last family, have a taller image. fever_barrel repeats the same two
    // heights for its families and must be kept in step.
    const int h = level >= 13 ? 114 : 100;
    Canvas c(w, h);
    const auto ts = tubes_of(level, h);
    // More tubes means thinner ones. A single tube grows with its family from 14 to 18, but is
    // held to 0.24 of the width so that it stays inside a narrow image.
    const double r = ts.size() == 1   ? std::min(w * 0.24, 14.0 + family)
                     : ts.size() == 2 ? 11.5
                                      : 10.5;
    // The glow is painted before the barrel so that it stays behind the metal, and fades to
    // nothing at its edge.
    if (family >= 3) {
        // The two grandest families glow.
        cairo_new_path(c);
        ellipse(c, w / 2.0, h * 0.45, w * 0.5, h * 0.47);
        fill_radial(c, w / 2.0, h * 0.45, h * 0.5, {{0, f.glow.alpha(0.4)}, {1, f.glow.alpha(0)}});
        cairo_new_path(c);
    }
    // The extra pixel leaves room above the muzzle for half of the 2.2 wide outline. The tubes end
    // at 0.8 h, the hub's centre, so the hub hides their open ends.
    for (const auto& t : ts) tube(c, t.x, t.top + 1, h * 0.8, r, f, family);
    hub(c, w, h, f, family);
    if (family == 4) {
        // A crown of spikes round the hub.
        const double hr = std::min(w * 0.5 - 2, h * 0.21);
        for (int k = 0; k < 5; ++k) {
            // Five spikes fan out around straight up, from -0.84 to 0.84 radians. Adding 1.57, a
            // quarter turn, gives the direction along the rim, used for the two base corners 4
            // pixels either side; the tip is 9 pixels out.
            const double a = -M_PI / 2 + (k - 2) * 0.42;
            const double bx = w / 2.0 + std::cos(a) * hr, by = h * 0.8 + std::sin(a) * hr;
            cairo_new_path(c);
            cairo_move_to(c, bx + std::cos(a + 1.57) * 4, by + std::sin(a + 1.57) * 4);
            cairo_line_to(c, bx + std::cos(a) * 9, by + std::sin(a) * 9);
            cairo_line_to(c, bx - std::cos(a + 1.57) * 4, by - std::sin(a + 1.57) * 4);
            cairo_close_path(c);
            fill_solid(c, pal::gold);
            stroke_solid(c, pal::ink, 1.5);
        }
        cairo_new_path(c);
        star(c, w / 2.0, h * 0.8, h * 0.09, h * 0.04, 5);
        fill_solid(c, pal::gold_light);
        stroke_solid(c, pal::ink, 1.2);
    }
    return c.image();
}

// Skill barrels: kind 2 (freeze) is ice, kind 3 (rapid fire) a red-hot rocket launcher.
Image fever_barrel(int family, int kind) {
    // Here family counts from 0. This is the last level of the family, so a skill barrel has three
    // tubes: family 0 borrows the layout of level 3 and family 4 that of level 15.
    const int level = family * 3 + 3;
    const int w = width_of(level), h = family == 4 ? 114 : 100;
    // Builds a palette of its own and does not touch kFamilies. The family still decides the
    // layout, the height and the number of trim bands.
    Family f = kind == 2 ? Family{hex(0xbff3ff), hex(0x3f9fd8), hex(0xffffff), pal::cyan}
                         : Family{hex(0xff7a3a), hex(0x9e1f1f), hex(0xffd23f), pal::red};
    Canvas c(w, h);
    cairo_t* cr = c;
    // A glow of the skill's colour round the whole barrel.
    cairo_new_path(cr);
    ellipse(cr, w / 2.0, h * 0.5, w * 0.5, h * 0.5);
    fill_radial(cr, w / 2.0, h * 0.5, h * 0.5, {{0, f.glow.alpha(0.45)}, {1, f.glow.alpha(0)}});
    cairo_new_path(cr);
    for (const auto& t : tubes_of(level, h)) tube(cr, t.x, t.top + 1, h * 0.8, 10.5, f, family);
    if (kind == 2) {
        for (const auto& t : tubes_of(level, h)) {
            for (int k = 0; k < 3; ++k) {
                cairo_new_path(cr);
                // Three shards hang on the left side of each tube, starting 14, 32 and 50 pixels
                // below the muzzle.
                const double y = t.top + 14 + k * 18;
                cairo_move_to(cr, t.x - 12, y);
                cairo_line_to(cr, t.x - 6, y + 9);
                cairo_line_to(cr, t.x - 14, y + 12);
                cairo_close_path(cr);
                fill_solid(cr, pal::white.alpha(0.85));
                stroke_solid(cr, hex(0x3f9fd8), 1);
            }
        }
    } else {
        for (const auto& t : tubes_of(level, h)) {
            cairo_new_path(cr);
            cairo_move_to(cr, t.x - 6, t.top + 2);
            cairo_line_to(cr, t.x, t.top - 1);
            cairo_line_to(cr, t.x + 6, t.top + 2);
            set_colour(cr, pal::yellow);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
    }
    // The fixed 2 asks hub() for its fins whatever the family, and the hub then covers the lower
    // ends of the tubes.
    hub(cr, w, h, f, 2);
    return c.image();
}

// The base: a console with a glass energy tube across its top (the bar shows through it from
// behind) and the socket for the barrel.
Image base() {
    const int w = 285, h = 82;
    Canvas c(w, h);
    cairo_t* cr = c;
    // Glass tube frame; its inside stays clear for the energy bar behind.
    cairo_new_path(cr);
    rounded_rect(cr, 18, 11, w - 36, 34, 17);
    rounded_rect(cr, 24, 15, w - 48, 26, 13);
    // With the even-odd rule the inner outline cuts a hole in the outer one, so the silver fills
    // just the frame. The rule stays set on the context and has to go back to winding before later
    // shapes are filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fill_linear(cr, 0, 11, 0, 45, {{0, pal::silver}, {1, pal::silver_dark}});
    stroke_solid(cr, pal::ink, 2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    rounded_rect(cr, 24, 15, w - 48, 26, 13);
    // This layer is mostly see-through, from 0.04 to 0.28 opaque, so the energy bar painted
    // earlier still shows.
    fill_linear(cr, 0, 15, 0, 41,
                {{0, pal::white.alpha(0.28)},
                 {0.4, pal::white.alpha(0.04)},
                 {1, pal::sea_deep.alpha(0.25)}});
    cairo_new_path(cr);
    // Console.
    const PathFn console = [&](cairo_t* c2) {
        cairo_move_to(c2, 4, h - 2);
        cairo_curve_to(c2, 6, 50, 30, 40, 70, 40);
        cairo_line_to(c2, 100, 40);
        cairo_curve_to(c2, 110, 40, 112, 28, 142, 28);
        cairo_curve_to(c2, 172, 28, 174, 40, 184, 40);
        cairo_line_to(c2, 215, 40);
        cairo_curve_to(c2, 255, 40, 279, 50, 281, h - 2);
        cairo_close_path(c2);
    };
    cartoon_shape(
        cr, console, 0, 28, w, h - 28,
        {.top = hex(0x3d7bd9), .bottom = hex(0x163a7a), .line_width = 2.5, .shadow = false});
    // Rivets and the socket ring.
    for (double x : {22.0, 58.0, 227.0, 263.0}) glossy_ball(cr, x, 66, 3.5, pal::silver, 1);
    cairo_new_path(cr);
    // From M_PI to 2 * M_PI cairo draws the upper half of the ring. Its centre, x = 142 and y =
    // 66, is where assembled() puts the barrel's pivot.
    cairo_arc(cr, 142, 66, 30, M_PI, 2 * M_PI);
    set_colour(cr, pal::gold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    return c.image();
}

Image energy_bar() {
    const int w = 232, h = 24;
    Canvas c(w, h);
    cairo_t* cr = c;
    rounded_rect(cr, 0, 0, w, h, h / 2.0);
    fill_linear(cr, 0, 0, w, 0, {{0, hex(0x4ee0f5)}, {0.5, hex(0x8e5bd9)}, {1, hex(0xff77b7)}});
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Each stripe leans right by h on its way up. Starting at -h lets the first ones enter from
    // the left edge, so the top left corner is not bare. Stripes are 7 wide every 14, and the clip
    // trims them to the pill shape.
    for (int x = -h; x < w; x += 14) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + 7, h);
        cairo_line_to(cr, x + 7 + h, 0);
        cairo_line_to(cr, x + h, 0);
        cairo_close_path(cr);
        fill_solid(cr, pal::white.alpha(0.18));
    }
    cairo_new_path(cr);
    rounded_rect(cr, 4, 2, w - 8, h * 0.35, h * 0.17);
    fill_solid(cr, pal::white.alpha(0.45));
    cairo_restore(cr);
    cairo_new_path(cr);
    return c.image();
}

Image level_button(bool plus, bool pressed) {
    const int d = 44;
    Canvas c(d, d);
    cairo_t* cr = c;
    // A pressed button sits 2 pixels lower, is a little smaller and darker and has no shadow. The
    // canvas stays 44 square, so swapping the two images does not move the button.
    const double off = pressed ? 2 : 0, r = pressed ? 18 : 19.5;
    const Rgba top = plus ? pal::lime : pal::coral, bottom = plus ? pal::green : pal::red;
    const PathFn disc = [&](cairo_t* c2) { cairo_arc(c2, d / 2.0, d / 2.0 + off, r, 0, 2 * M_PI); };
    cartoon_shape(cr, disc, d / 2.0 - r, d / 2.0 - r + off, 2 * r, 2 * r,
                  {.top = pressed ? top.darker(0.2) : top,
                   .bottom = pressed ? bottom.darker(0.2) : bottom,
                   .line_width = 2.5,
                   .shadow = !pressed});
    cairo_new_path(cr);
    const double s = r * 0.5;
    cairo_move_to(cr, d / 2.0 - s, d / 2.0 + off);
    cairo_line_to(cr, d / 2.0 + s, d / 2.0 + off);
    if (plus) {
        cairo_move_to(cr, d / 2.0, d / 2.0 - s + off);
        cairo_line_to(cr, d / 2.0, d / 2.0 + s + off);
    }
    set_colour(cr, pal::ink);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    set_colour(cr, pal::white);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    return c.image();
}

Image flame() {
    const int w = 40, h = 58;
    Canvas c(w, h);
    cairo_t* cr = c;
    // Draws one flame rooted on the bottom edge, with half width sw and height sh, coloured from a
    // at the root to b at the tip. tongue(7, 30) spans x 13 to 27 and ends at y = 28. The calls go
    // from largest to smallest, because a big one drawn later would hide the inner ones.
    auto tongue = [&](double sw, double sh, const Rgba& a, const Rgba& b) {
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2.0 - sw, h);
        cairo_curve_to(cr, w / 2.0 - sw * 1.2, h - sh * 0.5, w / 2.0 - sw * 0.3, h - sh * 0.7,
                       w / 2.0, h - sh);
        cairo_curve_to(cr, w / 2.0 + sw * 0.3, h - sh * 0.7, w / 2.0 + sw * 1.2, h - sh * 0.5,
                       w / 2.0 + sw, h);
        cairo_close_path(cr);
        fill_linear(cr, 0, h, 0, h - sh, {{0, a}, {1, b}});
    };
    tongue(17, 56, pal::red.alpha(0.85), pal::orange.alpha(0.2));
    tongue(12, 44, pal::orange, pal::yellow.alpha(0.5));
    tongue(7, 30, pal::yellow, pal::white);
    cairo_new_path(cr);
    return c.image();
}

Image level_plate(int family) {
    const int w = 60, h = 24;  // fits between the level buttons and holds "10000"
    // Family counts from 1 here, unlike in fever_barrel, hence the minus 1.
    const Family& f = kFamilies[family - 1];
    Canvas c(w, h);
    cairo_t* cr = c;
    cartoon_box(cr, 1.5, 1.5, w - 3, h - 3, 10,
                {.top = hex(0x24305e),
                 .bottom = hex(0x0d1433),
                 .line = f.trim,
                 .line_width = 2.5,
                 .shadow = false});
    // One pip per family at each end.
    for (int k = 0; k < family; ++k) {
        // Centres the column of pips on the plate: family 2 gives y 10 and 14, family 3 gives 8,
        // 12 and 16. Dividing by 2.0 matters, since whole-number division would push even counts
        // off centre.
        const double y = h / 2.0 + (k - (family - 1) / 2.0) * 4;
        for (double x : {6.0, w - 6.0}) {
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 1.6, 0, 2 * M_PI);
            fill_solid(cr, f.trim);
        }
    }
    cairo_new_path(cr);
    return c.image();
}

Image padlock() {
    const int w = 40, h = 48;
    Canvas c(w, h);
    cairo_t* cr = c;
    cairo_new_path(cr);
    cairo_arc(cr, w / 2.0, 19, 11, M_PI, 2 * M_PI);
    // Continues the arc down the right leg. The left leg is a separate stroke further on, and the
    // body, drawn from y = 22, covers the lower ends of both.
    cairo_line_to(cr, w / 2.0 + 11, 24);
    set_colour(cr, pal::ink);
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    set_colour(cr, pal::silver);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2.0 - 11, 24);
    cairo_line_to(cr, w / 2.0 - 11, 19);
    set_colour(cr, pal::ink);
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    set_colour(cr, pal::silver);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cartoon_box(
        cr, 4, 22, w - 8, h - 25, 6,
        {.top = pal::gold_light, .bottom = pal::gold_dark, .line_width = 2.5, .shadow = false});
    cairo_new_path(cr);
    cairo_arc(cr, w / 2.0, 32, 4, 0, 2 * M_PI);
    fill_solid(cr, pal::ink);
    cairo_new_path(cr);
    cairo_rectangle(cr, w / 2.0 - 1.5, 33, 3, 7);
    fill_solid(cr, pal::ink);
    cairo_new_path(cr);
    return c.image();
}

Image locked_title() {
    const int w = 150, h = 40;
    Canvas c(w, h);
    cairo_t* cr = c;
    cartoon_box(cr, 3, 3, w - 6, h - 8, 14,
                {.top = pal::violet, .bottom = pal::purple.darker(0.3), .line_width = 2.5});
    TextStyle st{.size = 20, .fill = pal::gold_light, .fill_bottom = pal::gold, .outline_width = 2};
    // fit_text is given the width less 24, which leaves a margin between the words and the box's
    // rounded ends.
    draw_text(cr, "VIP ONLY", w / 2.0, h / 2.0 - 2, fit_text("VIP ONLY", st, w - 24));
    return c.image();
}

// The whole cannon as the game puts it together, for the review sheet.
Image assembled(const Image& b, const Image& bar, const Image& barrel_img, const Image& plate,
                const Image& minus, const Image& plus) {
    // The numbers repeat sizes set elsewhere: 285 by 82 is the base, 22 is half a button, and 30
    // and 12 are half a plate. Change those images and this layout must follow.
    Canvas c(285, 82 + 100);
    const double by = 100;  // the base's top in this picture
    // The bar goes down before the base, because it is seen through the base's glass.
    paint_image(c, bar, 142 - bar.width() / 2.0, by + 41 - bar.height() * 0.45 * 2 / 2);
    paint_image(c, b, 0, by);
    paint_image(c, barrel_img, 142 - barrel_img.width() / 2.0,
                by + 82 - 82 * 0.2 - barrel_img.height() * 0.8);
    paint_image(c, minus, 90 - 22, by + 82 - 23 - 22);
    paint_image(c, plus, 194 - 22, by + 82 - 23 - 22);
    paint_image(c, plate, 142 - 30, by + 82 - 18 - 12);
    return c.image();
}

}  // namespace
}  // namespace assetgen::art

ASSETGEN_STEP(cannons) {
    using namespace assetgen;
    using namespace assetgen::art;
    Sheet sheet("scene/pao.plist", "scene/pao.zeq");
    // Kept after they are added to the sheet, since the review pictures at the end use them again.
    std::vector<Image> barrels;
    for (int level = 1; level <= 15; ++level) {
        Image img = barrel(level);
        barrels.push_back(img);
        sheet.add("pao" + std::to_string(level) + ".png", img);
        review("cannon", "pao" + std::to_string(level), img);
    }
    for (int family = 1; family <= 5; ++family)
        for (int kind = 2; kind <= 3; ++kind) {
            // Names count families from 1 and fever_barrel from 0, so family 1 with kind 2 is
            // drawn with index 0 and stored as "pao_fever_1_2.png".
            Image img = fever_barrel(family - 1, kind);
            const std::string name =
                "pao_fever_" + std::to_string(family) + "_" + std::to_string(kind);
            sheet.add(name + ".png", img);
            review("cannon", name, img);
        }
    std::vector<Image> plates;
    for (int family = 1; family <= 5; ++family) {
        plates.push_back(level_plate(family));
        sheet.add("pao_fenshu_" + std::to_string(family) + ".png", plates.back());
    }
    const Image b = base(), bar = energy_bar();
    const Image minus = level_button(false, false), plus = level_button(true, false);
    sheet.add("paobg1.png", b);
    sheet.add("paobg_nl.png", bar);
    sheet.add("paoonejian.png", minus);
    sheet.add("paoonejian_d.png", level_button(false, true));
    sheet.add("paoonejia.png", plus);
    sheet.add("paoonejia_d.png", level_button(true, true));
    sheet.add("cannon_fire.png", flame());
    sheet.add("locked.png", padlock());
    sheet.add("locked_title.png", locked_title());
    // One cannon for each tube count: level 1 uses plate 0, level 8 plate 2 and level 15 plate 4.
    for (int level : {1, 8, 15})
        review("cannon", "cannon level " + std::to_string(level),
               assembled(b, bar, barrels[static_cast<size_t>(level - 1)],
                         plates[static_cast<size_t>((level - 1) / 3)], minus, plus));
    sheet.write(pkg);
}
