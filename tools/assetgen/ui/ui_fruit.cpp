// The fruit machine (shuiguoji/shuiguoji): the table cabinet, its side bars and lights, the 24
// lamps (a base and a light each), the eight fruit bet buttons, the centre buttons, the stake
// chooser, the jackpot sign and the decorative background reel.
#include <cmath>
#include <string>

#include "kit/contact_sheet.h"
#include "kit/sheet.h"
#include "ui/ui_widgets.h"

namespace assetgen {
namespace {

using namespace ui;
constexpr double kPi = 3.14159265358979323846;

// Every picture drawn below goes into this one sheet, so a frame's name has to be unique across
// all three steps at the end.
Sheet& fruit() { return shared_sheet("shuiguoji/shuiguoji.plist", "shuiguoji/shuiguoji.zeq"); }

// Takes the full frame name with its .png ending. The same image goes to the sheet and to the
// contact sheet under the heading "fruit machine", so nothing gets packed without also appearing
// there.
void add(const std::string& name, const Image& img) {
    fruit().add(name, img);
    review("fruit machine", name, img);
}

// ---- fruit symbols, centred on (cx, cy) within radius r ----

void leaf(cairo_t* cr, double x, double y, double r, double angle) {
    // The leaf is drawn from its stalk at the origin towards positive x, so moving and turning the
    // context places it. Cairo's y axis points down, which makes a negative angle lift the tip.
    // The save and restore pair keeps that turn away from whatever the caller draws next.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    auto l = [&](cairo_t* k) {
        cairo_move_to(k, 0, 0);
        cairo_curve_to(k, r * 0.3, -r * 0.35, r * 0.8, -r * 0.3, r, 0);
        cairo_curve_to(k, r * 0.7, r * 0.25, r * 0.3, r * 0.25, 0, 0);
        cairo_close_path(k);
    };
    // The outline is 0.08 of the leaf's length but never under 1.2 px. On a bet button the apple
    // has radius 22 and its leaf 11, which would give 0.88, so the floor applies.
    cartoon_shape(cr, l, 0, -r * 0.3, r, r * 0.6,
                  {pal::lime, pal::green, pal::ink, std::max(1.2, r * 0.08), false, false});
    cairo_restore(cr);
}

// One closed outline of three curves. It starts at cy - 0.7r while the neighbouring control points
// lie higher, at cy - 1.05r, and that makes the dip at the top where a stalk can sit. The bottom
// curve gets down to about cy + 0.84r.
void round_fruit(cairo_t* cr, double cx, double cy, double r, const Rgba& top, const Rgba& bottom) {
    auto f = [&](cairo_t* k) {
        cairo_move_to(k, cx, cy - r * 0.7);
        cairo_curve_to(k, cx + r * 0.6, cy - r * 1.05, cx + r * 1.1, cy - r * 0.3, cx + r * 0.85,
                       cy + r * 0.35);
        cairo_curve_to(k, cx + r * 0.6, cy + r * 1.0, cx - r * 0.6, cy + r * 1.0, cx - r * 0.85,
                       cy + r * 0.35);
        cairo_curve_to(k, cx - r * 1.1, cy - r * 0.3, cx - r * 0.6, cy - r * 1.05, cx,
                       cy - r * 0.7);
        cairo_close_path(k);
    };
    cartoon_shape(cr, f, cx - r, cy - r, 2 * r, 2 * r,
                  {top, bottom, pal::ink, std::max(1.5, r * 0.08), false, true});
}

// Picks the drawing by stem, and any stem not matched falls through to the lucky clover, so a
// mistyped name gives a clover and not an error. Sizes and offsets scale with r, which lets the
// lamps, the bet buttons and the reel share this code at radii from 14 to 50.
void symbol(cairo_t* cr, const std::string& stem, double cx, double cy, double r) {
    // Line width follows the radius with a floor of 1.5 px: a small lamp's radius of 14 would give
    // 1.12 and gets 1.5, while the reel's 50 gives 4.
    const double lw = std::max(1.5, r * 0.08);
    if (stem == "pg") {  // apple
        // The body is shrunk to 0.85r and lowered by 0.1r to leave room for the stalk and leaf
        // inside the radius.
        round_fruit(cr, cx, cy + r * 0.1, r * 0.85, hex(0xff5a5a), hex(0xb3141e));
        cairo_move_to(cr, cx, cy - r * 0.55);
        cairo_line_to(cr, cx + r * 0.08, cy - r * 0.9);
        stroke_solid(cr, pal::brown, lw * 1.5);
        // The stroke helper leaves the path current, which other shapes here rely on to fill and
        // then stroke one outline. Without this call the stalk would still be part of the path
        // when the next shape starts.
        cairo_new_path(cr);
        leaf(cr, cx + r * 0.08, cy - r * 0.8, r * 0.5, -0.4);
    } else if (stem == "jz") {  // orange
        auto f = [&](cairo_t* k) { cairo_arc(k, cx, cy + r * 0.1, r * 0.82, 0, 2 * kPi); };
        cartoon_shape(cr, f, cx - r, cy - r, 2 * r, 2 * r,
                      {hex(0xffc14d), hex(0xf07b00), pal::ink, lw, false, true});
        // The generator is made afresh with a constant seed inside this branch, so each orange
        // starts the same number sequence again, whatever was drawn before it.
        Rng rng(3);
        for (int i = 0; i < 9; ++i) {
            cairo_arc(cr, cx + rng.range(-r * 0.5, r * 0.5), cy + rng.range(-r * 0.3, r * 0.6),
                      r * 0.04, 0, 2 * kPi);
            fill_solid(cr, hex(0xc45c00, 0.7));
            cairo_new_path(cr);
        }
        leaf(cr, cx, cy - r * 0.7, r * 0.55, -0.3);
    } else if (stem == "nm") {  // lemon
        // Two mirrored curves meet at the points cx - r and cx + r. Their control points lie 0.85r
        // off the axis but the curve reaches only three quarters of that, so the lemon is 2r wide
        // and about 1.28r high.
        auto f = [&](cairo_t* k) {
            cairo_move_to(k, cx - r, cy);
            cairo_curve_to(k, cx - r * 0.6, cy - r * 0.85, cx + r * 0.6, cy - r * 0.85, cx + r, cy);
            cairo_curve_to(k, cx + r * 0.6, cy + r * 0.85, cx - r * 0.6, cy + r * 0.85, cx - r, cy);
            cairo_close_path(k);
        };
        cartoon_shape(cr, f, cx - r, cy - r * 0.7, 2 * r, r * 1.4,
                      {hex(0xfff27a), hex(0xe6c200), pal::ink, lw, false, true});
        leaf(cr, cx + r * 0.2, cy - r * 0.55, r * 0.45, -0.6);
    } else if (stem == "ld") {  // bell
        auto b = [&](cairo_t* k) {
            cairo_move_to(k, cx, cy - r * 0.9);
            cairo_curve_to(k, cx + r * 0.55, cy - r * 0.9, cx + r * 0.55, cy - r * 0.1,
                           cx + r * 0.65, cy + r * 0.35);
            cairo_curve_to(k, cx + r * 0.7, cy + r * 0.55, cx + r * 0.95, cy + r * 0.6,
                           cx + r * 0.95, cy + r * 0.7);
            cairo_line_to(k, cx - r * 0.95, cy + r * 0.7);
            cairo_curve_to(k, cx - r * 0.95, cy + r * 0.6, cx - r * 0.7, cy + r * 0.55,
                           cx - r * 0.65, cy + r * 0.35);
            cairo_curve_to(k, cx - r * 0.55, cy - r * 0.1, cx - r * 0.55, cy - r * 0.9, cx,
                           cy - r * 0.9);
            cairo_close_path(k);
        };
        // The clapper has to come before the body. It spans cy + 0.6r to cy + 0.96r and the bell's
        // rim is at cy + 0.7r, so the body painted afterwards hides its top and it seems to hang
        // from inside.
        cairo_arc(cr, cx, cy + r * 0.78, r * 0.18, 0, 2 * kPi);
        fill_solid(cr, pal::gold_dark);
        stroke_solid(cr, pal::ink, lw);
        cairo_new_path(cr);
        cartoon_shape(cr, b, cx - r, cy - r, 2 * r, 1.7 * r,
                      {pal::gold_light, pal::gold_dark, pal::ink, lw, false, true});
    } else if (stem == "xg") {  // watermelon slice
        auto rind = [&](cairo_t* k) {
            cairo_move_to(k, cx - r, cy - r * 0.2);
            // The negative arc runs from pi down to 0 through pi/2, which is the lower side
            // because y grows downwards. A plain cairo_arc with the same angles would go over the
            // top and turn the slice upside down.
            cairo_arc_negative(k, cx, cy - r * 0.2, r, kPi, 0);
            cairo_close_path(k);
        };
        cartoon_shape(cr, rind, cx - r, cy - r * 0.2, 2 * r, r,
                      {pal::lime, pal::green.darker(0.2), pal::ink, lw, false, false});
        // The flesh shares the rind's centre at 0.82 of its radius, leaving a green band 0.18r
        // wide along the curve.
        cairo_move_to(cr, cx - r * 0.82, cy - r * 0.2);
        cairo_arc_negative(cr, cx, cy - r * 0.2, r * 0.82, kPi, 0);
        cairo_close_path(cr);
        fill_linear(cr, 0, cy - r * 0.2, 0, cy + r * 0.6, {{0, hex(0xff6b7a)}, {1, hex(0xe0233a)}});
        stroke_solid(cr, pal::ink, lw * 0.7);
        cairo_new_path(cr);
        for (int i = 0; i < 5; ++i) {
            // The five seeds run from 0.2 pi to 0.8 pi, that is 36 to 144 degrees, all on the
            // lower side and clear of the flat cut edge.
            const double a = kPi * (0.2 + i * 0.15);
            ellipse(cr, cx + std::cos(a) * r * 0.5, cy - r * 0.2 + std::sin(a) * r * 0.45, r * 0.05,
                    r * 0.09);
            fill_solid(cr, pal::ink);
            cairo_new_path(cr);
        }
    } else if (stem == "sx") {  // double star
        // The orange star is drawn second and so overlaps the yellow one. Offset and size add up
        // to r (0.38 + 0.62), which keeps the pair about as wide as the other symbols.
        icon_star(cr, cx - r * 0.38, cy + r * 0.1, r * 0.62, pal::yellow);
        icon_star(cr, cx + r * 0.38, cy - r * 0.1, r * 0.62, pal::orange);
    } else if (stem == "sq") {  // double seven
        TextStyle ts = caption(r * 1.7, hex(0xff4d4d));
        ts.fill_bottom = hex(0xa80f1d);
        ts.outline_width = std::max(2.0, r * 0.14);
        draw_text(cr, "77", cx, cy, fit_text("77", ts, r * 2));
    } else if (stem == "bar") {
        auto b = [&](cairo_t* k) { rounded_rect(k, cx - r, cy - r * 0.5, 2 * r, r, r * 0.2); };
        cartoon_shape(cr, b, cx - r, cy - r * 0.5, 2 * r, r,
                      {hex(0x4a5a78), hex(0x141b2b), pal::ink, lw, false, true});
        TextStyle ts = caption(r * 0.8, pal::white);
        ts.fill_bottom = pal::gold_light;
        draw_text(cr, "BAR", cx, cy, fit_text("BAR", ts, r * 1.8));
    } else {  // lucky
        for (int i = 0; i < 4; ++i) {
            // The petals sit on the diagonals, at 45, 135, 225 and 315 degrees, around a point
            // raised by 0.1r to give the word below them some room. The angle is captured by
            // value, the rest by reference.
            const double a = i * kPi / 2 + kPi / 4;
            auto petal = [&, a](cairo_t* k) {
                ellipse(k, cx + std::cos(a) * r * 0.36, cy - r * 0.1 + std::sin(a) * r * 0.36,
                        r * 0.36, r * 0.36);
            };
            cartoon_shape(cr, petal, cx - r, cy - r, 2 * r, 2 * r,
                          {pal::lime, pal::green, pal::ink, lw, false, true});
        }
        TextStyle ts = caption(r * 0.55, pal::yellow);
        draw_text(cr, "LUCKY", cx, cy + r * 0.72, fit_text("LUCKY", ts, r * 2));
    }
}

// The figure printed on a lamp. Small lamps show 3 whatever the fruit, except the bar with 50; big
// ones have a figure for each fruit. An unknown stem on a big lamp gives 0, and lamp_base avoids
// that for "lucky" by printing no figure there.
int multiplier(bool big, const std::string& stem) {
    if (!big) return stem == "bar" ? 50 : 3;
    if (stem == "ld") return 15;
    if (stem == "bar") return 120;
    if (stem == "pg") return 5;
    if (stem == "nm" || stem == "jz") return 10;
    if (stem == "xg") return 20;
    if (stem == "sq") return 40;
    if (stem == "sx") return 30;
    return 0;
}

// ---- lamps ----

constexpr int kLampW = 80, kLampH = 62;

// Big lamps get a purple plate with a gold rim, small ones a blue plate with a silver rim. The
// canvas has the same size as the one in lamp_light, so base and light line up without an offset.
Image lamp_base(bool big, const std::string& stem) {
    Canvas c(kLampW, kLampH);
    cairo_t* cr = c;
    const Rgba top = big ? hex(0x3b2a8f) : hex(0x1f4f8f),
               bottom = big ? hex(0x170f45) : hex(0x0b2447);
    cairo_new_path(cr);
    rounded_rect(cr, 3, 3, kLampW - 6, kLampH - 6, 10);
    fill_linear(cr, 0, 3, 0, kLampH - 3, {{0, top}, {1, bottom}});
    stroke_solid(cr, pal::ink, 3);
    cairo_new_path(cr);
    rounded_rect(cr, 7, 7, kLampW - 14, kLampH - 14, 7);
    stroke_solid(cr, big ? pal::gold : pal::silver, 2);
    cairo_new_path(cr);
    const bool lucky = stem == "lucky";
    // Lucky is tested first because it is also passed as a big lamp. The result is 24 for lucky,
    // 21 for other big lamps and 14 for small ones.
    const double r = lucky ? 24 : big ? 21 : 14;
    // An ordinary symbol moves 8 px left to make room for the multiplier at the lower right; a big
    // one then spans x 11 to 53. Lucky has no multiplier and stays in the middle, moved up 4 px
    // because its caption hangs below the petals.
    symbol(cr, stem, kLampW / 2.0 - (lucky ? 0 : 8), kLampH / 2.0 - (lucky ? 4 : 0), r);
    if (!lucky) {
        const std::string m = "x" + std::to_string(multiplier(big, stem));
        TextStyle ts = caption(14, pal::yellow);
        // The figure is limited to 30 px, so the longest, "x120", has to fit the same space as
        // "x3".
        ts = fit_text(m, ts, 30);
        draw_text(cr, m, kLampW - 20, kLampH - 15, ts);
    }
    return c.image();
}

// The light laid over a lamp: a bright rim and a warm glow, transparent in the middle so the
// symbol shows through.
Image lamp_light() {
    Canvas c(kLampW, kLampH);
    cairo_t* cr = c;
    cairo_new_path(cr);
    rounded_rect(cr, 3, 3, kLampW - 6, kLampH - 6, 10);
    // The glow is clear at the centre and grows outwards over 44 px. The left and right rims are
    // 37 px out, where the alpha is about 0.43; the top and bottom rims are only 28 px out and get
    // about 0.28.
    fill_radial(cr, kLampW / 2.0, kLampH / 2.0, 44,
                {{0, pal::gold_light.alpha(0.0)},
                 {0.6, pal::gold_light.alpha(0.25)},
                 {1, pal::yellow.alpha(0.55)}});
    // Both strokes follow the outline left by the fill. White at 2 px over yellow at 5 px leaves a
    // 1.5 px yellow edge on each side, so their order matters.
    stroke_solid(cr, pal::yellow, 5);
    stroke_solid(cr, pal::white, 2);
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks left or right and the high bit top or bottom: 0 is the upper left
        // corner, 1 the upper right, 2 the lower left and 3 the lower right.
        const double x = i % 2 ? kLampW - 6 : 6, y = i / 2 ? kLampH - 6 : 6;
        star(cr, x, y, 7, 2, 4, 0);
        fill_solid(cr, pal::white);
        cairo_new_path(cr);
    }
    return c.image();
}

