/*
 * Paints a top-down creature, nose up, into one picture for a single swimming phase. A bent-body
 * model turns a position along the body (t) and across it (u) into picture coordinates, and fins,
 * stripes, spots, scales and eyes are all placed through it, so they bend together. The painter
 * works back to front: the under hook, tail, paired fins, the body with its clipped pattern, eyes,
 * then the over hook. Coordinates have their origin at the picture's middle with y pointing down.
 * The drawing helpers share the cairo context's current path, so callers clear it before starting
 * a new shape.
 */
#include "art/art_creature.h"

#include <algorithm>
#include <cmath>

namespace assetgen::art {

// The body's centre is given with y pointing up, so both ends are negated for cairo. With cy = 10
// and ry = 40 the nose is at -50 and the tail end at 30, which gives a length of 80.
Geo::Geo(const Body& body, double phase, double bend)
    : body_(body),
      phase_(phase),
      bend_(bend),
      top_(-(body.cy + body.ry)),
      bottom_(-(body.cy - body.ry)) {}

// The t * t factor holds the nose still and lets the sway grow towards the tail. The lag of 2.2 *
// t makes the bend travel backwards as phase rises. With rx = 50 and bend = 0.3 the tail end
// swings at most 15 units, and adding a full turn to phase gives the same pose, so an animation
// can loop.
double Geo::spine(double t) const { return bend_ * body_.rx * t * t * std::sin(phase_ - 2.2 * t); }

double Geo::half(double t) const { return body_.rx * body_profile(body_, t); }

// Measures the slope between two nearby spine points. At the ends t is clamped, and dy uses the
// same clamped span, so the result stays a true one-sided slope there. Zero is straight down and
// positive leans right.
double Geo::angle(double t) const {
    const double dt = 0.01;
    const double dx = spine(std::min(1.0, t + dt)) - spine(std::max(0.0, t - dt));
    const double dy = length() * (std::min(1.0, t + dt) - std::max(0.0, t - dt));
    return std::atan2(dx, dy);
}

Pt Geo::at(double t, double u) const { return {spine(t) + u * half(t), y(t)}; }

// Appends to the current path rather than replacing it, so callers clear the path first. It runs
// down the right edge and back up the left, which makes one closed loop.
void Geo::path(cairo_t* cr, double t0, double t1) const {
    // Aims at segments about 3 units long: a 300 unit body gets 100 steps per side. The floor of
    // 24 keeps short bands from looking angular.
    const int n = std::max(24, static_cast<int>(length() * (t1 - t0) / 3));
    cairo_new_sub_path(cr);
    for (int i = 0; i <= n; ++i) {
        const Pt p = at(t0 + (t1 - t0) * i / n, 1);
        if (i == 0)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
    }
    for (int i = n; i >= 0; --i) {
        const Pt p = at(t0 + (t1 - t0) * i / n, -1);
        cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
}

// Gives 2.1 for rx = 30; small bodies stay at 1.1 so the line remains visible, and from rx = 50 up
// it stays at 3.5.
double line_for(double rx) { return std::clamp(rx * 0.07, 1.1, 3.5); }

// Works on the path the caller has built and clears it at the end, so the next shape starts empty.
// A line of 0 or less skips the outline.
void fill_shape(cairo_t* cr, const Rgba& top, const Rgba& bottom, double y0, double y1,
                double line) {
    fill_linear(cr, 0, y0, 0, y1, {{0, top}, {1, bottom}});
    if (line > 0) stroke_solid(cr, pal::ink, line);
    cairo_new_path(cr);
}

void fin_blade(cairo_t* cr, Pt base, double angle, double len, double width, const Rgba& fill,
               const Rgba& tip, double line) {
    cairo_save(cr);
    cairo_translate(cr, base.x, base.y);
    // Cairo turns the other way from Geo's angles, hence the minus sign. After it, local (0, len)
    // lands at base + len * (sin angle, cos angle), so the blade can be drawn as if it pointed
    // straight down.
    cairo_rotate(cr, -angle);
    cairo_new_path(cr);
    cairo_move_to(cr, -width * 0.35, 0);
    cairo_curve_to(cr, -width, len * 0.35, -width * 0.6, len * 0.8, 0, len);
    cairo_curve_to(cr, width * 0.5, len * 0.75, width * 0.9, len * 0.3, width * 0.35, 0);
    cairo_close_path(cr);
    fill_linear(cr, 0, 0, 0, len, {{0, fill}, {1, tip}});
    // Fin rays.
    cairo_save(cr);
    // The clip keeps the rays inside the blade's curved edge. It needs its own save and restore so
    // that it does not outlive them.
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, 0, len * 0.05);
        cairo_line_to(cr, i * width * 0.45, len * 0.85);
    }
    set_colour(cr, fill.darker(0.35).alpha(0.5));
    cairo_set_line_width(cr, std::max(0.6, line * 0.5));
    cairo_stroke(cr);
    cairo_restore(cr);
    stroke_solid(cr, pal::ink, line);
    cairo_new_path(cr);
    cairo_restore(cr);
}

