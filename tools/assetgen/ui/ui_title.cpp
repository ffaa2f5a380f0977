// The big pictures: the two hall backgrounds (the title uses the first), the title's side
// decorations, logo and buttons, the splash logo and the loading screen. All are single files
// read by path, several of them scrambled (".zeq").
#include <cmath>
#include <string>

#include "kit/contact_sheet.h"
#include "kit/sheet.h"
#include "ui/ui_widgets.h"

namespace assetgen {
namespace {

using namespace ui;
constexpr double kPi = 3.14159265358979323846;
// Scene pictures are W by H, with y growing downward from the top, so "H - n" in this code means n
// pixels above the bottom edge.
constexpr int W = 1024, H = 768;

// The palette and switches that reef_scene reads. A default-built look is a fully underwater
// scene, which is what loading_screen relies on.
struct SceneLook {
    Rgba sky_top, sky_bottom, sea_top, sea_bottom, sand, sand_dark, rock, rock_dark;
    bool sky = false;    // the upper part shows the sky above the water line
    bool wreck = false;  // a sunken ship on the sand
    // Read only when sky is set; otherwise reef_scene takes the water line as 0 and the sea fills
    // the canvas.
    double water_y = 0;  // water line, from the top
    // Seeds the scene's generator and also shifts the sand wave through seed % 5, so a new seed
    // changes both the layout and the floor's outline.
    std::uint64_t seed = 1;
};

// Draws five clouds whose centres lie between 30 and bottom - 70. With the halls' water line of
// 230 that is 30 to 160; bottom has to stay above 100 or the range turns upside down.
void clouds(cairo_t* cr, Rng& rng, double bottom) {
    for (int i = 0; i < 5; ++i) {
        const double x = rng.range(40, W - 40), y = rng.range(30, bottom - 70),
                     s = rng.range(0.7, 1.3);
        auto cloud = [&, x, y, s](cairo_t* k) {
            for (int j = 0; j < 4; ++j) {
                // Starts a separate sub-path, since cairo_arc would otherwise join the previous
                // puff to this one with a straight line.
                cairo_new_sub_path(k);
                // The four puffs sit at -51, -17, 17 and 51 times s. Odd ones are raised by 14 and
                // have radius 36 instead of 26, which gives the bumpy top.
                cairo_arc(k, x + (j - 1.5) * 34 * s, y - (j % 2) * 14 * s, (26 + (j % 2) * 10) * s,
                          0, 2 * kPi);
            }
        };
        // Outline every puff first, then fill them all, so only the outer edge shows a line.
        cloud(cr);
        // With the winding rule overlapping puffs fill as one body; even-odd would leave holes
        // where two of them cross.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        stroke_solid(cr, hex(0x9cc3e6), 5);
        // The gradient starts at y - 50 * s, the exact top of the raised puffs (14 up plus radius
        // 36). The fill also hides the inner half of the 5 wide outline.
        fill_linear(cr, 0, y - 50 * s, 0, y + 36 * s, {{0, pal::white}, {1, hex(0xdbeeff)}});
        cairo_new_path(cr);
    }
}

// Paints nine slanted beams from top down to the canvas bottom, each 2.2 times as wide at the foot
// as at the start. The x range begins at -100 so that beams can also lean in from beyond the left
// edge.
void light_rays(cairo_t* cr, Rng& rng, double top, double strength) {
    for (int i = 0; i < 9; ++i) {
        const double x = rng.range(-100, W), w0 = rng.range(30, 90), lean = rng.range(150, 320);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + w0, top);
        cairo_line_to(cr, x + w0 * 2.2 + lean, H);
        cairo_line_to(cr, x + lean, H);
        cairo_close_path(cr);
        // The beam is fully transparent at 0.8 of the way down, so it fades out before the floor:
        // with top at 230 that is about y = 660.
        fill_linear(cr, 0, top, 0, H,
                    {{0, pal::white.alpha(strength)}, {0.8, pal::white.alpha(0)}});
        cairo_new_path(cr);
    }
}

// Grows one strand upward from base in five curve pieces. sway is a phase added to the sine, so
// strands of equal height still bend differently.
void seaweed(cairo_t* cr, double x, double base, double height, const Rgba& c, double sway) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x, base);
    const int n = 5;
    for (int i = 1; i <= n; ++i) {
        const double y = base - height * i / n, dx = std::sin(i * 1.3 + sway) * 16;
        // The control points lie on opposite sides of x, which makes the S-bends. No point is
        // further than 16 from x, so the strand stays in a narrow band whatever its height.
        cairo_curve_to(cr, x + dx, y + height / n * 0.6, x - dx, y + height / n * 0.3, x + dx * 0.5,
                       y);
    }
    // The same path is stroked three times from wide to narrow: 13 of ink under 9 of colour leaves
    // a 2 wide outline on both sides, and the 3 wide light line goes on top. Reversing the order
    // would bury the thinner lines.
    stroke_solid(cr, pal::ink, 13);
    stroke_solid(cr, c, 9);
    stroke_solid(cr, c.lighter(0.35), 3);
    cairo_new_path(cr);
}

