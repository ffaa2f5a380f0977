// The fishing scene's own head-up pieces ("scene/scene1"): skill buttons and their corner
// frames, mission panels, boss banners and overlay, the tide title; the coins and diamonds that
// hall and fishing share (into "common/common_t2"); and the digit fonts of the fishing screens.
#include <cmath>
#include <string>

#include "art/art_creature.h"
#include "kit/contact_sheet.h"
#include "kit/draw.h"
#include "kit/sheet.h"

namespace assetgen::art {
namespace {

// A coin seen turning: `turn` 0..1 squeezes it to its edge and back.
Image coin(double turn, double shine) {
    const int d = 64;
    Canvas c(d, d);
    cairo_t* cr = c;
    // Half a turn takes |cos| from 1 down to 0 and back. The floor of 0.12 leaves a thin sliver at
    // the edge-on moment and keeps the scale below from reaching zero, which cairo rejects as a
    // matrix it can't invert. Turn 0.2 gives 0.81, turn 0.4 gives 0.31, turn 0.5 gives 0.12.
    const double sx = std::max(0.12, std::abs(std::cos(turn * M_PI)));
    const double cx = d / 2.0, r = 28;
    cairo_save(cr);
    cairo_translate(cr, cx, cx);
    cairo_scale(cr, sx, 1);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    fill_radial(cr, 0, 0, r, {{0, pal::gold_light}, {0.7, pal::gold}, {1, pal::gold_dark}}, -8,
                -10);
    // Cairo keeps the path outside the saved state and already transformed, so the ellipse
    // survives this restore. Stroking after it gives an even 2.5 line; stroking under the squeeze
    // would thin the line at the left and right. The two shapes below are handled the same way.
    cairo_restore(cr);
    set_colour(cr, pal::ink);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cx);
    cairo_scale(cr, sx, 1);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, r * 0.72, 0, 2 * M_PI);
    cairo_restore(cr);
    set_colour(cr, pal::gold_dark);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The star is left off when the face is too narrow to show it. Of the five turning frames,
    // those at turn 0.4 and 0.6 have a width factor of 0.31 and go without.
    if (sx > 0.4) {
        cairo_save(cr);
        cairo_translate(cr, cx, cx);
        cairo_scale(cr, sx, 1);
        cairo_new_path(cr);
        star(cr, 0, 0, r * 0.45, r * 0.2, 5);
        cairo_restore(cr);
        fill_solid(cr, pal::gold_dark);
        cairo_new_path(cr);
    }
    // Shine scales both radii of the sparkle, so it grows from nothing to 16 and 3 at full
    // strength. Zero skips it and leaves a plain coin.
    if (shine > 0) {
        cairo_new_path(cr);
        star(cr, cx + 12, cx - 12, 16 * shine, 3 * shine, 4, -45);
        fill_solid(cr, pal::white.alpha(0.9));
    }
    cairo_new_path(cr);
    return c.image();
}

