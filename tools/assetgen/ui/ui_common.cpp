// The panel kit shared by every screen (common/common_t1): the sea-glass panel body, its wooden
// frame, the inner box, the mascot, the notice board, the info bar with the player pictures, the
// side-menu buttons and the small buttons every panel uses.
#include <cmath>
#include <string>

#include "kit/contact_sheet.h"
#include "kit/sheet.h"
#include "ui/ui_widgets.h"

namespace assetgen {
namespace {

using namespace ui;
// Spelled out because M_PI is not part of standard C++.
constexpr double kPi = 3.14159265358979323846;

// Both steps below reach the sheet through here, so the plist and texture paths always agree;
// shared_sheet throws if one plist is given two textures.
Sheet& t1() { return shared_sheet("common/common_t1.plist", "common/common_t1.pvr.ccz"); }

// A repeated frame name makes sheet.add throw, so the picture is not passed to review in that
// case.
void add(Sheet& sheet, const std::string& name, const Image& img) {
    sheet.add(name, img);
    review("panel", name, img);
}

// The "_d" frame is derived from the normal one, so the two cannot drift apart: "common_set" gives
// "common_set.png" and "common_set_d.png".
void add_pair(Sheet& sheet, const std::string& stem, const Image& normal) {
    add(sheet, stem + ".png", normal);
    add(sheet, stem + "_d.png", pressed(normal));
}

// Light rays and bubbles over a sea gradient: the look of every panel body.
void sea_fill(cairo_t* cr, double x, double y, double w, double h, double r, std::uint64_t seed) {
    // The fill helpers leave the path in place, which is why a clip or stroke can follow a fill
    // directly. It also means that each shape must end with cairo_new_path, or the next one would
    // be joined to it.
    cairo_new_path(cr);
    rounded_rect(cr, x, y, w, h, r);
    fill_linear(cr, 0, y, 0, y + h,
                {{0, pal::sea_light}, {0.45, pal::sea_mid}, {1, pal::sea_deep}});
    // Rays, bubbles and sand are confined to the rounded body by this clip, so they may run past
    // its edges freely.
    cairo_save(cr);
    cairo_clip(cr);
    // A fixed seed gives the same picture on every run. All draws come from one sequence, so
    // adding or removing one in the ray loop also moves every bubble.
    Rng rng(seed);
    for (int i = 0; i < 6; ++i) {
        // Declarators are evaluated left to right, so the position is drawn before the spread.
        // Swapping them changes the picture.
        const double bx = x + rng.range(0, w), spread = rng.range(30, 70);
        // A ray is 0.6 of its spread wide at the top and 1.2 at the bottom, and leans right by 0.3
        // of the height. With a spread of 50 it widens from 30 to 60.
        cairo_move_to(cr, bx - spread * 0.3, y);
        cairo_line_to(cr, bx + spread * 0.3, y);
        cairo_line_to(cr, bx + spread + h * 0.3, y + h);
        cairo_line_to(cr, bx - spread * 0.2 + h * 0.3, y + h);
        cairo_close_path(cr);
        fill_linear(cr, 0, y, 0, y + h, {{0, pal::white.alpha(0.16)}, {1, pal::white.alpha(0)}});
        cairo_new_path(cr);
    }
    for (int i = 0; i < 26; ++i) {
        const double bx = x + rng.range(0, w), by = y + rng.range(0, h), br = rng.range(2, 7);
        cairo_arc(cr, bx, by, br, 0, 2 * kPi);
        fill_solid(cr, pal::foam.alpha(0.18));
        stroke_solid(cr, pal::white.alpha(0.35), 1);
        cairo_new_path(cr);
    }
    // Sand and a few weeds along the bottom.
    cairo_move_to(cr, x, y + h);
    // Eleven points form the sand's edge, between 8 and 24 above the bottom, within the 30 that
    // the gradient covers. The seed only shifts the wave: 71 % 7 is 1, so the first point lies 16
    // + 8 * sin(1), about 22.7, above the bottom.
    for (int i = 0; i <= 10; ++i)
        cairo_line_to(cr, x + w * i / 10.0, y + h - 16 - 8 * std::sin(i * 1.3 + seed % 7));
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
    fill_linear(cr, 0, y + h - 30, 0, y + h, {{0, pal::sand.alpha(0.85)}, {1, pal::sand_dark}});
    cairo_new_path(cr);
    // The clip has to go before the outline is drawn, otherwise the outer half of the 3-wide
    // stroke would be cut off.
    cairo_restore(cr);
    cairo_new_path(cr);
    rounded_rect(cr, x, y, w, h, r);
    stroke_solid(cr, pal::ink, 3);
    cairo_new_path(cr);
}

Image panel_body() {
    Canvas c(780, 470);
    cairo_t* cr = c;
    // This rectangle must match the one given to sea_fill, since the shadow is drawn first and
    // should show only around the body.
    auto body = [](cairo_t* k) { rounded_rect(k, 6, 6, 768, 458, 36); };
    soft_shadow(cr, body, 0, 6, 8, 0.4);
    sea_fill(cr, 6, 6, 768, 458, 36, 71);
    return c.image();
}

// The wooden frame laid over the body; the title ribbon sits on its top bar, so it carries a
// shell crest there, and the close button hangs off the top-right corner.
Image panel_frame() {
    // The top 18 rows are left free above the wood, and the remaining sizes follow from w and h,
    // so both sides stay mirrored.
    const int w = 774, h = 452;
    Canvas c(w, h);
    cairo_t* cr = c;
    wood_frame(cr, 4, 18, w - 8, h - 22, 34, 24);
    // Coral tufts at the bottom corners.
    for (int side = 0; side < 2; ++side) {
        const double bx = side == 0 ? 26 : w - 26;
        for (int k = 0; k < 3; ++k) {
            // Angles of 0.3, 0.65 and 1.0 radians, negated on the left, fan the three branches
            // outwards on each side. Each further branch ends 6 lower than the one before.
            const double a = (side == 0 ? -1 : 1) * (0.3 + 0.35 * k);
            cairo_move_to(cr, bx, h - 20);
            cairo_curve_to(cr, bx + std::sin(a) * 15, h - 40, bx + std::sin(a) * 30, h - 55,
                           bx + std::sin(a) * 40, h - 70 + k * 6);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // The same path is stroked twice: coral 7 wide over ink 11 wide leaves an ink outline
            // of 2 on each side.
            stroke_solid(cr, pal::ink, 11);
            stroke_solid(cr, pal::coral, 7);
            cairo_new_path(cr);
        }
        icon_shell(cr, bx + (side == 0 ? 10 : -10), h - 18, 14);
    }
    // Rope lashings half-way up the sides.
    for (double x : {16.0, w - 16.0}) {
        // Half-way down the wooden frame, which starts at 18 and is h - 22 = 430 high, so y is
        // 233.
        const double y = 18 + (h - 22) / 2.0;
        cairo_new_path(cr);
        rounded_rect(cr, x - 13, y - 22, 26, 44, 8);
        fill_linear(cr, 0, y - 22, 0, y + 22, {{0, hex(0xf2dca0)}, {1, hex(0xb89550)}});
        stroke_solid(cr, pal::ink, 2.5);
        cairo_new_path(cr);
        // Four slanted strands, 11 apart, each dropping 6 from left to right. The last ends at y +
        // 21, still inside the lashing, whose lower edge is y + 22.
        for (int k = 0; k < 4; ++k) {
            cairo_move_to(cr, x - 13, y - 18 + k * 11);
            cairo_line_to(cr, x + 13, y - 12 + k * 11);
            stroke_solid(cr, hex(0x8a6a2a), 2);
            cairo_new_path(cr);
        }
    }
    return c.image();
}

Image inner_box() {
    Canvas c(470, 370);
    cairo_t* cr = c;
    cairo_new_path(cr);
    rounded_rect(cr, 4, 4, 462, 362, 22);
    // Both stops are translucent, so whatever the box is laid over shows through it.
    fill_linear(cr, 0, 4, 0, 366, {{0, pal::sea_deep.alpha(0.78)}, {1, hex(0x031a3d, 0.86)}});
    // The light line, 2 wide, is drawn over the ink line, 4 wide, on the same path, which leaves 1
    // of ink on either side.
    stroke_solid(cr, pal::ink, 4);
    stroke_solid(cr, pal::sea_light.alpha(0.9), 2);
    cairo_new_path(cr);
    rounded_rect(cr, 12, 12, 446, 346, 16);
    stroke_solid(cr, pal::white.alpha(0.2), 1.5);
    cairo_new_path(cr);
    return c.image();
}

// The panel mascot: Captain Inky, a friendly octopus in a sailor's cap holding a coin.
Image mascot() {
    // Drawing order sets the layers: tentacles first, then the head over their roots, then cap,
    // face, arm and coin. Most points are offsets from cx and cy, so moving the centre moves the
    // upper body, while the tentacle tips stay tied to h.
    const int w = 230, h = 400;
    Canvas c(w, h);
    cairo_t* cr = c;
    const Rgba skin = hex(0xff7aa8), skin_dark = hex(0xc2336f);
    const double cx = 115, cy = 150;
    // Tentacles curling at the bottom.
    for (int i = 0; i < 6; ++i) {
        // Spreads the six tentacles evenly from -1 to 1 in steps of 0.4. No step lands on 0, so
        // three curl left and three curl right. The first runs from x0 = 60 at the root to x1 = 20
        // near the tip.
        const double t = (i - 2.5) / 2.5;
        const double x0 = cx + t * 55, x1 = cx + t * 95, curl = t < 0 ? -1 : 1;
        auto arm = [&, x0, x1, curl](cairo_t* k) {
            cairo_move_to(k, x0 - 16, cy + 90);
            cairo_curve_to(k, x0 - 20, cy + 170, x1 - 10 * curl, cy + 200, x1 + 18 * curl, h - 40);
            cairo_curve_to(k, x1 + 34 * curl, h - 30, x1 + 40 * curl, h - 52, x1 + 26 * curl,
                           h - 58);
            cairo_curve_to(k, x1 + 14 * curl, h - 64, x1 + 12 * curl, h - 50, x1 + 4 * curl,
                           h - 58);
            cairo_curve_to(k, x0 + 10, cy + 200, x0 + 18, cy + 160, x0 + 16, cy + 90);
            cairo_close_path(k);
        };
        // The box passed after the path is wider than the tentacle's root, and its height runs
        // from just above the root to the canvas bottom.
        cartoon_shape(cr, arm, x0 - 30, cy + 80, 80, h - cy - 80,
                      {skin, skin_dark, pal::ink, 3, true, false});
        // The suckers follow the lean, each a fifth of the way further from x0 to x1. On the first
        // tentacle they sit at x = 56, 48, 40 and 32.
        for (int s = 0; s < 4; ++s) {
            const double sy = cy + 130 + s * 32, sx = x0 + (x1 - x0) * s / 5.0 + curl * 4;
            ellipse(cr, sx, sy, 5, 4);
            fill_solid(cr, hex(0xffd0e0));
            cairo_new_path(cr);
        }
    }
    auto head = [&](cairo_t* k) {
        cairo_move_to(k, cx - 85, cy + 70);
        cairo_curve_to(k, cx - 110, cy - 60, cx - 40, cy - 110, cx, cy - 110);
        cairo_curve_to(k, cx + 40, cy - 110, cx + 110, cy - 60, cx + 85, cy + 70);
        cairo_curve_to(k, cx + 60, cy + 115, cx - 60, cy + 115, cx - 85, cy + 70);
        cairo_close_path(k);
    };
    cartoon_shape(cr, head, cx - 100, cy - 110, 200, 220,
                  {skin.lighter(0.2), skin_dark, pal::ink, 3.5, true, true});
    // Only the first entry names the tuple type, and the others convert to it. Its three values
    // must be doubles, or fractions in later entries would be lost.
    for (auto [sx, sy, sr] : {std::tuple{cx - 55.0, cy - 40.0, 9.0},
                              {cx + 60.0, cy - 20.0, 7.0},
                              {cx + 40, cy - 70, 6}}) {
        cairo_arc(cr, sx, sy, sr, 0, 2 * kPi);
        fill_solid(cr, hex(0xffc0d6));
        cairo_new_path(cr);
    }
    // Sailor cap.
    auto cap = [&](cairo_t* k) {
        cairo_move_to(k, cx - 70, cy - 78);
        cairo_curve_to(k, cx - 60, cy - 135, cx + 60, cy - 135, cx + 70, cy - 78);
        cairo_close_path(k);
    };
    cartoon_shape(cr, cap, cx - 70, cy - 130, 140, 55,
                  {pal::white, pal::silver, pal::ink, 3, false, true});
    // The band comes after the cap and covers the cap's flat lower edge at cy - 78. It sticks out
    // 6 beyond that edge on both sides.
    cairo_new_path(cr);
    rounded_rect(cr, cx - 76, cy - 86, 152, 20, 9);
    fill_linear(cr, 0, cy - 86, 0, cy - 66, {{0, pal::navy.lighter(0.2)}, {1, pal::navy}});
    stroke_solid(cr, pal::ink, 3);
    cairo_new_path(cr);
    icon_star(cr, cx, cy - 105, 13, pal::gold);
    // Eyes and smile.
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, cx + s * 32, cy - 10, 22, 26);
        fill_solid(cr, pal::white);
        stroke_solid(cr, pal::ink, 3);
        cairo_new_path(cr);
        cairo_arc(cr, cx + s * 32 + 4, cy - 6, 12, 0, 2 * kPi);
        fill_solid(cr, pal::ink);
        cairo_new_path(cr);
        cairo_arc(cr, cx + s * 32 + 8, cy - 12, 4.5, 0, 2 * kPi);
        fill_solid(cr, pal::white);
        cairo_new_path(cr);
        ellipse(cr, cx + s * 58, cy + 30, 12, 7);
        fill_solid(cr, hex(0xff4d88, 0.6));
        cairo_new_path(cr);
    }
    cairo_move_to(cr, cx - 28, cy + 35);
    cairo_curve_to(cr, cx - 15, cy + 62, cx + 15, cy + 62, cx + 28, cy + 35);
    // Closing the path draws the straight upper lip, which turns the curve into an open mouth that
    // can be filled.
    cairo_close_path(cr);
    fill_solid(cr, hex(0x8b1538));
    stroke_solid(cr, pal::ink, 3);
    cairo_new_path(cr);
    // Waving arm with a big coin.
    auto arm = [&](cairo_t* k) {
        cairo_move_to(k, cx + 75, cy + 60);
        cairo_curve_to(k, cx + 120, cy + 50, cx + 120, cy + 10, cx + 100, cy - 10);
        cairo_line_to(k, cx + 86, cy + 4);
        cairo_curve_to(k, cx + 100, cy + 20, cx + 96, cy + 40, cx + 70, cy + 42);
        cairo_close_path(k);
    };
    cartoon_shape(cr, arm, cx + 70, cy - 10, 50, 70, {skin, skin_dark, pal::ink, 3, false, false});
    // Drawn after the arm so that the coin covers its tip: the point at cx + 100, cy - 10 is about
    // 20 from the coin's centre, inside the radius of 24.
    icon_coin(cr, cx + 92, cy - 28, 24);
    // Bubbles.
    for (auto [bx, by, br] : {std::tuple{30.0, 40.0, 8.0}, {50.0, 12.0, 5.0}, {200.0, 70.0, 6.0}}) {
        // These positions are plain canvas coordinates, so the bubbles stay where they are if the
        // mascot's centre changes.
        cairo_arc(cr, bx, by, br, 0, 2 * kPi);
        fill_solid(cr, pal::foam.alpha(0.35));
        stroke_solid(cr, pal::white.alpha(0.8), 1.5);
        cairo_new_path(cr);
    }
    return c.image();
}

