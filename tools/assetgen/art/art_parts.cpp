/*
 * Paints add-on body parts with cairo, sized and placed from the body geometry it is handed.
 * Functions returning a Hook paint nothing when called: they capture their settings in a closure
 * that draws later, when it is given a cairo context and a Geo. The tentacle and claw functions
 * draw at once from explicit coordinates. Movement comes only from sines of the phase, with no
 * state kept between frames, so a phase that advances by a full turn loops smoothly. Later shapes
 * cover earlier ones, so the order of the drawing calls matters.
 */
#include "art/art_parts.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace assetgen::art {

// Spikes all round (puffers).
Hook spikes(int n, double len, const Rgba& c) {
    // Capturing by value copies the colour too, although it arrives as a reference, so the hook
    // stays valid after the caller's colour is gone.
    return [=](cairo_t* cr, const Geo& g) {
        for (int i = 0; i < n; ++i) {
            // Integer division gives two successive spikes the same t, one for each side. With n =
            // 10 the pairs sit at 0.08, 0.29, 0.5, 0.71 and 0.92. The divisor is held at 1 because
            // n of 2 or 3 would otherwise divide by zero.
            const double t = 0.08 + 0.84 * (i / 2) / std::max(1, n / 2 - 1);
            const int side = (i % 2) ? 1 : -1;
            const Pt p = g.at(t, side * 0.95);
            const double out = g.rx() * len;
            cairo_new_path(cr);
            cairo_move_to(cr, p.x, p.y - out * 0.35);
            cairo_line_to(cr, p.x + side * out, p.y + out * 0.1);
            cairo_line_to(cr, p.x, p.y + out * 0.35);
            cairo_close_path(cr);
            fill_solid(cr, c);
            stroke_solid(cr, pal::ink, line_for(g.rx()) * 0.7);
        }
        cairo_new_path(cr);
    };
}

// Squid arms trailing behind, and the triangular fins at the mantle's tip.
Hook squid_arms(const Rgba& c) {
    return [c](cairo_t* cr, const Geo& g) {
        const double line = line_for(g.rx());
        const Pt b = g.at(1, 0);
        for (int k = -3; k <= 3; ++k) {
            // The outermost pair is half as long again as the five arms between them.
            const double len = g.rx() * (k == -3 || k == 3 ? 2.4 : 1.6);
            cairo_new_path(cr);
            const double x0 = b.x + k * g.half(1) * 0.28;
            cairo_move_to(cr, x0, b.y - 2);
            // The k * 0.7 offset staggers the arms so they don't swing in unison. Below, w pushes
            // the first control point and the tip one way and the second control point the other,
            // which bends the arm into an S while its root stays put.
            const double w = 0.25 * g.rx() * std::sin(g.phase() + k * 0.7);
            cairo_curve_to(cr, x0 + w, b.y + len * 0.35, x0 - w + k * 2, b.y + len * 0.7,
                           x0 + k * 3 + w, b.y + len);
            set_colour(cr, pal::ink);
            // The same path is stroked twice: a wide ink pass, then a narrower coloured one that
            // leaves an ink border of `line` on both sides. The first stroke must preserve the
            // path or the second would have nothing to draw.
            cairo_set_line_width(cr, g.rx() * 0.3 + line * 2);
            cairo_stroke_preserve(cr);
            set_colour(cr, c);
            cairo_set_line_width(cr, g.rx() * 0.3);
            cairo_stroke(cr);
        }
        // Mantle fins near the tip (the nose of the picture).
        for (int side = -1; side <= 1; side += 2) {
            const Pt p = g.at(0.2, side * 0.8);
            cairo_new_path(cr);
            cairo_move_to(cr, p.x, p.y - g.rx() * 0.6);
            // Only the outer corner moves, reaching between 0.65 and 0.95 of rx, so the fin's edge
            // on the body stays still.
            cairo_line_to(cr, p.x + side * g.rx() * (0.8 + 0.15 * std::sin(g.phase())),
                          p.y + g.rx() * 0.5);
            cairo_line_to(cr, p.x, p.y + g.rx() * 1.0);
            cairo_close_path(cr);
            fill_shape(cr, c.lighter(0.3), c, p.y - g.rx(), p.y + g.rx(), line);
        }
    };
}

