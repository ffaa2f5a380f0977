// Shots and skill effects: bullets, nets, the net blast and lock-on marker ("scene/scene0"),
// missiles, bomb, sky-fire and frost ("scene/scene2"), the water overlay and the tide wave
// ("scene/waves").
#include <cmath>
#include <string>

#include "art/art_creature.h"
#include "kit/contact_sheet.h"
#include "kit/draw.h"
#include "kit/sheet.h"

namespace assetgen::art {
namespace {

// Bullets index this by (level - 1) / 3 and nets by n - 1, so bullet levels 1 to 3 share their
// colour with net_1, levels 4 to 6 with net_2, and so on.
const Rgba kFamilyGlow[5] = {pal::orange, pal::cyan, pal::gold, pal::lime, pal::magenta};

// A shell facing up with a glowing trail.
Image bullet(const Rgba& body, const Rgba& glow_c, int w, int h) {
    // Positions and sizes are fractions of w and h, so one drawing serves every level, while
    // outline widths stay fixed in pixels. The glow is painted first because the shell has to
    // cover its middle.
    Canvas c(w, h);
    cairo_t* cr = c;
    const double cx = w / 2.0, r = w * 0.3;
    cairo_new_path(cr);
    ellipse(cr, cx, h * 0.55, w * 0.5, h * 0.45);
    fill_radial(cr, cx, h * 0.45, h * 0.5,
                {{0, glow_c.alpha(0.85)}, {0.5, glow_c.alpha(0.4)}, {1, glow_c.alpha(0)}});
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r, h * 0.75);
    cairo_line_to(cr, cx - r, h * 0.35);
    cairo_curve_to(cr, cx - r, h * 0.12, cx, h * 0.04, cx, h * 0.04);
    cairo_curve_to(cr, cx, h * 0.04, cx + r, h * 0.12, cx + r, h * 0.35);
    cairo_line_to(cr, cx + r, h * 0.75);
    cairo_close_path(cr);
    // The gradient runs across the shell, not along it. A highlight left of the middle with darker
    // sides makes the flat outline look like a cylinder.
    fill_linear(cr, cx - r, 0, cx + r, 0,
                {{0, body.darker(0.3)}, {0.35, body.lighter(0.5)}, {1, body.darker(0.35)}});
    stroke_solid(cr, pal::ink, 1.6);
    cairo_new_path(cr);
    rounded_rect(cr, cx - r * 1.15, h * 0.62, r * 2.3, h * 0.1, 2);
    fill_solid(cr, pal::gold);
    stroke_solid(cr, pal::ink, 1.2);
    // Exhaust.
    cairo_new_path(cr);
    // The flame starts just below the shell's base at 0.75 of the height and narrows to a point at
    // the bottom edge. Its colour reaches full transparency there, so the trail has no hard end.
    cairo_move_to(cr, cx - r * 0.8, h * 0.76);
    cairo_curve_to(cr, cx - r * 0.6, h * 0.9, cx, h * 0.98, cx, h);
    cairo_curve_to(cr, cx, h * 0.98, cx + r * 0.6, h * 0.9, cx + r * 0.8, h * 0.76);
    cairo_close_path(cr);
    fill_linear(cr, 0, h * 0.76, 0, h, {{0, pal::white}, {0.4, glow_c}, {1, glow_c.alpha(0)}});
    cairo_new_path(cr);
    return c.image();
}

// A round fishing net: a rim, a mesh of cords and floats.
Image net(const Rgba& cord, const Rgba& rim, int d) {
    Canvas c(d, d);
    cairo_t* cr = c;
    // A radius of 0.46 * d leaves space for the floats: their centres lie on the rim and their
    // radius is 0.035 * d, so they reach 0.495 * d, just inside the half width.
    const double cx = d / 2.0, r = d * 0.46;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cx, r, 0, 2 * M_PI);
    fill_radial(cr, cx, cx, r,
                {{0, cord.alpha(0.05)}, {0.8, cord.alpha(0.18)}, {1, cord.alpha(0.35)}});
    // The cords are drawn as long diagonals across the whole square, and this clip cuts them to
    // the round net.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    const double step = d / 9.0;
    // Each cord moves d sideways as it crosses the picture, so the loop has to begin at -d or the
    // left side would have gaps. With d = 180 the cords are 20 apart, in both slanting directions.
    for (double k = -d; k < 2 * d; k += step) {
        cairo_move_to(cr, k, 0);
        cairo_line_to(cr, k + d, d);
        cairo_move_to(cr, k, d);
        cairo_line_to(cr, k + d, 0);
    }
    set_colour(cr, pal::ink.alpha(0.5));
    cairo_set_line_width(cr, 3.2);
    // The same path is stroked twice. The cord colour at 1.8 over ink at 3.2 leaves a dark border
    // of 0.7 on either side.
    cairo_stroke_preserve(cr);
    set_colour(cr, cord);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    // The clip must be gone before the rim is stroked, because the rim is centred on the clip's
    // edge and would lose its outer half.
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cx, r, 0, 2 * M_PI);
    set_colour(cr, pal::ink);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    set_colour(cr, rim);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        glossy_ball(cr, cx + r * std::cos(a), cx + r * std::sin(a), d * 0.035, rim, 1.2);
    }
    return c.image();
}