// ---- cabinet ----

constexpr int kTableW = 1024, kTableH = 700;

Image table() {
    Canvas c(kTableW, kTableH);
    cairo_t* cr = c;
    // Heights in this function are measured from the bottom edge, while Cairo counts from the top.
    // For example, Y(641) is 59, near the top, and Y(70) is 630.
    auto Y = [](double from_bottom) { return kTableH - from_bottom; };
    auto cab = [](cairo_t* k) { rounded_rect(k, 20, 10, kTableW - 40, kTableH - 20, 40); };
    cartoon_shape(cr, cab, 20, 10, kTableW - 40, kTableH - 20,
                  {hex(0x8a1a3a), hex(0x3a0820), pal::ink, 5, true, false});
    cairo_new_path(cr);
    rounded_rect(cr, 34, 24, kTableW - 68, kTableH - 48, 30);
    stroke_solid(cr, pal::gold, 4);
    cairo_new_path(cr);
    // Top bar: win and coin displays.
    cairo_new_path(cr);
    rounded_rect(cr, 60, Y(641) - 34, kTableW - 120, 68, 30);
    fill_linear(cr, 0, Y(641) - 34, 0, Y(641) + 34, {{0, hex(0x2a0a1a)}, {1, hex(0x14040c)}});
    stroke_solid(cr, pal::gold_dark, 3);
    cairo_new_path(cr);
    // Only the first entry names std::pair; the loop takes its element type from it and the bare
    // braces of the second convert to that. Each window runs from right - 200 to right + 10, so
    // WIN covers x 288 to 498, with its label to the left at 248.
    for (auto [right, label] : {std::pair{488.0, "WIN"}, {797.0, "COINS"}}) {
        cairo_new_path(cr);
        rounded_rect(cr, right - 200, Y(641) - 22, 210, 44, 10);
        fill_solid(cr, hex(0x050000));
        stroke_solid(cr, hex(0xff4d3d, 0.7), 2);
        cairo_new_path(cr);
        TextStyle ts = caption(18, pal::yellow);
        draw_text(cr, label, right - 240, Y(641), fit_text(label, ts, 70));
    }
    // Lamp ring bed: a dark track under the 24 lamps.
    const double cx = 512, cy = Y(428);
    cairo_new_path(cr);
    // The bed reaches 388 px sideways and 170 px up and down from its centre, and the inner panel
    // 296 and 96. The track between them is therefore 92 px wide at the sides and 74 px high above
    // and below, enough for an 80 by 62 lamp. Changing one rectangle alone alters that clearance.
    rounded_rect(cr, cx - 340 - 48, cy - 132 - 38, 2 * 340 + 96, 2 * 132 + 76, 24);
    fill_linear(cr, 0, cy - 170, 0, cy + 170, {{0, hex(0x1b0b3a)}, {1, hex(0x0a0418)}});
    stroke_solid(cr, pal::gold, 4);
    cairo_new_path(cr);
    rounded_rect(cr, cx - 340 + 44, cy - 132 + 36, 2 * 340 - 88, 2 * 132 - 72, 16);
    fill_linear(cr, 0, cy - 96, 0, cy + 96, {{0, hex(0x3a1466)}, {1, hex(0x1d0838)}});
    stroke_solid(cr, pal::gold_dark, 3);
    cairo_new_path(cr);
    // Bottom deck: the bet row.
    cairo_new_path(cr);
    rounded_rect(cr, 60, Y(225) - 22, kTableW - 120, 44, 20);
    fill_solid(cr, hex(0x14040c, 0.8));
    stroke_solid(cr, pal::gold_dark, 2);
    cairo_new_path(cr);
    for (int i = 0; i < 8; ++i) {
        cairo_new_path(cr);
        // The eight windows are laid out from right to left in steps of 76.3 px: the first starts
        // at x 760 and the last at about 226.
        rounded_rect(cr, 800 - 76.3 * i - 40, Y(225) - 15, 44, 30, 8);
        fill_solid(cr, hex(0x050000));
        stroke_solid(cr, hex(0xff4d3d, 0.6), 1.5);
        cairo_new_path(cr);
    }
    TextStyle ts = caption(26, pal::yellow.lighter(0.3));
    ts.fill_bottom = pal::orange;
    ts.outline_width = 3;
    draw_text(cr, "FRUIT PARADISE", cx, Y(70), ts);
    // Twenty-two bulbs leave 21 gaps, hence the division by 21: the first is at x 50 and the last
    // at exactly 974, each 44 px from the next. Odd ones are yellow, even ones white.
    for (int i = 0; i < 22; ++i)
        glossy_ball(cr, 50 + i * (kTableW - 100) / 21.0, 16, 5, i % 2 ? pal::yellow : pal::white,
                    1.2);
    return c.image();
}