// Draws one segment, then calls itself for two children from its end, each 0.72 times as long and
// turned left or right by 0.3 to 0.6 radians. Depth 3 gives 1 + 2 + 4 + 8 = 15 segments with 8
// tips, and reaches at most about 2.6 times len.
void coral_branch(cairo_t* cr, double x, double y, double len, double angle, int depth,
                  const Rgba& c, Rng& rng) {
    // The angle is measured from straight up, with positive values leaning right, hence sine for x
    // and minus cosine for y.
    const double ex = x + std::sin(angle) * len, ey = y - std::cos(angle) * len;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, ex, ey);
    // Thickness follows the remaining depth: 16, 12, 8 and 4 for a branch started at depth 3.
    const double width = 4 + depth * 4;
    stroke_solid(cr, pal::ink, width + 4);
    stroke_solid(cr, c, width);
    cairo_new_path(cr);
    if (depth > 0) {
        coral_branch(cr, ex, ey, len * 0.72, angle - rng.range(0.3, 0.6), depth - 1, c, rng);
        coral_branch(cr, ex, ey, len * 0.72, angle + rng.range(0.3, 0.6), depth - 1, c, rng);
    } else {
        // Depth 0 ends the recursion with a light knob of radius 2.8, slightly wider than the 4
        // wide twig it caps.
        cairo_arc(cr, ex, ey, width * 0.7, 0, 2 * kPi);
        fill_solid(cr, c.lighter(0.4));
        cairo_new_path(cr);
    }
}