// A cut diamond, with a sparkle of strength `shine`.
Image diamond(int d, double shine) {
    Canvas c(d, d);
    cairo_t* cr = c;
    // The stone is laid out on a 64-unit square and scaled to the size asked for, line widths
    // included: at d = 40 the factor is 0.625 and the 2.5 outline comes out about 1.6 pixels wide.
    const double s = d / 64.0;
    cairo_scale(cr, s, s);
    // Corners run from the left end of the widest line, over the flat top, to the right end and
    // down to the point. The gradient below spans the same heights, 12 to 54, so both need
    // changing together.
    const double pts[][2] = {{14, 22}, {24, 12}, {40, 12}, {50, 22}, {32, 54}};
    cairo_new_path(cr);
    cairo_move_to(cr, pts[0][0], pts[0][1]);
    for (int i = 1; i < 5; ++i) cairo_line_to(cr, pts[i][0], pts[i][1]);
    cairo_close_path(cr);
    fill_linear(cr, 0, 12, 0, 54, {{0, hex(0xb8f4ff)}, {0.4, hex(0x3fc4e6)}, {1, hex(0x1b6fc0)}});
    stroke_solid(cr, pal::ink, 2.5);
    // Two open subpaths go into one stroke: the line across the widest part, then a zigzag from
    // the top edge to the bottom point and back up. Stroking them together keeps the
    // half-transparent white from doubling where they cross.
    cairo_new_path(cr);
    cairo_move_to(cr, 14, 22);
    cairo_line_to(cr, 50, 22);
    cairo_move_to(cr, 24, 12);
    cairo_line_to(cr, 28, 22);
    cairo_line_to(cr, 32, 54);
    cairo_line_to(cr, 36, 22);
    cairo_line_to(cr, 40, 12);
    set_colour(cr, pal::white.alpha(0.7));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The upper left facet alone is whitened, which makes the light seem to come from that side.
    cairo_new_path(cr);
    cairo_move_to(cr, 24, 12);
    cairo_line_to(cr, 28, 22);
    cairo_line_to(cr, 14, 22);
    cairo_close_path(cr);
    fill_solid(cr, pal::white.alpha(0.55));
    if (shine > 0) {
        cairo_new_path(cr);
        star(cr, 44, 16, 14 * shine, 2.5 * shine, 4, -45);
        fill_solid(cr, pal::white.alpha(0.95));
    }
    cairo_new_path(cr);
    return c.image();
}

// A round skill button with its picture; `look` 0 normal, 1 pressed, 2 greyed.
using Icon = void (*)(cairo_t*, double, double, double);

// The icon painters share the Icon signature so that skill_button can pick one from a table:
// centre, then a nominal radius that the drawing scales with. Here three full-length bars, 60
// degrees apart, make six arms.
void icon_frost(cairo_t* cr, double cx, double cy, double r) {
    for (int k = 0; k < 3; ++k) {
        const double a = k * M_PI / 3;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - std::cos(a) * r, cy - std::sin(a) * r);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        set_colour(cr, pal::ink);
        cairo_set_line_width(cr, r * 0.3);
        // Keeping the path lets the narrower white stroke run over the same bar, so 0.07r of ink
        // stays visible along either side.
        cairo_stroke_preserve(cr);
        set_colour(cr, pal::white);
        cairo_set_line_width(cr, r * 0.16);
        cairo_stroke(cr);
    }
    // The hub goes on last to hide the middle, where the ink of a later bar lies across the white
    // of an earlier one.
    glossy_ball(cr, cx, cy, r * 0.25, pal::cyan, 1.5);
}
void icon_rocket(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The rocket is built upright round the origin, nose at -r, and this turn of 45 degrees
    // clockwise points it to the upper right. The restore at the end gives the caller its own
    // coordinates back.
    cairo_rotate(cr, M_PI / 4);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -r);
    cairo_curve_to(cr, r * 0.4, -r * 0.6, r * 0.35, r * 0.3, r * 0.3, r * 0.55);
    cairo_line_to(cr, -r * 0.3, r * 0.55);
    cairo_curve_to(cr, -r * 0.35, r * 0.3, -r * 0.4, -r * 0.6, 0, -r);
    cairo_close_path(cr);
    fill_shape(cr, pal::white, pal::silver_dark, -r, r * 0.55, 2);
    cairo_new_path(cr);
    cairo_move_to(cr, -r * 0.2, r * 0.6);
    cairo_line_to(cr, 0, r * 1.05);
    cairo_line_to(cr, r * 0.2, r * 0.6);
    cairo_close_path(cr);
    fill_solid(cr, pal::orange);
    cairo_new_path(cr);
    cairo_arc(cr, 0, -r * 0.25, r * 0.15, 0, 2 * M_PI);
    fill_solid(cr, pal::red);
    stroke_solid(cr, pal::ink, 1.5);
    cairo_restore(cr);
    cairo_new_path(cr);
}
void icon_meteor(cairo_t* cr, double cx, double cy, double r) {
    // A fireball with its flaming tail streaming up to the right.
    for (auto [w, c] :
         {std::pair{0.55, pal::red}, std::pair{0.38, pal::orange}, std::pair{0.2, pal::yellow}}) {
        // The wedges share one tip and get narrower, so the wide red one has to be painted first
        // or it would hide the others. The factor 0.7 is roughly one over the square root of two,
        // which makes half the base about r * w: 0.54r for the red wedge.
        cairo_new_path(cr);
        cairo_move_to(cr, cx - r * 0.3 - r * w * 0.7, cy + r * 0.3 - r * w * 0.7);
        cairo_line_to(cr, cx + r * 1.0, cy - r * 1.0);
        cairo_line_to(cr, cx - r * 0.3 + r * w * 0.7, cy + r * 0.3 + r * w * 0.7);
        cairo_close_path(cr);
        fill_solid(cr, c);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.7, cy - r * 0.1);
    cairo_line_to(cr, cx + r * 1.0, cy - r * 1.0);
    cairo_line_to(cr, cx + r * 0.1, cy + r * 0.7);
    set_colour(cr, pal::ink);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Painted after the tail and centred on the base of the wedges, so the ball hides their blunt
    // ends.
    glossy_ball(cr, cx - r * 0.3, cy + r * 0.3, r * 0.5, pal::yellow, 2);
}
void icon_bomb_small(cairo_t* cr, double cx, double cy, double r) {
    // The body sits 0.15r low to leave room for the fuse, whose end at (0.8r, -0.9r) is where the
    // spark is centred.
    glossy_ball(cr, cx, cy + r * 0.15, r * 0.7, hex(0x2b2f45), 2);
    cairo_new_path(cr);
    cairo_move_to(cr, cx + r * 0.3, cy - r * 0.45);
    cairo_curve_to(cr, cx + r * 0.5, cy - r * 0.8, cx + r * 0.7, cy - r * 0.6, cx + r * 0.8,
                   cy - r * 0.9);
    set_colour(cr, pal::wood);
    cairo_set_line_width(cr, r * 0.12);
    cairo_stroke(cr);
    cairo_new_path(cr);
    star(cr, cx + r * 0.82, cy - r * 0.92, r * 0.3, r * 0.12, 6);
    fill_solid(cr, pal::yellow);
    cairo_new_path(cr);
}

