// The three fishing maps (coral reef, kelp rocks, sunken treasure) and the sky-fire overlay.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "art/art_creature.h"
#include "kit/contact_sheet.h"
#include "kit/draw.h"
#include "kit/sheet.h"

namespace assetgen::art {
namespace {

// Size of the maps and the fire overlay alike. Both numbers must stay even, because water_over
// builds its light layer at half size and doubles it.
constexpr int kW = 1024, kH = 768;

// The sea floor seen from above, the way the fish are drawn: sand with ripples, then rocks,
// corals and plants, then the water over it all.
void sand(cairo_t* cr, Rng& rng, const Rgba& light, const Rgba& dark) {
    cairo_rectangle(cr, 0, 0, kW, kH);
    fill_radial(cr, kW * 0.5, kH * 0.45, kW * 0.75, {{0, light}, {1, dark}});
    cairo_new_path(cr);
    // Ripples: long wavy lines across the floor.
    for (int i = 0; i < 26; ++i) {
        const double y0 = i * 32 + rng.range(-8, 8), amp = rng.range(4, 9),
                     len = rng.range(0.02, 0.04);
        cairo_new_path(cr);
        for (int x = 0; x <= kW; x += 12) {
            const double y = y0 + amp * std::sin(x * len + i) + 6 * std::sin(x * 0.006 + i * 0.7);
            if (x == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        set_colour(cr, dark.darker(0.1).alpha(0.35));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Grains of sand: two out of three are darker than the floor and the third is lighter.
    for (int i = 0; i < 900; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, rng.range(0, kW), rng.range(0, kH), rng.range(0.8, 2.2), 0, 2 * M_PI);
        fill_solid(cr, (i % 3 ? dark.darker(0.25) : light.lighter(0.4)).alpha(0.5));
    }
    cairo_new_path(cr);
}

// An irregular rounded outline: radii per lobe, drawn round (x, y).
std::vector<double> lobes(Rng& rng, double r, int n) {
    // The radii are kept apart from the drawing so that one outline can be drawn more than once,
    // as rock does for its shadow. They vary from 78 to 108 percent of r. The count n must be
    // above zero, since blob takes indices modulo it.
    std::vector<double> rad(static_cast<size_t>(n));
    for (auto& v : rad) v = r * rng.range(0.78, 1.08);
    return rad;
}

// Builds a closed curve through points spaced evenly by angle, one per radius. It replaces the
// current path and paints nothing: the caller fills or strokes what is left there.
void blob(cairo_t* cr, const std::vector<double>& rad, double x, double y) {
    const size_t n = rad.size();
    auto point = [&](size_t k) {
        // The modulo lets index n stand for the first point again, so the last lobe ends where the
        // outline began.
        const double a = 2 * M_PI * double(k) / double(n);
        return Pt{x + std::cos(a) * rad[k % n], y + std::sin(a) * rad[k % n]};
    };
    cairo_new_path(cr);
    const Pt p0 = point(0);
    cairo_move_to(cr, p0.x, p0.y);
    for (size_t k = 0; k < n; ++k) {
        const Pt a = point(k), b = point(k + 1);
        // Control points pushed outwards make each lobe round.
        const double am = 2 * M_PI * (double(k) + 0.5) / double(n);
        // The control point lies halfway between two neighbours by angle, at 1.12 times their mean
        // radius: radii 10 and 8 give 10.08.
        const double rm = (rad[k] + rad[(k + 1) % n]) / 2 * 1.12;
        const Pt m{x + std::cos(am) * rm, y + std::sin(am) * rm};
        // This is the standard way to write a quadratic curve with control point m as a cubic,
        // which is what cairo draws. The curve is pulled towards m without reaching it: with nine
        // equal radii r, the middle of a lobe comes out at about 1.03r, where a straight edge
        // would lie at 0.94r.
        cairo_curve_to(cr, (a.x + 2 * m.x) / 3, (a.y + 2 * m.y) / 3, (b.x + 2 * m.x) / 3,
                       (b.y + 2 * m.y) / 3, b.x, b.y);
    }
    cairo_close_path(cr);
}

void rock(cairo_t* cr, Rng& rng, double x, double y, double r, const Rgba& c, const Rgba& moss) {
    // One set of radii serves both the shadow and the stone, so the shadow has the same shape,
    // shifted right and down.
    const auto rad = lobes(rng, r, 9);
    blob(cr, rad, x + r * 0.12, y + r * 0.16);
    fill_solid(cr, pal::black.alpha(0.25));
    blob(cr, rad, x, y);
    fill_radial(cr, x, y, r * 1.1, {{0, c.lighter(0.35)}, {0.7, c}, {1, c.darker(0.4)}}, -r * 0.35,
                -r * 0.4);
    stroke_solid(cr, pal::ink, 3);
    // The clip uses up the outline that is still current after the stroke, so nothing may reset
    // the path in between. The save is needed because a clip can only be narrowed; the restore is
    // what lifts it.
    cairo_save(cr);
    cairo_clip(cr);
    for (int i = 0; i < 7; ++i) {
        cairo_new_path(cr);
        // Patch centres come from the square round the stone and may fall outside the outline,
        // where the clip cuts them off.
        cairo_arc(cr, x + rng.range(-r, r), y + rng.range(-r, r), r * rng.range(0.12, 0.3), 0,
                  2 * M_PI);
        fill_solid(cr, moss.alpha(0.3));
    }
    cairo_restore(cr);
    cairo_new_path(cr);
}

// Branch coral from above: arms fanning out from a foot, knobbed tips.
void branch_coral(cairo_t* cr, Rng& rng, double x, double y, double r, const Rgba& c) {
    const int arms = 5 + rng.below(3);
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < arms; ++i) {
            const double a = 2 * M_PI * i / arms + rng.range(-0.2, 0.2);
            const double len = r * rng.range(0.7, 1.0);
            const double ex = x + std::cos(a) * len, ey = y + std::sin(a) * len;
            cairo_new_path(cr);
            cairo_move_to(cr, x, y);
            // The control points swing to one side of the arm's direction and then to the other,
            // by 0.3 and 0.2 radians, which gives the arm a slight S-bend.
            cairo_curve_to(cr, x + std::cos(a - 0.3) * len * 0.5, y + std::sin(a - 0.3) * len * 0.5,
                           x + std::cos(a + 0.2) * len * 0.8, y + std::sin(a + 0.2) * len * 0.8, ex,
                           ey);
            set_colour(cr, pass == 0 ? pal::ink : c);
            cairo_set_line_width(cr, pass == 0 ? r * 0.22 + 4 : r * 0.22);
            cairo_stroke(cr);
            if (pass == 1) glossy_ball(cr, ex, ey, r * 0.14, c.lighter(0.25), 2);
        }
    // The foot goes on last to cover the place where the arms start from one point.
    glossy_ball(cr, x, y, r * 0.2, c.darker(0.1), 2);
}

// Brain coral: a dome with winding grooves.
void brain_coral(cairo_t* cr, Rng& rng, double x, double y, double r, const Rgba& c) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    fill_radial(cr, x, y, r, {{0, c.lighter(0.4)}, {0.8, c}, {1, c.darker(0.35)}}, -r * 0.3,
                -r * 0.35);
    stroke_solid(cr, pal::ink, 3);
    // The grooves are drawn across the full square round the dome, and this clip trims them to its
    // circle.
    cairo_save(cr);
    cairo_clip(cr);
    for (int i = 0; i < 7; ++i) {
        cairo_new_path(cr);
        // Seven grooves sit in the middle of seven equal bands: with r = 35 they are 10 apart,
        // from y - 30 to y + 30. The wobble below is at most 0.08r against a spacing of about
        // 0.29r, so neighbouring grooves can't cross.
        const double yy = y - r + (i + 0.5) * 2 * r / 7;
        for (int k = 0; k <= 16; ++k) {
            const double xx = x - r + k * 2 * r / 16;
            const double w = std::sin(k * 1.3 + i * 2.1 + rng.range(0, 0.4)) * r * 0.08;
            if (k == 0)
                cairo_move_to(cr, xx, yy + w);
            else
                cairo_line_to(cr, xx, yy + w);
        }
        set_colour(cr, c.darker(0.45).alpha(0.8));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
}

// Anemone: a ring of soft tentacles round a mouth.
void anemone(cairo_t* cr, double x, double y, double r, const Rgba& c, const Rgba& tip) {
    const int n = 16;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        // Each tentacle is drawn along the x axis and turned into place, 22.5 degrees after the
        // last. Without the restore the turns would add up.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        cairo_new_path(cr);
        ellipse(cr, r * 0.62, 0, r * 0.42, r * 0.14);
        fill_linear(cr, r * 0.2, 0, r * 1.05, 0, {{0, c}, {1, tip}});
        stroke_solid(cr, pal::ink, 1.8);
        cairo_restore(cr);
    }
    // The mouth has radius 0.3r and hides the inner ends of the tentacles, which start at 0.2r.
    glossy_ball(cr, x, y, r * 0.3, c.darker(0.2), 2);
}

// Draws fourteen blades that root within 0.3r of the centre on either axis and head off in random
// directions. The angle grows along a blade by 0.5 and then 0.6 radians, so they all curl the same
// way round.
void grass_patch(cairo_t* cr, Rng& rng, double x, double y, double r, const Rgba& c) {
    for (int i = 0; i < 14; ++i) {
        const double a = rng.range(0, 2 * M_PI), len = r * rng.range(0.5, 1.0);
        const double bx = x + rng.range(-r, r) * 0.3, by = y + rng.range(-r, r) * 0.3;
        cairo_new_path(cr);
        cairo_move_to(cr, bx, by);
        cairo_curve_to(cr, bx + std::cos(a) * len * 0.5, by + std::sin(a) * len * 0.5,
                       bx + std::cos(a + 0.5) * len * 0.8, by + std::sin(a + 0.5) * len * 0.8,
                       bx + std::cos(a + 0.6) * len, by + std::sin(a + 0.6) * len);
        set_colour(cr, pal::ink.alpha(0.8));
        cairo_set_line_width(cr, 7);
        // Ink and colour are finished blade by blade, so a later blade crosses an earlier one with
        // its own outline intact, 1.5 pixels on either side.
        cairo_stroke_preserve(cr);
        set_colour(cr, i % 2 ? c : c.lighter(0.2));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

// Here turn is in degrees, while shell below takes radians. A five-armed star looks the same after
// 72 degrees, so callers need no wider range than 0 to 72.
void starfish(cairo_t* cr, double x, double y, double r, const Rgba& c, double turn) {
    cairo_new_path(cr);
    star(cr, x, y, r, r * 0.45, 5, -90 + turn);
    fill_radial(cr, x, y, r, {{0, c.lighter(0.35)}, {1, c.darker(0.2)}});
    stroke_solid(cr, pal::ink, 2.5);
    for (int i = 0; i < 5; ++i) {
        // Repeats the star's starting angle in radians so that the dots land on the arms, halfway
        // out. It must change along with the angle given to star above.
        const double a = (-90 + turn) * M_PI / 180 + i * 2 * M_PI / 5;
        cairo_new_path(cr);
        cairo_arc(cr, x + std::cos(a) * r * 0.5, y + std::sin(a) * r * 0.5, 2, 0, 2 * M_PI);
        fill_solid(cr, pal::white.alpha(0.8));
    }
    cairo_new_path(cr);
}

void shell(cairo_t* cr, double x, double y, double s, const Rgba& c, double turn) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, s * 0.5);
    // The arc joins itself to the hinge point with a straight line, and closing the path adds the
    // other side. It runs from 189 to 351 degrees, over the top of the fan.
    cairo_arc(cr, 0, 0, s, M_PI * 1.05, M_PI * 1.95);
    cairo_close_path(cr);
    fill_shape(cr, c.lighter(0.35), c.darker(0.15), -s, s * 0.5, 2);
    cairo_new_path(cr);
    for (int k = 1; k < 6; ++k) {
        // Five ribs divide the fan's 0.9 pi into six equal parts. The third falls at 1.5 pi, which
        // is straight up, and they stop at 0.95s, short of the rim.
        const double a = M_PI * 1.05 + k * M_PI * 0.9 / 6;
        cairo_move_to(cr, 0, s * 0.4);
        cairo_line_to(cr, std::cos(a) * s * 0.95, std::sin(a) * s * 0.95);
    }
    set_colour(cr, c.darker(0.4));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Water over the floor: a tint, the bright net of caustic light, darker towards the corners.
void water_over(cairo_t* cr, const Rgba& tint, double seed) {
    // Multiplying keeps the floor's contrast while the water takes its colour away, so the
    // bright fish stand out against it.
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    cairo_rectangle(cr, 0, 0, kW, kH);
    fill_solid(cr, tint);
    cairo_new_path(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Computing the light at half size means a quarter of the pixels, and doubling it when painted
    // suits such a soft pattern.
    Canvas light(kW / 2, kH / 2);
    cairo_surface_t* s = light.image().get();
    // Cairo requires a flush before its pixels are touched directly and the mark_dirty call after
    // the loop; without them it may work from stale contents.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < kH / 2; ++y)
        for (int x = 0; x < kW / 2; ++x) {
            // Four sine waves in different directions are summed, so f lies between -4 and 4. The
            // seed shifts their phases, which gives the maps different nets.
            const double u = x / 40.0, v = y / 40.0;
            const double f = std::sin(u * 1.3 + seed) + std::sin(v * 1.7 - seed) +
                             std::sin((u + v) * 0.9 + seed * 2) + std::sin((u - v) * 1.1);
            // Light appears where the waves nearly cancel, which traces thin lines. At f = 0 the
            // alpha is 0.22, stored as 56; at 0.5 it has dropped to 0.048, stored as 12; from 1.25
            // on it is zero.
            const double a = 0.22 * std::pow(std::max(0.0, 1 - std::abs(f) * 0.8), 3);
            const auto A = static_cast<std::uint32_t>(a * 255);
            // Cairo's ARGB32 pixels hold colour already multiplied by alpha, so white at alpha A
            // has A in all four bytes. Rows are found through the stride in bytes, which can be
            // larger than the width times four.
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] =
                (A << 24) | (A << 16) | (A << 8) | A;
        }
    cairo_surface_mark_dirty(s);
    paint_image(cr, light.image(), 0, 0, 2);
    cairo_rectangle(cr, 0, 0, kW, kH);
    // The corners lie 640 from the centre against a radius of about 696, so they get roughly 0.5
    // of the deep colour and not the full 0.6.
    fill_radial(cr, kW / 2.0, kH / 2.0, kW * 0.68,
                {{0, pal::black.alpha(0)},
                 {0.6, pal::sea_deep.alpha(0.08)},
                 {1, pal::sea_deep.alpha(0.6)}});
    cairo_new_path(cr);
}

// A spot near the edges: the middle of the screen stays calm so the fish read well.
Pt edge_spot(Rng& rng) {
    // Draws again until the spot falls outside an ellipse with half-axes of about 369 and 253. The
    // centre gives 0 and is refused; (900, 384) gives 1.11 and is taken. Just the centre of an
    // object is kept out, so a large one can still reach inwards.
    for (;;) {
        const double x = rng.range(30, kW - 30), y = rng.range(30, kH - 30);
        const double dx = (x - kW / 2.0) / (kW * 0.36), dy = (y - kH / 2.0) / (kH * 0.33);
        if (dx * dx + dy * dy > 1) return {x, y};
    }
}

Image map_reef() {
    Canvas c(kW, kH);
    // A fixed seed starts the same run of random numbers each time. Adding, removing or moving a
    // draw changes whatever is placed after it.
    Rng rng(1001);
    sand(c, rng, hex(0xffe9b0), hex(0xe8b86a));
    const Rgba corals[5] = {pal::coral, pal::pink, pal::orange, pal::violet, pal::yellow};
    for (int i = 0; i < 6; ++i) {
        const Pt p = edge_spot(rng);
        rock(c, rng, p.x, p.y, rng.range(40, 70), hex(0x9a8fb8), pal::pink);
    }
    for (int i = 0; i < 14; ++i) {
        const Pt p = edge_spot(rng);
        branch_coral(c, rng, p.x, p.y, rng.range(40, 64), corals[i % 5]);
    }
    for (int i = 0; i < 5; ++i) {
        const Pt p = edge_spot(rng);
        brain_coral(c, rng, p.x, p.y, rng.range(26, 40), i % 2 ? hex(0xf2a65a) : hex(0xb5d86a));
    }
    for (int i = 0; i < 4; ++i) {
        const Pt p = edge_spot(rng);
        anemone(c, p.x, p.y, rng.range(22, 32), pal::magenta, pal::pink.lighter(0.4));
    }
    // Starfish and shells are small and may lie anywhere, so they skip edge_spot and can turn up
    // in the middle too.
    for (int i = 0; i < 8; ++i)
        starfish(c, rng.range(40, kW - 40), rng.range(40, kH - 40), rng.range(12, 20),
                 i % 2 ? pal::orange : pal::red, rng.range(0, 72));
    for (int i = 0; i < 10; ++i)
        shell(c, rng.range(30, kW - 30), rng.range(30, kH - 30), rng.range(8, 13), pal::pink,
              rng.range(0, 6));
    // The water must come last, since its tint multiplies what has already been painted; anything
    // added later would look as if it lay above the surface.
    water_over(c, hex(0x5fb0e8), 0.3);
    return c.image();
}

Image map_kelp() {
    Canvas c(kW, kH);
    Rng rng(2002);
    sand(c, rng, hex(0xbfe6a8), hex(0x5f9c78));
    for (int i = 0; i < 9; ++i) {
        const Pt p = edge_spot(rng);
        rock(c, rng, p.x, p.y, rng.range(45, 85), hex(0x6d7d86), pal::green);
    }
    for (int i = 0; i < 16; ++i) {
        const Pt p = edge_spot(rng);
        grass_patch(c, rng, p.x, p.y, rng.range(40, 70), i % 2 ? pal::green : hex(0x5cbf3a));
    }
    for (int i = 0; i < 5; ++i) {
        const Pt p = edge_spot(rng);
        anemone(c, p.x, p.y, rng.range(20, 30), pal::teal, pal::lime);
    }
    for (int i = 0; i < 6; ++i)
        starfish(c, rng.range(40, kW - 40), rng.range(40, kH - 40), rng.range(12, 18), pal::yellow,
                 rng.range(0, 72));
    // Pebbles reuse the rock outline with six lobes and a radius of 5 to 10, without shadow or
    // moss.
    for (int i = 0; i < 12; ++i) {
        cairo_new_path(c);
        const double x = rng.range(20, kW - 20), y = rng.range(20, kH - 20);
        blob(c, lobes(rng, rng.range(5, 10), 6), x, y);
        fill_solid(c, hex(0x7f8a8f));
        stroke_solid(c, pal::ink, 1.5);
    }
    water_over(c, hex(0x68c0b8), 1.7);
    return c.image();
}

Image map_treasure() {
    Canvas c(kW, kH);
    cairo_t* cr = c;
    Rng rng(3003);
    sand(cr, rng, hex(0xa8c0f0), hex(0x4a5ab0));
    for (int i = 0; i < 6; ++i) {
        const Pt p = edge_spot(rng);
        rock(c, rng, p.x, p.y, rng.range(40, 70), hex(0xa8b4d8), pal::violet);
    }
    for (int i = 0; i < 6; ++i) {
        const Pt p = edge_spot(rng);
        anemone(c, p.x, p.y, rng.range(22, 32), pal::cyan, pal::white);
    }
    for (int i = 0; i < 5; ++i) {
        const Pt p = edge_spot(rng);
        branch_coral(c, rng, p.x, p.y, rng.range(30, 46), i % 2 ? pal::violet : pal::coral);
    }
    // A sunken ship seen from above, lying across the lower right.
    cairo_save(cr);
    // The ship is drawn round its own centre, then moved and turned by about 29 degrees
    // anticlockwise. It follows the rocks and corals and covers those beneath it.
    cairo_translate(cr, 800, 600);
    cairo_rotate(cr, -0.5);
    const PathFn hull = [](cairo_t* c2) {
        cairo_move_to(c2, -190, 0);
        cairo_curve_to(c2, -150, -70, 120, -80, 190, 0);
        cairo_curve_to(c2, 120, 80, -150, 70, -190, 0);
        cairo_close_path(c2);
    };
    cartoon_shape(cr, hull, -190, -80, 380, 160,
                  {.top = pal::wood, .bottom = pal::wood_dark, .line_width = 4});
    cairo_new_path(cr);
    for (int k = -3; k <= 3; ++k) {
        cairo_move_to(cr, -150, k * 14);
        cairo_line_to(cr, 150, k * 14);
    }
    set_colour(cr, pal::wood_dark.alpha(0.7));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 20, 0, 14, 0, 2 * M_PI);
    fill_solid(cr, pal::wood_dark);
    stroke_solid(cr, pal::ink, 3);
    // The mast starts at the hole in the deck and runs out past the hull's side. Stroking 16 wide
    // in ink and then 10 in wood leaves an edge of 3 on each side.
    cairo_new_path(cr);
    cairo_move_to(cr, 20, 0);
    cairo_line_to(cr, -60, -150);
    set_colour(cr, pal::ink);
    cairo_set_line_width(cr, 16);
    cairo_stroke_preserve(cr);
    set_colour(cr, pal::wood);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    // Ends the ship's tilted coordinates; the chest and coins below are placed in plain map
    // positions.
    cairo_restore(cr);
    // An open chest and spilled gold at the top left.
    cartoon_box(cr, 90, 80, 120, 80, 10,
                {.top = pal::wood, .bottom = pal::wood_dark, .line_width = 3.5});
    cartoon_box(
        cr, 100, 90, 100, 56, 8,
        {.top = pal::gold_light, .bottom = pal::gold_dark, .line_width = 2.5, .shadow = false});
    for (int i = 0; i < 30; ++i) {
        const double x = rng.range(60, 330), y = rng.range(150, 260);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, rng.range(6, 9), 0, 2 * M_PI);
        // The gradient keeps a radius of 9 whatever the coin's own size, so a coin of radius 6
        // ends before reaching the darkest gold.
        fill_radial(cr, x, y, 9, {{0, pal::gold_light}, {1, pal::gold_dark}}, -2, -2);
        stroke_solid(cr, pal::ink, 1.5);
    }
    for (int i = 0; i < 8; ++i)
        shell(c, rng.range(30, kW - 30), rng.range(30, kH - 30), rng.range(8, 13), pal::sand,
              rng.range(0, 6));
    water_over(cr, hex(0x7890e0), 2.9);
    return c.image();
}

// Sky-fire: the screen glows red-hot at its edges with embers, clear in the middle.
Image fire_overlay() {
    Canvas c(kW, kH);
    cairo_t* cr = c;
    cairo_rectangle(cr, 0, 0, kW, kH);
    // The gradient starts at radius 192; inside it cairo extends the first stop, so the middle
    // keeps a faint 0.05 tint. It ends at about 666, a little beyond the corners at 640, where the
    // alpha is around 0.74.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(kW / 2.0, kH / 2.0, kH * 0.25, kW / 2.0, kH / 2.0, kW * 0.65);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.45, 0.1, 0.05);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 0.3, 0.05, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.8, 0.05, 0.02, 0.8);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern while it is the source, so this releases
    // just the one from creation.
    cairo_pattern_destroy(p);
    Rng rng(5150);
    for (int i = 0; i < 120; ++i) {
        const double a = rng.range(0, 2 * M_PI);
        // Embers lie in an elliptical ring. Distances above 0.5 leave the screen straight to the
        // sides or up and down, but on the diagonals 0.6 comes to 0.42 of the width and height,
        // which is what fills the corners.
        const double d = rng.range(0.35, 0.6);
        const double x = kW / 2.0 + std::cos(a) * kW * d, y = kH / 2.0 + std::sin(a) * kH * d;
        const double r = rng.range(2, 6);
        cairo_new_path(cr);
        // The disc is 2.5 times the ember's nominal radius and fades to zero alpha at its rim, so
        // no hard edge shows.
        cairo_arc(cr, x, y, r * 2.5, 0, 2 * M_PI);
        fill_radial(
            cr, x, y, r * 2.5,
            {{0, pal::yellow.alpha(0.9)}, {0.4, pal::orange.alpha(0.6)}, {1, pal::red.alpha(0)}});
    }
    cairo_new_path(cr);
    return c.image();
}

}  // namespace
}  // namespace assetgen::art

// Paints the map once and uses that picture both for the package and for the review sheet.
ASSETGEN_STEP(map_1) {
    const auto img = assetgen::art::map_reef();
    assetgen::write_picture(pkg, "scene/map1.zeq", img);
    assetgen::review("maps", "map1", img);
}
ASSETGEN_STEP(map_2) {
    const auto img = assetgen::art::map_kelp();
    assetgen::write_picture(pkg, "scene/map2.zeq", img);
    assetgen::review("maps", "map2", img);
}
ASSETGEN_STEP(map_3) {
    const auto img = assetgen::art::map_treasure();
    assetgen::write_picture(pkg, "scene/map3.zeq", img);
    assetgen::review("maps", "map3", img);
}
// The overlay goes straight into the package and is not sent to review.
ASSETGEN_STEP(map_fire) {
    assetgen::write_picture(pkg, "scene/jinneg_huo_bg.zeq", assetgen::art::fire_overlay());
}