// x and y are the bottom left corner; the stone extends w to the right and h upward. Callers
// therefore place y below the sand line to make it look sunk in.
void rock(cairo_t* cr, double x, double y, double w, double h, const SceneLook& look) {
    auto path = [&](cairo_t* k) {
        cairo_move_to(k, x, y);
        cairo_curve_to(k, x - w * 0.05, y - h * 0.8, x + w * 0.25, y - h, x + w * 0.5, y - h);
        cairo_curve_to(k, x + w * 0.8, y - h, x + w * 1.05, y - h * 0.7, x + w, y);
        cairo_close_path(k);
    };
    cartoon_shape(cr, path, x, y - h, w, h, {look.rock, look.rock_dark, pal::ink, 3, true, true});
    // Pits and moss so the rock reads as stone.
    cairo_save(cr);
    path(cr);
    // cairo_clip consumes the path, so the pits start from an empty one. The clip cuts pits and
    // moss at the stone's edge and lasts until the cairo_restore at the end.
    cairo_clip(cr);
    Rng rng(static_cast<std::uint64_t>(x * 31 + w));
    for (int i = 0; i < 9; ++i) {
        ellipse(cr, x + rng.range(0.1, 0.9) * w, y - rng.range(0.1, 0.7) * h, rng.range(3, 8),
                rng.range(2, 5));
        fill_solid(cr, look.rock_dark.alpha(0.5));
        cairo_new_path(cr);
    }
    cairo_move_to(cr, x, y - h * 0.75);
    cairo_curve_to(cr, x + w * 0.3, y - h * 1.05, x + w * 0.7, y - h * 1.05, x + w, y - h * 0.7);
    stroke_solid(cr, pal::lime.alpha(0.7), 7);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void starfish(cairo_t* cr, double x, double y, double r, const Rgba& c) {
    auto st = [&](cairo_t* k) { star(k, x, y, r, r * 0.42, 5, -80); };
    cartoon_shape(cr, st, x - r, y - r, 2 * r, 2 * r,
                  {c.lighter(0.3), c.darker(0.2), pal::ink, 2.5, false, false});
    for (int i = 0; i < 5; ++i) {
        // Uses the same -80 degrees given to star and steps by 360 / 5 = 72, placing one dot at
        // half the radius along each arm.
        const double a = (-80 + i * 72) * kPi / 180;
        cairo_arc(cr, x + std::cos(a) * r * 0.5, y + std::sin(a) * r * 0.5, 1.8, 0, 2 * kPi);
        fill_solid(cr, pal::white.alpha(0.8));
        cairo_new_path(cr);
    }
}

// A sunken galleon lying tilted on the sand, its mast broken.
void wreck(cairo_t* cr, double x, double y) {
    // From here to the matching restore the ship is drawn around its own origin. The turn of -0.12
    // radians, about 7 degrees, lifts the right-hand end.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.12);
    auto hull = [](cairo_t* k) {
        cairo_move_to(k, -190, -60);
        cairo_line_to(k, 170, -80);
        cairo_curve_to(k, 160, -20, 120, 30, 60, 40);
        cairo_line_to(k, -150, 40);
        cairo_curve_to(k, -180, 10, -190, -30, -190, -60);
        cairo_close_path(k);
    };
    cartoon_shape(cr, hull, -190, -80, 360, 120,
                  {pal::wood.darker(0.1), pal::wood_dark.darker(0.3), pal::ink, 4, true, false});
    // A second, inner save holds the hull clip, so that it can be dropped without losing the
    // ship's position and tilt.
    cairo_save(cr);
    hull(cr);
    cairo_clip(cr);
    for (int i = 0; i < 5; ++i) {
        // Plank lines run from -200 to 200, past both ends of the hull, and leave the trimming to
        // the clip. They rise 20 to the right, nearly parallel to the deck.
        cairo_move_to(cr, -200, -50 + i * 20);
        cairo_line_to(cr, 200, -70 + i * 20);
        stroke_solid(cr, pal::wood_dark.alpha(0.7), 2.5);
        cairo_new_path(cr);
    }
    for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, -110 + i * 60, -30 - i * 3, 11, 0, 2 * kPi);
        fill_solid(cr, hex(0x10203a));
        stroke_solid(cr, pal::gold_dark, 3);
        cairo_new_path(cr);
    }
    // A hole in the planks.
    cairo_move_to(cr, 60, -40);
    // The hole is painted after the portholes and covers much of the fourth one, at (70, -39).
    cairo_line_to(cr, 100, -55);
    cairo_line_to(cr, 110, -10);
    cairo_line_to(cr, 80, 10);
    cairo_line_to(cr, 55, -5);
    cairo_close_path(cr);
    fill_solid(cr, hex(0x0a1426));
    cairo_new_path(cr);
    // The clip has to end here, because the mast and sail rise to -240, far above the hull.
    cairo_restore(cr);
    auto mast = [](cairo_t* k) {
        // The foot at -66 and -68 lies just below the deck line, which is at about -68 to -69
        // there, so mast and hull meet without a gap.
        cairo_move_to(k, -40, -66);
        cairo_line_to(k, -26, -240);
        cairo_line_to(k, -8, -232);
        cairo_line_to(k, -18, -180);
        cairo_line_to(k, -20, -68);
        cairo_close_path(k);
    };
    cartoon_shape(cr, mast, -40, -240, 32, 180,
                  {pal::wood, pal::wood_dark, pal::ink, 3, false, false});
    auto sail = [](cairo_t* k) {
        cairo_move_to(k, -22, -220);
        cairo_curve_to(k, 30, -210, 50, -170, 40, -130);
        cairo_line_to(k, -20, -150);
        cairo_close_path(k);
    };
    cartoon_shape(cr, sail, -22, -220, 70, 90,
                  {hex(0xe8dcc0, 0.85), hex(0xb8a888, 0.85), pal::ink, 2.5, false, false});
    cairo_restore(cr);
    // Drawn after the restore, so the chest stands upright in scene coordinates and does not share
    // the ship's tilt.
    icon_chest(cr, x - 230, y + 20, 34, pal::wood, pal::gold, true);
}

// A far-off school: small dark fish shapes in the blue.
void far_school(cairo_t* cr, Rng& rng, double x, double y, const Rgba& c) {
    // Scatters 14 fish over a 240 by 80 patch around x, y. Each is a single closed path with its
    // nose at fx + s and its tail at fx - 1.6 * s, so the whole school faces right.
    for (int i = 0; i < 14; ++i) {
        const double fx = x + rng.range(-120, 120), fy = y + rng.range(-40, 40),
                     s = rng.range(7, 12);
        cairo_move_to(cr, fx + s, fy);
        cairo_curve_to(cr, fx + s * 0.4, fy - s * 0.6, fx - s * 0.6, fy - s * 0.5, fx - s, fy);
        cairo_line_to(cr, fx - s * 1.6, fy - s * 0.5);
        cairo_line_to(cr, fx - s * 1.6, fy + s * 0.5);
        cairo_line_to(cr, fx - s, fy);
        cairo_curve_to(cr, fx - s * 0.6, fy + s * 0.5, fx + s * 0.4, fy + s * 0.6, fx + s, fy);
        cairo_close_path(cr);
        fill_solid(cr, c);
        cairo_new_path(cr);
    }
}