Image side_bar(const Rgba& colour) {
    Canvas c(40, 700);
    cairo_t* cr = c;
    cairo_new_path(cr);
    rounded_rect(cr, 6, 4, 28, 692, 14);
    // The gradient runs across the bar, over its own span of x 6 to 34. Dark edges and a light
    // middle make the flat strip look like a round tube.
    fill_linear(cr, 6, 0, 34, 0,
                {{0, colour.darker(0.4)}, {0.5, colour.lighter(0.5)}, {1, colour.darker(0.4)}});
    stroke_solid(cr, pal::ink, 2.5);
    cairo_new_path(cr);
    return c.image();
}

// The unlit picture holds the backing strip and dull bulbs; the lit one holds only glows on a
// transparent canvas. Both use the same size and the same nine centres, y 20 to 260, so the glows
// land on the bulbs when laid over them.
Image bulbs(bool lit) {
    Canvas c(36, 280);
    cairo_t* cr = c;
    if (!lit) {
        cairo_new_path(cr);
        rounded_rect(cr, 2, 2, 32, 276, 14);
        fill_solid(cr, hex(0x2a0a1a));
        stroke_solid(cr, pal::gold_dark, 2.5);
        cairo_new_path(cr);
    }
    for (int i = 0; i < 9; ++i) {
        const double y = 20 + i * 30;
        if (lit) {
            cairo_arc(cr, 18, y, 14, 0, 2 * kPi);
            fill_radial(
                cr, 18, y, 14,
                {{0, pal::white}, {0.4, pal::yellow.alpha(0.9)}, {1, pal::yellow.alpha(0)}});
            cairo_new_path(cr);
        } else {
            glossy_ball(cr, 18, y, 8, hex(0x8a6a2a), 1.5);
        }
    }
    return c.image();
}