// A glowing lure on a stalk over the head.
Hook lure(const Rgba& glow_c) {
    return [glow_c](cairo_t* cr, const Geo& g) {
        const double line = line_for(g.rx());
        const Pt head = g.at(0.05, 0);
        const double sway = 0.15 * std::sin(g.phase());
        // Sway peaks at 0.15 radians, so the tip drifts about 0.09 rx to either side at a constant
        // height.
        const Pt tip{head.x + g.rx() * 0.6 * std::sin(sway), g.top() - g.rx() * 0.15};
        cairo_new_path(cr);
        cairo_move_to(cr, head.x, head.y + g.rx() * 0.3);
        // The last control point shares the tip's x, so the stalk meets the ball vertically
        // however far it sways.
        cairo_curve_to(cr, head.x - g.rx() * 0.3, head.y - g.rx() * 0.5, tip.x,
                       tip.y + g.rx() * 0.4, tip.x, tip.y);
        set_colour(cr, pal::ink);
        cairo_set_line_width(cr, line * 1.4);
        cairo_stroke(cr);
        // Doubling the phase makes the ball pulse twice per sway, between about 0.24 and 0.32 of
        // rx.
        const double r = g.rx() * 0.28 * (1 + 0.15 * std::sin(g.phase() * 2));
        // An arc begun with a current point gets a line joined to it, hence the fresh path.
        cairo_new_path(cr);
        cairo_arc(cr, tip.x, tip.y, r * 2.2, 0, 2 * M_PI);
        // The halo goes down before the ball so it doesn't veil it, and its alpha reaches zero at
        // the arc's edge so no rim shows.
        fill_radial(cr, tip.x, tip.y, r * 2.2, {{0, glow_c.alpha(0.7)}, {1, glow_c.alpha(0)}});
        cairo_new_path(cr);
        glossy_ball(cr, tip.x, tip.y, r, glow_c, line * 0.7);
    };
}

// Long barbels (arowana, dragon king).
Hook barbels(const Rgba& c, double len) {
    return [c, len](cairo_t* cr, const Geo& g) {
        const Pt n = g.at(0.03, 0);
        for (int side = -1; side <= 1; side += 2) {
            const double l = g.rx() * len;
            // Adding side puts the two barbels two radians apart, so they don't move as mirror
            // images.
            const double w = std::sin(g.phase() + side) * g.rx() * 0.4;
            cairo_new_path(cr);
            cairo_move_to(cr, n.x + side * g.rx() * 0.2, n.y + 3);
            cairo_curve_to(cr, n.x + side * l * 0.5, n.y - l * 0.1, n.x + side * l * 0.7 + w,
                           n.y + l * 0.4, n.x + side * l + w, n.y + l * 0.7);
            set_colour(cr, pal::ink);
            cairo_set_line_width(cr, g.rx() * 0.09 + 2);
            cairo_stroke_preserve(cr);
            set_colour(cr, c);
            cairo_set_line_width(cr, g.rx() * 0.09);
            cairo_stroke(cr);
        }
    };
}

// A crown over the head: the little boss and the room fish.
Hook crown(const Rgba& gem) {
    return [gem](cairo_t* cr, const Geo& g) {
        const double line = line_for(g.rx());
        const Pt n = g.at(0.34, 0);
        const double w = g.rx() * 0.6, hgt = g.rx() * 0.45;
        cairo_new_path(cr);
        cairo_move_to(cr, n.x - w, n.y + hgt * 0.5);
        cairo_line_to(cr, n.x - w, n.y - hgt * 0.5);
        cairo_line_to(cr, n.x - w * 0.5, n.y);
        cairo_line_to(cr, n.x, n.y - hgt * 0.8);
        cairo_line_to(cr, n.x + w * 0.5, n.y);
        cairo_line_to(cr, n.x + w, n.y - hgt * 0.5);
        cairo_line_to(cr, n.x + w, n.y + hgt * 0.5);
        cairo_close_path(cr);
        fill_shape(cr, pal::gold_light, pal::gold_dark, n.y - hgt, n.y + hgt * 0.5, line);
        glossy_ball(cr, n.x, n.y + hgt * 0.1, g.rx() * 0.13, gem, line * 0.6);
    };
}