void bubbles(cairo_t* cr, Rng& rng, double top, int n) {
    for (int i = 0; i < n; ++i) {
        const double x = rng.range(0, W), y = rng.range(top, H - 60), r = rng.range(3, 11);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        fill_solid(cr, pal::foam.alpha(0.15));
        stroke_solid(cr, pal::white.alpha(0.6), 1.5);
        // Clears the big circle before the highlight is added; left in place, it would be filled
        // again along with the small one.
        cairo_new_path(cr);
        cairo_arc(cr, x - r * 0.35, y - r * 0.35, r * 0.25, 0, 2 * kPi);
        fill_solid(cr, pal::white.alpha(0.8));
        cairo_new_path(cr);
    }
}

// A reef: sky (optional), water line, light rays, far reef silhouettes, sand, rocks, coral,
// seaweed, shells and bubbles.
Image reef_scene(const SceneLook& look) {
    // The scene is painted from back to front, so the order of the blocks decides what covers
    // what. They share one generator, and adding or removing a random draw changes everything
    // drawn from it afterwards.
    Canvas c(W, H);
    cairo_t* cr = c;
    Rng rng(look.seed);
    const double wy = look.sky ? look.water_y : 0;
    if (look.sky) {
        // The sky runs 10 past the water line; the sea painted later covers the overlap.
        cairo_rectangle(cr, 0, 0, W, wy + 10);
        fill_linear(cr, 0, 0, 0, wy, {{0, look.sky_top}, {1, look.sky_bottom}});
        cairo_new_path(cr);
        cairo_arc(cr, W * 0.82, wy * 0.35, 46, 0, 2 * kPi);
        fill_radial(cr, W * 0.82, wy * 0.35, 90,
                    {{0, pal::white}, {0.5, pal::yellow}, {1, pal::yellow.alpha(0)}});
        cairo_new_path(cr);
        clouds(cr, rng, wy);
        // A far island with palms on the horizon.
        cairo_move_to(cr, W * 0.08, wy);
        // The island's flat base lies on the water line, and the sea body then hides the lower
        // half of its outline.
        cairo_curve_to(cr, W * 0.12, wy - 40, W * 0.24, wy - 46, W * 0.3, wy);
        cairo_close_path(cr);
        fill_solid(cr, hex(0x4aa36b));
        stroke_solid(cr, pal::ink.alpha(0.6), 2);
        cairo_new_path(cr);
    }
    // The sea body.
    cairo_rectangle(cr, 0, wy, W, H - wy);
    fill_linear(cr, 0, wy, 0, H,
                {{0, look.sea_top}, {0.7, look.sea_bottom}, {1, look.sea_bottom.darker(0.2)}});
    cairo_new_path(cr);
    if (look.sky) {
        cairo_move_to(cr, 0, wy);
        // Builds the choppy surface: 33 points 32 pixels apart, even ones at wy - 4 and odd ones
        // at wy + 6. The fill fades to transparent at wy + 22, so the foam has no lower edge.
        for (int i = 0; i <= 32; ++i) cairo_line_to(cr, W * i / 32.0, wy + (i % 2 ? 6 : -4));
        cairo_line_to(cr, W, wy + 22);
        cairo_line_to(cr, 0, wy + 22);
        cairo_close_path(cr);
        fill_linear(cr, 0, wy - 6, 0, wy + 22, {{0, pal::foam}, {1, look.sea_top.alpha(0)}});
        cairo_new_path(cr);
    }
    light_rays(cr, rng, wy, 0.2);
    // Far reef silhouettes.
    for (int layer = 0; layer < 2; ++layer) {
        // The back ridge has its base at 618 with peaks 20 to 110 above it; the front one starts
        // at 658 and is scaled by 0.6, so it rises 12 to 66 and leaves the back ridge visible.
        const double base = H - 150 + layer * 40;
        cairo_move_to(cr, 0, H);
        cairo_line_to(cr, 0, base);
        for (int i = 0; i <= 16; ++i)
            cairo_line_to(cr, W * i / 16.0, base - rng.range(20, 110) * (layer ? 0.6 : 1));
        cairo_line_to(cr, W, H);
        cairo_close_path(cr);
        fill_solid(cr, look.sea_bottom.mix(look.sea_top, 0.3 - layer * 0.15).alpha(0.75));
        cairo_new_path(cr);
    }
    far_school(cr, rng, W * 0.3, wy + 170, look.sea_bottom.mix(look.sea_top, 0.5).alpha(0.6));
    far_school(cr, rng, W * 0.75, wy + 260, look.sea_bottom.mix(look.sea_top, 0.4).alpha(0.5));
    // Bubble centres may lie as low as H - 60 = 708, below the sand line at about 673. The sand is
    // painted afterwards and hides those.
    bubbles(cr, rng, wy + 30, 40);
    // Sand floor.
    const double sand_y = H - 95;
    // The outline goes down to the bottom corners, so the floor is a closed area and not just a
    // line.
    cairo_move_to(cr, 0, H);
    cairo_line_to(cr, 0, sand_y);
    for (int i = 0; i <= 12; ++i)
        cairo_line_to(cr, W * i / 12.0, sand_y + 14 * std::sin(i * 0.9 + look.seed % 5));
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    // Starts at the highest point the wave can reach, 14 above sand_y, so the crests get the pure
    // light colour.
    fill_linear(cr, 0, sand_y - 14, 0, H, {{0, look.sand}, {1, look.sand_dark}});
    stroke_solid(cr, pal::ink, 3);
    cairo_new_path(cr);
    // Grain centres begin at sand_y + 14, the wave's lowest possible trough, which keeps them on
    // the sand wherever the line dips.
    for (int i = 0; i < 120; ++i) {
        cairo_arc(cr, rng.range(0, W), rng.range(sand_y + 14, H), rng.range(1, 2.5), 0, 2 * kPi);
        fill_solid(cr, look.sand_dark.alpha(0.6));
        cairo_new_path(cr);
    }
    // Placed before the weeds, rocks and coral so that those can stand in front of the ship.
    if (look.wreck) wreck(cr, W * 0.7, sand_y + 10);
    // Rocks, coral and weeds standing on the sand.
    const Rgba corals[] = {pal::coral, pal::pink, pal::orange, pal::violet, pal::yellow};
    for (int i = 0; i < 7; ++i) {
        const double x = rng.range(0, W - 100);
        seaweed(cr, x + 20, sand_y + 20, rng.range(120, 260), i % 2 ? pal::green : pal::lime,
                rng.range(0, 6));
    }
    for (int i = 0; i < 5; ++i) {
        // Rocks may start at -40 and be up to 220 wide, so some are cut off by the picture's
        // sides.
        const double x = rng.range(-40, W - 120), w = rng.range(110, 220);
        rock(cr, x, sand_y + 40 + rng.range(0, 30), w, rng.range(60, 120), look);
    }
    for (int i = 0; i < 6; ++i) {
        const double x = rng.range(20, W - 20), y = sand_y + rng.range(20, 60);
        // Six corals share five colours, so the modulo gives the last one the first colour again.
        coral_branch(cr, x, y, rng.range(40, 70), rng.range(-0.2, 0.2), 3, corals[i % 5], rng);
    }
    for (int i = 0; i < 4; ++i)
        starfish(cr, rng.range(40, W - 40), rng.range(sand_y + 40, H - 20), rng.range(14, 22),
                 corals[(i + 2) % 5]);
    for (int i = 0; i < 5; ++i)
        icon_shell(cr, rng.range(30, W - 30), rng.range(sand_y + 40, H - 14), rng.range(10, 16));
    return c.image();
}