// A burst: rays and a hot core, growing over `t` 0..1.
Image burst(int d, double t, const Rgba& hot, const Rgba& outer, std::uint64_t seed) {
    Canvas c(d, d);
    cairo_t* cr = c;
    // The burst opens at 35 percent of its full radius, so early frames are not empty. For d = 150
    // and t = 1/3 the radius is 72 * 0.567, or about 41.
    const double cx = d / 2.0, r = d * 0.48 * (0.35 + 0.65 * t);
    // Full strength up to t = 0.6, then a linear fall: 0.56 at t = 0.8 and 0.11 at t = 1. Dividing
    // by 0.45 instead of 0.4 leaves the last frame faint but still visible.
    const double fade = t < 0.6 ? 1 : 1 - (t - 0.6) / 0.45;
    // The seed fixes the ray and smoke jitter for a frame. Callers add the frame number to it,
    // which makes the rays flicker from one frame to the next.
    Rng rng(seed);
    cairo_new_path(cr);
    for (int i = 0; i < 14; ++i) {
        // The rays are spaced 0.45 radians apart, so a jitter of up to 0.1 either way cannot swap
        // two neighbours.
        const double a = 2 * M_PI * i / 14 + rng.range(-0.1, 0.1);
        const double len = r * rng.range(0.75, 1.0);
        cairo_move_to(cr, cx + std::cos(a - 0.12) * r * 0.3, cx + std::sin(a - 0.12) * r * 0.3);
        cairo_line_to(cr, cx + std::cos(a) * len, cx + std::sin(a) * len);
        cairo_line_to(cr, cx + std::cos(a + 0.12) * r * 0.3, cx + std::sin(a + 0.12) * r * 0.3);
        cairo_close_path(cr);
    }
    // All rays are filled as one path. Filling them one by one would make the translucent colour
    // denser wherever two overlap.
    fill_solid(cr, outer.alpha(0.8 * fade));
    cairo_new_path(cr);
    // The core reaches 0.7 * r while the rays start at 0.3 * r, so it hides their blunt roots.
    cairo_arc(cr, cx, cx, r * 0.7, 0, 2 * M_PI);
    fill_radial(
        cr, cx, cx, r * 0.7,
        {{0, pal::white.alpha(fade)}, {0.4, hot.alpha(fade)}, {1, outer.alpha(0.2 * fade)}});
    cairo_new_path(cr);
    // Smoke puffs at the rim late in the burst.
    if (t > 0.4)
        for (int i = 0; i < 9; ++i) {
            // Puffs sit near the rim and grow with t. In a three-frame burst t is 1/3, 2/3 and 1,
            // so the first frame has no smoke.
            const double a = 2 * M_PI * i / 9 + rng.range(0, 0.5);
            const double pr = d * 0.07 * (0.5 + t);
            const double px = cx + std::cos(a) * r * 0.9, py = cx + std::sin(a) * r * 0.9;
            cairo_new_path(cr);
            cairo_arc(cr, px, py, pr, 0, 2 * M_PI);
            fill_radial(cr, px, py, pr,
                        {{0, hex(0x8a8a9a).alpha(0.55 * fade)}, {1, hex(0x5a5a6a).alpha(0)}});
        }
    cairo_new_path(cr);
    return c.image();
}