// The notice board: a dark glass plate in a rope-bound wooden rim, so green text reads on it.
Image notice_board() {
    // The plate's inset of 30 is the frame's offset of 10 plus the 20 passed last to wood_frame,
    // so these numbers need to change together.
    const int w = 600, h = 300;
    Canvas c(w, h);
    cairo_t* cr = c;
    auto body = [&](cairo_t* k) { rounded_rect(k, 10, 10, w - 20, h - 20, 30); };
    soft_shadow(cr, body, 0, 6, 8, 0.45);
    wood_frame(cr, 10, 10, w - 20, h - 20, 30, 20);
    cairo_new_path(cr);
    rounded_rect(cr, 30, 30, w - 60, h - 60, 14);
    fill_linear(cr, 0, 30, 0, h - 30, {{0, hex(0x0a3a78)}, {1, hex(0x041b3e)}});
    // The path just filled becomes the clip, which keeps the square-cornered gloss area within the
    // plate's rounded corners.
    cairo_save(cr);
    cairo_clip(cr);
    gloss(cr, 30, 30, w - 60, 70, 0.18);
    cairo_restore(cr);
    cairo_new_path(cr);
    // The stars are centred on the plate's side edges, x = 30 and x = 570. They come after the
    // restore, since the clip would cut away their outer halves.
    for (int s = 0; s < 2; ++s) icon_star(cr, s == 0 ? 30 : w - 30, h / 2.0, 14, pal::gold);
    return c.image();
}