// Layers go from largest to smallest, each covering part of the one before: the white, the iris,
// the pupil, then the glint. Apart from the outline, sizes are fractions of r, so the eye keeps
// its proportions when r is raised to the 2.2 minimum.
void eye(cairo_t* cr, Pt c, double r, const Rgba& iris, double line) {
    r = std::max(r, 2.2);
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
    fill_radial(cr, c.x, c.y, r, {{0, pal::white}, {1, hex(0xd8e6f0)}}, -r * 0.3, -r * 0.3);
    stroke_solid(cr, pal::ink, std::max(0.8, line * 0.8));
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y - r * 0.08, r * 0.62, 0, 2 * M_PI);
    fill_radial(cr, c.x, c.y, r * 0.62, {{0, iris.lighter(0.25)}, {1, iris.darker(0.3)}});
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y - r * 0.05, r * 0.34, 0, 2 * M_PI);
    fill_solid(cr, pal::black);
    cairo_new_path(cr);
    cairo_arc(cr, c.x - r * 0.25, c.y - r * 0.32, r * 0.22, 0, 2 * M_PI);
    fill_solid(cr, pal::white);
    cairo_new_path(cr);
}

namespace {

// Builds the tail in a local frame with its root at y = 0: s is half the root width, w the half
// span and l the length. Each outline starts at -s and ends at s. Round and Fan share one shape,
// and Spike tapers from the root without using w. The caller does the painting.
void tail_path(cairo_t* cr, Tail tail, double s, double w, double l) {
    cairo_new_path(cr);
    switch (tail) {
        case Tail::Fork:
            cairo_move_to(cr, -s, 0);
            cairo_curve_to(cr, -w * 0.5, l * 0.3, -w, l * 0.7, -w, l);
            cairo_curve_to(cr, -w * 0.4, l * 0.8, -w * 0.15, l * 0.55, 0, l * 0.5);
            cairo_curve_to(cr, w * 0.15, l * 0.55, w * 0.4, l * 0.8, w, l);
            cairo_curve_to(cr, w, l * 0.7, w * 0.5, l * 0.3, s, 0);
            break;
        case Tail::Round:
        case Tail::Fan:
            cairo_move_to(cr, -s, 0);
            cairo_curve_to(cr, -w * 0.9, l * 0.3, -w * 1.05, l * 0.8, -w * 0.6, l * 0.95);
            cairo_curve_to(cr, -w * 0.2, l * 1.05, w * 0.2, l * 1.05, w * 0.6, l * 0.95);
            cairo_curve_to(cr, w * 1.05, l * 0.8, w * 0.9, l * 0.3, s, 0);
            break;
        case Tail::Lunate:
            cairo_move_to(cr, -s, 0);
            cairo_curve_to(cr, -w * 0.5, l * 0.25, -w * 1.0, l * 0.6, -w * 1.1, l);
            cairo_curve_to(cr, -w * 0.6, l * 0.6, -w * 0.2, l * 0.45, 0, l * 0.45);
            cairo_curve_to(cr, w * 0.2, l * 0.45, w * 0.6, l * 0.6, w * 1.1, l);
            cairo_curve_to(cr, w * 1.0, l * 0.6, w * 0.5, l * 0.25, s, 0);
            break;
        case Tail::Flukes:
            cairo_move_to(cr, -s, 0);
            cairo_curve_to(cr, -s, l * 0.4, -w * 0.9, l * 0.35, -w * 1.2, l * 0.8);
            cairo_curve_to(cr, -w * 0.7, l * 0.95, -w * 0.2, l * 0.7, 0, l * 0.62);
            cairo_curve_to(cr, w * 0.2, l * 0.7, w * 0.7, l * 0.95, w * 1.2, l * 0.8);
            cairo_curve_to(cr, w * 0.9, l * 0.35, s, l * 0.4, s, 0);
            break;
        case Tail::Spike:
            cairo_move_to(cr, -s, 0);
            cairo_curve_to(cr, -s * 0.5, l * 0.4, -s * 0.1, l * 0.8, 0, l);
            cairo_curve_to(cr, s * 0.1, l * 0.8, s * 0.5, l * 0.4, s, 0);
            break;
        case Tail::None:
            break;
    }
    cairo_close_path(cr);
}

}  // namespace

