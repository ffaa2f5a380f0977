// The three fishing maps (coral reef, kelp rocks, sunken treasure) and the sky-fire overlay.
#include <cmath>
#include <string>

#include "art_creature.h"
#include "contact_sheet.h"
#include "draw.h"
#include "sheet.h"

namespace assetgen::art {
namespace {

// The scenes below place their objects in absolute pixels of this canvas, so a new size means
// placing them again.
constexpr int kW = 1024, kH = 768;

// Covers the whole canvas, so each map has to paint it before anything else.
void water(cairo_t* cr, const Rgba& top, const Rgba& bottom) {
    cairo_rectangle(cr, 0, 0, kW, kH);
    fill_linear(cr, 0, 0, 0, kH, {{0, top}, {1, bottom}});
    cairo_new_path(cr);
}

// Light shafts from the surface.
void rays(cairo_t* cr, Rng& rng) {
    for (int i = 0; i < 7; ++i) {
        // The three draws happen in this order on a generator that the rest of the scene shares;
        // another draw here would shift all that is placed later.
        const double x = rng.range(0, kW), w = rng.range(40, 110), lean = rng.range(120, 260);
        cairo_new_path(cr);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + w, 0);
        // The foot is half as wide again as the top: with w = 100 and lean = 200 the top spans x
        // to x + 100 and the foot x + 150 to x + 300.
        cairo_line_to(cr, x + w + lean, kH * 0.85);
        cairo_line_to(cr, x + lean - w * 0.5, kH * 0.85);
        cairo_close_path(cr);
        // The fade ends exactly at the foot of the shaft, so no hard lower edge shows.
        fill_linear(cr, 0, 0, 0, kH * 0.85,
                    {{0, pal::white.alpha(0.16)}, {1, pal::white.alpha(0)}});
    }
    cairo_new_path(cr);
}

void sand_floor(cairo_t* cr, Rng& rng, double y0, const Rgba& a, const Rgba& b) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, kH);
    // The step divides 1024 evenly, so the last point lands on the right edge. The two waves
    // together stay within 26 pixels of y0, which for 640 means 614 to 666.
    for (int x = 0; x <= kW; x += 16)
        cairo_line_to(cr, x, y0 + 18 * std::sin(x / 130.0) + 8 * std::sin(x / 47.0 + 1));
    cairo_line_to(cr, kW, kH);
    cairo_close_path(cr);
    fill_linear(cr, 0, y0 - 20, 0, kH, {{0, a}, {1, b}});
    cairo_new_path(cr);
    for (int i = 0; i < 90; ++i) {
        cairo_new_path(cr);
        ellipse(cr, rng.range(0, kW), rng.range(y0 + 20, kH), rng.range(2, 5), rng.range(1, 3));
        fill_solid(cr, b.darker(0.2).alpha(0.5));
    }
    cairo_new_path(cr);
}

// x is the middle of the base and y its lower edge. The box given to cartoon_shape must enclose
// the same outline: for x = 880, y = 740, w = 220, h = 130 it runs from (770, 610) to (990, 740).
void rock(cairo_t* cr, double x, double y, double w, double h, const Rgba& c) {
    const PathFn p = [=](cairo_t* c2) {
        cairo_move_to(c2, x - w / 2, y);
        cairo_curve_to(c2, x - w / 2, y - h * 0.7, x - w * 0.2, y - h, x + w * 0.1, y - h);
        cairo_curve_to(c2, x + w * 0.4, y - h * 0.95, x + w / 2, y - h * 0.5, x + w / 2, y);
        cairo_close_path(c2);
    };
    cartoon_shape(cr, p, x - w / 2, y - h, w, h,
                  {.top = c.lighter(0.2), .bottom = c.darker(0.35), .line_width = 3});
}