// Returns the look for one hall: 1 selects the noon scene and any other value the evening one.
SceneLook hall_look(int which) {
    SceneLook l;
    l.sky = true;
    l.water_y = 230;
    // These sand colours stand for the noon scene; the evening branch replaces them.
    l.sand = pal::sand;
    l.sand_dark = pal::sand_dark;
    if (which == 1) {  // bright noon over a turquoise reef
        l.sky_top = hex(0x5bc8ff);
        l.sky_bottom = hex(0xc8f0ff);
        l.sea_top = hex(0x2fc6e0);
        l.sea_bottom = hex(0x0a4f9c);
        l.rock = hex(0x8b7bb8);
        l.rock_dark = hex(0x4a3f73);
        l.seed = 11;
    } else {  // golden evening over the wreck
        l.sky_top = hex(0xff9a5c);
        l.sky_bottom = hex(0xffe3a8);
        l.sea_top = hex(0x27b5c9);
        l.sea_bottom = hex(0x0b3c86);
        l.sand = hex(0xf5cf8a);
        l.sand_dark = hex(0xc48d45);
        l.rock = hex(0x6f8fa8);
        l.rock_dark = hex(0x34506a);
        l.wreck = true;
        l.seed = 29;
    }
    return l;
}

// Coral and weed column for the title's sides; the right side is this picture mirrored.
Image side_column() {
    const int w = 300;
    Canvas c(w, H);
    cairo_t* cr = c;
    Rng rng(77);
    // Taken for its two rock colours alone, so the column matches the first hall's stone.
    SceneLook look = hall_look(1);
    // A tall rock pillar hugging the edge.
    auto pillar = [&](cairo_t* k) {
        cairo_move_to(k, 0, 0);
        cairo_line_to(k, 70, 0);
        // The right edge steps down in rows of 96 pixels. The sine makes ledges and i * 6 widens
        // the foot: x is about 102 in the first row, 46 in the fourth and 142 in the seventh.
        for (int i = 1; i <= 8; ++i)
            cairo_line_to(k, 60 + 40 * std::sin(i * 1.1) + i * 6, H * i / 8.0);
        cairo_line_to(k, 0, H);
        cairo_close_path(k);
    };
    cartoon_shape(cr, pillar, 0, 0, 140, H, {look.rock, look.rock_dark, pal::ink, 4, true, true});
    // Pits, cracks and moss patches so the pillar reads as stone.
    cairo_save(cr);
    pillar(cr);
    cairo_clip(cr);
    for (int i = 0; i < 40; ++i) {
        ellipse(cr, rng.range(0, 120), rng.range(0, H), rng.range(3, 9), rng.range(2, 6));
        fill_solid(cr, look.rock_dark.alpha(0.45));
        cairo_new_path(cr);
    }
    for (int i = 0; i < 6; ++i) {
        const double y = rng.range(40, H - 40);
        cairo_move_to(cr, 0, y);
        // The moss runs to x = 110 even where the pillar is narrower, and the clip trims it there.
        cairo_curve_to(cr, 30, y + 10, 60, y - 8, 110, y + 6);
        stroke_solid(cr, pal::lime.alpha(0.55), 8);
        cairo_new_path(cr);
    }
    cairo_restore(cr);
    for (int i = 0; i < 6; ++i)
        seaweed(cr, rng.range(40, 140), H - rng.range(0, 30), rng.range(220, 420),
                i % 2 ? pal::green : pal::lime, rng.range(0, 6));
    const Rgba corals[] = {pal::coral, pal::pink, pal::orange, pal::violet};
    // The colour is indexed without a modulo, so the loop count must not exceed the array's four
    // entries. The positive angles lean the coral right, away from the picture's edge.
    for (int i = 0; i < 4; ++i)
        coral_branch(cr, rng.range(70, 160), H - rng.range(10, 60), rng.range(50, 80),
                     rng.range(0.1, 0.5), 3, corals[i], rng);
    // Hanging kelp from the top and shells on the ledges.
    for (int i = 0; i < 3; ++i) {
        const double x = 40 + i * 45;
        // seaweed draws upward, so the y axis is flipped around the top edge to make the strand
        // hang down. Saving inside the loop keeps the flips and shifts from adding up.
        cairo_save(cr);
        cairo_translate(cr, x, 0);
        cairo_scale(cr, 1, -1);
        seaweed(cr, 0, 0, rng.range(140, 260), pal::teal, i);
        cairo_restore(cr);
    }
    for (int i = 0; i < 4; ++i)
        icon_shell(cr, rng.range(30, 110), rng.range(150, H - 150), rng.range(12, 18));
    starfish(cr, 96, 330, 22, pal::orange);
    // Has its own loop because bubbles() spreads over the full W, while this picture is just 300
    // wide.
    for (int i = 0; i < 14; ++i) {
        const double x = rng.range(60, w - 20), y = rng.range(40, H - 40), r = rng.range(3, 9);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        fill_solid(cr, pal::foam.alpha(0.2));
        stroke_solid(cr, pal::white.alpha(0.7), 1.5);
        cairo_new_path(cr);
    }
    return c.image();
}