Image menu_button(const std::string& label, const Rgba& top, const Rgba& bottom, int w = 100,
                  int h = 52) {
    // Callers choose the label, colours and size, while the text size and corner radius are the
    // same for all of them. That keeps the machine's text buttons looking alike.
    ButtonSpec b;
    b.w = w;
    b.h = h;
    b.label = label;
    b.top = top;
    b.bottom = bottom;
    b.text_size = 24;
    b.radius = 14;
    return button(b);
}

// The argument must be 1, 2 or 3: it indexes the background colours after subtracting one, and
// there is no check. The last branch below serves as the case for 3.
Image reel_item(int which) {
    const int w = 588, h = 190;
    Canvas c(w, h);
    cairo_t* cr = c;
    const Rgba bgs[] = {hex(0x2aa1e8), hex(0xff8a3d), hex(0x8a4bd6)};
    cairo_new_path(cr);
    rounded_rect(cr, 0, 0, w, h, 12);
    fill_linear(cr, 0, 0, 0, h,
                {{0, bgs[which - 1].lighter(0.3)}, {1, bgs[which - 1].darker(0.3)}});
    cairo_new_path(cr);
    // Sixteen wedges, each 0.16 radians wide and pi/8 (about 0.39) apart, so the gaps are wider
    // than the rays. Their length of 400 goes past the corners, which are about 309 px from the
    // centre. They collect in one path that is filled once after the loop.
    for (int i = 0; i < 16; ++i) {
        const double a = i * kPi / 8;
        cairo_move_to(cr, w / 2.0, h / 2.0);
        cairo_arc(cr, w / 2.0, h / 2.0, 400, a - 0.08, a + 0.08);
        cairo_close_path(cr);
    }
    fill_solid(cr, pal::white.alpha(0.12));
    cairo_new_path(cr);
    if (which == 1) {
        const char* stems[] = {"pg", "jz", "nm", "xg", "ld"};
        // The spacing puts the third symbol at 74 + 2 * 110 = 294, the middle of the 588 px strip,
        // with two on either side.
        for (int i = 0; i < 5; ++i) symbol(cr, stems[i], 74 + i * 110, h / 2.0, 38);
    } else if (which == 2) {
        TextStyle ts = caption(70, pal::yellow.lighter(0.4));
        ts.fill_bottom = pal::red;
        ts.outline_width = 6;
        draw_text(cr, "777", w / 2.0, h / 2.0, ts);
        for (int i = 0; i < 2; ++i) icon_star(cr, i ? w - 90 : 90, h / 2.0, 40, pal::gold);
    } else {
        symbol(cr, "bar", 120, h / 2.0, 50);
        icon_coin_pile(cr, w / 2.0, h / 2.0 + 10, 70, 6, 12);
        symbol(cr, "sx", w - 120, h / 2.0, 50);
    }
    return c.image();
}