// The marker has a fixed size: a ring of radius 40 crossed by four ticks running from 28 to 52 out
// of the centre. The picture's half width is 55, so 3 pixels stay free beyond the ticks.
Image lock_on() {
    const int d = 110;
    Canvas c(d, d);
    cairo_t* cr = c;
    const double cx = d / 2.0;
    // Draws the whole figure in wide ink first and then in narrower red. Finishing the ink pass
    // first keeps the border from cutting across red lines where the ticks meet the ring.
    for (auto [col, wdt] : {std::pair{pal::ink, 8.0}, std::pair{pal::red, 4.5}}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cx, 40, 0, 2 * M_PI);
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 2;
            cairo_move_to(cr, cx + std::cos(a) * 28, cx + std::sin(a) * 28);
            cairo_line_to(cr, cx + std::cos(a) * 52, cx + std::sin(a) * 52);
        }
        set_colour(cr, col);
        cairo_set_line_width(cr, wdt);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cx, 6, 0, 2 * M_PI);
    fill_solid(cr, pal::red);
    stroke_solid(cr, pal::ink, 2);
    cairo_new_path(cr);
    return c.image();
}

// Paints one frame of a six-frame loop. The parts go down back to front: flame, side fins, hull,
// then the red band, so the hull's outline covers the roots of the fins.
Image missile(int frame) {
    const int w = 44, h = 96;
    Canvas c(w, h);
    cairo_t* cr = c;
    const double cx = w / 2.0;
    // The sine completes one turn in six frames, so frame 6 leads back into frame 1, and odd
    // frames get an extra 0.1 for a quick flutter. Frame 1 gives about 1.07 and frame 4 about
    // 0.63, which moves the flame's tip from about y = 98 to y = 85.
    const double flick = 0.8 + 0.2 * std::sin(frame * 2 * M_PI / 6) + 0.1 * (frame % 2);
    // Flame.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 7, 66);
    cairo_curve_to(cr, cx - 8, 66 + 18 * flick, cx, 66 + 28 * flick, cx, 66 + 30 * flick);
    cairo_curve_to(cr, cx, 66 + 28 * flick, cx + 8, 66 + 18 * flick, cx + 7, 66);
    cairo_close_path(cr);
    // The colour is already fully transparent at y = 96, the bottom of the picture, so a flame
    // that reaches past it shows no cut edge.
    fill_linear(cr, 0, 66, 0, 96,
                {{0, pal::white}, {0.3, pal::yellow}, {0.7, pal::orange}, {1, pal::red.alpha(0)}});
    cairo_new_path(cr);
    // Fins.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + side * 8, 44);
        cairo_line_to(cr, cx + side * 19, 66);
        cairo_line_to(cr, cx + side * 8, 62);
        cairo_close_path(cr);
        fill_shape(cr, pal::red, pal::red.darker(0.3), 44, 66, 1.8);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 8, 66);
    cairo_line_to(cr, cx - 8, 22);
    cairo_curve_to(cr, cx - 8, 10, cx, 4, cx, 4);
    cairo_curve_to(cr, cx, 4, cx + 8, 10, cx + 8, 22);
    cairo_line_to(cr, cx + 8, 66);
    cairo_close_path(cr);
    fill_linear(cr, cx - 8, 0, cx + 8, 0,
                {{0, pal::silver_dark}, {0.35, pal::white}, {1, pal::silver_dark}});
    stroke_solid(cr, pal::ink, 1.8);
    cairo_new_path(cr);
    rounded_rect(cr, cx - 8, 14, 16, 8, 2);
    fill_solid(cr, pal::red);
    cairo_new_path(cr);
    return c.image();
}