// "REEFSHOT" in chunky gold letters on a wave banner, a fish leaping through.
Image logo(int w, int h) {
    // Sizes and positions are fractions of w and h, so one drawing serves both the 570 by 220
    // title logo and the 520 by 200 one inside the splash.
    Canvas c(w, h);
    cairo_t* cr = c;
    const double cx = w / 2.0, cy = h * 0.52;
    auto banner = [&](cairo_t* k) {
        cairo_move_to(k, w * 0.04, cy + h * 0.1);
        cairo_curve_to(k, w * 0.2, cy - h * 0.42, w * 0.8, cy - h * 0.42, w * 0.96, cy + h * 0.1);
        cairo_curve_to(k, w * 0.8, cy + h * 0.38, w * 0.2, cy + h * 0.38, w * 0.04, cy + h * 0.1);
        cairo_close_path(k);
    };
    cartoon_shape(cr, banner, w * 0.04, cy - h * 0.35, w * 0.92, h * 0.7,
                  {pal::sea_light, pal::sea_deep, pal::ink, 5, true, true});
    // Foam crest along the banner's top.
    cairo_save(cr);
    banner(cr);
    cairo_clip(cr);
    for (int i = 0; i < 14; ++i) {
        // The foam follows the banner's arch: the middle circles sit about 0.25 * h above cy and
        // the outer ones about 0.1 * h, because the offset grows with the distance from 6.5, the
        // centre of 0 to 13.
        cairo_arc(cr, w * (0.06 + i * 0.068), cy - h * 0.26 + std::abs(i - 6.5) * h * 0.025,
                  h * 0.06, 0, 2 * kPi);
        fill_solid(cr, pal::foam.alpha(0.8));
        cairo_new_path(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    // A small fish jumping over the letters.
    FishLook f{hex(0xfff06a), hex(0xff9f1c), hex(0xff6f59), pal::white, 2, 1.0, 0.55};
    // The fish is turned about 29 degrees nose up or down around its own centre, and comes before
    // the text so that the letters lie over it.
    cairo_save(cr);
    cairo_translate(cr, w * 0.86, h * 0.16);
    cairo_rotate(cr, -0.5);
    side_fish(cr, 0, 0, h * 0.3, f, 0.2);
    cairo_restore(cr);
    TextStyle ts;
    ts.size = h * 0.42;
    ts.fill = pal::yellow.lighter(0.55);
    ts.fill_bottom = pal::orange;
    ts.outline = pal::ink;
    ts.outline_width = h * 0.045;
    ts.shadow = true;
    // Fitted before the rim style is copied from it, so both passes use the same letter size and
    // line up.
    ts = fit_text("REEFSHOT", ts, w * 0.84);
    // A white rim first so the letters pop off the banner.
    TextStyle rim = ts;
    rim.fill = rim.fill_bottom = pal::white;
    rim.outline = pal::white;
    // The rim shows only where it is wider than the ink outline, hence the factor of 2.4; the
    // normal letters are then drawn over its middle.
    rim.outline_width = ts.outline_width * 2.4;
    draw_text(cr, "REEFSHOT", cx, cy, rim);
    draw_text(cr, "REEFSHOT", cx, cy, ts);
    // Sparkles.
    for (auto [sx, sy, sr] :
         {std::tuple{0.12, 0.22, 0.07}, {0.3, 0.86, 0.05}, {0.74, 0.84, 0.06}}) {
        star(cr, w * sx, h * sy, h * sr, h * sr * 0.3, 4, 0);
        fill_solid(cr, pal::white);
        cairo_new_path(cr);
    }
    return c.image();
}

Image splash_logo() {
    const int w = 560, h = 320;
    Canvas c(w, h);
    cairo_t* cr = c;
    // 520 wide at x = 20 leaves equal margins in the 560 wide picture, and the logo ends at y =
    // 220, above the tagline at 250.
    paint_image(cr, logo(520, 200), 20, 20);
    TextStyle ts;
    ts.size = 30;
    ts.fill = pal::sea_mid;
    ts.fill_bottom = pal::navy;
    ts.outline_width = 0;
    draw_text(cr, "an underwater arcade", w / 2.0, 250, ts);
    for (int i = 0; i < 5; ++i) {
        // Five dots 40 apart, from 200 to 360, are centred on 280, half the width; radii alternate
        // between 6 and 9.
        cairo_arc(cr, w / 2.0 - 80 + i * 40, 292, 6 + (i % 2) * 3, 0, 2 * kPi);
        fill_solid(cr, pal::sea_light.alpha(0.6));
        stroke_solid(cr, pal::sea_mid, 1.5);
        cairo_new_path(cr);
    }
    return c.image();
}

Image loading_screen() {
    // sky, water_y and wreck keep their defaults, so this scene lies wholly under water.
    SceneLook look;
    look.sea_top = hex(0x1a9fd6);
    look.sea_bottom = hex(0x061f5c);
    look.sand = hex(0xe7c77a);
    look.sand_dark = hex(0xa8803c);
    look.rock = hex(0x5b6f99);
    look.rock_dark = hex(0x2b3658);
    look.seed = 53;
    Image base = reef_scene(look);
    Canvas c(W, H);
    cairo_t* cr = c;
    paint_image(cr, base, 0, 0);
    // A soft glow where the logo fills up (the logo sits at 464 above the bottom).
    cairo_arc(cr, W / 2.0, H - 464, 330, 0, 2 * kPi);
    // The gradient's radius equals the circle's, so the glow reaches zero alpha right at the rim
    // and shows no edge.
    fill_radial(cr, W / 2.0, H - 464, 330, {{0, pal::white.alpha(0.35)}, {1, pal::white.alpha(0)}});
    cairo_new_path(cr);
    cairo_new_path(cr);
    // The panel covers y from 578 to 696, and the two text lines at 610 and 672 depend on it; move
    // them together.
    rounded_rect(cr, W / 2.0 - 270, H - 190, 540, 118, 32);
    fill_solid(cr, hex(0x031636, 0.6));
    stroke_solid(cr, pal::foam.alpha(0.8), 2.5);
    cairo_new_path(cr);
    TextStyle ts;
    ts.size = 34;
    ts.fill = pal::white;
    ts.fill_bottom = pal::cyan;
    ts.outline_width = 3.5;
    draw_text(cr, "DIVING IN...", W / 2.0, H - 158, ts);
    // Copied from the headline style, so changes to that style carry over to the tip except for
    // size, outline width and lower colour.
    TextStyle tip = ts;
    tip.size = 20;
    tip.outline_width = 2.5;
    tip.fill_bottom = pal::gold_light;
    draw_text(cr, "Tip: big fish pay big, but take more shots!", W / 2.0, H - 96, tip);
    return c.image();
}

}  // namespace

ASSETGEN_STEP(ui_hall_bg1) {
    const Image img = reef_scene(hall_look(1));
    write_picture(pkg, "hall/hall_bg1.zeq", img);
    review("screen", "hall/hall_bg1.zeq", img);
}

ASSETGEN_STEP(ui_hall_bg2) {
    const Image img = reef_scene(hall_look(2));
    write_picture(pkg, "hall/hall_bg2.zeq", img);
    review("screen", "hall/hall_bg2.zeq", img);
}

ASSETGEN_STEP(ui_loading_screen) {
    const Image img = loading_screen();
    write_picture(pkg, "begin/LOADING.zeq", img);
    review("screen", "begin/LOADING.zeq", img);
}

ASSETGEN_STEP(ui_title) {
    // One side is written; the other is the same picture mirrored, so a change here shows on both
    // sides of the title.
    const Image side = side_column();
    write_picture(pkg, "begin/begin_lz.zeq", side);
    review("screen", "begin/begin_lz.zeq", side);
    const Image lg = logo(570, 220);
    write_picture(pkg, "begin/begin_logo.zeq", lg);
    review("screen", "begin/begin_logo.zeq", lg);
    const Image splash = splash_logo();
    write_picture(pkg, "img/logo_title.zeq", splash);
    review("screen", "img/logo_title.zeq", splash);

    // Sets no colours, so START keeps the ButtonSpec defaults, while the second button below
    // overrides both.
    ButtonSpec start;
    start.w = 300;
    start.h = 110;
    start.label = "START";
    start.text_size = 56;
    const Image st = button(start);
    write_picture(pkg, "begin/begin_button.png", st);
    // The pressed picture is derived from the finished button, so a change to the spec reaches
    // both states.
    write_picture(pkg, "begin/begin_button_d.png", pressed(st));
    review("screen", "begin/begin_button.png", st);
    ButtonSpec more;
    more.w = 210;
    more.h = 64;
    more.label = "MORE GAMES";
    more.top = hex(0x5ec8ff);
    more.bottom = hex(0x1b5fb8);
    more.text_size = 26;
    const Image mg = button(more);
    write_picture(pkg, "img/moreGame.png", mg);
    write_picture(pkg, "img/moreGame_d.png", pressed(mg));
    review("screen", "img/moreGame.png", mg);
}

}  // namespace assetgen