Image stake_plate(int level) {
    Canvas c(101, 40);
    cairo_t* cr = c;
    cairo_new_path(cr);
    rounded_rect(cr, 2, 2, 97, 36, 12);
    fill_linear(cr, 0, 2, 0, 38, {{0, pal::yellow}, {1, pal::orange}});
    stroke_solid(cr, pal::ink, 2.5);
    cairo_new_path(cr);
    const std::string t = "x" + std::to_string(level);
    TextStyle ts = caption(22, pal::white);
    // 50.5 and 20 are the middle of the 101 by 40 canvas. The text may take 86 px of the plate's
    // 97, a limit that matters most for "x1000".
    draw_text(cr, t, 50.5, 20, fit_text(t, ts, 86));
    return c.image();
}

Image gamble_display() {
    Canvas c(80, 58);
    cairo_t* cr = c;
    cairo_new_path(cr);
    rounded_rect(cr, 3, 3, 74, 52, 12);
    fill_solid(cr, hex(0x050000));
    stroke_solid(cr, pal::gold, 3);
    cairo_new_path(cr);
    TextStyle ts = caption(10, pal::yellow);
    // The word sits at x 20, left of the middle, which leaves the right side of the window dark
    // and empty.
    draw_text(cr, "DICE", 20, 29, ts);
    return c.image();
}