// Turtle: a domed shell with plates over the body, head and flippers painted separately.
Hook turtle_under(const Rgba& skin) {
    return [skin](cairo_t* cr, const Geo& g) {
        const double line = line_for(g.rx());
        // Front flippers paddle, back flippers steer.
        for (int side = -1; side <= 1; side += 2) {
            // The half-turn offset makes the left and right flippers beat in opposition.
            const double flap = 0.45 * std::sin(g.phase() + (side > 0 ? 0 : M_PI));
            fin_blade(cr, g.at(0.28, side * 0.8), side * (1.35 + flap), g.rx() * 1.25,
                      g.rx() * 0.45, skin, skin.lighter(0.3), line);
            // The minus sign swings the back flipper against the front one at half the amount:
            // when flap is 0.45, the front angle is 1.8 and the back one 0.475.
            fin_blade(cr, g.at(0.85, side * 0.7), side * (0.7 - flap * 0.5), g.rx() * 0.6,
                      g.rx() * 0.3, skin, skin.lighter(0.3), line);
        }
        // Head.
        const Pt n = g.at(0, 0);
        cairo_new_path(cr);
        ellipse(cr, n.x, n.y + g.rx() * 0.05, g.rx() * 0.36, g.rx() * 0.45);
        fill_shape(cr, skin.lighter(0.25), skin, n.y - g.rx() * 0.4, n.y + g.rx() * 0.5, line);
        for (int side = -1; side <= 1; side += 2)
            eye(cr, {n.x + side * g.rx() * 0.2, n.y - g.rx() * 0.1}, g.rx() * 0.12, pal::black,
                line);
    };
}

// Draws a honeycomb of plate edges over the body, clipped to its outline so that the grid can be
// larger than the shell.
Hook shell_plates(const Rgba& c) {
    return [c](cairo_t* cr, const Geo& g) {
        const double line = line_for(g.rx());
        // A cairo clip can only shrink, so the matching restore is what lets later parts draw
        // outside the shell again.
        cairo_save(cr);
        cairo_new_path(cr);
        g.path(cr, 0.12, 0.96);
        cairo_clip(cr);
        const Pt mid = g.at(0.52, 0);
        const double s = g.rx() * 0.42;
        cairo_new_path(cr);
        for (int row = -2; row <= 2; ++row) {
            for (int col = -2; col <= 2; ++col) {
                // Columns 1.5 s apart and rows 1.7 s apart (close to the square root of 3) make
                // neighbouring hexagons nearly share edges. Odd columns drop half a row; col % 2
                // is -1 for column -1, which still counts as true.
                const double x = mid.x + col * s * 1.5,
                             y = mid.y + row * s * 1.7 + (col % 2 ? s * 0.85 : 0);
                for (int k = 0; k < 6; ++k) {
                    const double a = k * M_PI / 3;
                    if (k == 0)
                        cairo_move_to(cr, x + s * std::cos(a), y + s * std::sin(a));
                    else
                        cairo_line_to(cr, x + s * std::cos(a), y + s * std::sin(a));
                }
                cairo_close_path(cr);
            }
        }
        // The hexagons have gathered as closed subpaths of one path, so a single stroke draws the
        // whole grid.
        set_colour(cr, c.darker(0.45));
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
        cairo_restore(cr);
    };
}

// Runs a and then b, so b paints over a. An empty hook is skipped, and the result is itself a
// Hook, so calls can be nested.
Hook both(Hook a, Hook b) {
    return [a, b](cairo_t* cr, const Geo& g) {
        if (a) a(cr, g);
        if (b) b(cr, g);
    };
}

// Walks a centre line in short steps, recording a point and a normal at each, then offsets those
// samples to both sides to form one closed outline.
void tentacle(cairo_t* cr, Pt base, double dir, double len, double w0, double curl, double phase,
              const Rgba& fill, double line, bool suckers) {
    const int n = 28;
    std::vector<Pt> centre, normal;
    Pt p = base;
    for (int i = 0; i <= n; ++i) {
        const double s = double(i) / n;
        // The power of 1.5 keeps the base nearly straight and saves the curl for the tip: a
        // quarter of the way along only an eighth of it applies. The wave is scaled by s so the
        // root holds still, and phase - 3 * s sends it from base to tip.
        const double a = dir + curl * std::pow(s, 1.5) + 0.35 * std::sin(phase - 3 * s) * s;
        centre.push_back(p);
        // The heading is (sin a, cos a), so this is its perpendicular: an arm pointing straight
        // down has a normal along +x.
        normal.push_back({std::cos(a), -std::sin(a)});
        p.x += std::sin(a) * len / n;
        p.y += std::cos(a) * len / n;
    }
    cairo_new_path(cr);
    for (int i = 0; i <= n; ++i) {
        // Half-width, falling from w0 to 0.15 w0: with w0 = 20 it is 20, 11.5 halfway and 3 at the
        // tip. The return edge and the suckers repeat this formula and must change with it.
        const double w = w0 * (1 - 0.85 * i / n);
        const Pt q{centre[i].x + normal[i].x * w, centre[i].y + normal[i].y * w};
        if (i == 0)
            cairo_move_to(cr, q.x, q.y);
        else
            cairo_line_to(cr, q.x, q.y);
    }
    // Back from tip to base along the other edge, so the polygon closes without crossing itself at
    // the ends.
    for (int i = n; i >= 0; --i) {
        const double w = w0 * (1 - 0.85 * i / n);
        cairo_line_to(cr, centre[i].x - normal[i].x * w, centre[i].y - normal[i].y * w);
    }
    cairo_close_path(cr);
    // The centre line is len long, so even a straight arm stays within the gradient's radius.
    fill_radial(cr, base.x, base.y, len, {{0, fill.lighter(0.15)}, {1, fill.darker(0.25)}});
    stroke_solid(cr, pal::ink, line);
    cairo_new_path(cr);
    if (!suckers) return;
    // Starts at 3 to leave the root bare. The minimum radius of 1 below keeps suckers visible
    // where the arm is thin.
    for (int i = 3; i < n; i += 3) {
        const double w = w0 * (1 - 0.85 * i / n);
        const Pt q{centre[i].x - normal[i].x * w * 0.45, centre[i].y - normal[i].y * w * 0.45};
        cairo_new_path(cr);
        cairo_arc(cr, q.x, q.y, std::max(1.0, w * 0.35), 0, 2 * M_PI);
        fill_solid(cr, fill.lighter(0.55));
        stroke_solid(cr, fill.darker(0.4), std::max(0.6, line * 0.4));
    }
    cairo_new_path(cr);
}