// The ball's top is at y = 20 and the cap covers y = 14 to 24, so the cap must be painted after
// the ball to sit on it. The fuse starts at the cap's top edge, and the spark is placed at the
// fuse's far end.
Image bomb() {
    const int w = 84, h = 96;
    Canvas c(w, h);
    cairo_t* cr = c;
    glossy_ball(cr, w / 2.0, 56, 36, hex(0x2b2f45), 3);
    cairo_new_path(cr);
    rounded_rect(cr, w / 2.0 - 11, 14, 22, 10, 3);
    fill_shape(cr, pal::silver, pal::silver_dark, 14, 24, 2);
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2.0, 14);
    cairo_curve_to(cr, w / 2.0 + 4, 4, w / 2.0 + 14, 10, w / 2.0 + 18, 4);
    set_colour(cr, pal::wood);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_new_path(cr);
    star(cr, w / 2.0 + 19, 5, 7, 3, 6);
    fill_solid(cr, pal::yellow);
    // A red skull-and-star band so it reads as a power-up.
    cairo_new_path(cr);
    star(cr, w / 2.0, 58, 14, 6, 5);
    fill_solid(cr, pal::red);
    stroke_solid(cr, pal::ink, 1.5);
    cairo_new_path(cr);
    return c.image();
}

// Sky-fire: a meteor falls into the frame (frames 1..8), then the blast (9..18).
Image sky_fire(int frame) {
    const int w = 260, h = 300;
    Canvas c(w, h);
    cairo_t* cr = c;
    // The point of impact, at (130, 180). The falling rock and the blast both use it, so the
    // change between the two halves does not jump.
    const double gx = w / 2.0, gy = h * 0.6;
    if (frame <= 8) {
        // t runs from 1/8 to 1, and at 1 both offsets vanish. Frame 1 puts the rock at (200,
        // 48.75), up and to the right of the target, and frame 8 puts it exactly on the target.
        const double t = frame / 8.0;
        const double x = gx + (1 - t) * 80, y = gy - (1 - t) * 150;
        // Scorch mark growing where it will land.
        cairo_new_path(cr);
        // The mark spreads and grows stronger as t rises. At t = 1 its half width is 80, which
        // matches the radius of the gradient, so its colour fades out right at the edge.
        ellipse(cr, gx, gy + 10, 30 + 50 * t, 10 + 14 * t);
        fill_radial(cr, gx, gy + 10, 80, {{0, pal::red.alpha(0.5 * t)}, {1, pal::red.alpha(0)}});
        // Flaming tail, three tongues, hot core outward to red.
        for (auto [wd, col] : {std::pair{24.0, pal::red.alpha(0.8)}, std::pair{16.0, pal::orange},
                               std::pair{8.0, pal::yellow}}) {
            cairo_new_path(cr);
            // The tongue trails up and to the right, back along the way the rock came. The widest
            // one is painted first so that the narrower, hotter ones stay visible on top.
            cairo_move_to(cr, x - wd, y - wd * 0.3);
            cairo_curve_to(cr, x + 10, y - 60, x + 40, y - 100, x + 70, y - 140);
            cairo_curve_to(cr, x + 30, y - 80, x + 20, y - 40, x + wd, y + wd * 0.3);
            cairo_close_path(cr);
            fill_solid(cr, col);
        }
        // Comes after the tail so that the rock covers the open ends of the tongues.
        glossy_ball(cr, x, y, 24, pal::orange, 3);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 30, 0, 2 * M_PI);
        // The glow is a ring: clear out to 18 pixels, strongest at 24, which is the radius given
        // to the rock, and clear again at 30. The rock's face is therefore not tinted in the
        // middle.
        fill_radial(cr, x, y, 30,
                    {{0.6, pal::yellow.alpha(0)},
                     {0.8, pal::yellow.alpha(0.5)},
                     {1, pal::yellow.alpha(0)}});
    } else {
        // Frames 9 to 18 map to t = 0.325 up to 1, so the blast is already sizeable when it
        // replaces the rock.
        const double t = 0.25 + 0.75 * (frame - 8) / 10.0;
        // A fire ring on the sea floor, then the fireball over it.
        cairo_new_path(cr);
        ellipse(cr, gx, gy, 120 * t, 50 * t);
        // Starting from 1.1 and 1.2 instead of 1 keeps the ring visible to the end: in the last
        // frame its alpha is still 0.1 and its width 2.
        set_colour(cr, pal::orange.alpha(1.1 - t));
        cairo_set_line_width(cr, 10 * (1.2 - t));
        cairo_stroke(cr);
        // The fireball is 240 pixels square and is centred on the impact horizontally but 30
        // pixels above it, so it appears to rise from the ring on the floor. This also keeps it
        // within the 260 x 300 frame.
        paint_image(cr,
                    burst(240, t, pal::yellow, pal::red, 77 + static_cast<std::uint64_t>(frame)),
                    gx - 120, gy - 150);
    }
    cairo_new_path(cr);
    return c.image();
}