Image nine_slice_box() {
    // The corner curves end 14 from each edge, an inset of 2 plus a radius of 12. That leaves a
    // middle of 32 by 12 which can be stretched without bending a corner, so slice insets below 14
    // would distort the outline.
    Canvas c(60, 40);
    cairo_t* cr = c;
    cairo_new_path(cr);
    rounded_rect(cr, 2, 2, 56, 36, 12);
    fill_linear(cr, 0, 2, 0, 38, {{0, hex(0x0f4c8f)}, {1, hex(0x06254f)}});
    stroke_solid(cr, pal::foam, 2.5);
    cairo_new_path(cr);
    return c.image();
}

Image info_bar() {
    // The plate starts at the left and top canvas edges, with no margin there, while its right end
    // is shaped by the curves.
    const int w = 330, h = 100;
    Canvas c(w, h);
    cairo_t* cr = c;
    auto plate = [&](cairo_t* k) {
        cairo_move_to(k, 0, 0);
        cairo_line_to(k, w - 30, 0);
        cairo_curve_to(k, w - 6, 0, w - 4, 20, w - 14, 40);
        cairo_line_to(k, w - 40, h - 14);
        cairo_curve_to(k, w - 48, h - 4, w - 60, h - 4, w - 70, h - 4);
        cairo_line_to(k, 0, h - 4);
        cairo_close_path(k);
    };
    cartoon_shape(cr, plate, 0, 0, w, h,
                  {hex(0x1a6fc4, 0.92), hex(0x0a2f6b, 0.95), pal::ink, 3, true, true});
    // Two wells behind the figures.
    for (double yy : {70.4, 32.0}) {
        cairo_new_path(cr);
        // A radius of 15 on a height of 30 makes the ends full half circles. Each well spans x =
        // 88 to 268.
        rounded_rect(cr, 88, h - yy - 15, w - 150, 30, 15);
        fill_solid(cr, hex(0x031636, 0.7));
        stroke_solid(cr, pal::sea_light.alpha(0.8), 1.5);
        cairo_new_path(cr);
    }
    // The gold line runs 2 above the plate's lower edge at h - 4, and stops at w - 72, just before
    // the corner begins to curve.
    cairo_move_to(cr, 2, h - 6);
    cairo_line_to(cr, w - 72, h - 6);
    stroke_solid(cr, pal::gold, 3);
    cairo_new_path(cr);
    return c.image();
}