Image paint_creature(int w, int h, const Body& body, const Look& look, double phase,
                     const Hook& under, const Hook& over) {
    Canvas c(w, h);
    cairo_t* cr = c;
    cairo_translate(cr, w / 2.0, h / 2.0);
    // Only this copy is widened by the pulse. Line width, colours, spot sizes and the spot seed
    // use the original body, so they hold steady between frames. With rx = 50 and pulse = 0.2 the
    // half width moves between 40 and 60.
    Body breathing = body;
    breathing.rx *= 1 + look.pulse * std::sin(phase);
    const Geo g(breathing, phase, look.bend);
    const double line = look.line > 0 ? look.line : line_for(body.rx);

    // An empty std::function throws when called, so both hooks are tested. A hook draws on the
    // live context without a save around it, so it must undo its own clips and transforms.
    if (under) under(cr, g);

    // Tail: it follows the spine and swings a little more than the body.
    if (look.tail != Tail::None) {
        // The picture's lower edge is at h / 2 here. With h = 200 and the body ending at 60 there
        // are 40 units of room, and a tail_len of 1 uses 38.4 of them.
        const double room = h / 2.0 - g.bottom();
        const double len = std::max(4.0, room * look.tail_len * 0.96);
        const Pt base = g.at(1, 0);
        // The extra swing lags by 2.8 where the spine's end lags by 2.2, so the tail trails
        // slightly behind the body.
        const double a = g.angle(1) + 0.3 * look.bend * std::sin(phase - 2.8);
        cairo_save(cr);
        cairo_translate(cr, base.x, base.y - 1);
        cairo_rotate(cr, -a);
        // Limits the half span by the space left beside the tail root, less the sideways reach of
        // a tilted tail, the line and a margin of 1. With w = 200, base.x = 10, len = 40, a = 0.2
        // and line = 3, about 78 units remain.
        const double span =
            std::min(body.rx * look.tail_w,
                     w / 2.0 - std::abs(base.x) - len * std::abs(std::sin(a)) - line - 1);
        tail_path(cr, look.tail, std::max(1.5, g.half(1) * 0.9), std::max(span, g.half(1)), len);
        fill_linear(cr, 0, 0, 0, len, {{0, look.fin}, {1, look.fin_tip}});
        if (look.tail != Tail::Spike && look.tail != Tail::Flukes) {
            cairo_save(cr);
            cairo_clip_preserve(cr);
            cairo_new_path(cr);
            for (int i = -3; i <= 3; ++i) {
                cairo_move_to(cr, 0, 0);
                cairo_line_to(cr, span * i / 3.0, len);
            }
            set_colour(cr, look.fin.darker(0.4).alpha(0.45));
            cairo_set_line_width(cr, std::max(0.6, line * 0.5));
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        stroke_solid(cr, pal::ink, line);
        cairo_new_path(cr);
        cairo_restore(cr);
    }

    // Paired fins flap with the stroke.
    auto pair = [&](double t, double len, double width, double flap_off) {
        // A length of 0 turns a pair off, which is the default for the pelvic fins.
        if (len <= 0) return;
        for (int side = -1; side <= 1; side += 2) {
            const Pt base = g.at(t, side * 0.85);
            // Adding half a turn for the left side flips the sign of its flap, so one fin opens
            // while the other folds. At the peak the right fin stands at 0.95 + 0.3 = 1.25 from
            // the spine direction and the left at 0.65.
            const double flap = 0.3 * std::sin(phase + flap_off + (side > 0 ? 0 : M_PI));
            const double a = g.angle(t) + side * (0.95 + flap);
            // Keep the fin inside the picture.
            const double room = w / 2.0 - std::abs(base.x) - line - 1;
            // A fin reaches sideways by l * sin(a), so the room is divided by that sine. The 0.3
            // floor avoids dividing by nearly zero when the fin points almost straight back.
            const double l = std::min(body.rx * len, room / std::max(0.3, std::abs(std::sin(a))));
            fin_blade(cr, base, a, l, std::min(body.rx * width, l * 0.6), look.fin, look.fin_tip,
                      line);
        }
    };
    pair(look.pelvic_t, look.pelvic_len, look.pect_w * 0.8, 1.2);
    pair(look.pect_t, look.pect_len, look.pect_w, 0);

    // Body: darker at the sides, light along the back, then pattern, shading and outline.
    cairo_new_path(cr);
    g.path(cr);
    cairo_pattern_t* across = cairo_pattern_create_linear(-body.rx, 0, body.rx, 0);
    for (auto [at, col] : std::initializer_list<std::pair<double, Rgba>>{{0, look.edge},
                                                                         {0.35, look.body},
                                                                         {0.5, look.centre},
                                                                         {0.65, look.body},
                                                                         {1, look.edge}})
        cairo_pattern_add_color_stop_rgba(across, at, col.r, col.g, col.b, col.a);
    cairo_set_source(cr, across);
    // Keeps the path so that the clip below can take the same outline.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(across);

    cairo_save(cr);
    cairo_clip(cr);
    for (const auto& b : look.bands) {
        cairo_new_path(cr);
        g.path(cr, b.t0, b.t1);
        fill_solid(cr, b.colour);
        if (b.edged) {
            cairo_new_path(cr);
            for (double t : {b.t0, b.t1}) {
                // The lines overshoot the body by a tenth on both sides, and the clip trims them
                // to the exact edge.
                const Pt l = g.at(t, -1.1), r = g.at(t, 1.1);
                cairo_move_to(cr, l.x, l.y);
                cairo_line_to(cr, r.x, r.y);
            }
            set_colour(cr, pal::ink.alpha(0.85));
            cairo_set_line_width(cr, line * 0.8);
            cairo_stroke(cr);
        }
    }
    if (look.spots > 0) {
        // The seed leaves out the phase, so each frame draws the same spots. They are stored as t
        // and u, so they move with the bending skin.
        Rng rng(static_cast<std::uint64_t>(body.rx * 1000 + body.ry * 7 + look.spots));
        for (int i = 0; i < look.spots; ++i) {
            const double t = rng.range(0.12, 0.95), u = rng.range(-0.85, 0.85);
            const double r = body.rx * look.spot_size * rng.range(0.6, 1.2);
            const Pt p = g.at(t, u);
            cairo_new_path(cr);
            cairo_arc(cr, p.x, p.y, r, 0, 2 * M_PI);
            fill_solid(cr, look.spot);
        }
    }
    if (look.scales) {
        const double step = std::max(4.0, body.rx * 0.32);
        cairo_new_path(cr);
        int row = 0;
        // Dividing by the length turns a distance in units into a step of t. With rx = 50 the step
        // is 16, so a body 160 long gets a row every 0.1.
        for (double t = 0.22; t < 1.0; t += step / g.length(), ++row) {
            const double half = g.half(t);
            // Odd rows start half a step in, like roof tiles. The floor of 1 on the half width
            // prevents a division by zero where the body tapers to a point.
            for (double u = -1 + (row % 2) * 0.5 * step / std::max(1.0, half); u <= 1;
                 u += step / std::max(1.0, half)) {
                const Pt p = g.at(t, u);
                // Without a new sub-path, cairo_arc would draw a line from the end of the previous
                // scale.
                cairo_new_sub_path(cr);
                cairo_arc(cr, p.x, p.y, step * 0.55, 0.15 * M_PI, 0.85 * M_PI);
            }
        }
        set_colour(cr, look.edge.darker(0.25).alpha(0.45));
        cairo_set_line_width(cr, std::max(0.6, line * 0.45));
        cairo_stroke(cr);
    }
    // Rounded shading: darker rim, bright streak on the left of the back.
    cairo_new_path(cr);
    g.path(cr);
    set_colour(cr, look.edge.darker(0.45).alpha(0.35));
    // The stroke is centred on the outline and the clip removes its outer half, so the visible rim
    // is 0.175 of rx wide.
    cairo_set_line_width(cr, body.rx * 0.35);
    cairo_stroke(cr);
    cairo_new_path(cr);
    {
        const Pt a = g.at(0.18, -0.35), b = g.at(0.55, -0.4);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        set_colour(cr, pal::white.alpha(0.4));
        cairo_set_line_width(cr, body.rx * 0.22);
        cairo_stroke(cr);
    }
    cairo_restore(cr);

    // The outline comes after the restore because the pattern's clip would cut away its outer
    // half.
    cairo_new_path(cr);
    g.path(cr);
    stroke_solid(cr, pal::ink, line);
    cairo_new_path(cr);

    if (look.eye_size > 0) {
        for (int side = -1; side <= 1; side += 2) {
            const Pt p = g.at(look.eye_t, side * 0.72);
            eye(cr, p, body.rx * look.eye_size, look.iris, line);
        }
    }
    if (over) over(cr, g);
    return c.image();
}

}  // namespace assetgen::art