Image jackpot(bool lit) {
    const int w = 150, h = 70;
    Canvas c(w, h);
    cairo_t* cr = c;
    // The lit picture is only a translucent glow with a white rim and no lettering, so the unlit
    // sign has to be under it for the word to show. Its edge lies 2 px further out than the
    // sign's, which lets the light spill past the rim.
    if (lit) {
        cairo_new_path(cr);
        rounded_rect(cr, 2, 2, w - 4, h - 4, 20);
        fill_radial(cr, w / 2.0, h / 2.0, 80,
                    {{0, pal::white.alpha(0.8)}, {1, pal::yellow.alpha(0.2)}});
        stroke_solid(cr, pal::white, 4);
        cairo_new_path(cr);
        return c.image();
    }
    auto b = [&](cairo_t* k) { rounded_rect(k, 4, 4, w - 8, h - 8, 18); };
    cartoon_shape(cr, b, 4, 4, w - 8, h - 8,
                  {pal::coral, pal::red.darker(0.3), pal::ink, 3, false, true});
    TextStyle ts = caption(28, pal::yellow.lighter(0.3));
    ts.fill_bottom = pal::orange;
    ts.outline_width = 3;
    draw_text(cr, "JACKPOT", w / 2.0, h / 2.0, fit_text("JACKPOT", ts, w - 24));
    return c.image();
}