// Player pictures: a diver boy (1) and a mermaid girl (2), round portraits.
Image avatar(int which) {
    // The background disc has a radius of 36 on a canvas of 80, so 4 remain clear on every side.
    const int d = 80;
    Canvas c(d, d);
    cairo_t* cr = c;
    const double cx = 40, cy = 40;
    cairo_arc(cr, cx, cy, 36, 0, 2 * kPi);
    fill_radial(cr, cx, cy - 8, 40, {{0, pal::sea_light}, {1, pal::sea_mid}});
    // The disc's path is reused as the clip, so hair and strap are trimmed to the round portrait.
    // It stays active until the restore before the return.
    cairo_save(cr);
    cairo_clip(cr);
    const Rgba skin = hex(0xffd2a8), skin_dark = hex(0xe39a66);
    // Long hair has to be drawn before the face, which then covers its middle. The fringe comes
    // later, on top of the face.
    if (which == 2) {
        // Long red hair falling to the shoulders behind the face.
        auto hair = [&](cairo_t* k) {
            cairo_move_to(k, cx - 24, cy + 34);
            cairo_curve_to(k, cx - 34, cy + 10, cx - 32, cy - 28, cx, cy - 28);
            cairo_curve_to(k, cx + 32, cy - 28, cx + 34, cy + 10, cx + 24, cy + 34);
            cairo_curve_to(k, cx + 12, cy + 26, cx - 12, cy + 26, cx - 24, cy + 34);
            cairo_close_path(k);
        };
        cartoon_shape(cr, hair, cx - 34, cy - 28, 68, 62,
                      {hex(0xff8a3d), hex(0xc2410c), pal::ink, 2.5, false, true});
    }
    auto face = [&](cairo_t* k) { ellipse(k, cx, cy + 4, 22, 24); };
    cartoon_shape(cr, face, cx - 22, cy - 20, 44, 48,
                  {skin, skin_dark, pal::ink, 2.5, false, false});
    // This test and the one for 2 above are separate. A value other than 1 or 2 would get the
    // fringe and shell without the long hair behind.
    if (which == 1) {
        // Diving mask pushed up on the forehead and a cap of dark hair.
        auto capp = [&](cairo_t* k) {
            cairo_move_to(k, cx - 23, cy - 2);
            cairo_curve_to(k, cx - 24, cy - 30, cx + 24, cy - 30, cx + 23, cy - 2);
            cairo_curve_to(k, cx + 10, cy - 12, cx - 10, cy - 12, cx - 23, cy - 2);
            cairo_close_path(k);
        };
        cartoon_shape(cr, capp, cx - 24, cy - 30, 48, 30,
                      {hex(0x5b3a1e), hex(0x2e1a0c), pal::ink, 2.5, false, true});
        cairo_new_path(cr);
        rounded_rect(cr, cx - 20, cy - 20, 40, 14, 7);
        fill_solid(cr, pal::cyan.alpha(0.8));
        stroke_solid(cr, pal::ink, 2.5);
        cairo_new_path(cr);
        // The strap runs at cy - 13, the middle of the mask's height, and is drawn after it, so it
        // crosses the glass.
        cairo_move_to(cr, cx - 28, cy - 13);
        cairo_line_to(cr, cx + 28, cy - 13);
        stroke_solid(cr, pal::orange, 3);
        cairo_new_path(cr);
    } else {
        auto fringe = [&](cairo_t* k) {
            cairo_move_to(k, cx - 22, cy - 2);
            cairo_curve_to(k, cx - 20, cy - 28, cx + 20, cy - 28, cx + 22, cy - 2);
            cairo_curve_to(k, cx + 5, cy - 14, cx - 12, cy - 10, cx - 22, cy - 2);
            cairo_close_path(k);
        };
        cartoon_shape(cr, fringe, cx - 22, cy - 28, 44, 28,
                      {hex(0xff8a3d), hex(0xc2410c), pal::ink, 2.5, false, true});
        icon_shell(cr, cx + 17, cy - 17, 7);
    }
    // As s goes from -1 to 1 it mirrors eyes and cheeks, but the highlight's shift of 1 stays to
    // the right in both eyes.
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, cx + s * 8, cy + 5, 3.5, 4.5);
        fill_solid(cr, pal::ink);
        cairo_new_path(cr);
        cairo_arc(cr, cx + s * 8 + 1, cy + 3.5, 1.3, 0, 2 * kPi);
        fill_solid(cr, pal::white);
        cairo_new_path(cr);
        ellipse(cr, cx + s * 14, cy + 13, 4, 2.5);
        fill_solid(cr, hex(0xff6b6b, 0.5));
        cairo_new_path(cr);
    }
    // Angles grow clockwise on screen because y points down, so the arc from 0.3 to pi - 0.3 is
    // the lower part of the circle, a smile.
    cairo_arc(cr, cx, cy + 15, 7, 0.3, kPi - 0.3);
    stroke_solid(cr, pal::ink, 2);
    cairo_new_path(cr);
    cairo_restore(cr);
    return c.image();
}