// Skill runs from 1 to 4 and indexes both tables as skill - 1 without a check, so the caller must
// stay in range and the tables must keep the same order. Values of look other than 1 and 2 draw
// the normal button.
Image skill_button(int skill, int look) {
    static const Icon icons[4] = {icon_frost, icon_rocket, icon_meteor, icon_bomb_small};
    static const Rgba tops[4] = {hex(0x7fe3ff), hex(0x5fdc7a), hex(0xff6a3d), hex(0xc08bff)};
    const int d = 64;
    Canvas c(d, d);
    cairo_t* cr = c;
    Rgba top = tops[skill - 1], bottom = top.darker(0.45);
    // The lower colour was already derived from the skill's own colour, so greying has to replace
    // both ends of the gradient.
    if (look == 2) {
        top = hex(0x8a949e);
        bottom = hex(0x3f4650);
    }
    // A pressed button drops 2 pixels and shrinks: its disc spans 7 to 61 from top to bottom
    // against 3.5 to 60.5 for the normal one. Losing the shadow and darkening the top colour
    // complete the effect.
    const double off = look == 1 ? 2 : 0, r = look == 1 ? 27 : 28.5;
    // The lambda just adds the outline to a context, and cartoon_shape is given the matching
    // bounding box next to it. A change to the radius or offset has to reach both; here they use
    // the same variables.
    const PathFn disc = [&](cairo_t* c2) { cairo_arc(c2, d / 2.0, d / 2.0 + off, r, 0, 2 * M_PI); };
    cartoon_shape(cr, disc, d / 2.0 - r, d / 2.0 - r + off, 2 * r, 2 * r,
                  {.top = look == 1 ? top.darker(0.15) : top,
                   .bottom = bottom,
                   .line_width = 3,
                   .shadow = look == 0});
    cairo_new_path(cr);
    cairo_arc(cr, d / 2.0, d / 2.0 + off, r - 5, 0, 2 * M_PI);
    set_colour(cr, pal::white.alpha(0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The picture takes the button's offset and radius, so it moves and shrinks with the press:
    // its radius is 20.5 normally and 19.4 when pressed.
    icons[skill - 1](cr, d / 2.0, d / 2.0 + off, r * 0.72);
    // The icons have fixed colours, so a translucent dark disc over the finished button is what
    // dulls them. It can ignore the offset, which is 0 for this look.
    if (look == 2) {
        cairo_new_path(cr);
        cairo_arc(cr, d / 2.0, d / 2.0, r, 0, 2 * M_PI);
        fill_solid(cr, hex(0x1a2030).alpha(0.45));
        cairo_new_path(cr);
    }
    return c.image();
}

// The ring shown over a cooling-down button.
Image cooldown_ring() {
    const int d = 64;
    Canvas c(d, d);
    cairo_t* cr = c;
    cairo_new_path(cr);
    // The wider ink stroke reaches 31.5 from the centre, half a pixel inside the canvas edge. The
    // gold one on the same path leaves 1.25 pixels of ink on either side.
    cairo_arc(cr, d / 2.0, d / 2.0, 29, 0, 2 * M_PI);
    set_colour(cr, pal::ink);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    set_colour(cr, pal::gold_light);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    return c.image();
}

// A quarter-ring frame that holds two skill buttons in the bottom-left corner.
Image skill_corner() {
    // Drawn for the bottom-right corner; the scene flips it for the bottom-left one.
    const int s = 150;
    Canvas c(s, s);
    cairo_t* cr = c;
    // The shape is a quarter disc of radius 140 round the canvas's bottom-right corner. With y
    // growing downwards, the angles from pi to 1.5 pi run from the left end up to the top, and
    // closing the path returns to the corner.
    const PathFn arc = [&](cairo_t* c2) {
        cairo_move_to(c2, s, s);
        cairo_line_to(c2, s - 140, s);
        cairo_arc(c2, s, s, 140, M_PI, 1.5 * M_PI);
        cairo_close_path(c2);
    };
    cartoon_shape(cr, arc, 0, 10, s, s - 10,
                  {.top = hex(0x2f6fd0).alpha(0.9),
                   .bottom = hex(0x0d2e6b).alpha(0.95),
                   .line_width = 3,
                   .shadow = false});
    cairo_new_path(cr);
    cairo_arc(cr, s, s, 132, M_PI, 1.5 * M_PI);
    set_colour(cr, pal::gold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The two sockets, 33 and 99 units in from the corner (the buttons' places).
    for (auto [x, y] : {std::pair{33.0, 99.0}, std::pair{99.0, 33.0}}) {
        // Subtracting from s turns the distances into canvas positions, (117, 51) and (51, 117).
        // The centres are about 93 apart, so two sockets of radius 32 don't touch.
        cairo_new_path(cr);
        cairo_arc(cr, s - x, s - y, 32, 0, 2 * M_PI);
        fill_solid(cr, hex(0x081a40).alpha(0.7));
        stroke_solid(cr, pal::gold_dark, 2.5);
    }
    cairo_new_path(cr);
    return c.image();
}

// A mission panel: a framed glassy board with a rope-gold rim and shell studs; `rows` lists
// the centres (from the bottom) of the strips the pictures and counts sit on.
Image panel(int w, int h, const Rgba& top, const Rgba& bottom, std::initializer_list<double> rows) {
    Canvas c(w, h);
    cairo_t* cr = c;
    // The board stops 6 pixels above the canvas bottom but 4 from the other sides, which leaves
    // space for the shadow that falls 3 pixels down.
    const PathFn body = [&](cairo_t* c2) { rounded_rect(c2, 4, 4, w - 8, h - 10, 14); };
    soft_shadow(cr, body, 0, 3, 3, 0.3);
    cairo_new_path(cr);
    body(cr);
    fill_linear(cr, 0, 4, 0, h - 6, {{0, top}, {1, bottom}});
    // Both strokes follow the path the fill has left in place. The gold must come second: being
    // half as wide, it leaves an ink line of 1.25 on each side of itself.
    stroke_solid(cr, pal::ink, 5);
    stroke_solid(cr, pal::gold, 2.5);
    cairo_new_path(cr);
    // The gloss band is 14 high, or a quarter of the height on panels lower than 56, so it can't
    // swamp a small board.
    rounded_rect(cr, 10, 9, w - 20, std::min(14.0, h * 0.25), 7);
    fill_solid(cr, pal::white.alpha(0.22));
    cairo_new_path(cr);
    for (double y : rows) {
        // Rows are measured upwards while cairo's y runs downwards, hence h - y; a further 18
        // gives the top of a strip 36 high. Row 162 on a panel 190 high is centred at 28 and
        // covers 10 to 46.
        rounded_rect(cr, 12, h - y - 18, w - 24, 36, 12);
        fill_solid(cr, hex(0x06183f).alpha(0.45));
        stroke_solid(cr, pal::white.alpha(0.25), 1.5);
        cairo_new_path(cr);
    }
    // The entries are written with decimals so that they all come out as pairs of doubles; a mix
    // of types would stop the list's type from being deduced. The studs come last and sit on top
    // of the rim.
    for (auto [x, y] : {std::pair{10.0, 10.0}, std::pair{w - 10.0, 10.0}, std::pair{10.0, h - 12.0},
                        std::pair{w - 10.0, h - 12.0}})
        glossy_ball(cr, x, y, 5, pal::gold_light, 1.5);
    return c.image();
}

// The boss mission strip: a dark red board with a spiky medallion where the boss turns.
Image boss_panel() {
    const int w = 166, h = 56;  // centred at x = 82 on screen: the whole panel stays in view
    Canvas c(w, h);
    cairo_t* cr = c;
    const PathFn body = [&](cairo_t* c2) { rounded_rect(c2, 4, 6, w - 8, h - 12, 14); };
    soft_shadow(cr, body, 0, 2, 2, 0.3);
    cairo_new_path(cr);
    body(cr);
    fill_linear(cr, 0, 6, 0, h - 6, {{0, hex(0xe04a5a)}, {1, hex(0x5a0d2a)}});
    stroke_solid(cr, pal::ink, 5);
    stroke_solid(cr, pal::gold, 2.5);
    cairo_new_path(cr);
    rounded_rect(cr, 114, 14, 46, 28, 10);
    fill_solid(cr, hex(0x2a0610).alpha(0.55));
    cairo_new_path(cr);
    // The dark disc below has radius 21, just inside the star's notches at 22, so the twelve
    // spikes stay visible round it as a gold rim.
    star(cr, 85, h - 23.0, 30, 22, 12);
    fill_radial(cr, 85, h - 23.0, 30, {{0, pal::gold_light}, {1, pal::gold_dark}});
    stroke_solid(cr, pal::ink, 2.5);
    cairo_new_path(cr);
    cairo_arc(cr, 85, h - 23.0, 21, 0, 2 * M_PI);
    fill_radial(cr, 85, h - 23.0, 21, {{0, hex(0x3a1030)}, {1, hex(0x12030c)}});
    stroke_solid(cr, pal::gold_dark, 2);
    cairo_new_path(cr);
    for (double x : {16.0, 40.0}) glossy_ball(cr, x, h / 2.0, 6, pal::red, 1.5);
    return c.image();
}

// A banner with big outlined words (tide title, boss banners).
Image banner(const std::string& text, int w, int h, const Rgba& band, const Rgba& text_top,
             const Rgba& text_bottom, double left_room = 0) {
    Canvas c(w, h);
    cairo_t* cr = c;
    // Both ends are notched 20 units deep at half height. The outline lies between 0.2 and 0.82 of
    // the height, which is the box of 0.62h passed to cartoon_shape.
    const PathFn ribbon = [&](cairo_t* c2) {
        cairo_move_to(c2, 10, h * 0.2);
        cairo_line_to(c2, w - 10, h * 0.2);
        cairo_line_to(c2, w - 30, h * 0.5);
        cairo_line_to(c2, w - 10, h * 0.82);
        cairo_line_to(c2, 10, h * 0.82);
        cairo_line_to(c2, 30, h * 0.5);
        cairo_close_path(c2);
    };
    cartoon_shape(cr, ribbon, 10, h * 0.2, w - 20, h * 0.62,
                  {.top = band.lighter(0.2),
                   .bottom = band.darker(0.35),
                   .line = pal::gold_dark,
                   .line_width = 4});
    // A positive left_room is the x of a round medallion's centre; zero means no medallion. With
    // 120 on a banner 150 high, the disc has radius 69 and covers x from 51 to 189.
    if (left_room > 0) {
        cairo_new_path(cr);
        cairo_arc(cr, left_room, h / 2.0, h * 0.46, 0, 2 * M_PI);
        fill_radial(cr, left_room, h / 2.0, h * 0.46, {{0, pal::sea_light}, {1, pal::sea_deep}});
        stroke_solid(cr, pal::gold, 5);
        cairo_new_path(cr);
    }
    TextStyle st{.size = h * 0.5,
                 .fill = text_top,
                 .fill_bottom = text_bottom,
                 .outline = pal::ink,
                 .outline_width = h * 0.05,
                 .shadow = true};
    // The words are centred in the space that is left, not on the whole banner. For the 600 x 150
    // banner with left_room 120 that space is 195 to 560, so the centre is 377.5 and the width
    // 365. Without a medallion the margins are 40 on both sides.
    const double x0 = left_room > 0 ? left_room + h * 0.5 : 40;
    const double cx = (x0 + w - 40) / 2;
    draw_text(cr, text, cx, h / 2.0, fit_text(text, st, w - 40 - x0));
    return c.image();
}

// The red pulse at the screen edges while a boss is out (stretched as a nine-slice with caps
// 70 x 20).
Image boss_edge() {
    const int w = 180, h = 60;
    Canvas c(w, h);
    cairo_t* cr = c;
    cairo_rectangle(cr, 0, 0, w, h);
    fill_solid(cr, hex(0xff2020).alpha(0.6));
    cairo_new_path(cr);
    // This operator removes what is already there in proportion to the alpha of the new paint, so
    // the colour used from here on makes no difference.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    // Clear the middle so only the rim glows; soft towards the inside.
    for (int i = 0; i < 14; ++i) {
        // The insets grow from 8 x 3 to 66.5 x 18.6, staying just within the 70 x 20 caps. One
        // pass keeps 86 percent of the alpha beneath it, so where all fourteen overlap the red has
        // fallen from 0.6 to about 0.07.
        const double inset_x = 8 + i * 4.5, inset_y = 3 + i * 1.2;
        rounded_rect(cr, inset_x, inset_y, w - 2 * inset_x, h - 2 * inset_y, 6);
        set_colour(cr, pal::black.alpha(0.14));
        cairo_fill(cr);
    }
    // The remaining tint is wiped completely from the part between the caps, here 40 x 20. That is
    // the piece a nine-slice stretches over the middle of the screen, where leftover red would
    // veil the picture.
    cairo_rectangle(cr, 70, 20, w - 140, h - 40);
    set_colour(cr, pal::black);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    return c.image();
}

// The reward plate a big catch pays out on: a gold dish heaped with coins.
Image reward_plate() {
    const int d = 180;
    Canvas c(d, d);
    cairo_t* cr = c;
    const double cx = d / 2.0;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cx, 84, 0, 2 * M_PI);
    fill_radial(cr, cx, cx, 84,
                {{0, pal::gold_light}, {0.6, pal::gold}, {0.85, pal::gold_dark}, {1, pal::gold}},
                -20, -24);
    stroke_solid(cr, pal::ink, 3);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cx, 66, 0, 2 * M_PI);
    fill_radial(cr, cx, cx, 66, {{0, hex(0xb01e3a)}, {1, hex(0x6a0c22)}});
    stroke_solid(cr, pal::gold_dark, 3);
    // Twelve beads at 30-degree steps sit at radius 75, halfway between the red inset at 66 and
    // the outer rim at 84.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        glossy_ball(cr, cx + 75 * std::cos(a), cx + 75 * std::sin(a), 5, pal::gold_light, 1.2);
    }
    cairo_new_path(cr);
    return c.image();
}

// Puts a frame into the sheet under its full name, extension included, and with show set also
// passes it to review in the "panel" group. Leaving show out affects the review alone.
void add_frame(Sheet& s, const std::string& name, const Image& img, bool show = false) {
    s.add(name, img);
    if (show) review("panel", name, img);
}

}  // namespace
}  // namespace assetgen::art