void claw(cairo_t* cr, Pt shoulder, double dir, double len, double size, double open,
          const Rgba& shell, double line) {
    const Pt elbow{shoulder.x + std::sin(dir) * len * 0.5, shoulder.y + std::cos(dir) * len * 0.5};
    // The forearm turns half a radian back towards straight down on either side: 1.2 becomes 0.7,
    // and -1.2 becomes -0.7.
    const double dir2 = dir + (dir > 0 ? -0.5 : 0.5);
    const Pt wrist{elbow.x + std::sin(dir2) * len * 0.5, elbow.y + std::cos(dir2) * len * 0.5};
    for (auto [a, b] : {std::pair{shoulder, elbow}, std::pair{elbow, wrist}}) {
        cairo_new_path(cr);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        set_colour(cr, pal::ink);
        cairo_set_line_width(cr, size * 0.42 + line * 2);
        cairo_stroke_preserve(cr);
        set_colour(cr, shell);
        cairo_set_line_width(cr, size * 0.42);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, wrist.x, wrist.y);
    // Turns local +y onto the forearm's heading, so the palm and fingers can be drawn as if the
    // arm pointed straight down.
    cairo_rotate(cr, -dir2);
    // Palm, then the two fingers that open and close.
    cairo_new_path(cr);
    ellipse(cr, 0, size * 0.45, size * 0.45, size * 0.6);
    fill_shape(cr, shell.lighter(0.3), shell.darker(0.2), 0, size * 1.05, line);
    for (int side = -1; side <= 1; side += 2) {
        // Each finger gets its own saved state, otherwise the second would inherit the first one's
        // shift and rotation.
        cairo_save(cr);
        cairo_translate(cr, side * size * 0.18, size * 0.9);
        cairo_rotate(cr, side * (0.15 + 0.45 * open));
        cairo_new_path(cr);
        cairo_move_to(cr, -side * size * 0.05, 0);
        cairo_curve_to(cr, side * size * 0.45, size * 0.2, side * size * 0.35, size * 0.8,
                       -side * size * 0.05, size * 1.0);
        cairo_curve_to(cr, side * size * 0.05, size * 0.6, -side * size * 0.05, size * 0.3,
                       -side * size * 0.2, 0);
        cairo_close_path(cr);
        fill_shape(cr, shell.lighter(0.35), shell.darker(0.15), 0, size, line);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

Hook aura(const Rgba& c, double radius_scale) {
    return [c, radius_scale](cairo_t* cr, const Geo& g) {
        // The radius follows the body's length rather than its width, and the circle is centred on
        // x = 0, midway between top and bottom.
        const double cy = (g.top() + g.bottom()) / 2, r = g.length() * radius_scale;
        cairo_new_path(cr);
        cairo_arc(cr, 0, cy, r, 0, 2 * M_PI);
        fill_radial(cr, 0, cy, r, {{0, c.alpha(0.45)}, {0.6, c.alpha(0.18)}, {1, c.alpha(0)}});
        cairo_new_path(cr);
    };
}

}  // namespace assetgen::art