Image avatar_frame() {
    Canvas c(88, 88);
    cairo_t* cr = c;
    cairo_new_path(cr);
    cairo_arc(cr, 44, 44, 40, 0, 2 * kPi);
    // The new sub-path prevents a line joining the two circles. The inner one runs the opposite
    // way, so under cairo's default winding rule the two cancel inside it and the middle stays
    // clear. With an inner radius of 34, the ring covers the outer 2 of a portrait centred in it.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 44, 44, 34, 2 * kPi, 0);
    fill_linear(cr, 0, 4, 0, 84, {{0, pal::gold_light}, {0.5, pal::gold}, {1, pal::gold_dark}});
    stroke_solid(cr, pal::ink, 2.5);
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
        // Starts at 45 degrees and steps by 90, placing the balls on the diagonals. Their radius
        // of 37 is midway between the ring's edges at 34 and 40.
        const double a = i * kPi / 2 + kPi / 4;
        glossy_ball(cr, 44 + std::cos(a) * 37, 44 + std::sin(a) * 37, 4, pal::cyan, 1.5);
    }
    return c.image();
}

Image vip_word() {
    // The text is placed at 38, 21, the centre of this canvas, so the position must follow any
    // change of size.
    Canvas c(76, 42);
    TextStyle ts;
    ts.size = 34;
    ts.fill = pal::yellow.lighter(0.5);
    ts.fill_bottom = pal::orange;
    ts.outline = pal::ink;
    ts.outline_width = 3;
    draw_text(c, "VIP", 38, 21, ts);
    return c.image();
}

