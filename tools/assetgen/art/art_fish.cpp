// The fish of the fishing scene: 25 ordinary fish with their swimming frames, the twelve room
// fish and the three plates, all in "scene/fishlist".
#include "art/art_fish.h"

#include <cmath>
#include <string>

#include "art/art_creature.h"
#include "art/art_parts.h"
#include "kit/contact_sheet.h"
#include "art/creatures.h"
#include "kit/sheet.h"

namespace assetgen::art {
namespace {

// Paints the fish and plates with cairo and collects them in one shared sheet. A type number picks
// a Species, which pairs a Look for the common body painter with up to two hooks that add parts
// the Look cannot describe. The hooks are closures that place those parts through Geo, where t
// runs from 0 at the nose to 1 at the tail end, so the parts follow the body as it bends.
// fish_frame() turns a frame number into a phase and passes everything to paint_creature(); room
// fish go the same way with a Look built from the room number, while plates are drawn directly on
// a canvas. The steps at the end choose which ranges are painted and under which names they are
// stored.
Look base_look(Rgba body, Rgba fin) {
    Look l;
    l.body = body;
    l.edge = body.darker(0.3);
    l.centre = body.lighter(0.3);
    l.fin = fin;
    l.fin_tip = fin.lighter(0.35);
    return l;
}

// Long striped fan fins of the lionfish.
Hook lion_fans() {
    // The closure captures nothing: size, bend and phase arrive in the Geo at paint time, so the
    // same hook works for each frame. Five rays grow from each side, rooted at t = 0.2, 0.35, 0.5,
    // 0.65 and 0.8.
    return [](cairo_t* cr, const Geo& g) {
        const double line = line_for(g.rx());
        for (int side = -1; side <= 1; side += 2) {
            for (int k = 0; k < 5; ++k) {
                const double t = 0.2 + k * 0.15;
                const Pt p = g.at(t, side * 0.6);
                // side mirrors the spread, and angle(t) turns each ray with the bent body. Adding
                // k to the phase makes neighbouring rays sway out of step. Phase enters through a
                // sine, so the movement joins up again after a full turn of 2 pi.
                const double a =
                    g.angle(t) + side * (0.7 + k * 0.18 + 0.15 * std::sin(g.phase() + k));
                // Rays shorten towards the tail, from 2.1 rx at k = 0 to 1.62 rx at k = 4.
                const double len = g.rx() * (2.1 - k * 0.12);
                cairo_save(cr);
                cairo_translate(cr, p.x, p.y);
                // The ray is drawn along +y, so turning by -a carries its tip to (len * sin a, len
                // * cos a). A positive a therefore swings it to the right, which matches side = 1;
                // without the minus sign the rays would cross the body.
                cairo_rotate(cr, -a);
                cairo_new_path(cr);
                cairo_move_to(cr, -2, 0);
                cairo_curve_to(cr, -5, len * 0.4, -3, len * 0.8, 0, len);
                cairo_curve_to(cr, 3, len * 0.8, 5, len * 0.4, 2, 0);
                cairo_close_path(cr);
                // The gradient runs from root to tip in the ray's own rotated coordinates, so the
                // stripes stay across the ray whatever its angle.
                fill_linear(cr, 0, 0, 0, len,
                            {{0, pal::coral},
                             {0.2, pal::white},
                             {0.4, pal::coral},
                             {0.6, pal::white},
                             {0.8, pal::red},
                             {1, pal::white}});
                stroke_solid(cr, pal::ink, line * 0.6);
                cairo_restore(cr);
            }
        }
        // The fill and stroke helpers leave the path in place, and cairo_restore() does not bring
        // back an earlier path. Clearing it here keeps the last ray out of whatever is drawn next.
        cairo_new_path(cr);
    };
}

// Snout, curled tail and crest of the seahorse, painted over the plain body.
Hook seahorse_parts() {
    return [](cairo_t* cr, const Geo& g) {
        const double line = line_for(g.rx());
        const Pt nose = g.at(0, 0);
        cairo_new_path(cr);
        // The box starts 1.1 rx above the nose and is 1.3 rx high, so its lower end lies 0.2 rx
        // inside the head and no gap shows. Half of its 0.56 rx width falls on each side of the
        // nose.
        rounded_rect(cr, nose.x - g.rx() * 0.28, nose.y - g.rx() * 1.1, g.rx() * 0.56, g.rx() * 1.3,
                     g.rx() * 0.25);
        fill_shape(cr, pal::orange.lighter(0.2), pal::orange, nose.y - g.rx(), nose.y, line);
        // Crest bumps down the back.
        for (int i = 0; i < 6; ++i) {
            // A side value of 0 keeps the six bumps on the centre line, from t = 0.2 to t = 0.85,
            // so they bend with the spine.
            const Pt p = g.at(0.2 + i * 0.13, 0);
            cairo_new_path(cr);
            cairo_arc(cr, p.x, p.y, g.rx() * 0.2, 0, 2 * M_PI);
            fill_solid(cr, pal::yellow);
            stroke_solid(cr, pal::ink, line * 0.6);
        }
        cairo_new_path(cr);
    };
}

Hook seahorse_tail() {
    return [](cairo_t* cr, const Geo& g) {
        const double line = line_for(g.rx());
        const Pt b = g.at(1, 0);
        const double r = g.rx() * 0.9;
        // Swings the tail by up to 0.25 radians, about 14 degrees, either way. Subtracting 2 from
        // the phase makes it trail sin(phase) by 2 radians.
        const double sway = 0.25 * std::sin(g.phase() - 2);
        cairo_save(cr);
        // The origin moves to the body's end before the rotation, so the tail pivots at its joint
        // instead of about the picture's origin.
        cairo_translate(cr, b.x, b.y);
        cairo_rotate(cr, sway);
        cairo_new_path(cr);
        // The root is as wide as the body's end, from -half(1) to half(1), and starts 2 units
        // inside it. The body is painted over this hook and covers the seam.
        cairo_move_to(cr, -g.half(1), -2);
        cairo_curve_to(cr, -g.half(1), r * 1.2, r * 1.4, r * 1.8, r * 1.1, r * 0.9);
        // The first curve swings out to (1.1 r, 0.9 r), this one turns back inward to (0.5 r, 1.15
        // r), and the last returns to the root. That inward turn is what makes the curl.
        cairo_curve_to(cr, r * 0.9, r * 0.5, r * 0.3, r * 0.8, r * 0.5, r * 1.15);
        cairo_curve_to(cr, r * 0.2, r * 1.3, g.half(1) * 0.3, r * 0.6, g.half(1), -2);
        cairo_close_path(cr);
        fill_shape(cr, pal::orange.lighter(0.1), pal::orange.darker(0.2), 0, r * 1.8, line);
        cairo_restore(cr);
    };
}

// The swordfish's bill.
Hook bill() {
    return [](cairo_t* cr, const Geo& g) {
        const double line = line_for(g.rx());
        const Pt n = g.at(0.02, 0);
        const double len = g.top() + 90;  // to the picture's top edge (height 180)
        cairo_new_path(cr);
        cairo_move_to(cr, n.x - g.rx() * 0.18, n.y + 4);
        // The origin is the picture's centre, so top() is negative: a top of -50 gives len = -50 +
        // 90 = 40. The tip stops 2 units short of that length. The 90 is half the picture height,
        // so the two must change together.
        cairo_line_to(cr, n.x, n.y - len + 2);
        cairo_line_to(cr, n.x + g.rx() * 0.18, n.y + 4);
        cairo_close_path(cr);
        fill_shape(cr, hex(0x9fb7d6), hex(0x46628c), n.y - len, n.y, line);
    };
}

// The hammer of the hammerhead, eyes at its ends.
Hook hammer() {
    return [](cairo_t* cr, const Geo& g) {
        const double line = line_for(g.rx());
        const Pt n = g.at(0.06, 0);
        // The half width of 1.7 rx carries the hammer 0.7 rx past the body's widest half width on
        // each side.
        const double hw = g.rx() * 1.7, hh = g.rx() * 0.45;
        cairo_new_path(cr);
        cairo_move_to(cr, n.x - hw, n.y);
        cairo_curve_to(cr, n.x - hw, n.y - hh * 1.4, n.x - hw * 0.3, n.y - hh * 1.6, n.x,
                       n.y - hh * 1.3);
        cairo_curve_to(cr, n.x + hw * 0.3, n.y - hh * 1.6, n.x + hw, n.y - hh * 1.4, n.x + hw, n.y);
        cairo_curve_to(cr, n.x + hw, n.y + hh * 0.8, n.x + hw * 0.4, n.y + hh * 0.4, n.x,
                       n.y + hh * 1.2);
        cairo_curve_to(cr, n.x - hw * 0.4, n.y + hh * 0.4, n.x - hw, n.y + hh * 0.8, n.x - hw, n.y);
        cairo_close_path(cr);
        fill_shape(cr, hex(0xa9bccc), hex(0x5d7487), n.y - hh * 1.5, n.y + hh, line);
        // The eyes sit at 0.88 of the half width, about 1.5 rx from the centre line and beyond the
        // body. This is why the hammerhead's Look sets eye_size to 0.
        for (int side = -1; side <= 1; side += 2)
            eye(cr, {n.x + side * hw * 0.88, n.y - hh * 0.1}, g.rx() * 0.26, pal::gold, line);
    };
}

// Manta: wide wing tips that flap, head horns and a thin whip tail.
Hook manta_parts() {
    return [](cairo_t* cr, const Geo& g) {
        const double line = line_for(g.rx());
        const Pt n = g.at(0.02, 0);
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            // side multiplies each x offset, so the second horn mirrors the first. The root scales
            // with rx, but the horn's own offsets are fixed units, so its size does not grow with
            // the body.
            const double x = n.x + side * g.rx() * 0.22;
            cairo_move_to(cr, x, n.y + 4);
            cairo_curve_to(cr, x + side * 8, n.y - 6, x + side * 2, n.y - 16, x - side * 2,
                           n.y - 14);
            cairo_curve_to(cr, x - side * 4, n.y - 8, x - side * 4, n.y, x - side * 3, n.y + 6);
            cairo_close_path(cr);
            fill_shape(cr, hex(0x4c4f8f), hex(0x2c2e62), n.y - 16, n.y + 6, line);
        }
        // White belly patches seen through the wings' edge.
        for (int side = -1; side <= 1; side += 2) {
            // These go through at(), so the patches move with the bending body, one on each side
            // at t = 0.45.
            const Pt p = g.at(0.45, side * 0.55);
            cairo_new_path(cr);
            ellipse(cr, p.x, p.y, g.rx() * 0.16, g.rx() * 0.08);
            fill_solid(cr, pal::white.alpha(0.6));
        }
        cairo_new_path(cr);
    };
}

// Shark parts seen from above: the dorsal fin as a blade along the back, gill slits.
Hook shark_parts(const Rgba& fin, int gills) {
    // fin arrives by reference, often to a temporary, but the capture copies it. Capturing by
    // reference would leave the hook with a dangling colour by the time it is painted.
    return [fin, gills](cairo_t* cr, const Geo& g) {
        const double line = line_for(g.rx());
        const int n = 16;
        // The blade covers t from 0.34 to 0.56. Its outline is sampled in 16 steps down one side
        // and 16 back up the other, each offset from spine(t), so it curves with the back.
        const double t0 = 0.34, t1 = 0.56, wd = g.rx() * 0.16;
        cairo_new_path(cr);
        for (int i = 0; i <= n; ++i) {
            const double t = t0 + (t1 - t0) * i / n, u = double(i) / n;
            // The power of 0.6 moves the widest point forward: the sine peaks where u^0.6 = 0.5,
            // at u of about 0.31 or t of about 0.41. It is zero at u = 0 and u = 1, so the blade
            // comes to a point at both ends.
            const double x = g.spine(t) + wd * std::sin(M_PI * std::pow(u, 0.6));
            if (i == 0)
                cairo_move_to(cr, x, g.y(t));
            else
                cairo_line_to(cr, x, g.y(t));
        }
        // The way back runs from tail to nose so that the outline closes without crossing itself.
        // Half the offset on this side makes the blade lopsided, as if leaning.
        for (int i = n; i >= 0; --i) {
            const double t = t0 + (t1 - t0) * i / n, u = double(i) / n;
            cairo_line_to(cr, g.spine(t) - wd * 0.5 * std::sin(M_PI * std::pow(u, 0.6)), g.y(t));
        }
        cairo_close_path(cr);
        fill_linear(cr, -wd, 0, wd, 0, {{0, fin.darker(0.3)}, {0.6, fin}, {1, fin.lighter(0.3)}});
        stroke_solid(cr, pal::ink, line * 0.8);
        for (int side = -1; side <= 1; side += 2)
            for (int k = 0; k < gills; ++k) {
                // Slits are 0.035 apart, so five of them start at t = 0.2 to 0.34, ending where
                // the blade begins. Each outer end lies 0.03 further back, which slants the slit.
                // With gills = 0 the loop draws nothing.
                const double t = 0.2 + k * 0.035;
                const Pt a = g.at(t, side * 0.55), b = g.at(t + 0.03, side * 0.9);
                cairo_new_path(cr);
                cairo_move_to(cr, a.x, a.y);
                cairo_line_to(cr, b.x, b.y);
                set_colour(cr, pal::ink.alpha(0.6));
                cairo_set_line_width(cr, line * 0.7);
                cairo_stroke(cr);
            }
        cairo_new_path(cr);
    };
}

// What one type needs for painting. The hooks stay empty for species whose Look says enough; under
// is painted before the body and over after it.
struct Species {
    Look look;
    Hook under, over;
};

// Maps a type number to its look and hooks. Numbers outside 0 to 24 fall through to the default
// and return a plain Look with empty hooks.
Species species(int type) {
    Species s;
    // l refers to the look inside s, so each case fills the returned value directly. base_look()
    // replaces the whole Look and has to come first in a case; placed later, it would wipe out the
    // settings made before it.
    Look& l = s.look;
    switch (type) {
        case 0:  // clownfish
            l = base_look(pal::orange, pal::orange.lighter(0.1));
            l.bands = {{0.2, 0.32, pal::white}, {0.55, 0.68, pal::white}};
            l.tail = Tail::Round;
            l.fin_tip = pal::ink.lighter(0.3);
            l.eye_size = 0.34;
            break;
        case 1:  // yellow tang
            l = base_look(pal::yellow, pal::yellow.darker(0.05));
            l.tail = Tail::Lunate;
            l.tail_w = 1.1;
            l.eye_size = 0.32;
            break;
        case 2:  // green chromis
            l = base_look(pal::lime, pal::green);
            l.tail = Tail::Fork;
            l.tail_w = 1.3;
            l.centre = pal::lime.lighter(0.5);
            break;
        case 3:  // blue tang
            l = base_look(pal::blue, pal::yellow);
            l.bands = {{0.35, 0.75, pal::navy.alpha(0.8), false}};
            l.tail = Tail::Lunate;
            l.fin = pal::yellow;
            l.fin_tip = pal::orange;
            break;
        case 4:  // butterflyfish
            l = base_look(pal::yellow.lighter(0.2), pal::yellow);
            l.bands = {{0.1, 0.2, pal::ink.lighter(0.1)}, {0.8, 0.88, pal::orange}};
            l.tail = Tail::Round;
            l.pect_len = 0.7;
            l.spots = 1;
            l.spot = pal::ink;
            l.spot_size = 0.18;
            break;
        case 5:  // pufferfish
            l = base_look(hex(0xf7c35a), hex(0xe8a83a));
            l.centre = hex(0xfff1c4);
            l.spots = 9;
            l.spot = hex(0x8a5a2b).alpha(0.8);
            l.spot_size = 0.12;
            l.tail = Tail::Fan;
            l.tail_w = 0.6;
            l.eye_size = 0.3;
            l.pect_len = 0.6;
            l.pulse = 0.05;
            s.under = spikes(12, 0.35, hex(0xfff1c4));
            break;
        case 6:  // angelfish
            l = base_look(hex(0x6ad0ff), pal::blue);
            l.bands = {
                {0.18, 0.26, pal::yellow}, {0.45, 0.53, pal::yellow}, {0.72, 0.8, pal::yellow}};
            l.tail = Tail::Lunate;
            l.pect_len = 1.7;
            l.pect_w = 0.5;
            l.pect_t = 0.45;
            l.fin = pal::blue;
            l.fin_tip = pal::yellow;
            break;
        case 7:  // lionfish
            l = base_look(pal::coral, pal::coral);
            l.bands = {{0.2, 0.27, pal::white, false},
                       {0.4, 0.47, pal::white, false},
                       {0.6, 0.67, pal::white, false},
                       {0.8, 0.86, pal::white, false}};
            l.tail = Tail::Round;
            // The ordinary side fins are switched off because lion_fans() supplies its own.
            l.pect_len = 0;
            s.under = lion_fans();
            break;
        case 8:  // parrotfish
            l = base_look(pal::teal, pal::pink);
            l.scales = true;
            l.tail = Tail::Lunate;
            l.fin = pal::pink;
            l.fin_tip = pal::violet;
            l.centre = pal::cyan;
            break;
        case 9:  // seahorse
            l = base_look(pal::orange, pal::yellow);
            // The tail comes from the under hook instead, since the curl cannot be had from the
            // Tail shapes used here.
            l.tail = Tail::None;
            l.pect_len = 0.7;
            l.pect_w = 0.5;
            l.pect_t = 0.35;
            l.bands = {{0.3, 0.36, pal::yellow, false},
                       {0.5, 0.56, pal::yellow, false},
                       {0.7, 0.76, pal::yellow, false}};
            l.eye_t = 0.1;
            l.eye_size = 0.4;
            l.bend = 0.15;
            s.under = seahorse_tail();
            s.over = seahorse_parts();
            break;
        case 10:  // squid
            l = base_look(hex(0xf59ac0), hex(0xe0399a));
            l.centre = hex(0xffd6e8);
            l.tail = Tail::None;
            l.pect_len = 0;
            l.spots = 14;
            l.spot = hex(0xc2185b).alpha(0.6);
            l.spot_size = 0.12;
            // At 0.8 the eyes lie near the rear of the body; the other species that set eye_t keep
            // it between 0.08 and 0.12.
            l.eye_t = 0.8;
            l.eye_size = 0.35;
            l.bend = 0.1;
            s.under = squid_arms(hex(0xf59ac0));
            break;
        case 11:  // flying fish
            l = base_look(hex(0x5fa8ff), hex(0xa8dcff));
            l.centre = hex(0xe0f4ff);
            l.tail = Tail::Fork;
            l.tail_w = 1.6;
            l.pect_len = 3.1;
            l.pect_w = 0.9;
            l.pect_t = 0.25;
            l.fin_tip = hex(0xeaf8ff).alpha(0.85);
            break;
        case 12:  // moorish idol
            l = base_look(pal::yellow, pal::white);
            l.bands = {{0.2, 0.38, pal::ink.lighter(0.05)}, {0.62, 0.8, pal::ink.lighter(0.05)}};
            l.tail = Tail::Lunate;
            l.fin = pal::ink.lighter(0.2);
            l.fin_tip = pal::white;
            l.pect_len = 1.0;
            break;
        case 13:  // grouper
            l = base_look(hex(0xc8553d), hex(0xa23b2a));
            l.spots = 22;
            l.spot = hex(0x3d8fe0);
            l.spot_size = 0.1;
            l.tail = Tail::Round;
            l.tail_w = 0.9;
            l.eye_size = 0.22;
            break;
        case 14:  // barracuda
            l = base_look(hex(0xc9d6e3), hex(0x7d8ea0));
            l.centre = hex(0x5f738a);
            l.bands = {{0.3, 0.34, hex(0x4b5563).alpha(0.6), false},
                       {0.45, 0.49, hex(0x4b5563).alpha(0.6), false},
                       {0.6, 0.64, hex(0x4b5563).alpha(0.6), false},
                       {0.75, 0.79, hex(0x4b5563).alpha(0.6), false}};
            l.tail = Tail::Fork;
            l.tail_w = 1.8;
            l.pect_len = 1.2;
            l.eye_t = 0.12;
            l.eye_size = 0.35;
            l.bend = 0.25;
            break;
        case 15:  // lanternfish
            l = base_look(hex(0x3a2f6b), hex(0x5b4bb0));
            l.centre = hex(0x6f5fd0);
            l.spots = 10;
            l.spot = pal::cyan.alpha(0.9);
            l.spot_size = 0.09;
            l.tail = Tail::Round;
            l.eye_size = 0.25;
            l.iris = pal::gold;
            s.over = lure(pal::cyan);
            break;
        case 16:  // sunfish: a round silver-blue disc with long fins swept out like wings
            l = base_look(hex(0x8fb0e0), hex(0xffb347));
            l.centre = hex(0xe8f0ff);
            l.edge = hex(0x4f6fa8);
            l.tail = Tail::Fan;
            l.tail_w = 1.0;
            l.tail_len = 0.55;
            l.pect_len = 1.6;
            l.pect_w = 0.45;
            l.pect_t = 0.62;
            l.fin_tip = hex(0xffe08a);
            l.bands = {{0.1, 0.16, hex(0x4f6fa8).alpha(0.6), false}};
            l.spots = 14;
            l.spot = pal::white.alpha(0.55);
            l.spot_size = 0.08;
            l.eye_size = 0.2;
            l.iris = pal::blue;
            l.bend = 0.12;
            break;
        case 17:  // swordfish
            l = base_look(hex(0x3e6fb3), hex(0x2a4f86));
            l.centre = hex(0x7fb0ea);
            l.tail = Tail::Lunate;
            l.tail_w = 2.2;
            l.pect_len = 1.6;
            l.pect_w = 0.35;
            l.eye_size = 0.25;
            s.over = bill();
            break;
        case 18:  // sea turtle
            l = base_look(hex(0x6cbf4a), hex(0x8fd46a));
            l.edge = hex(0x3f7f2a);
            l.centre = hex(0xc8e86a);
            l.tail = Tail::Spike;
            l.tail_len = 0.35;
            l.tail_w = 0.2;
            l.pect_len = 0;
            l.eye_size = 0;
            l.bend = 0.04;
            s.under = turtle_under(hex(0x9bd07a));
            s.over = shell_plates(hex(0x6cbf4a));
            break;
        case 19:  // manta ray
            l = base_look(hex(0x3d4f9f), hex(0x2c2e62));
            l.centre = hex(0x6477c8);
            l.tail = Tail::Spike;
            l.tail_w = 0.05;
            l.pect_len = 0;
            l.eye_t = 0.08;
            l.eye_size = 0.08;
            l.bend = 0.12;
            l.pulse = 0.06;
            s.over = manta_parts();
            break;
        case 20:  // golden arowana
            l = base_look(hex(0xf5c542), hex(0xe07a2f));
            l.centre = hex(0xfff2b0);
            l.scales = true;
            l.tail = Tail::Fan;
            l.tail_w = 1.3;
            l.pect_len = 1.2;
            l.pelvic_t = 0.6;
            l.pelvic_len = 0.8;
            l.fin_tip = pal::red;
            s.over = barbels(pal::gold, 1.2);
            break;
        case 21:  // hammerhead
            l = base_look(hex(0x8aa1b5), hex(0x6d8598));
            l.centre = hex(0xb7c9d8);
            l.tail = Tail::Lunate;
            l.tail_w = 1.6;
            l.pect_len = 1.6;
            l.pect_w = 0.4;
            l.pect_t = 0.32;
            l.eye_size = 0;
            // A Species has room for a single over hook, so both() joins the two into one.
            s.over = both(shark_parts(hex(0x6d8598), 3), hammer());
            break;
        case 22:  // great white shark
            l = base_look(hex(0x7b8fa3), hex(0x5d7183));
            l.centre = hex(0x9fb1c2);
            l.edge = hex(0x4a5a6b);
            l.tail = Tail::Lunate;
            l.tail_w = 1.9;
            l.pect_len = 1.8;
            l.pect_w = 0.45;
            l.pect_t = 0.3;
            l.eye_t = 0.1;
            l.eye_size = 0.14;
            l.iris = pal::black;
            s.over = shark_parts(hex(0x5d7183), 5);
            break;
        case 23:  // killer whale
            l = base_look(hex(0x22263a), hex(0x22263a));
            l.centre = hex(0x3a4060);
            l.edge = hex(0x10121e);
            l.tail = Tail::Flukes;
            l.tail_w = 1.5;
            l.tail_len = 0.8;
            l.pect_len = 1.4;
            l.pect_w = 0.55;
            l.eye_size = 0;
            l.bend = 0.2;
            // Painting order matters here: the saddle goes down first so the fin lies on top of
            // it, and each eye follows its white patch so that it is not covered. The Look's
            // eye_size is 0 because the eyes are drawn here.
            s.over = [](cairo_t* cr, const Geo& g) {
                // The grey saddle behind the fin, the fin itself, and the white eye patches.
                const Pt saddle = g.at(0.6, 0);
                cairo_new_path(cr);
                ellipse(cr, saddle.x, saddle.y, g.rx() * 0.45, g.rx() * 0.6);
                // The colour fades to zero alpha at the rim, so the saddle blends into the back
                // with no edge.
                fill_radial(cr, saddle.x, saddle.y, g.rx() * 0.6,
                            {{0, hex(0x9aa6b8)}, {1, hex(0x9aa6b8).alpha(0)}});
                cairo_new_path(cr);
                // Builds the fin hook and calls it at once with the same Geo. Zero gills leaves
                // just the blade.
                shark_parts(hex(0x1a1d2e), 0)(cr, g);
                for (int side = -1; side <= 1; side += 2) {
                    const Pt p = g.at(0.16, side * 0.55);
                    cairo_new_path(cr);
                    ellipse(cr, p.x, p.y, g.rx() * 0.18, g.rx() * 0.36);
                    fill_solid(cr, pal::white);
                    stroke_solid(cr, pal::ink, line_for(g.rx()) * 0.6);
                    // The eye reaches 0.2 + 0.08 = 0.28 rx below the patch's centre, which keeps
                    // it within the 0.36 rx half height. The small x shift moves it towards the
                    // centre line.
                    eye(cr, {p.x - side * g.rx() * 0.02, p.y + g.rx() * 0.2}, g.rx() * 0.08,
                        pal::black, 1.2);
                }
            };
            break;
        case 24:  // golden dragon king
            l = base_look(hex(0xffc93c), hex(0xff4d4d));
            l.centre = hex(0xfff3b0);
            l.edge = hex(0xd9822b);
            l.scales = true;
            l.tail = Tail::Fan;
            l.tail_w = 1.6;
            l.pect_len = 1.6;
            l.pect_w = 0.6;
            l.pelvic_t = 0.62;
            l.pelvic_len = 1.0;
            l.fin_tip = hex(0xffe066);
            l.iris = pal::red;
            s.over = both(barbels(pal::red, 1.8), crown(pal::red));
            break;
        default:
            break;
    }
    return s;
}

}  // namespace