// Draws one stem, then calls itself for two shorter ones spread 0.45 radians to either side, until
// depth 0 ends in a ball. Depth 3 gives 1 + 2 + 4 + 8 = 15 stems and 8 balls; one more level would
// double the tips.
void coral_branch(cairo_t* cr, double x, double y, double len, double angle, int depth,
                  const Rgba& c) {
    // The angle is measured from straight up and leans right when positive; the cosine is
    // subtracted because y grows downwards.
    const double x2 = x + std::sin(angle) * len, y2 = y - std::cos(angle) * len;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x2, y2);
    set_colour(cr, pal::ink);
    // The ink is 3 wider than the colour stroked over it, which leaves a 1.5 pixel outline on each
    // side. At depth 3 the widths are 19 and 16, at the tips 7 and 4. The path is kept between the
    // two strokes.
    cairo_set_line_width(cr, 4 + depth * 4 + 3);
    cairo_stroke_preserve(cr);
    set_colour(cr, c);
    cairo_set_line_width(cr, 4 + depth * 4);
    cairo_stroke(cr);
    if (depth > 0) {
        coral_branch(cr, x2, y2, len * 0.72, angle - 0.45, depth - 1, c);
        coral_branch(cr, x2, y2, len * 0.72, angle + 0.45, depth - 1, c);
    } else {
        glossy_ball(cr, x2, y2, 5, c.lighter(0.3), 1.5);
    }
}

void kelp(cairo_t* cr, double x, double y, double h, const Rgba& c, double sway) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    for (int i = 1; i <= 12; ++i) {
        const double t = i / 12.0;
        // The factor t holds the root still and lets the swing grow to 18 pixels at the tip; sway
        // only shifts the phase, so that neighbours bend differently.
        cairo_line_to(cr, x + std::sin(t * 5 + sway) * 18 * t, y - h * t);
    }
    set_colour(cr, pal::ink);
    cairo_set_line_width(cr, 17);
    cairo_stroke_preserve(cr);
    set_colour(cr, c);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    for (int i = 2; i <= 11; i += 2) {
        const double t = i / 12.0;
        // Repeats the stem's formula so that the leaves sit on it; change both together.
        const double lx = x + std::sin(t * 5 + sway) * 18 * t, ly = y - h * t;
        cairo_new_path(cr);
        // i is even here, so i % 4 is 2 or 0 and the leaves alternate: right at 2, 6 and 10, left
        // at 4 and 8.
        ellipse(cr, lx + (i % 4 ? 14 : -14), ly, 14, 6);
        fill_solid(cr, c.lighter(0.15));
        stroke_solid(cr, pal::ink, 2);
    }
    cairo_new_path(cr);
}

void bubbles(cairo_t* cr, Rng& rng, int n) {
    for (int i = 0; i < n; ++i) {
        const double r = rng.range(3, 10);
        const double x = rng.range(0, kW), y = rng.range(0, kH * 0.8);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        // The fill leaves the path in place for the rim stroke. The path is then cleared before
        // the highlight, because cairo_arc would otherwise draw a line to it from the old current
        // point.
        fill_solid(cr, pal::white.alpha(0.12));
        stroke_solid(cr, pal::white.alpha(0.45), 1.5);
        cairo_new_path(cr);
        cairo_arc(cr, x - r * 0.35, y - r * 0.35, r * 0.25, 0, 2 * M_PI);
        fill_solid(cr, pal::white.alpha(0.7));
    }
    cairo_new_path(cr);
}