// Draws the buttons, panels and banners and spreads them over two shared sheets. Nothing is
// written to pkg directly, which is why it is marked unused.
ASSETGEN_STEP(fishing_hud) {
    (void)pkg;
    using namespace assetgen;
    using namespace assetgen::art;
    Sheet& s1 = shared_sheet("scene/scene1.plist", "scene/scene1.zeq");
    // The hall's skill and VIP panels show the buttons before any fishing visit, so they live in
    // a common sheet; the cool-down look is fishing-only.
    Sheet& t2 = shared_sheet("common/common_t2.plist", "common/common_t2.pvr.ccz");
    // The suffix stands for the look: none for normal, _d for pressed, _h for greyed. The greyed
    // frames go into the scene sheet and the other two into the common one. One greyed button is
    // enough for the review.
    for (int k = 1; k <= 4; ++k) {
        const std::string n = "jineng_icon_" + std::to_string(k);
        add_frame(t2, n + ".png", skill_button(k, 0), true);
        add_frame(t2, n + "_d.png", skill_button(k, 1));
        add_frame(s1, n + "_h.png", skill_button(k, 2), k == 1);
    }
    add_frame(s1, "jineng_icon_cd.png", cooldown_ring());
    add_frame(s1, "jineng_kuang.png", skill_corner(), true);

    // Mission panel: three fish rows on the left half, counts on the right, the prize below.
    add_frame(s1, "renwu_kuang.png",
              panel(200, 190, hex(0x2a7fd4).alpha(0.92), hex(0x0d2e6b).alpha(0.95), {162, 117, 74}),
              true);
    add_frame(s1, "renwu_boss_bg.png", boss_panel(), true);

    add_frame(s1, "yuchao.png", banner("FISH TIDE!", 520, 130, pal::blue, pal::white, pal::cyan),
              true);
    add_frame(s1, "boss_coming.png",
              banner("BOSS INCOMING!", 600, 150, pal::red, pal::gold_light, pal::orange, 120),
              true);
    add_frame(s1, "boss_come_bg.png", boss_edge());
    add_frame(s1, "boss_lihai.png",
              banner("AMAZING!", 420, 120, pal::purple, pal::gold_light, pal::gold), true);
    add_frame(s1, "boss_zuanfanle.png",
              banner("JACKPOT!", 460, 130, pal::green, pal::gold_light, pal::orange), true);
    add_frame(s1, "boss_baoji.png",
              banner("CRITICAL!", 340, 100, pal::red, pal::yellow, pal::orange), true);
    add_frame(s1, "boss_jl_bg.png", reward_plate(), true);
}