// Frost: a full-screen icy frame, clear in the middle.
Image frost() {
    const int w = 1024, h = 768;
    Canvas c(w, h);
    cairo_t* cr = c;
    cairo_rectangle(cr, 0, 0, w, h);
    // The ice starts at 0.3 of the height from the centre, about 230 pixels, and is densest at
    // about 635. The corners are 640 away, slightly beyond the outer circle, where cairo's
    // gradient carries on with its last colour.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(w / 2.0, h / 2.0, h * 0.3, w / 2.0, h / 2.0, w * 0.62);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.85, 0.97, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0.75, 0.93, 1, 0.25);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.9, 0.98, 1, 0.75);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A fixed seed gives the same arrangement of crystals on each run.
    Rng rng(4242);
    for (int i = 0; i < 70; ++i) {
        const double a = rng.range(0, 2 * M_PI);
        // The crystals lie on a rough ellipse close to the picture's edges, which leaves the
        // middle clear. Factors above 0.5 can put a centre outside the picture, so some crystals
        // show only in part.
        const double x = w / 2.0 + std::cos(a) * w * rng.range(0.42, 0.56);
        const double y = h / 2.0 + std::sin(a) * h * rng.range(0.42, 0.56);
        const double r = rng.range(10, 26);
        cairo_new_path(cr);
        // Three lines through one centre, 60 degrees apart, make a six-pointed crystal.
        for (int k = 0; k < 3; ++k) {
            const double b = k * M_PI / 3;
            cairo_move_to(cr, x - std::cos(b) * r, y - std::sin(b) * r);
            cairo_line_to(cr, x + std::cos(b) * r, y + std::sin(b) * r);
        }
        set_colour(cr, pal::white.alpha(0.75));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    return c.image();
}

// A row of icicles; the game turns it onto each edge (anchor at its bottom middle).
Image icicles() {
    // The icicles point upwards from the bottom edge. Tips rise 24 to 80 pixels, so at least 4
    // stay free at the top, and the dips between them stop within 8 pixels of the bottom, which
    // joins the row into one strip.
    const int w = 1024, h = 84;
    Canvas c(w, h);
    cairo_t* cr = c;
    Rng rng(99);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    double x = 0;
    // Widths are random, so the last icicle may run past the right edge. The picture crops it, and
    // the outline then returns to the bottom right corner.
    while (x < w) {
        const double iw = rng.range(18, 40), ih = rng.range(24, h - 4);
        cairo_line_to(cr, x + iw / 2, h - ih);
        cairo_line_to(cr, x + iw, h - rng.range(0, 8));
        x += iw;
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    fill_linear(
        cr, 0, h, 0, 0,
        {{0, hex(0xe8fbff)}, {0.6, hex(0xa8e4ff).alpha(0.9)}, {1, hex(0x6cc8f0).alpha(0.7)}});
    stroke_solid(cr, hex(0x3f9fd8), 2);
    cairo_new_path(cr);
    return c.image();
}

// Water caustics: soft bright ribbons that drift and loop over the frames.
Image caustics(int frame, int frames) {
    // One frame of a loop that also repeats in space. The phase, u and v enter the sines only
    // through whole multiples, so frame number `frames` would equal frame 0, and the left and
    // right edges, like the top and bottom, continue into each other.
    const int w = 256, h = 192;
    Canvas c(w, h);
    const double ph = 2 * M_PI * frame / frames;
    cairo_surface_t* s = c.image().get();
    // Cairo must finish its pending drawing before the pixels are touched directly, and it must be
    // told afterwards that they changed. Hence this flush and the mark_dirty after the loop.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    // Rows may be padded, so they are stepped by the stride in bytes and not by w pixels.
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = x / 256.0 * 2 * M_PI, v = y / 192.0 * 2 * M_PI;
            double f = std::sin(u * 2 + ph) + std::sin(v * 3 - ph) +
                       std::sin((u + v) * 2 + ph * 2) + std::sin((u - v) * 3 - ph);
            // Turns the wave sum into thin ribbons along its zero lines. A sum of 0 gives full
            // brightness, 0.5 gives 0.7 cubed or 0.34, and anything beyond about 1.67 either way
            // gives nothing. The max must come before the power, because a negative value would
            // stay negative when cubed and could not be converted to an unsigned channel.
            f = std::pow(std::max(0.0, 1 - std::abs(f) * 0.6), 3);
            const double a = 0.55 * f;
            auto* px = reinterpret_cast<std::uint32_t*>(data + y * stride) + x;
            const auto A = static_cast<std::uint32_t>(a * 255);
            // Cairo expects colour already multiplied by alpha, so a scales every channel and none
            // may exceed A. For f = 0.343 this gives A = 48, R = 43, G = 47 and B = 48.
            const auto R = static_cast<std::uint32_t>(a * 230),
                       G = static_cast<std::uint32_t>(a * 250),
                       B = static_cast<std::uint32_t>(a * 255);
            *px = (A << 24) | (R << 16) | (G << 8) | B;
        }
    cairo_surface_mark_dirty(s);
    return c.image();
}

// The tide wave: a tall foaming wall, rolling over four frames.
Image tide_wave(int frame) {
    const int w = 320, h = 820;
    Canvas c(w, h);
    cairo_t* cr = c;
    // A quarter turn per frame closes the loop after four frames. The smaller ripple moves at
    // twice the phase and in the opposite direction, and it closes after four frames as well.
    const double ph = frame * M_PI / 2;
    // Gives the x of the wave's leading edge at height y, between 32 and 108. The water, the crest
    // and the foam all use it, so they stay together as the wave rolls.
    const auto front = [ph](double y) {
        return 70 + 26 * std::sin(y / 60.0 + ph) + 12 * std::sin(y / 23.0 - ph * 2);
    };
    cairo_new_path(cr);
    cairo_move_to(cr, w, 0);
    // The height of 820 is a multiple of 10, so the last sample falls exactly on the bottom edge.
    // The crest below uses the same steps and therefore follows the water's edge point for point.
    for (int y = 0; y <= h; y += 10) {
        cairo_line_to(cr, front(y), y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    // The gradient is fully transparent at the right edge, so the straight side of the shape does
    // not show.
    fill_linear(cr, 40, 0, w, 0,
                {{0, pal::foam},
                 {0.12, pal::sea_light},
                 {0.5, pal::sea_mid.alpha(0.8)},
                 {1, pal::sea_mid.alpha(0)}});
    // Only the wave's front gets the white crest; the other edges fade into the sea.
    cairo_new_path(cr);
    for (int y = 0; y <= h; y += 10) {
        if (y == 0)
            cairo_move_to(cr, front(y), y);
        else
            cairo_line_to(cr, front(y), y);
    }
    stroke_solid(cr, pal::white, 5);
    // The frame number is part of the seed, so the foam is scattered afresh in each frame while
    // the front itself moves smoothly.
    Rng rng(7 + static_cast<std::uint64_t>(frame));
    for (int i = 0; i < 60; ++i) {
        const double y = rng.range(0, h);
        // The offset leans to the left, so more of the foam is thrown ahead of the front than lies
        // behind it.
        const double x = front(y) + rng.range(-30, 20);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, rng.range(4, 14), 0, 2 * M_PI);
        fill_solid(cr, pal::white.alpha(rng.range(0.5, 0.95)));
    }
    cairo_new_path(cr);
    return c.image();
}

}  // namespace
}  // namespace assetgen::art