void shell(cairo_t* cr, double x, double y, double s, const Rgba& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    // With y pointing down, the arc from pi to 2 pi passes over the top, which gives an upper half
    // disc standing on y.
    cairo_arc(cr, x, y, s, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    fill_shape(cr, c.lighter(0.3), c.darker(0.2), y - s, y, 2);
    cairo_new_path(cr);
    // Four ribs split the fan into five sectors of 36 degrees; k = 0 and k = 5 would only retrace
    // the flat base.
    for (int k = 1; k < 5; ++k) {
        const double a = M_PI + k * M_PI / 5;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + std::cos(a) * s, y + std::sin(a) * s);
    }
    set_colour(cr, c.darker(0.4));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void starfish(cairo_t* cr, double x, double y, double r, const Rgba& c) {
    cairo_new_path(cr);
    star(cr, x, y, r, r * 0.45, 5);
    fill_shape(cr, c.lighter(0.2), c.darker(0.2), y - r, y + r, 2.5);
    for (int i = 0; i < 5; ++i) {
        // The dots start straight up and go round in steps of 72 degrees, half the radius out.
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        cairo_new_path(cr);
        cairo_arc(cr, x + std::cos(a) * r * 0.5, y + std::sin(a) * r * 0.5, 2, 0, 2 * M_PI);
        fill_solid(cr, pal::white.alpha(0.8));
    }
    cairo_new_path(cr);
}

Image map_reef() {
    Canvas c(kW, kH);
    // The fixed seed gives the same reef on every run. The helpers draw from it in turn, so
    // reordering the calls that take rng changes the picture.
    Rng rng(1001);
    water(c, hex(0x2ab3e6), hex(0x0b5fa8));
    rays(c, rng);
    sand_floor(c, rng, 640, pal::sand, pal::sand_dark);
    const Rgba corals[4] = {pal::coral, pal::pink, pal::orange, pal::violet};
    for (int i = 0; i < 7; ++i)
        coral_branch(c, 60 + i * 150 + rng.range(-30, 30), 690 + rng.range(-10, 30),
                     rng.range(50, 80), rng.range(-0.2, 0.2), 3, corals[i % 4]);
    // The rocks come after the corals and cover whatever coral stands behind them.
    rock(c, 880, 740, 220, 130, hex(0x6a7fa8));
    rock(c, 150, 760, 180, 100, hex(0x7a6aa8));
    for (int i = 0; i < 5; ++i)
        shell(c, rng.range(50, 980), rng.range(700, 760), rng.range(10, 16), pal::pink);
    starfish(c, 520, 730, 22, pal::orange);
    starfish(c, 760, 710, 16, pal::red);
    bubbles(c, rng, 40);
    return c.image();
}

Image map_kelp() {
    Canvas c(kW, kH);
    Rng rng(2002);
    water(c, hex(0x1fb59a), hex(0x0a4f5e));
    rays(c, rng);
    sand_floor(c, rng, 660, hex(0xd8c48a), hex(0x9a8550));
    // The stalks stand 95 apart, from about 30 to 980, so the row spans the map; the random shift
    // of up to 20 either way breaks the even spacing.
    for (int i = 0; i < 11; ++i)
        kelp(c, 30 + i * 95 + rng.range(-20, 20), 720, rng.range(260, 480),
             i % 2 ? pal::green : hex(0x5cbf3a), rng.range(0, 6));
    rock(c, 300, 760, 260, 150, hex(0x5b6b73));
    rock(c, 720, 760, 300, 170, hex(0x4f5f6b));
    rock(c, 980, 770, 160, 90, hex(0x66757d));
    starfish(c, 460, 740, 20, pal::yellow);
    for (int i = 0; i < 4; ++i)
        shell(c, rng.range(50, 980), rng.range(720, 760), rng.range(10, 15), pal::sand);
    bubbles(c, rng, 50);
    return c.image();
}

Image map_treasure() {
    Canvas c(kW, kH);
    cairo_t* cr = c;
    Rng rng(3003);
    water(cr, hex(0x2f6fd0), hex(0x0a1f5e));
    rays(cr, rng);
    sand_floor(cr, rng, 650, hex(0xe6c77a), hex(0xa88440));
    // A sunken ship's hull, half buried.
    const PathFn hull = [](cairo_t* c2) {
        cairo_move_to(c2, 560, 700);
        cairo_curve_to(c2, 600, 600, 700, 560, 860, 560);
        cairo_line_to(c2, 990, 600);
        cairo_line_to(c2, 960, 720);
        cairo_close_path(c2);
    };
    // The box holds the extremes of the hull path, x 560 to 990 and y 560 to 720, and has to move
    // with it.
    cartoon_shape(cr, hull, 560, 560, 430, 160,
                  {.top = pal::wood, .bottom = pal::wood_dark, .line_width = 4});
    cairo_new_path(cr);
    for (int k = 0; k < 5; ++k) {
        // The plank tops rise 14 per step with the hull's curve while the lower ends stay at 710:
        // the first starts at (610, 640), the last at (890, 584). All five gather in one path and
        // are stroked once.
        cairo_move_to(cr, 610 + k * 70, 640 - k * 14);
        cairo_line_to(cr, 640 + k * 70, 710);
    }
    set_colour(cr, pal::wood_dark);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Mast.
    cairo_new_path(cr);
    // The foot rests near the hull's upper edge, and the mast leans 60 pixels left over its 270 of
    // height.
    cairo_move_to(cr, 760, 570);
    cairo_line_to(cr, 700, 300);
    set_colour(cr, pal::ink);
    cairo_set_line_width(cr, 18);
    cairo_stroke_preserve(cr);
    set_colour(cr, pal::wood);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    // Treasure chest with coins spilling.
    cartoon_box(cr, 180, 640, 150, 90, 10,
                {.top = pal::wood, .bottom = pal::wood_dark, .line_width = 3.5});
    // The lid is 8 wider than the chest on each side and reaches 14 below its top edge, so it must
    // be painted after the chest to hide the joint.
    cartoon_box(cr, 172, 610, 166, 44, 14,
                {.top = pal::wood.lighter(0.2), .bottom = pal::wood, .line_width = 3.5});
    cartoon_box(
        cr, 240, 640, 30, 34, 5,
        {.top = pal::gold_light, .bottom = pal::gold_dark, .line_width = 2.5, .shadow = false});
    for (int i = 0; i < 18; ++i) {
        // Coins lie around and below the chest's bottom edge at 730; painted later, they seem to
        // spill in front of it.
        const double x = rng.range(120, 420), y = rng.range(720, 760);
        cairo_new_path(cr);
        ellipse(cr, x, y, 10, 5);
        fill_shape(cr, pal::gold_light, pal::gold_dark, y - 5, y + 5, 1.5);
    }
    coral_branch(cr, 60, 720, 60, 0.1, 3, pal::coral);
    coral_branch(cr, 470, 720, 50, -0.1, 3, pal::violet);
    rock(cr, 420, 770, 160, 80, hex(0x5b6b8a));
    bubbles(cr, rng, 45);
    return c.image();
}

// Sky-fire: the screen glows red-hot at its edges with embers, clear in the middle.
Image fire_overlay() {
    Canvas c(kW, kH);
    cairo_t* cr = c;
    cairo_rectangle(cr, 0, 0, kW, kH);
    // The gradient starts 192 pixels from the centre and ends at 665.6. The corners are 640 away,
    // about 0.95 of the way, so they come close to the strongest red; inside the inner circle the
    // faint first stop holds.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(kW / 2.0, kH / 2.0, kH * 0.25, kW / 2.0, kH / 2.0, kW * 0.65);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.45, 0.1, 0.05);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 0.3, 0.05, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.8, 0.05, 0.02, 0.8);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases only the one from the
    // create call.
    cairo_pattern_destroy(p);
    Rng rng(5150);
    for (int i = 0; i < 120; ++i) {
        const double a = rng.range(0, 2 * M_PI);
        // The fractions apply to width and height separately, which puts the embers on an oval
        // band and leaves the middle free. At angle 0, d = 0.35 gives x = 870, while 0.6 gives
        // 1126, beyond the right edge.
        const double d = rng.range(0.35, 0.6);
        const double x = kW / 2.0 + std::cos(a) * kW * d, y = kH / 2.0 + std::sin(a) * kH * d;
        const double r = rng.range(2, 6);
        cairo_new_path(cr);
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

ASSETGEN_STEP(map_1) {
    // Drawn once and handed to both calls, so they get the same pixels.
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
ASSETGEN_STEP(map_fire) {
    assetgen::write_picture(pkg, "scene/jinneg_huo_bg.zeq", assetgen::art::fire_overlay());
}
