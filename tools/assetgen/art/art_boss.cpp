// The twelve room bosses: each its own sea creature, animated, in "boss/boss%d" with its cleared
// portrait "boss%d_h.png".
#include <cmath>
#include <string>

#include "art/art_creature.h"
#include "art/art_parts.h"
#include "kit/contact_sheet.h"
#include "art/creatures.h"
#include "kit/sheet.h"

namespace assetgen::art {
namespace {

// Paints the frames of each room's boss and a small medal portrait, and packs them into one sheet
// per room. Control runs from a step through write_boss to boss_frame, which pairs the size, body
// and frame count from boss_art with the Look and hooks from boss_species and hands both to
// paint_creature. A Look holds the numbers for the shared body; the hooks draw what is peculiar to
// one species, placing parts with g.at and timing them with g.phase. A species must call boss_look
// before it sets fields, since the call replaces the whole Look.
Look boss_look(Rgba body, Rgba fin) {
    Look l;
    l.body = body;
    l.edge = body.darker(0.35);
    l.centre = body.lighter(0.35);
    l.fin = fin;
    l.fin_tip = fin.lighter(0.4);
    l.line = 3.5;
    l.pect_len = 0;
    l.eye_size = 0.2;
    l.bend = 0.15;
    l.iris = pal::red;
    return l;
}

// Angry brows over a pair of eyes.
Hook brows(double t, double u, double size) {
    // The lambda copies t, u and size because it runs later, from paint_creature, when this call's
    // parameters are gone. A caller passes the same t, u and size as for the eyes, otherwise the
    // brows float off them.
    return [=](cairo_t* cr, const Geo& g) {
        for (int side = -1; side <= 1; side += 2) {
            const Pt p = g.at(t, side * u);
            // Brow size follows the body's half width, so it scales with the boss. With g.rx() at
            // 100 and size 0.2, r is 20: the stroke is 9 wide and rises from 18 above the eye's
            // centre at the inner end to 32 above it at the outer end.
            const double r = g.rx() * size;
            cairo_new_path(cr);
            // Inner ends low, outer ends high: a scowl.
            cairo_move_to(cr, p.x - side * r * 1.1, p.y - r * 0.9);
            cairo_line_to(cr, p.x + side * r * 1.2, p.y - r * 1.6);
            set_colour(cr, pal::ink);
            cairo_set_line_width(cr, r * 0.45);
            cairo_stroke(cr);
        }
    };
}

Hook eyes_at(double t, double u, double size, Rgba iris) {
    // Draws a mirrored pair of eyes for a species that sets eye_size to 0, so that a hook can put
    // them in a place of its own choosing.
    return [=](cairo_t* cr, const Geo& g) {
        for (int side = -1; side <= 1; side += 2)
            eye(cr, g.at(t, side * u), g.rx() * size, iris, 3);
    };
}

Hook all(std::initializer_list<Hook> hooks) {
    // The hooks are copied into a vector because the array behind an initializer_list dies with
    // the calling expression, while the returned hook is kept and run once the species is built.
    // They run in list order, so a later one paints over an earlier one, and an empty hook is
    // skipped.
    std::vector<Hook> v(hooks);
    return [v](cairo_t* cr, const Geo& g) {
        for (const auto& h : v)
            if (h) h(cr, g);
    };
}

// What boss_species hands to boss_frame. The hook `under` is for parts that belong behind the
// body, such as glows and limb roots, and `over` for parts on top of it. A species may leave one
// unset, as the squid does with `over`.
struct BossLook {
    Look look;
    Hook under, over;
};

// Room numbers start at 1. Room 12 has no case of its own: the default branch draws it, and would
// also draw a number outside the range.
BossLook boss_species(int room) {
    BossLook b;
    // A reference, so that the assignments below land in the BossLook that is returned.
    Look& l = b.look;
    switch (room) {
        case 1: {  // giant octopus
            const Rgba skin = hex(0xe0453a);
            l = boss_look(skin, skin);
            l.tail = Tail::None;
            l.eye_size = 0;
            l.spots = 16;
            l.spot = hex(0xffb199).alpha(0.7);
            l.spot_size = 0.08;
            l.pulse = 0.04;
            l.bend = 0.05;
            b.under = all({aura(pal::coral, 0.9), [skin](cairo_t* cr, const Geo& g) {
                               // Arms 0 to 3 go on one side and 4 to 7 on the other, with j
                               // counting from the outermost inwards. For j = 0 the root is at u
                               // 0.75 with length 150; for j = 3 it is at u 0.3 with length 114.
                               // Adding k * 0.8 to the phase makes a wave run through the arms
                               // instead of moving them in step.
                               for (int k = 0; k < 8; ++k) {
                                   const double side = k < 4 ? -1 : 1, j = k % 4;
                                   const Pt base = g.at(0.72 + j * 0.06, side * (0.75 - j * 0.15));
                                   const double dir = side * (1.6 - j * 0.38);
                                   tentacle(cr, base, dir, 150 - j * 12, 20, -side * 1.6,
                                            g.phase() + k * 0.8, skin, 3, true);
                               }
                           }});
            // Eyes come before brows so that the brows lie on top. Both take the same three
            // numbers and must be changed together.
            b.over = all({eyes_at(0.62, 0.45, 0.2, pal::gold), brows(0.62, 0.45, 0.2)});
            break;
        }
        case 2: {  // king crab
            const Rgba shell = hex(0xf26b1d);
            l = boss_look(shell, shell);
            l.tail = Tail::None;
            l.eye_size = 0;
            l.spots = 20;
            l.spot = hex(0xffc38a).alpha(0.8);
            l.spot_size = 0.05;
            l.bend = 0.02;
            b.under =
                all({aura(pal::orange, 0.95), [shell](cairo_t* cr, const Geo& g) {
                         // The legs swing by changing their direction by up to 0.12 either way,
                         // and the phase given to tentacle stays 0, so the limb itself keeps one
                         // curve. The base directions are 1.9, 1.55 and 1.2 from front leg to
                         // rear.
                         for (int side = -1; side <= 1; side += 2)
                             for (int k = 0; k < 3; ++k) {
                                 const Pt base = g.at(0.45 + k * 0.17, side * 0.9);
                                 const double dir =
                                     side * (1.9 - k * 0.35) + 0.12 * std::sin(g.phase() + k);
                                 tentacle(cr, base, dir, 80, 11, side * 0.9, 0, shell.darker(0.1),
                                          3, false);
                             }
                         // Maps the sine from -1..1 to 0..1, the opening of the claws: half open
                         // at phase 0, wide at a quarter turn, shut at three quarters. The claws
                         // are drawn after the legs and so cover them where they meet.
                         const double open = 0.5 + 0.5 * std::sin(g.phase());
                         for (int side = -1; side <= 1; side += 2)
                             claw(cr, g.at(0.18, side * 0.8), side * 2.6, 70, 46, open, shell, 3);
                     }});
            b.over = [](cairo_t* cr, const Geo& g) {
                for (int side = -1; side <= 1; side += 2) {
                    // The stalk ends 16 pixels above p and the eye of radius 10 is centred 20
                    // above it, so the eye covers the stalk's cut end. Drawing the eye first would
                    // leave the dark line showing across it. These are fixed pixels and do not
                    // grow with the body.
                    const Pt p = g.at(0.04, side * 0.25);
                    cairo_new_path(cr);
                    cairo_move_to(cr, p.x, p.y + 10);
                    cairo_line_to(cr, p.x + side * 8, p.y - 16);
                    set_colour(cr, pal::ink);
                    cairo_set_line_width(cr, 7);
                    cairo_stroke(cr);
                    eye(cr, {p.x + side * 8, p.y - 20}, 10, pal::black, 3);
                }
            };
            break;
        }
        case 3: {  // giant lobster
            const Rgba shell = hex(0xc81d3a);
            l = boss_look(shell, shell.lighter(0.1));
            l.tail = Tail::Fan;
            l.tail_w = 1.5;
            // Tail segments: each band is 0.08 long with a gap of 0.04 to the next, so the starts
            // step by 0.12 from 0.5 to 0.86.
            l.bands = {{0.5, 0.58, shell.darker(0.1)},
                       {0.62, 0.7, shell.darker(0.1)},
                       {0.74, 0.82, shell.darker(0.1)},
                       {0.86, 0.94, shell.darker(0.1)}};
            l.eye_t = 0.08;
            l.eye_size = 0.18;
            l.bend = 0.08;
            b.under = all(
                {aura(pal::red, 0.55), [shell](cairo_t* cr, const Geo& g) {
                     for (int side = -1; side <= 1; side += 2) {
                         for (int k = 0; k < 4; ++k)
                             tentacle(cr, g.at(0.3 + k * 0.06, side * 0.9), side * 1.8, 50, 6,
                                      side * 0.6, g.phase() + k, shell.lighter(0.1), 2.5, false);
                         // Feelers start near the front edge at u 0.3 and are long and thin beside
                         // the legs: 190 by 4 against 50 by 6. Adding `side` to the phase sets the
                         // two apart by 2 radians, so they do not mirror each other.
                         const Pt n = g.at(0.02, side * 0.3);
                         tentacle(cr, n, side * 2.7, 190, 4, side * 2.2, g.phase() * 0.5 + side,
                                  shell, 2, false);
                     }
                     const double open = 0.5 + 0.5 * std::sin(g.phase());
                     for (int side = -1; side <= 1; side += 2)
                         claw(cr, g.at(0.14, side * 0.8), side * 2.5, 60, 44, open, shell, 3);
                 }});
            // The values 0.08 and 0.18 repeat eye_t and eye_size above. Move the eyes and these
            // must follow, or the scowl is left behind.
            b.over = brows(0.08, 0.72, 0.18);
            break;
        }
        case 4: {  // dragon turtle
            const Rgba shell = hex(0x1f9e8a), skin = hex(0x8ad0a0);
            l = boss_look(shell, skin);
            l.centre = hex(0x6fe0c0);
            l.tail = Tail::Spike;
            l.tail_len = 0.5;
            l.tail_w = 0.2;
            l.eye_size = 0;
            l.bend = 0.03;
            b.under = all({aura(pal::teal, 0.7), turtle_under(skin)});
            b.over = all(
                {shell_plates(shell), [](cairo_t* cr, const Geo& g) {
                     // Golden spikes along the ridge and horns on the head.
                     for (int k = 0; k < 4; ++k) {
                         // Four stars sit on the midline at t 0.3, 0.45, 0.6 and 0.75. They come
                         // after shell_plates in the list, which is what keeps them on top of the
                         // shell.
                         const Pt p = g.at(0.3 + k * 0.15, 0);
                         cairo_new_path(cr);
                         star(cr, p.x, p.y, 18, 7, 4, -90);
                         fill_shape(cr, pal::gold_light, pal::gold_dark, p.y - 18, p.y + 18, 2.5);
                     }
                     const Pt h = g.at(0, 0);
                     for (int side = -1; side <= 1; side += 2) {
                         cairo_new_path(cr);
                         cairo_move_to(cr, h.x + side * 12, h.y - 4);
                         // The first curve runs up the outer edge to the tip, 44 out and 44 up;
                         // the second comes back along the inner edge to the head. Multiplying the
                         // x offsets by side gives the mirrored horn from the same numbers.
                         cairo_curve_to(cr, h.x + side * 30, h.y - 20, h.x + side * 40, h.y - 30,
                                        h.x + side * 44, h.y - 44);
                         cairo_curve_to(cr, h.x + side * 30, h.y - 30, h.x + side * 22, h.y - 14,
                                        h.x + side * 4, h.y - 12);
                         cairo_close_path(cr);
                         fill_shape(cr, pal::gold_light, pal::gold_dark, h.y - 44, h.y, 2.5);
                     }
                 }});
            break;
        }
        case 5: {  // jellyfish queen
            const Rgba bell = hex(0xff7ad0);
            l = boss_look(bell.alpha(0.92), bell);
            l.centre = hex(0xffd6f2);
            l.tail = Tail::None;
            l.pulse = 0.08;
            l.eye_t = 0.55;
            l.eye_size = 0.13;
            l.iris = pal::violet;
            l.spots = 12;
            l.spot = pal::white.alpha(0.45);
            l.spot_size = 0.07;
            l.bend = 0;
            b.under = all({aura(pal::pink, 0.9), [](cairo_t* cr, const Geo& g) {
                               for (int k = 0; k < 9; ++k) {
                                   // Nine tentacles spread evenly over the rim: k = 0 gives -0.85,
                                   // k = 4 gives 0 and k = 8 gives 0.85. The middle one is 200
                                   // long and the outermost 149, and a direction of u * 0.5 fans
                                   // them outwards. Colours alternate on k, so both outer ones are
                                   // pink.
                                   const double u = -0.85 + k * 0.2125;
                                   const Pt base = g.at(0.96, u);
                                   const Rgba c = k % 2 ? hex(0x9be8ff) : hex(0xffb3e6);
                                   tentacle(cr, base, u * 0.5, 200 - std::abs(u) * 60, 9, u * 0.8,
                                            g.phase() + k * 0.7, c.alpha(0.9), 2.5, false);
                               }
                           }});
            b.over = crown(pal::cyan);
            break;
        }
        case 6: {  // giant squid
            const Rgba skin = hex(0x8e5bd9);
            l = boss_look(skin, skin);
            l.centre = hex(0xd0b5ff);
            l.tail = Tail::None;
            l.spots = 26;
            l.spot = hex(0x5b2a9e).alpha(0.6);
            l.spot_size = 0.1;
            // The eyes sit far down the body, close to the end at t = 1 where the two long
            // tentacles start.
            l.eye_t = 0.82;
            l.eye_size = 0.3;
            l.iris = pal::gold;
            l.bend = 0.08;
            b.under =
                all({aura(pal::violet, 0.6), squid_arms(skin), [skin](cairo_t* cr, const Geo& g) {
                         for (int side = -1; side <= 1; side += 2)
                             tentacle(cr, g.at(1, side * 0.5), side * 0.35, 130, 9, -side * 0.9,
                                      g.phase() + side, skin.lighter(0.1), 3, true);
                     }});
            break;
        }
        case 7: {  // blue whale
            const Rgba skin = hex(0x4f7fc0);
            l = boss_look(skin, skin.darker(0.05));
            l.centre = hex(0x8fb6e8);
            l.tail = Tail::Flukes;
            l.tail_w = 1.5;
            l.tail_len = 0.9;
            l.pect_len = 1.0;
            l.pect_w = 0.35;
            l.pect_t = 0.35;
            l.spots = 30;
            l.spot = hex(0xc8dcf5).alpha(0.55);
            l.spot_size = 0.05;
            l.eye_t = 0.2;
            l.eye_size = 0.08;
            l.iris = pal::black;
            b.under = aura(pal::sea_light, 0.5);
            b.over = [](cairo_t* cr, const Geo& g) {
                // Blowhole and a spout of spray.
                const Pt p = g.at(0.12, 0);
                cairo_new_path(cr);
                ellipse(cr, p.x, p.y, 8, 4);
                fill_solid(cr, pal::ink);
                for (int k = 0; k < 5; ++k) {
                    // In cairo y grows downwards, so -M_PI / 2 points straight up. The five drops
                    // fan out from it in steps of 0.35, from -0.7 to 0.7 radians, and each moves
                    // between 12 and 24 pixels from the blowhole at its own point in the cycle.
                    const double a = -M_PI / 2 + (k - 2) * 0.35;
                    const double d = 18 + 6 * std::sin(g.phase() + k);
                    glossy_ball(cr, p.x + std::cos(a) * d, p.y + std::sin(a) * d, 5 + k % 2 * 2,
                                pal::foam, 1.5);
                }
            };
            break;
        }
        case 8: {  // anglerfish
            const Rgba skin = hex(0x5a3d5c);
            l = boss_look(skin, hex(0x7a4f7e));
            l.centre = hex(0x8a6a8c);
            l.tail = Tail::Round;
            l.tail_w = 0.9;
            l.pect_len = 0.8;
            l.pect_w = 0.5;
            l.pect_t = 0.5;
            l.spots = 18;
            l.spot = hex(0x3a2540).alpha(0.6);
            l.spot_size = 0.08;
            l.eye_t = 0.3;
            l.eye_size = 0.14;
            l.iris = pal::gold;
            b.under = aura(pal::cyan, 0.6);
            b.over = all({[](cairo_t* cr, const Geo& g) {
                              // The wide jaw full of teeth.
                              const Pt n = g.at(0.1, 0);
                              // Only the height of the mouth depends on the phase: the factor runs
                              // from 0.7 to 1.3, so h goes from 0.21 to 0.39 of g.rx() while the
                              // width stays at 0.8.
                              const double w = g.rx() * 0.8,
                                           h = g.rx() * 0.3 * (1 + 0.3 * std::sin(g.phase()));
                              cairo_new_path(cr);
                              ellipse(cr, n.x, n.y, w, h);
                              fill_solid(cr, hex(0x2a0f20));
                              stroke_solid(cr, pal::ink, 3);
                              for (int k = 0; k < 9; ++k) {
                                  // Nine teeth a row, from -0.85 w through about the middle at k =
                                  // 4 to 0.83 w. The row's y is taken from h, so the teeth travel
                                  // with the opening lips, while `- side * 11` turns the tips of
                                  // both rows towards the centre.
                                  const double x = n.x - w * 0.85 + k * w * 0.21;
                                  for (int side = -1; side <= 1; side += 2) {
                                      cairo_new_path(cr);
                                      const double y = n.y + side * h * 0.85;
                                      cairo_move_to(cr, x - 5, y);
                                      cairo_line_to(cr, x, y - side * 11);
                                      cairo_line_to(cr, x + 5, y);
                                      cairo_close_path(cr);
                                      fill_solid(cr, pal::white);
                                      stroke_solid(cr, pal::ink, 1.2);
                                  }
                              }
                          },
                          lure(pal::cyan), brows(0.3, 0.72, 0.14)});
            break;
        }
        case 9: {  // sea serpent
            const Rgba skin = hex(0x1fae6a);
            l = boss_look(skin, hex(0xff7a3a));
            l.centre = hex(0x9bf0a0);
            l.edge = hex(0x0b6b40);
            l.scales = true;
            // Seven golden rings, each 0.03 long, with starts 0.1 apart from 0.22 to 0.82. They
            // are appended, which relies on boss_look having left the list empty.
            for (int k = 0; k < 7; ++k)
                l.bands.push_back(
                    {0.22 + k * 0.1, 0.25 + k * 0.1, hex(0xffd23f).alpha(0.9), false});
            l.tail = Tail::Fan;
            l.tail_w = 1.6;
            l.pect_len = 1.3;
            l.pect_w = 0.55;
            l.pect_t = 0.2;
            l.pelvic_t = 0.62;
            l.pelvic_len = 1.0;
            l.bend = 0.35;
            // The body painter's eyes are turned off because the head drawn in `over` would cover
            // that area; it brings its own eyes.
            l.eye_size = 0;
            b.under = aura(pal::green, 0.35);
            b.over = [](cairo_t* cr, const Geo& g) {
                // A crest of spines down the back.
                for (int k = 0; k < 12; ++k) {
                    // Spines run from t 0.16 to 0.875. Each reaches back 0.05 to q, less than the
                    // 0.065 step, so neighbours leave a small gap. Taking the width from g.half(t)
                    // makes them narrow with the body.
                    const double t = 0.16 + k * 0.065;
                    const Pt p = g.at(t, 0), q = g.at(t + 0.05, 0);
                    const double wd = g.half(t) * 0.22;
                    cairo_new_path(cr);
                    cairo_move_to(cr, p.x - wd, p.y + 6);
                    cairo_line_to(cr, p.x, p.y - 10);
                    cairo_line_to(cr, p.x + wd, p.y + 6);
                    cairo_line_to(cr, q.x, q.y);
                    cairo_close_path(cr);
                    fill_shape(cr, hex(0xff9a4a), hex(0xd0401a), p.y - 10, q.y, 2);
                }
                // The dragon head: wider than the neck, a snout, horns and fierce eyes.
                const Pt h = g.at(0.05, 0);
                // The head is sized from g.rx() and not from the local body width, which keeps it
                // broader than the neck. It is painted after the crest and hides whatever part of
                // the front spines it overlaps.
                const double hw = g.rx() * 1.25, hl = g.rx() * 1.3;
                cairo_new_path(cr);
                cairo_move_to(cr, h.x, h.y - hl * 0.75);
                cairo_curve_to(cr, h.x + hw * 0.6, h.y - hl * 0.75, h.x + hw, h.y - hl * 0.1,
                               h.x + hw * 0.8, h.y + hl * 0.45);
                cairo_curve_to(cr, h.x + hw * 0.5, h.y + hl * 0.8, h.x - hw * 0.5, h.y + hl * 0.8,
                               h.x - hw * 0.8, h.y + hl * 0.45);
                cairo_curve_to(cr, h.x - hw, h.y - hl * 0.1, h.x - hw * 0.6, h.y - hl * 0.75, h.x,
                               h.y - hl * 0.75);
                cairo_close_path(cr);
                // These three greens repeat l.centre, skin and l.edge set above. The hook does not
                // capture them, so a new body colour has to be entered here too or the head will
                // not match.
                fill_radial(cr, h.x, h.y, hw,
                            {{0, hex(0x9bf0a0)}, {0.7, hex(0x1fae6a)}, {1, hex(0x0b6b40)}}, 0,
                            -hl * 0.3);
                stroke_solid(cr, pal::ink, 3.5);
                cairo_new_path(cr);
                for (int side = -1; side <= 1; side += 2) {
                    cairo_new_path(cr);
                    cairo_arc(cr, h.x + side * hw * 0.18, h.y - hl * 0.6, 3, 0, 2 * M_PI);
                    fill_solid(cr, pal::ink);
                    cairo_new_path(cr);
                    // The horn starts on the cheek and sweeps back past the head, its tip at 1.45
                    // hw out and 1.1 hl down. It is drawn before the eye, so the eye stays whole
                    // where they meet.
                    cairo_move_to(cr, h.x + side * hw * 0.5, h.y + hl * 0.25);
                    cairo_curve_to(cr, h.x + side * hw * 1.0, h.y + hl * 0.3, h.x + side * hw * 1.3,
                                   h.y + hl * 0.6, h.x + side * hw * 1.45, h.y + hl * 1.1);
                    cairo_curve_to(cr, h.x + side * hw * 1.1, h.y + hl * 0.75,
                                   h.x + side * hw * 0.9, h.y + hl * 0.55, h.x + side * hw * 0.55,
                                   h.y + hl * 0.45);
                    cairo_close_path(cr);
                    fill_shape(cr, pal::gold_light, pal::gold_dark, h.y + hl * 0.3, h.y + hl * 1.3,
                               2.5);
                    const Pt e{h.x + side * hw * 0.5, h.y};
                    const double er = g.rx() * 0.28;
                    eye(cr, e, er, pal::red, 3);
                    // The same scowl as brows(), with equal factors, repeated here because this
                    // eye is placed from the head's centre by hw and not by a t and u on the body.
                    cairo_new_path(cr);
                    cairo_move_to(cr, e.x + side * er * 1.2, e.y - er * 1.5);
                    cairo_line_to(cr, e.x - side * er * 1.1, e.y - er * 0.9);
                    set_colour(cr, pal::ink);
                    cairo_set_line_width(cr, er * 0.45);
                    cairo_stroke(cr);
                }
            };
            break;
        }
        case 10: {  // puffer king
            const Rgba skin = hex(0xffd23f);
            l = boss_look(skin, hex(0xffa41c));
            l.centre = hex(0xfff6c8);
            l.tail = Tail::Fan;
            l.tail_w = 0.7;
            l.pect_len = 0.5;
            l.pect_w = 0.35;
            l.pect_t = 0.45;
            l.spots = 24;
            l.spot = hex(0xb86b12).alpha(0.75);
            l.spot_size = 0.07;
            l.pulse = 0.06;
            l.eye_t = 0.28;
            l.eye_size = 0.16;
            b.under = all({aura(pal::gold, 0.75), spikes(30, 0.3, hex(0xfff6c8))});
            // The brows repeat eye_t 0.28 and eye_size 0.16; the crown comes last and lies over
            // them.
            b.over = all({brows(0.28, 0.72, 0.16), crown(pal::red)});
            break;
        }
        case 11: {  // narwhal
            const Rgba skin = hex(0xcfd9e6);
            l = boss_look(skin, skin.darker(0.1));
            l.centre = hex(0xf4f8fc);
            l.edge = hex(0x8193a8);
            l.tail = Tail::Flukes;
            l.tail_w = 1.6;
            l.tail_len = 0.9;
            l.pect_len = 0.9;
            l.pect_w = 0.35;
            l.spots = 40;
            l.spot = hex(0x6b7d93).alpha(0.6);
            l.spot_size = 0.06;
            l.eye_t = 0.14;
            l.eye_size = 0.1;
            l.iris = pal::blue;
            b.under = aura(pal::cyan, 0.55);
            b.over = [](cairo_t* cr, const Geo& g) {
                // The spiral tusk, up to the picture's top.
                const Pt n = g.at(0, 0);
                // Adding 248 to the nose's y puts the tip at y = -248 wherever the nose is: with
                // n.y at -100 the tusk is 148 long, with -120 it is 128. A picture that reaches
                // less far up would cut it off.
                const double len = n.y + 248;
                cairo_new_path(cr);
                cairo_move_to(cr, n.x - 9, n.y + 6);
                cairo_line_to(cr, n.x, n.y - len);
                cairo_line_to(cr, n.x + 9, n.y + 6);
                cairo_close_path(cr);
                fill_shape(cr, hex(0xfff8e0), hex(0xd9c89a), n.y - len, n.y, 2.5);
                for (int k = 1; k < 9; ++k) {
                    // The groove's half width shrinks with height as the tusk does: at k = 3, a
                    // third of the way up, it is 6 of the 9 at the root. The loop ends at 8
                    // because at k = 9 the width is zero. The ends lie 4 below and 4 above y,
                    // which gives the slant of a twist.
                    const double y = n.y - len * k / 9.0, w = 9 * (1 - k / 9.0);
                    cairo_new_path(cr);
                    cairo_move_to(cr, n.x - w, y + 4);
                    cairo_line_to(cr, n.x + w, y - 4);
                    set_colour(cr, hex(0xa89060));
                    cairo_set_line_width(cr, 1.5);
                    cairo_stroke(cr);
                }
            };
            break;
        }
        default: {  // abyss leviathan
            const Rgba skin = hex(0x3b5bdb);
            l = boss_look(skin, hex(0xffc93c));
            l.centre = hex(0x9fc0ff);
            l.edge = hex(0x1c2f8a);
            l.scales = true;
            l.tail = Tail::Fan;
            l.tail_w = 1.5;
            l.pect_len = 1.5;
            l.pect_w = 0.55;
            l.pect_t = 0.2;
            l.pelvic_t = 0.65;
            l.pelvic_len = 1.1;
            // Replaces the tip colour that boss_look worked out from the fin, so it has to come
            // after that call.
            l.fin_tip = hex(0xff4d4d);
            l.bend = 0.45;
            l.eye_t = 0.07;
            l.eye_size = 0.26;
            b.under = all({aura(pal::violet, 0.5), barbels(pal::gold, 2.6)});
            b.over = all({[](cairo_t* cr, const Geo& g) {
                              // Antlers.
                              const Pt h = g.at(0.1, 0);
                              for (int side = -1; side <= 1; side += 2) {
                                  cairo_new_path(cr);
                                  cairo_move_to(cr, h.x + side * 14, h.y);
                                  cairo_curve_to(cr, h.x + side * 40, h.y - 10, h.x + side * 60,
                                                 h.y - 30, h.x + side * 64, h.y - 60);
                                  // A second move_to starts the side tine as a separate piece of
                                  // the same path. Both are stroked together, first 12 wide in ink
                                  // and then 7 wide in cream, which leaves 2.5 of outline on
                                  // either side and no ink line across the joint.
                                  cairo_move_to(cr, h.x + side * 40, h.y - 12);
                                  cairo_line_to(cr, h.x + side * 34, h.y - 40);
                                  set_colour(cr, pal::ink);
                                  cairo_set_line_width(cr, 12);
                                  cairo_stroke_preserve(cr);
                                  set_colour(cr, hex(0xfff0c0));
                                  cairo_set_line_width(cr, 7);
                                  cairo_stroke(cr);
                              }
                          },
                          brows(0.07, 0.72, 0.26)});
            break;
        }
    }
    return b;
}

Image boss_frame(int room, int frame) {
    const BossArt& a = boss_art(room);
    const BossLook bl = boss_species(room);
    // The product starts with a double, so the division by a.frames is not an integer one. With 8
    // frames, frame 2 has phase pi / 2 and frame 7 stops one step short of a full turn, so the
    // picture of frame 0 is not repeated at the end.
    return paint_creature(a.width, a.height, a.body, bl.look, 2 * M_PI * frame / a.frames, bl.under,
                          bl.over);
}

// The cleared portrait: the boss on a gold medal with a green tick.
Image cleared(int room) {
    const int d = 76;
    Canvas c(d, d);
    cairo_t* cr = c;
    cairo_new_path(cr);
    cairo_arc(cr, d / 2.0, d / 2.0, d / 2.0 - 3, 0, 2 * M_PI);
    fill_radial(cr, d / 2.0, d / 2.0, d / 2.0,
                {{0, pal::gold_light}, {0.75, pal::gold}, {1, pal::gold_dark}}, -10, -12);
    stroke_solid(cr, pal::ink, 2.5);
    cairo_new_path(cr);
    cairo_arc(cr, d / 2.0, d / 2.0, d / 2.0 - 9, 0, 2 * M_PI);
    fill_solid(cr, pal::sea_mid);
    stroke_solid(cr, pal::gold_dark, 2);
    cairo_save(cr);
    // The clip takes the disc path that the fill and stroke above leave in place. Starting a new
    // path before it would leave nothing to clip to, and the boss would vanish.
    cairo_clip(cr);
    const Image f = boss_frame(room, 0);
    // Fits the longer side into 56 pixels and keeps the proportions. A 560 by 400 frame gets s =
    // 0.1, becomes 56 by 40 and is placed at (10, 18), centred in the 76 pixel medal.
    const double s = (d - 20.0) / std::max(f.width(), f.height());
    paint_image(cr, f, (d - f.width() * s) / 2, (d - f.height() * s) / 2, s);
    // Lifts the clip before the badge is drawn, since the badge reaches out past the inner disc
    // and over the gold rim.
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_arc(cr, d - 16, d - 16, 12, 0, 2 * M_PI);
    fill_radial(cr, d - 16, d - 16, 12, {{0, pal::lime}, {1, pal::green}});
    stroke_solid(cr, pal::ink, 2);
    cairo_new_path(cr);
    cairo_move_to(cr, d - 22, d - 16);
    cairo_line_to(cr, d - 17, d - 11);
    cairo_line_to(cr, d - 9, d - 21);
    set_colour(cr, pal::white);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return c.image();
}

void write_boss(Package& pkg, int room) {
    const std::string r = std::to_string(room);
    Sheet sheet("boss/boss" + r + ".plist", "boss/boss" + r + ".zeq");
    const BossArt& a = boss_art(room);
    // Frame names count from 1 while the phase counts from 0, so frame 0 of room 3 is "boss3
    // (1).png". Just the first frame goes to the review sheet.
    for (int i = 0; i < a.frames; ++i) {
        Image img = boss_frame(room, i);
        if (i == 0) review("boss", "boss " + r, img);
        sheet.add("boss" + r + " (" + std::to_string(i + 1) + ").png", img);
    }
    Image h = cleared(room);
    review("boss", "boss " + r + " cleared", h);
    sheet.add("boss" + r + "_h.png", h);
    // Writing comes last, once the frames and the portrait are in the sheet.
    sheet.write(pkg);
}

}  // namespace
}  // namespace assetgen::art