// Rotating sun-burst behind shortcut buttons.
Image glow_rays() {
    const int d = 256;
    Canvas c(d, d);
    cairo_t* cr = c;
    const double cx = d / 2.0;
    // The sixteen wedges are 22.5 degrees apart and 0.18 radians, about 10 degrees, wide. They
    // collect in one path and are filled together, so the translucent colours do not build up
    // where the tips meet. Turning the picture by 22.5 degrees gives the same rays again.
    for (int i = 0; i < 16; ++i) {
        const double a = i * kPi / 8;
        cairo_move_to(cr, cx, cx);
        cairo_arc(cr, cx, cx, cx - 2, a - 0.09, a + 0.09);
        cairo_close_path(cr);
    }
    // The gradient reaches zero alpha at the canvas edge, so the rays fade out instead of stopping
    // at a visible rim.
    fill_radial(
        cr, cx, cx, cx,
        {{0, pal::gold_light.alpha(0.95)}, {0.5, pal::gold.alpha(0.5)}, {1, pal::gold.alpha(0)}});
    cairo_new_path(cr);
    // A soft disc of radius 57.6 hides the point where the wedges meet.
    cairo_arc(cr, cx, cx, cx * 0.45, 0, 2 * kPi);
    fill_radial(cr, cx, cx, cx * 0.45, {{0, pal::white.alpha(0.9)}, {1, pal::gold_light.alpha(0)}});
    cairo_new_path(cr);
    return c.image();
}