// Adds the bullets, nets, net bursts and lock-on marker to the scene0 sheet. Pictures that also go
// to review are reused from a local variable, not painted twice.
ASSETGEN_STEP(shots) {
    (void)pkg;
    using namespace assetgen;
    using namespace assetgen::art;
    Sheet& s0 = shared_sheet("scene/scene0.plist", "scene/scene0.pvr.ccz");
    // Uses the same index as kFamilyGlow. Both tables have five entries, which is enough for 15
    // levels in groups of three; a level 16 would read past the end of both.
    const Rgba metal[5] = {hex(0xd08a4a), hex(0xd7e3ee), hex(0xffd54a), hex(0x3fe0a0),
                           hex(0xb06ee8)};
    for (int level = 1; level <= 15; ++level) {
        // Every three levels move to the next colour and a larger size, and levels within a group
        // differ only in width. Level 8 has f = 2, so it is 24 + 8 + 2 = 34 wide and 46 + 12 = 58
        // high.
        const int f = (level - 1) / 3;
        const int w = 24 + f * 4 + (level - 1) % 3 * 2, h = 46 + f * 6;
        s0.add("zd" + std::to_string(level) + ".png", bullet(metal[f], kFamilyGlow[f], w, h));
    }
    s0.add("bullet_fever_2_2.png", bullet(hex(0xbff3ff), pal::cyan, 34, 60));
    s0.add("bullet_fever_3_1.png", bullet(hex(0xff7a3a), pal::red, 34, 60));
    for (int n = 1; n <= 5; ++n) {
        // Diameters grow by 14 per net, from 134 to 190. The cords use a lighter shade of the
        // rim's colour.
        Image img = net(kFamilyGlow[n - 1].lighter(0.4), kFamilyGlow[n - 1], 120 + n * 14);
        s0.add("net_" + std::to_string(n) + ".png", img);
        review("effects", "net_" + std::to_string(n), img);
    }
    s0.add("fever_net_2.png", net(pal::white, pal::cyan, 170));
    s0.add("fever_net_3.png", net(pal::yellow, pal::red, 170));
    for (int i = 1; i <= 3; ++i)
        s0.add("net_bao" + std::to_string(i) + ".png",
               burst(150, i / 3.0, pal::yellow, pal::magenta, 300 + static_cast<std::uint64_t>(i)));
    s0.add("js_zhunxin.png", lock_on());
}