// Paints one swimming frame. The size, body shape and frame count come from fish_art(), the
// colours and extra parts from species(), so a new type needs an entry in both.
Image fish_frame(int type, int frame) {
    const FishArt& f = fish_art(type);
    const Species sp = species(type);
    // Spreads the frames evenly over one turn: with 8 frames, frame 2 gets pi / 2. Frame f.frames
    // would equal frame 0, so the cycle stops one short and loops without a doubled picture.
    // f.frames must not be zero.
    const double phase = 2 * M_PI * frame / f.frames;
    return paint_creature(f.width, f.height, f.body, sp.look, phase, sp.under, sp.over);
}

namespace {

// Room fish: one jewelled fish per room, still, with a halo in the room's colour.
Image room_fish(int room) {
    static const Rgba colours[12] = {pal::coral,  pal::gold,   pal::green, pal::cyan,
                                     pal::violet, pal::orange, pal::pink,  pal::blue,
                                     pal::lime,   pal::red,    pal::teal,  pal::magenta};
    const FishArt& f = fish_art(25);  // rooms 6..8 share numbers with the plates, not their shape
    // Rooms count from 1 and the table from 0. There is no range check, so room must be 1 to 12.
    const Rgba c = colours[room - 1];
    Look l = base_look(c, c.lighter(0.2));
    l.centre = c.lighter(0.55);
    // Three patterns and three fin shapes, so neighbouring rooms never look alike.
    switch (room % 3) {
        case 1:
            l.scales = true;
            break;
        case 2:
            l.spots = 10;
            l.spot = pal::gold_light.alpha(0.9);
            l.spot_size = 0.12;
            break;
        default:
            l.bands = {{0.3, 0.37, pal::white.alpha(0.85)}, {0.62, 0.69, pal::white.alpha(0.85)}};
    }
    // Integer division changes the tail every third room: 1 and 2 are Lunate, 3 to 5 Fan, 6 to 8
    // Fork, 9 to 11 Lunate again, and 12 Fan.
    l.tail = (room / 3) % 3 == 0 ? Tail::Lunate : ((room / 3) % 3 == 1 ? Tail::Fan : Tail::Fork);
    l.tail_w = 1.4;
    // Odd rooms get short, broad fins and even rooms long, narrow ones, which also sets apart
    // neighbours that share a tail.
    l.pect_len = room % 2 ? 1.4 : 1.8;
    l.pect_w = room % 2 ? 0.55 : 0.4;
    l.pelvic_t = 0.65;
    l.pelvic_len = 0.8;
    l.fin_tip = pal::gold_light;
    l.bend = 0.18;
    // Copies the room colour into the closure and is passed as the under hook, so the glow lies
    // behind the fish.
    const Hook halo = [c](cairo_t* cr, const Geo& g) {
        // A radius of 0.62 of the length reaches past both ends: a body 100 long gets a radius of
        // 62, or 12 beyond each end. The alpha falls to zero at that radius, so no rim shows.
        const double r = g.length() * 0.62;
        cairo_new_path(cr);
        cairo_arc(cr, 0, (g.top() + g.bottom()) / 2, r, 0, 2 * M_PI);
        fill_radial(cr, 0, (g.top() + g.bottom()) / 2, r,
                    {{0, c.lighter(0.6).alpha(0.55)}, {0.7, c.alpha(0.25)}, {1, c.alpha(0)}});
        cairo_new_path(cr);
    };
    // The fixed phase of 0.6 holds the fish in one slightly swung pose, since room fish have a
    // single frame.
    return paint_creature(f.width, f.height, f.body, l, 0.6, halo, crown(c.lighter(0.1)));
}

// Plates: a turning disc that the companion fish ride on.
Image plate(int kind) {
    // Kinds 1 to 3 read entries 30 to 32. Only the width is used, because the canvas is square.
    const int d = fish_art(29 + kind).width;
    Canvas c(d, d);
    cairo_t* cr = c;
    // The radius stays under half the width to leave room for the outline: at d = 200 it is 94,
    // and half of the 3 unit stroke brings the edge to 95.5 of the 100 available.
    const double r = d * 0.47, cx = d / 2.0;
    const Rgba ring = kind == 1 ? pal::cyan : kind == 2 ? pal::gold : pal::violet;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cx, r, 0, 2 * M_PI);
    fill_radial(cr, cx, cx, r,
                {{0, ring.lighter(0.7).alpha(0.35)},
                 {0.75, ring.alpha(0.25)},
                 {0.9, ring.lighter(0.2)},
                 {1, ring.darker(0.3)}});
    stroke_solid(cr, pal::ink, 3);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cx, r * 0.82, 0, 2 * M_PI);
    set_colour(cr, pal::white.alpha(0.8));
    cairo_set_line_width(cr, 3);
    // Dashes of 10 with gaps of 7. The temporary list lives until the call ends, which is enough
    // because cairo copies the array.
    cairo_set_dash(cr, std::initializer_list<double>{10, 7}.begin(), 2, 0);
    cairo_stroke(cr);
    // The dash pattern belongs to the cairo state, so without this reset the strokes below would
    // be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    // Studs round the rim: the plate visibly turns.
    const int studs = kind == 3 ? 8 : 6;
    for (int i = 0; i < studs; ++i) {
        const double a = 2 * M_PI * i / studs;
        // The studs are centred at 0.91 r, on the solid rim band outside the dashed ring at 0.82
        // r.
        const double x = cx + r * 0.91 * std::cos(a), y = cx + r * 0.91 * std::sin(a);
        if (kind == 3) {
            cairo_new_path(cr);
            ellipse(cr, x, y, r * 0.12, r * 0.07);
            // Both strokes follow the same ellipse: a wide silver one, then a thin ink line along
            // its middle, which makes it read as a chain link.
            stroke_solid(cr, pal::silver, 4);
            stroke_solid(cr, pal::ink, 1.2);
        } else {
            glossy_ball(cr, x, y, r * 0.07, kind == 1 ? pal::white : pal::gold_light, 1.5);
        }
    }
    if (kind == 2)
        for (int i = 0; i < 5; ++i) {
            cairo_new_path(cr);
            // Subtracting pi / 2 puts the first star at the top, as y grows downwards. At 0.62 r
            // plus a size of 0.1 r the stars end at 0.72 r, inside the dashed ring.
            const double a = 2 * M_PI * i / 5 - M_PI / 2;
            star(cr, cx + r * 0.62 * std::cos(a), cx + r * 0.62 * std::sin(a), r * 0.1, r * 0.045,
                 5);
            fill_solid(cr, pal::gold_light.alpha(0.8));
        }
    cairo_new_path(cr);
    return c.image();
}