// One step per room, and each fills its own sheet, so they do not depend on one another. They must
// stay in this source file because write_boss is in an unnamed namespace.
ASSETGEN_STEP(boss_01) { assetgen::art::write_boss(pkg, 1); }
ASSETGEN_STEP(boss_02) { assetgen::art::write_boss(pkg, 2); }
ASSETGEN_STEP(boss_03) { assetgen::art::write_boss(pkg, 3); }
ASSETGEN_STEP(boss_04) { assetgen::art::write_boss(pkg, 4); }
ASSETGEN_STEP(boss_05) { assetgen::art::write_boss(pkg, 5); }
ASSETGEN_STEP(boss_06) { assetgen::art::write_boss(pkg, 6); }
ASSETGEN_STEP(boss_07) { assetgen::art::write_boss(pkg, 7); }
ASSETGEN_STEP(boss_08) { assetgen::art::write_boss(pkg, 8); }
ASSETGEN_STEP(boss_09) { assetgen::art::write_boss(pkg, 9); }
ASSETGEN_STEP(boss_10) { assetgen::art::write_boss(pkg, 10); }
ASSETGEN_STEP(boss_11) { assetgen::art::write_boss(pkg, 11); }
ASSETGEN_STEP(boss_12) { assetgen::art::write_boss(pkg, 12); }