// Adds the missile, bomb, sky-fire and frost pictures to the scene2 sheet. Frame names count from
// 1, and the painters for the missile and sky-fire expect that same count.
ASSETGEN_STEP(skill_effects) {
    (void)pkg;
    using namespace assetgen;
    using namespace assetgen::art;
    Sheet& s2 = shared_sheet("scene/scene2.plist", "scene/scene2.zeq");
    // Six frames match the six-frame period of the missile's flame.
    for (int i = 1; i <= 6; ++i) s2.add("jineng_jisu (" + std::to_string(i) + ").png", missile(i));
    for (int i = 1; i <= 14; ++i) {
        // t reaches 1 at frame 14. Smoke first appears in frame 6, where t is 0.43, and the fade
        // begins with frame 9.
        Image img =
            burst(220, i / 14.0, pal::yellow, pal::orange, 500 + static_cast<std::uint64_t>(i));
        s2.add("jineng_dd (" + std::to_string(i) + ").png", img);
        if (i == 6) review("effects", "bomb blast", img);
    }
    s2.add("jineng_dd.png", bomb());
    for (int i = 1; i <= 18; ++i) {
        Image img = sky_fire(i);
        s2.add("tianhuo (" + std::to_string(i) + ").png", img);
        // One sample from the fall and one from the blast, so both halves of the animation can be
        // looked at.
        if (i == 6 || i == 12) review("effects", "sky-fire " + std::to_string(i), img);
    }
    s2.add("jinneg_bing_bg.png", frost());
    s2.add("jineng_bing_xh.png", icicles());
    review("effects", "missile", missile(1));
    review("effects", "bomb", bomb());
}

// Adds the two looping water animations. Frame names count from 1 while the painters count from 0,
// hence the i - 1 in both loops.
ASSETGEN_STEP(waves) {
    (void)pkg;
    using namespace assetgen;
    using namespace assetgen::art;
    Sheet& w = shared_sheet("scene/waves.plist", "scene/waves.zeq");
    // The total passed here must equal the number of frames added, or the water would jump when
    // the loop restarts.
    for (int i = 1; i <= 32; ++i)
        w.add("wave_frame_" + std::to_string(i) + ".png", caustics(i - 1, 32));
    // Four frames of a quarter turn each make one full roll of the wave.
    for (int i = 1; i <= 4; ++i) {
        Image img = tide_wave(i - 1);
        w.add("bolang_" + std::to_string(i) + ".png", img);
        if (i == 1) review("effects", "tide wave", img);
    }
}