// Paints the types from the first to the last, both included, and adds each of their frames to the
// sheet.
void add_fish(int from, int to) {
    // This has to stay a reference so that the frames land in the shared sheet and not in a copy.
    // The room fish step asks for it with the same two paths.
    Sheet& sheet = shared_sheet("scene/fishlist.plist", "scene/fishlist.zeq");
    for (int type = from; type <= to; ++type) {
        const FishArt& f = fish_art(type);
        for (int i = 0; i < f.frames; ++i) {
            Image img = fish_frame(type, i);
            // Just the first frame goes to review, so each type appears there once.
            if (i == 0) review("fish", "fish_" + std::to_string(type), img);
            // Gives names such as fish_7_0.png: the type, then the frame counted from 0.
            sheet.add("fish_" + std::to_string(type) + "_" + std::to_string(i) + ".png", img);
        }
    }
}

}  // namespace

}  // namespace assetgen::art

// Together with the next step this covers types 0 to 24 without gap or overlap. A new type has to
// fall inside one of the two ranges to be painted.
ASSETGEN_STEP(fish_small) {
    (void)pkg;
    assetgen::art::add_fish(0, 13);
}
ASSETGEN_STEP(fish_big) {
    (void)pkg;
    assetgen::art::add_fish(14, 24);
}

ASSETGEN_STEP(fish_room_and_plates) {
    (void)pkg;
    using namespace assetgen;
    Sheet& sheet = shared_sheet("scene/fishlist.plist", "scene/fishlist.zeq");
    for (int room = 1; room <= 12; ++room) {
        Image img = art::room_fish(room);
        // The room number sits between 24 and the frame, as in fish_24_3_0.png, which keeps these
        // names apart from type 24's own frames, such as fish_24_3.png.
        const std::string name = "fish_24_" + std::to_string(room) + "_0.png";
        sheet.add(name, img);
        review("fish", "room fish " + std::to_string(room), img);
    }
    for (int kind = 1; kind <= 3; ++kind) {
        Image img = art::plate(kind);
        // Plates have no frame number in their names, since each is a single picture.
        sheet.add("fish_sp_" + std::to_string(kind) + "bg.png", img);
        review("fish", "plate " + std::to_string(kind), img);
    }
}