// Adds the coin and diamond frames. The pair of paths must stay the same as in fishing_hud, which
// puts its button frames into this sheet too.
ASSETGEN_STEP(fishing_coins) {
    (void)pkg;
    using namespace assetgen;
    using namespace assetgen::art;
    Sheet& t2 = shared_sheet("common/common_t2.plist", "common/common_t2.pvr.ccz");
    // Five frames cover half a turn at 0, 0.2, 0.4, 0.6 and 0.8. Turn 1 looks the same as turn 0,
    // so it is left out to avoid a doubled frame when the animation loops.
    for (int i = 1; i <= 5; ++i)
        t2.add("jinbi_" + std::to_string(i) + ".png", coin((i - 1) / 5.0, 0));
    // The sparkle follows half a sine wave: 0, 0.5, 0.87, 1, 0.87, 0.5 and back to practically 0.
    // The number is appended to the 1 in the name, giving bar_coin11 to bar_coin17.
    for (int i = 1; i <= 7; ++i)
        t2.add("bar_coin1" + std::to_string(i) + ".png", coin(0, std::sin(M_PI * (i - 1) / 6.0)));
    t2.add("nl_icon.png", diamond(40, 0));
    for (int i = 1; i <= 7; ++i)
        t2.add("nl_icon_" + std::to_string(i) + ".png",
               diamond(64, std::sin(M_PI * (i - 1) / 6.0)));
    // These two are samples for the review, caught part-way through turn and shine, and don't
    // enter the sheet.
    review("panel", "coin", coin(0.2, 0.8));
    review("panel", "diamond", diamond(64, 0.8));
}