Image centre_plate() {
    Canvas c(96, 72);
    // The canvas is passed straight to Cairo here, since it converts to a cairo_t pointer by
    // itself; the local pointer used in other functions is just shorter to write.
    cairo_new_path(c);
    rounded_rect(c, 3, 3, 90, 66, 16);
    fill_linear(c, 0, 3, 0, 69, {{0, hex(0x2a0a1a)}, {1, hex(0x14040c)}});
    stroke_solid(c, pal::gold_dark, 2.5);
    cairo_new_path(c);
    return c.image();
}

// Points left; the collect button is the same picture mirrored.
Image gamble_arrow() {
    Canvas c(80, 60);
    auto a = [](cairo_t* k) {
        // The head runs from x 6 to 36 and the shaft from there to 74. The outline is symmetric
        // about y 30, the middle of the canvas, so a sideways mirror keeps it at the same height.
        cairo_move_to(k, 6, 30);
        cairo_line_to(k, 36, 6);
        cairo_line_to(k, 36, 19);
        cairo_line_to(k, 74, 19);
        cairo_line_to(k, 74, 41);
        cairo_line_to(k, 36, 41);
        cairo_line_to(k, 36, 54);
        cairo_close_path(k);
    };
    cartoon_shape(c, a, 6, 6, 68, 48, {pal::lime, pal::green, pal::ink, 3, false, true});
    return c.image();
}

Image bet_button(const std::string& stem) {
    const int d = 76;
    Canvas c(d, d);
    cairo_t* cr = c;
    // The disc is centred at (38, 37) with radius 33, which is exactly the box of 66 px from (5,
    // 4) given to cartoon_shape. If the circle changes, that box has to change with it. The ring
    // inside has radius 27 and the symbol 22, so they don't touch.
    auto b = [&](cairo_t* k) { cairo_arc(k, d / 2.0, d / 2.0 - 1, d / 2.0 - 5, 0, 2 * kPi); };
    cartoon_shape(cr, b, 5, 4, d - 10, d - 10,
                  {hex(0xfff1c9), hex(0xe0a84a), pal::ink, 3, true, true});
    cairo_new_path(cr);
    cairo_arc(cr, d / 2.0, d / 2.0 - 1, d / 2.0 - 11, 0, 2 * kPi);
    stroke_solid(cr, pal::gold_dark, 2);
    cairo_new_path(cr);
    symbol(cr, stem, d / 2.0, d / 2.0, 22);
    return c.image();
}