// The single place that sets the size 68, so the round buttons made below stay equal in size.
Image side_button(const Rgba& top, const Rgba& bottom, const IconFn& icon) {
    return round_button(68, top, bottom, icon);
}

}  // namespace

// Runs as a step of its own, possibly at the same time as ui_common_hud. Both add to one sheet, so
// a frame name may be used only once across the two. Nothing is packed here: main writes shared
// sheets after all steps have ended.
ASSETGEN_STEP(ui_common_kit) {
    Sheet& s = t1();
    add(s, "common_bottom.png", panel_body());
    add(s, "common_kuang.png", panel_frame());
    add(s, "common_tm_kuang.png", inner_box());
    add(s, "common_meinv.png", mascot());
    add(s, "common_tishi_bg.png", notice_board());
    add(s, "common_srk.png", nine_slice_box());
    add(s, "common_guang.png", glow_rays());
}

ASSETGEN_STEP(ui_common_hud) {
    Sheet& s = t1();
    add(s, "common_info_bg.png", info_bar());
    add(s, "common_touxiang1.png", avatar(1));
    add(s, "common_touxiang2.png", avatar(2));
    add(s, "common_touxiang_bg.png", avatar_frame());
    add(s, "VIP_title.png", vip_word());
    const Rgba blue_top = hex(0x5ec8ff), blue_bottom = hex(0x1b5fb8);
    add_pair(s, "common_set", side_button(blue_top, blue_bottom, icon_gear));
    add_pair(s, "common_dhm", side_button(pal::pink, pal::magenta, icon_ticket));
    // icon_speaker takes an extra flag, so a lambda fixes it to give the four-argument form an
    // icon needs. This pair passes true and the next one false.
    add_pair(s, "common_sound_k",
             side_button(pal::lime, pal::green, [](cairo_t* cr, double x, double y, double r) {
                 icon_speaker(cr, x, y, r, true);
             }));
    add_pair(s, "common_sound_g",
             side_button(pal::grey, pal::grey_dark, [](cairo_t* cr, double x, double y, double r) {
                 icon_speaker(cr, x, y, r, false);
             }));
    add_pair(s, "common_about", side_button(blue_top, blue_bottom, icon_info));
    add_pair(s, "common_gg", side_button(pal::yellow, pal::orange, icon_megaphone));
    add_pair(s, "common_tuichu", side_button(pal::coral, pal::red.darker(0.2), icon_door));
    // Added singly, so this button has no "_d" frame, unlike the ones above.
    add(s, "common_exit.png", side_button(pal::coral, pal::red.darker(0.25), icon_cross));

    ButtonSpec ok;
    ok.w = 180;
    ok.h = 66;
    ok.label = "OK";
    ok.text_size = 34;
    add_pair(s, "common_queding", button(ok));
    ButtonSpec buy;
    buy.w = 170;
    buy.h = 62;
    buy.label = "BUY";
    buy.top = pal::yellow;
    buy.bottom = pal::orange;
    buy.text_size = 32;
    const Image buy_img = button(buy);
    add_pair(s, "common_buy", buy_img);
    // Copied after every field of buy is set, so size and colours match and only the label
    // differs. The greyed result is a separate frame from "common_buy_d.png", the pressed picture
    // that add_pair makes.
    ButtonSpec owned = buy;
    owned.label = "OWNED";
    add(s, "common_buy_down.png", greyed(button(owned)));

    Canvas yuan(34, 40);
    TextStyle ts;
    ts.size = 34;
    ts.fill = pal::gold_light;
    ts.fill_bottom = pal::orange;
    ts.outline_width = 2.5;
    // The escapes spell one character in UTF-8, so it does not depend on the encoding this source
    // is saved in. The position 17, 20 is the centre of the canvas.
    draw_text(yuan, "\xC2\xA5", 17, 20, ts);
    add(s, "common_yuan.png", yuan.image());
}

}  // namespace assetgen