ASSETGEN_STEP(fishing_fonts) {
    using namespace assetgen;
    // One digit font: output path, cell size in pixels, the characters wanted besides the digits,
    // and the lettering. In the table below the style's size equals the cell height, so change the
    // two together.
    struct Font {
        const char* path;
        int w, h;
        const char* extra;
        TextStyle style;
    };
    const Font fonts[] = {
        {"img/atlas_gold.png",
         36,
         44,
         ":>",
         {.size = 44,
          .fill = pal::gold_light,
          .fill_bottom = pal::orange,
          .outline = hex(0x6b3a00),
          .outline_width = 3}},
        {"img/atlas_blue.png",
         32,
         40,
         ":",
         {.size = 40,
          .fill = hex(0xd8f7ff),
          .fill_bottom = pal::cyan,
          .outline = pal::navy,
          .outline_width = 3}},
        {"img/atlas_white.png",
         32,
         40,
         "=",
         {.size = 40,
          .fill = pal::white,
          .fill_bottom = hex(0xd0e4f5),
          .outline = pal::ink,
          .outline_width = 3}},
        {"img/atlas_number_vip.png",
         50,
         62,
         "",
         {.size = 62,
          .fill = pal::gold_light,
          .fill_bottom = pal::red,
          .outline = hex(0x4a0d1a),
          .outline_width = 4}},
        {"img/fengshunum.png",
         11,
         17,
         "",
         {.size = 17,
          .fill = pal::white,
          .fill_bottom = pal::gold_light,
          .outline = pal::ink,
          .outline_width = 1}},
    };
    for (const auto& f : fonts) {
        // ':' is the thousands separator of amounts: a comma on the baseline. '>' leads a
        // payout figure: it reads as a plus sign.
        const GlyphFn text = text_glyphs(f.style);
        // Wraps the plain text painter to swap two characters and passes the others through, '='
        // included. It captures the loop's variables by reference, so it must not outlive this
        // iteration.
        const GlyphFn glyph = [&](cairo_t* cr, char ch, double w, double h) {
            if (ch == '>') return text(cr, '+', w, h);
            if (ch != ':') return text(cr, ch, w, h);
            // The style is copied because the table entry is const and still needed for the other
            // glyphs. In a cell 44 high the comma gets size 35.2 and is placed at y = 37, low in
            // the cell.
            TextStyle st = f.style;
            st.size = h * 0.8;
            draw_text(cr, ",", w / 2, h * 0.84, st);
        };
        Image strip = write_digit_font(pkg, f.path, f.w, f.h, f.extra, glyph);
        review("fonts", f.path, strip);
    }
}