// Takes the name without .png and derives the other states from the normal picture, so a change to
// that picture carries over to them. The greyed "_h" frame is made only on request.
void add_states(const std::string& stem, const Image& normal, bool disabled) {
    add(stem + ".png", normal);
    add(stem + "_d.png", pressed(normal));
    if (disabled) add(stem + "_h.png", greyed(normal));
}

}  // namespace

// In this step "_d" marks the lit version of the bulbs and the jackpot sign, not a pressed button
// as in the button step.
ASSETGEN_STEP(ui_fruit_table) {
    add("sgj_bg.png", table());
    add("sgj_bg_blueg.png", side_bar(pal::blue));
    add("sgj_bg_redg.png", side_bar(pal::red));
    add("sgj_bgdeng.png", bulbs(false));
    add("sgj_bgdeng_d.png", bulbs(true));
    for (int i = 1; i <= 3; ++i) add("sgj_bg_item" + std::to_string(i) + ".png", reel_item(i));
    add("sgj_jp.png", jackpot(false));
    add("sgj_jp_d.png", jackpot(true));
    add("sgj_daxiao_bg.png", gamble_display());
    add("sgj_oc_bg.png", centre_plate());
}

ASSETGEN_STEP(ui_fruit_lamps) {
    const char* big[] = {"ld", "bar", "pg", "nm", "xg", "jz", "sq", "sx"};
    const char* small[] = {"bar", "pg", "xg", "jz", "sq", "nm", "sx", "ld"};
    // The light doesn't depend on the symbol, so it is drawn once and added again under each
    // lamp's own "_l" name. With eight big lamps, eight small ones and lucky, that makes 17 bases
    // and 17 lights.
    const Image light = lamp_light();
    for (const char* s : big) {
        // The letter after "sgj_" tells the sizes apart: "sgj_dbar_a.png" is the big bar lamp
        // marked x120, "sgj_xbar_a.png" the small one marked x50.
        add(std::string("sgj_d") + s + "_a.png", lamp_base(true, s));
        add(std::string("sgj_d") + s + "_l.png", light);
    }
    for (const char* s : small) {
        add(std::string("sgj_x") + s + "_a.png", lamp_base(false, s));
        add(std::string("sgj_x") + s + "_l.png", light);
    }
    add("sgj_lucky_a.png", lamp_base(true, "lucky"));
    add("sgj_lucky_l.png", light);
}

ASSETGEN_STEP(ui_fruit_buttons) {
    const char* fruits[] = {"pg", "jz", "nm", "ld", "xg", "sx", "sq", "bar"};
    for (int i = 0; i < 8; ++i) {
        const Image b = bet_button(fruits[i]);
        const std::string stem = "sgj_yz_" + std::to_string(i + 1);
        add(stem + ".png", b);
        add(stem + "_d.png", pressed(b));
    }
    add("sgj_menu_exit.png", menu_button("EXIT", pal::coral, pal::red.darker(0.25)));
    add("sgj_menu_exit_d.png", pressed(menu_button("EXIT", pal::coral, pal::red.darker(0.25))));
    const Image autob = menu_button("AUTO", hex(0x5ec8ff), hex(0x1b5fb8));
    add("sgj_menu_gj.png", autob);
    add("sgj_menu_gj_d.png", menu_button("AUTO", pal::yellow, pal::orange));
    add_states("sgj_menu_sd", menu_button("SHOP", pal::lime, pal::green), false);
    add_states("sgj_menu_odds", menu_button("ODDS", pal::violet, pal::purple), false);
    add_states("sgj_beilv", menu_button("STAKE", pal::yellow, pal::orange, 90, 50), true);
    for (int lv : {100, 500, 1000})
        add("sgj_beilv_" + std::to_string(lv) + ".png", stake_plate(lv));
    add_states("sgj_jiantou", gamble_arrow(), true);
    add_states("sgj_small", menu_button("SMALL", hex(0x5ec8ff), hex(0x1b5fb8), 84, 60), true);
    add_states("sgj_big", menu_button("BIG", pal::coral, pal::red.darker(0.25), 84, 60), true);
    add_states("sgj_quxiao", menu_button("CANCEL", pal::silver, pal::silver_dark, 120, 56), false);
    add_states("sgj_go", menu_button("GO!", pal::lime, pal::green, 120, 56), false);
    add_states("sgj_all", menu_button("ALL", pal::yellow, pal::orange, 90, 50), true);
}

}  // namespace assetgen
