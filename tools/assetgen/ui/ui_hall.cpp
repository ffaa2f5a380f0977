// The hall's own sheet (hall/gamehall1): room cards with their titles and locks, the ambient fish
// and gulls, and the panels only the hall opens (login calendar, free gold, boss challenge, skill
// cards). The sheet is released when a fishing room loads, so nothing here is used elsewhere.
#include <cmath>
#include <string>

#include "kit/contact_sheet.h"
#include "kit/sheet.h"
#include "ui/ui_widgets.h"

namespace assetgen {
namespace {

using namespace ui;
// Draws the pictures of one sprite sheet with cairo and registers them under fixed file names. The
// small functions in the unnamed namespace each return a finished Image and keep no state between
// calls; the ASSETGEN_STEP blocks at the end choose the names, sizes and frame counts and pass the
// results to add(), which feeds both the sheet and the review page. The drawing code leans on one
// habit throughout: the fill and stroke helpers leave the current path in place, so a shape is
// filled, stroked and then dropped with cairo_new_path before the next one begins. Coordinates run
// downwards from the top left, as cairo has them.
constexpr double kPi = 3.14159265358979323846;

// The two names identify the sheet, and the reference lets separate steps add to the same one
// instead of building a copy.
Sheet& hall() { return shared_sheet("hall/gamehall1.plist", "hall/gamehall1.pvr.ccz"); }

// The group decides where the picture is listed for review and has no effect on the sheet. The
// fish and gull frames pass "hall life" so that they don't crowd the panel pictures.
void add(const std::string& name, const Image& img, const char* group = "panel") {
    hall().add(name, img);
    review(group, name, img);
}
// The "_d" picture is derived from the normal one, so the two states can't drift apart when the
// drawing changes. The stem comes without an extension: "hall_fruit" gives hall_fruit.png and
// hall_fruit_d.png.
void add_pair(const std::string& stem, const Image& normal) {
    add(stem + ".png", normal);
    add(stem + "_d.png", pressed(normal));
}

// ---- room carousel ----

Image room_card() {
    const int w = 340, h = 320;
    Canvas c(w, h);
    cairo_t* cr = c;
    // The outline is handed over as a function, not as a ready path, so cartoon_shape can lay it
    // down itself as often as it needs. The box after it repeats the same numbers and has to
    // change together with them.
    auto outer = [&](cairo_t* k) { rounded_rect(k, 6, 6, w - 12, h - 12, 40); };
    cartoon_shape(cr, outer, 6, 6, w - 12, h - 12,
                  {pal::gold_light, pal::gold_dark, pal::ink, 4, true, false});
    // A porthole of sea in the middle, where the boss swims.
    cairo_new_path(cr);
    // This one path is used three times: for the sea fill, for its ink edge and then for the clip.
    // It spans 22 to 318 across and 22 to 298 down, which leaves a 16 pixel gold rim inside the
    // card.
    rounded_rect(cr, 22, 22, w - 44, h - 44, 30);
    fill_radial(cr, w / 2.0, h * 0.55, 220,
                {{0, pal::sea_light}, {0.6, pal::sea_mid}, {1, pal::sea_deep}});
    stroke_solid(cr, pal::ink, 3);
    cairo_save(cr);
    // cairo_clip consumes the path and confines what follows to the porthole, so rays, sand and
    // weed may run past its edge on purpose. The matching cairo_restore lifts the clip again
    // before the rivets are drawn on the rim.
    cairo_clip(cr);
    // A constant seed keeps the scatter independent of time and of other pictures. Rays, weed and
    // bubbles draw from the same sequence in turn, so adding or removing one draw moves everything
    // placed after it.
    Rng rng(17);
    // Light shafts that lean to the right: 40 pixels wide at the top and 50 at the bottom. For bx
    // = 100 the top runs from 80 to 120 and the bottom from 110 to 160, while the white fades from
    // 0.18 to nothing.
    for (int i = 0; i < 5; ++i) {
        const double bx = rng.range(30, w - 30);
        cairo_move_to(cr, bx - 20, 22);
        cairo_line_to(cr, bx + 20, 22);
        cairo_line_to(cr, bx + 60, h);
        cairo_line_to(cr, bx + 10, h);
        cairo_close_path(cr);
        fill_linear(cr, 0, 22, 0, h, {{0, pal::white.alpha(0.18)}, {1, pal::white.alpha(0)}});
        cairo_new_path(cr);
    }
    cairo_move_to(cr, 0, h - 22);
    // The sine makes an uneven sand line from nine points 42.5 pixels apart. The height starts at
    // 270 for i = 0, rises to about 260 for i = 1 and stays between 260 and 280.
    for (int i = 0; i <= 8; ++i) cairo_line_to(cr, w * i / 8.0, h - 50 - 10 * std::sin(i * 1.7));
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fill_linear(cr, 0, h - 70, 0, h, {{0, pal::sand}, {1, pal::sand_dark}});
    cairo_new_path(cr);
    // Weed stalks start 85 pixels apart, shifted by up to 10 either way, and their tips end
    // between 190 and 220 from the top. The base at 280 lies at or below the sand line, so the
    // stalks seem to grow out of it.
    for (int i = 0; i < 4; ++i) {
        const double sx = 40 + i * 85 + rng.range(-10, 10);
        cairo_move_to(cr, sx, h - 40);
        cairo_curve_to(cr, sx - 12, h - 80, sx + 12, h - 100, sx, h - 130 + rng.range(0, 30));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The same curve is stroked twice, wide ink first and colour on top. With widths 9 and 6
        // this leaves a 1.5 pixel outline on both sides; in the other order the ink would hide the
        // colour.
        stroke_solid(cr, pal::ink, 9);
        stroke_solid(cr, i % 2 ? pal::green : pal::lime, 6);
        cairo_new_path(cr);
    }
    for (int i = 0; i < 12; ++i) {
        cairo_arc(cr, rng.range(30, w - 30), rng.range(60, h - 80), rng.range(2, 6), 0, 2 * kPi);
        stroke_solid(cr, pal::white.alpha(0.5), 1.2);
        // cairo_arc joins itself to an existing current point with a straight line, so without
        // this reset the bubbles would be strung together by strokes.
        cairo_new_path(cr);
    }
    cairo_restore(cr);
    // Restoring the state brings back the old clip and line cap but not the old path, since cairo
    // keeps the path outside the saved state. It is therefore cleared separately.
    cairo_new_path(cr);
    // Rivets around the rim.
    for (int i = 0; i < 6; ++i) {
        // Six positions from 40 to 300, 52 pixels apart. The heights 14 and h - 14 are the middle
        // of the rim, which lies between 6 and 22 from the card's edge.
        const double x = 40 + i * (w - 80) / 5.0;
        glossy_ball(cr, x, 14, 4.5, pal::gold_light, 1.5);
        glossy_ball(cr, x, h - 14, 4.5, pal::gold_light, 1.5);
    }
    return c.image();
}

// Rooms count from 1, so room 1 reads entry 0 and room 12 reads entry 11. The number is not
// checked here: callers have to stay within 1 to 12, and the loop in ui_hall_rooms must grow
// together with this table.
const char* room_name(int room) {
    // Each room is named after the boss that lives there.
    static const char* names[] = {"OCTOPUS REEF",  "CRAB COVE",     "LOBSTER ROCKS",
                                  "TURTLE BAY",    "JELLY CAVES",   "SQUID TRENCH",
                                  "WHALE SONG",    "ANGLER DEPTHS", "SERPENT STRAIT",
                                  "PUFFER PALACE", "NARWHAL ICE",   "LEVIATHAN ABYSS"};
    return names[room - 1];
}

// The plank holds two separate texts, and both go through fit_text, so a longer name or a
// two-digit number is held to its own width limit instead of running into the other.
Image room_title(int room) {
    const int w = 260, h = 54;
    Canvas c(w, h);
    cairo_t* cr = c;
    auto plank = [&](cairo_t* k) { rounded_rect(k, 4, 6, w - 8, h - 12, 16); };
    cartoon_shape(cr, plank, 4, 6, w - 8, h - 12,
                  {pal::wood.lighter(0.3), pal::wood_dark, pal::ink, 3, true, true});
    // Room number in a gold medallion on the left.
    glossy_ball(cr, 28, h / 2.0, 19, pal::gold, 2.5);
    TextStyle num = caption(22, pal::white);
    draw_text(cr, std::to_string(room), 28, h / 2.0, fit_text(std::to_string(room), num, 30));
    TextStyle ts = caption(20, pal::white);
    ts.fill_bottom = pal::gold_light;
    ts.outline_width = 3;
    // Centred at 146 with at most 196 pixels, the name stays between 48 and 244. That starts just
    // right of the medallion, which ends at 47, and stops short of the plank's edge at 256.
    draw_text(cr, room_name(room), 146, h / 2.0, fit_text(room_name(room), ts, 196));
    return c.image();
}

// The disc is partly transparent and gets more so towards its rim, from 0.85 to 0.6, so what lies
// beneath still shows through. The chains are drawn over it, and the padlock is a separate
// picture.
Image lock_backdrop() {
    const int d = 200;
    Canvas c(d, d);
    cairo_t* cr = c;
    cairo_new_path(cr);
    cairo_arc(cr, d / 2.0, d / 2.0, d / 2.0 - 6, 0, 2 * kPi);
    fill_radial(cr, d / 2.0, d / 2.0, d / 2.0, {{0, hex(0x1b2a44, 0.85)}, {1, hex(0x05101f, 0.6)}});
    stroke_solid(cr, pal::silver_dark, 3);
    cairo_new_path(cr);
    // Crossed chains.
    for (int s = -1; s <= 1; s += 2) {
        for (int i = 0; i < 9; ++i) {
            // Runs from about -0.89 to 0.89 with 0 at the fifth link, so both chains cross in the
            // middle of the picture. With s = -1 the chain climbs to the right, with s = 1 it
            // falls.
            const double t = (i - 4) / 4.5;
            const double x = d / 2.0 + t * 80, y = d / 2.0 + s * t * 80;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // The first term lays the link along its chain, the second turns odd links by a
            // quarter turn so that long and short sides alternate. Neighbours sit about 25 pixels
            // apart, and their half lengths of 13 and 7 plus the ink width are just enough to make
            // them touch.
            cairo_rotate(cr, s * kPi / 4 + (i % 2) * kPi / 2);
            ellipse(cr, 0, 0, 13, 7);
            stroke_solid(cr, pal::ink, 6);
            stroke_solid(cr, pal::silver, 3.5);
            cairo_new_path(cr);
            cairo_restore(cr);
        }
    }
    return c.image();
}

Image big_lock(int w, int h) {
    Canvas c(w, h);
    // The size comes from the shorter side so the lock fits either shape: 110 by 130 gives 50.6
    // and 36 by 42 gives about 16.6. The small lock is drawn afresh, not scaled down from the
    // large one.
    icon_lock(c, w / 2.0, h * 0.5, std::min(w, h) * 0.46);
    return c.image();
}

// ---- ambient life ----

FishLook hall_fish_look(int kind) {
    switch (kind) {
        case 1:
            return {hex(0xfff06a), hex(0xf5b700), hex(0xffb347), pal::white, 0, 1.0, 0.62};
        case 2:
            return {hex(0xffa04d), hex(0xe65c00), hex(0xff7b2e), pal::white, 3, 1.0, 0.5};
        default:
            return {hex(0x6fb8ff), hex(0x1f4fbf), hex(0xffd23f), hex(0x0b1f5c), 1, 1.05, 0.55};
    }
}

Image hall_fish(int kind, int frame, int frames) {
    Canvas c(200, 110);
    // Frames count from 1 and the phase stops short of 1: with five frames it goes 0, 0.2, 0.4,
    // 0.6, 0.8. The loop can then return to the first frame without showing the same pose twice.
    // The cast keeps the division from being done in integers.
    side_fish(c, 104, 56, 150, hall_fish_look(kind), static_cast<double>(frame - 1) / frames);
    return c.image();
}

// Gulls face left; the wings beat up and down through the seven frames. Thick ink, because the
// hall shows them at a fifth of this size.
Image gull(int frame) {
    const int w = 240, h = 180;
    Canvas c(w, h);
    cairo_t* cr = c;
    // Frame 1 has lift 1, wings fully up; frames 4 and 5 are the lowest with about -0.9. Dividing
    // by 7 and not by 6 keeps the last frame different from the first, so the beat repeats
    // smoothly.
    const double phase = (frame - 1) / 7.0, lift = std::cos(phase * 2 * kPi);
    const double cx = 124, cy = 96;
    // Draws one wing from the shared lift. dx shifts the whole wing sideways and reach sets how
    // far the tip travels, so the far and near wing beat together yet don't cover each other
    // exactly.
    auto wing = [&](double dx, double reach, const Rgba& top, const Rgba& bottom) {
        // For the near wing (dx 0, reach 70) the tip is at x 164 and its height goes from 18 in
        // frame 1 to about 151 in frame 4, which stays inside the 180 pixel canvas.
        const double tip_x = cx + 40 + dx, tip_y = cy - 8 - reach * lift;
        // The elbow follows the tip with 0.55 of its travel, and the extra 6 pixels hold it a
        // little higher, so the wing bends instead of swinging like a board.
        const double elbow_x = cx + 8 + dx, elbow_y = cy - 8 - reach * 0.55 * lift - 6;
        auto path = [&](cairo_t* k) {
            cairo_move_to(k, cx - 28 + dx, cy - 6);
            cairo_curve_to(k, cx - 24 + dx, elbow_y - 4, elbow_x - 10, elbow_y - 6, tip_x, tip_y);
            cairo_curve_to(k, elbow_x + 12, elbow_y + 14, cx + 20 + dx, cy - 2, cx + 26 + dx,
                           cy - 4);
            cairo_close_path(k);
        };
        // The box has to follow the wing, because the tip is above the shoulder on the upstroke
        // and below it on the downstroke. Frame 1 gives 18 to 96, frame 4 gives 86 to about 151.
        const double y0 = std::min(tip_y, cy - 10), y1 = std::max(tip_y, cy);
        cartoon_shape(cr, path, cx - 30 + dx, y0, tip_x - cx + 30, y1 - y0 + 4,
                      {top, bottom, pal::ink, 6, false, false});
        cairo_new_path(cr);
        // The dark patch is moved 6 pixels from the tip back towards the body, which means
        // downwards while the wing is raised and upwards while it is lowered.
        cairo_arc(cr, tip_x - 4, tip_y + (lift > 0 ? 6 : -6), 10, 0, 2 * kPi);
        fill_solid(cr, pal::ink);
        cairo_new_path(cr);
    };
    // Painted before the body so the body hides its root, with a shorter reach and greyer colours
    // that set it back from the near wing.
    wing(14, 62, pal::silver_dark, pal::grey_dark);
    auto body = [&](cairo_t* k) {
        cairo_move_to(k, cx - 62, cy - 8);
        cairo_curve_to(k, cx - 44, cy - 26, cx + 30, cy - 18, cx + 66, cy - 6);
        cairo_line_to(k, cx + 92, cy - 14);
        cairo_line_to(k, cx + 86, cy + 6);
        cairo_curve_to(k, cx + 40, cy + 22, cx - 40, cy + 22, cx - 62, cy - 8);
        cairo_close_path(k);
    };
    // The box runs from 62 to 216 across, from the front of the breast to the end of the tail. It
    // is written out by hand and must follow the points of the path.
    cartoon_shape(cr, body, cx - 62, cy - 26, 154, 48,
                  {pal::white, pal::silver, pal::ink, 6, true, true});
    cairo_new_path(cr);
    // The head overlaps the front of the body and is drawn after it, so its full ink circle stays
    // visible. Beak and eye follow for the same reason.
    cairo_arc(cr, cx - 62, cy - 14, 18, 0, 2 * kPi);
    fill_linear(cr, 0, cy - 32, 0, cy + 4, {{0, pal::white}, {1, pal::silver}});
    stroke_solid(cr, pal::ink, 6);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 76, cy - 16);
    cairo_line_to(cr, cx - 106, cy - 10);
    cairo_line_to(cr, cx - 76, cy - 4);
    cairo_close_path(cr);
    fill_solid(cr, pal::yellow);
    stroke_solid(cr, pal::ink, 5);
    cairo_new_path(cr);
    cairo_arc(cr, cx - 66, cy - 20, 6, 0, 2 * kPi);
    fill_solid(cr, pal::ink);
    cairo_new_path(cr);
    // The near wing comes last because it lies over the body; drawn earlier, its root would vanish
    // behind the white fill.
    wing(0, 70, pal::white, pal::silver);
    return c.image();
}

// ---- login calendar ----

Image login_cell() {
    const int w = 164, h = 164;
    Canvas c(w, h);
    cairo_t* cr = c;
    auto b = [&](cairo_t* k) { rounded_rect(k, 8, 6, 148, 150, 22); };
    cartoon_shape(cr, b, 8, 6, 148, 150, {hex(0x5ec8ff), hex(0x1b5fb8), pal::ink, 3.5, true, true});
    cairo_new_path(cr);
    rounded_rect(cr, 16, 14, 132, 134, 16);
    stroke_solid(cr, pal::gold, 2.5);
    cairo_new_path(cr);
    // The glow's gradient ends at radius 46 while the circle stops at 44, so the white has almost
    // faded out at the edge and no ring shows on the tile. Its centre at 82 is the tile's middle
    // across, from 8 to 156.
    cairo_arc(cr, 82, h - 78, 44, 0, 2 * kPi);
    fill_radial(cr, 82, h - 78, 46, {{0, pal::white.alpha(0.45)}, {1, pal::white.alpha(0)}});
    cairo_new_path(cr);
    return c.image();
}

Image login_ribbon() {
    Canvas c(140, 36);
    cairo_t* cr = c;
    // Both ends are notched by 8 pixels, at 128 on the right and at 12 on the left, so wording
    // laid over the ribbon has to stay between those two points.
    auto b = [](cairo_t* k) {
        cairo_move_to(k, 4, 4);
        cairo_line_to(k, 136, 4);
        cairo_line_to(k, 128, 18);
        cairo_line_to(k, 136, 32);
        cairo_line_to(k, 4, 32);
        cairo_line_to(k, 12, 18);
        cairo_close_path(k);
    };
    cartoon_shape(cr, b, 4, 4, 132, 28,
                  {pal::coral, pal::red.darker(0.25), pal::ink, 2.5, false, true});
    return c.image();
}

Image login_coins(int size) {
    Canvas c(120, 90);
    // Sizes 1 to 3 are coin piles that grow with the number: size 1 passes 50 and 3, size 3 passes
    // 62 and 7, and the last argument changes too so the piles differ. Size 4 switches to a chest.
    if (size == 4)
        icon_chest(c, 60, 58, 44, pal::wood, pal::gold, true);
    else
        icon_coin_pile(c, 60, 40, 44 + size * 6, 1 + size * 2, 40 + size);
    return c.image();
}

// ---- free gold ----

Image page_base(bool dial) {
    const int w = 400, h = 235;  // the chest ring (positions x 0.69) fits inside with its arrow
    Canvas c(w, h);
    cairo_t* cr = c;
    cairo_new_path(cr);
    rounded_rect(cr, 2, 2, w - 4, h - 4, 24);
    // Both looks share the rounded path laid down just before. The plain page also gets an ink
    // edge; the dial page has none and receives stars instead.
    if (dial) {
        fill_radial(cr, w / 2.0, h / 2.0, 220, {{0, hex(0x1e3f8c)}, {1, hex(0x081a3f)}});
    } else {
        fill_linear(cr, 0, 2, 0, h - 2, {{0, hex(0x2aa1e8)}, {1, hex(0x0b4a8f)}});
        stroke_solid(cr, pal::ink, 3);
    }
    // Needed before the stars: the first arc would otherwise be linked to the page outline, and
    // the star fill would take in the whole page again.
    cairo_new_path(cr);
    if (dial) {
        Rng rng(23);
        for (int i = 0; i < 30; ++i) {
            cairo_arc(cr, rng.range(10, w - 10), rng.range(10, h - 10), rng.range(0.8, 2.2), 0,
                      2 * kPi);
            fill_solid(cr, pal::white.alpha(rng.range(0.3, 0.8)));
            cairo_new_path(cr);
        }
    }
    return c.image();
}

Image clock_face() {
    const int w = 330, h = 160;
    Canvas c(w, h);
    cairo_t* cr = c;
    auto ring = [&](cairo_t* k) { ellipse(k, w / 2.0, h / 2.0, w / 2.0 - 6, h / 2.0 - 6); };
    cartoon_shape(cr, ring, 6, 6, w - 12, h - 12,
                  {pal::gold_light, pal::gold_dark, pal::ink, 3, true, false});
    cairo_new_path(cr);
    ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 22, h / 2.0 - 20);
    fill_radial(cr, w / 2.0, h / 2.0, w / 2.0, {{0, pal::sea_mid}, {1, pal::sea_deep}});
    stroke_solid(cr, pal::ink, 2.5);
    cairo_new_path(cr);
    // Tick marks of the twelve slots.
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        const double x0 = w / 2.0 + std::cos(a) * (w / 2.0 - 26),
                     y0 = h / 2.0 + std::sin(a) * (h / 2.0 - 24);
        const double x1 = w / 2.0 + std::cos(a) * (w / 2.0 - 38),
                     y1 = h / 2.0 + std::sin(a) * (h / 2.0 - 32);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        stroke_solid(cr, pal::gold_light, 3);
        cairo_new_path(cr);
    }
    cairo_new_path(cr);
    // The dark plate lies from 58 to 88 down, a little above the centre at 80. It is left empty
    // here, as a background for text.
    rounded_rect(cr, w / 2.0 - 62, h / 2.0 - 22, 124, 30, 12);
    fill_solid(cr, hex(0x031636, 0.85));
    stroke_solid(cr, pal::cyan, 1.5);
    cairo_new_path(cr);
    return c.image();
}

Image chest(bool vip) {
    const int w = 56, h = 50;
    Canvas c(w, h);
    if (vip)
        icon_chest(c, w / 2.0, h * 0.56, 24, hex(0x8a4bd6), pal::gold, false);
    else
        icon_chest(c, w / 2.0, h * 0.56, 24, pal::wood, pal::silver, false);
    // Written after the chest so the letters lie on its front: at 37 from the top, below the
    // chest's centre at 28.
    if (vip) {
        TextStyle ts = caption(11, pal::yellow);
        draw_text(c, "VIP", w / 2.0, h * 0.74, ts);
    }
    return c.image();
}

Image down_arrow() {
    Canvas c(30, 36);
    auto a = [](cairo_t* k) {
        cairo_move_to(k, 9, 3);
        cairo_line_to(k, 21, 3);
        cairo_line_to(k, 21, 16);
        cairo_line_to(k, 28, 16);
        cairo_line_to(k, 15, 33);
        cairo_line_to(k, 2, 16);
        cairo_line_to(k, 9, 16);
        cairo_close_path(k);
    };
    cartoon_shape(c, a, 2, 3, 26, 30, {pal::yellow, pal::orange, pal::ink, 2.5, false, true});
    return c.image();
}

// The selected state changes the colours and nothing else. Size, radius and label stay equal, so
// swapping the two pictures doesn't make the tab jump.
Image tab(const std::string& label, bool selected) {
    ButtonSpec b;
    b.w = 150;
    b.h = 60;
    b.label = label;
    b.text_size = 22;
    b.radius = 16;
    if (selected) {
        b.top = pal::yellow;
        b.bottom = pal::orange;
    } else {
        b.top = hex(0x5ec8ff);
        b.bottom = hex(0x1b5fb8);
    }
    return button(b);
}

Image note_picture(const std::string& line1, const std::string& line2, const IconFn& icon) {
    const int w = 340, h = 150;
    Canvas c(w, h);
    cairo_t* cr = c;
    // The icon is passed in as a function and called with centre and size, so a caller can give a
    // ready icon or compose one. Here it gets (170, 48) and 34, which leaves the lower part free
    // for the two lines of text.
    icon(cr, w / 2.0, 48, 34);
    TextStyle ts = caption(20, pal::white);
    ts.fill_bottom = pal::gold_light;
    draw_text(cr, line1, w / 2.0, 104, fit_text(line1, ts, w - 20));
    TextStyle small = caption(16, pal::foam);
    draw_text(cr, line2, w / 2.0, 132, fit_text(line2, small, w - 20));
    return c.image();
}

Image hint_line(const std::string& text, const Rgba& fill) {
    TextStyle ts = caption(16, fill);
    return word(text, 420, 22, ts);
}

// ---- boss challenge ----

Image boss_cell() {
    const int w = 90, h = 84;
    Canvas c(w, h);
    cairo_t* cr = c;
    auto b = [&](cairo_t* k) { rounded_rect(k, 4, 4, w - 8, h - 8, 16); };
    cartoon_shape(cr, b, 4, 4, w - 8, h - 8,
                  {pal::silver, pal::silver_dark, pal::ink, 3, true, false});
    cairo_new_path(cr);
    rounded_rect(cr, 10, 10, w - 20, h - 20, 11);
    fill_radial(cr, w / 2.0, h / 2.0, 50, {{0, pal::sea_light}, {1, pal::sea_deep}});
    stroke_solid(cr, pal::ink, 2);
    cairo_new_path(cr);
    return c.image();
}

Image count_plate() {
    Canvas c(40, 20);
    // Canvas converts to cairo_t* by itself, so passing c straight to cairo calls does the same as
    // the cr variable used in the larger drawings.
    cairo_new_path(c);
    rounded_rect(c, 2, 2, 36, 16, 8);
    fill_solid(c, hex(0x031636, 0.85));
    stroke_solid(c, pal::gold, 1.5);
    cairo_new_path(c);
    return c.image();
}

// ---- skill cards ----

Image skill_card() {
    const int w = 430, h = 290;
    Canvas c(w, h);
    cairo_t* cr = c;
    auto b = [&](cairo_t* k) { rounded_rect(k, 4, 4, w - 8, h - 8, 22); };
    cartoon_shape(cr, b, 4, 4, w - 8, h - 8,
                  {hex(0x2a7fd6), hex(0x0b2f6b), pal::ink, 3.5, true, false});
    cairo_new_path(cr);
    rounded_rect(cr, 12, 12, w - 24, h - 24, 16);
    stroke_solid(cr, pal::gold, 2.5);
    cairo_new_path(cr);
    auto Y = [&](double from_bottom) { return h - from_bottom; };
    // A medallion of the four skills on the left.
    cairo_arc(cr, 58, Y(224), 40, 0, 2 * kPi);
    fill_radial(cr, 58, Y(224), 42, {{0, pal::gold_light}, {1, pal::gold_dark}});
    stroke_solid(cr, pal::ink, 3);
    cairo_new_path(cr);
    icon_snowflake(cr, 58, Y(224), 26);
    // Figure wells and their captions (the figures are laid over at 176 above the bottom).
    const char* caps[] = {"FREEZE s", "POWER", "FIRE s"};
    const double xs[] = {108, 218, 328};
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        rounded_rect(cr, xs[i] - 6, Y(176) - 16, 80, 32, 12);
        fill_solid(cr, hex(0x031636, 0.6));
        cairo_new_path(cr);
        TextStyle ts = caption(14, pal::gold_light);
        const TextBox tb = measure_text(caps[i], ts);
        draw_text(cr, caps[i], std::min(xs[i] + tb.width / 2, w - 16 - tb.width / 2), Y(140), ts);
    }
    // The four skills along the bottom.
    const IconFn icons[] = {icon_snowflake, icon_missile, icon_fireball, icon_bomb};
    const char* names[] = {"FREEZE", "RAPID", "SKY FIRE", "BOMB"};
    for (int i = 0; i < 4; ++i) {
        const double x = 70 + i * 96;
        cairo_arc(cr, x, Y(78), 26, 0, 2 * kPi);
        fill_radial(cr, x, Y(78), 28, {{0, pal::sea_light}, {1, pal::navy}});
        stroke_solid(cr, pal::ink, 2.5);
        cairo_new_path(cr);
        icons[i](cr, x, Y(78), 17);
        TextStyle ts = caption(12, pal::white);
        draw_text(cr, names[i], x, Y(38), ts);
    }
    return c.image();
}

}  // namespace

// Two cherries on one stem: the fruit machine's button in the hall.
void icon_cherries(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.45, cy + r * 0.25);
    cairo_curve_to(cr, cx - r * 0.35, cy - r * 0.3, cx, cy - r * 0.6, cx + r * 0.25, cy - r * 0.75);
    // A second cairo_move_to starts a separate piece of the same path, so one stroke paints both
    // stems. They meet at the same top point, beside the leaf.
    cairo_move_to(cr, cx + r * 0.45, cy + r * 0.3);
    cairo_curve_to(cr, cx + r * 0.4, cy - r * 0.2, cx + r * 0.3, cy - r * 0.5, cx + r * 0.25,
                   cy - r * 0.75);
    stroke_solid(cr, hex(0x2e7d32), r * 0.12);
    cairo_new_path(cr);
    ellipse(cr, cx + r * 0.42, cy - r * 0.78, r * 0.28, r * 0.14);
    fill_solid(cr, pal::lime);
    stroke_solid(cr, pal::ink, r * 0.05);
    for (double dx : {-0.45, 0.45}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + r * dx, cy + r * 0.45, r * 0.36, 0, 2 * kPi);
        // The centre of the gradient is moved up and to the left of the fruit's centre, on the
        // same side as the white spot, so shading and highlight agree on where the light comes
        // from.
        fill_radial(cr, cx + r * (dx - 0.1), cy + r * 0.35, r * 0.4,
                    {{0, pal::coral}, {1, pal::red.darker(0.3)}});
        stroke_solid(cr, pal::ink, r * 0.06);
        cairo_new_path(cr);
        cairo_arc(cr, cx + r * (dx - 0.12), cy + r * 0.32, r * 0.09, 0, 2 * kPi);
        fill_solid(cr, pal::white.alpha(0.8));
    }
    cairo_new_path(cr);
}

ASSETGEN_STEP(ui_hall_rooms) {
    add_pair("hall_fruit", round_button(68, pal::yellow, pal::orange, icon_cherries));
    add("hall_room_bg.png", room_card());
    for (int r = 1; r <= 12; ++r) add("hall_title_" + std::to_string(r) + ".png", room_title(r));
    add("hall_suo_bg.png", lock_backdrop());
    add("hall_suo.png", big_lock(110, 130));
    add("hall_suo1.png", big_lock(36, 42));
}

ASSETGEN_STEP(ui_hall_life) {
    // Frame counts for fish kinds 1 to 3. The same number limits the loop and divides the phase in
    // hall_fish, so changing it here adjusts both; the first fish yields "hall_fish_1 (1).png" to
    // "hall_fish_1 (5).png".
    const int counts[] = {5, 10, 6};
    for (int k = 1; k <= 3; ++k)
        for (int f = 1; f <= counts[k - 1]; ++f)
            add("hall_fish_" + std::to_string(k) + " (" + std::to_string(f) + ").png",
                hall_fish(k, f, counts[k - 1]), "hall life");
    for (int f = 1; f <= 7; ++f) add("haiou (" + std::to_string(f) + ").png", gull(f), "hall life");
}

ASSETGEN_STEP(ui_hall_panels) {
    add("denglu_title.png", ribbon_title("DAILY REWARD", 340, 78, pal::red));
    add("denglu_bg.png", login_cell());
    add("denglu_tf.png", login_ribbon());
    for (int i = 1; i <= 4; ++i) add("denglu_jb" + std::to_string(i) + ".png", login_coins(i));
    add("denglu_ylq.png", stamp("CLAIMED", 130, 64, pal::green.darker(0.15)));
    add("denglu_wlq.png", stamp("SOON", 120, 60, pal::navy, 10));

    add("title_mfjb.png", ribbon_title("FREE GOLD", 340, 78, pal::orange));
    add("mf_bg.png", page_base(false));
    add("mf_zd_dbg.png", page_base(true));
    add("mf_zd_bg.png", clock_face());
    add("mf_zd_tishi.png", hint_line("Open the chest of every 2-hour slot!", pal::yellow));
    add("mf_zd_tishi1.png", hint_line("Purple VIP chests pay double (VIP 4+)", pal::foam));
    add("mf_zd_jiantou.png", down_arrow());
    // Both chests get three pictures from one drawing: normal, pressed and greyed out. add_pair
    // isn't enough here because it knows just the first two.
    for (int vip = 0; vip < 2; ++vip) {
        const std::string stem = vip ? "mf_zd_vipbx" : "mf_zd_ptbx";
        const Image img = chest(vip == 1);
        add(stem + ".png", img);
        add(stem + "_d.png", pressed(img));
        add(stem + "_h.png", greyed(img));
    }
    add("mf_zd_ylq.png", stamp("OPENED", 60, 24, pal::green.darker(0.2), -8));
    const char* tabs[] = {"CHESTS", "RATE US", "FOLLOW"};
    // The file numbers start at 2 while the array starts at 0, hence the t - 2: "CHESTS" becomes
    // mf_btn_2. For these tabs "_d" holds the selected look, not a darkened copy.
    for (int t = 2; t <= 4; ++t) {
        add("mf_btn_" + std::to_string(t) + ".png", tab(tabs[t - 2], false));
        add("mf_btn_" + std::to_string(t) + "_d.png", tab(tabs[t - 2], true));
    }
    add("mf_pl_ms_2.png",
        note_picture("Rate us 5 stars: get 888 coins!", "Tap the button and leave a review",
                     [](cairo_t* cr, double x, double y, double r) {
                         // Five stars centred on the icon position. With r = 34 they are 30.6
                         // pixels apart and get a size of about 14.3, so they sit side by side
                         // with a narrow gap.
                         for (int i = -2; i <= 2; ++i) icon_star(cr, x + i * r * 0.9, y, r * 0.42);
                     }));
    add("mf_pl_ms_1.png", note_picture("Follow us for news and gifts!",
                                       "New rooms, events and free coins", icon_megaphone));
    ButtonSpec rate;
    rate.w = 170;
    rate.h = 60;
    rate.label = "RATE US";
    rate.top = pal::yellow;
    rate.bottom = pal::orange;
    const Image rate_img = button(rate);
    add("mf_pl_btn.png", rate_img);
    add("mf_pl_btn_d.png", pressed(rate_img));
    add("mf_pl_btn_h.png", greyed(rate_img));
}

ASSETGEN_STEP(ui_hall_boss) {
    add("tiaozhan_title.png", ribbon_title("BOSS CHALLENGE", 340, 78, hex(0x3e6683)));
    add("boss_tiaozhan_gezi.png", boss_cell());
    add("boss_tiaozhan_shu.png", count_plate());
    add("boss_tongguan.png", stamp("CLEARED", 60, 26, pal::red, -10));
    ButtonSpec go;
    go.w = 210;
    go.h = 62;
    go.label = "CHALLENGE";
    go.top = pal::coral;
    go.bottom = pal::red.darker(0.25);
    go.icon = icon_skull_boss;
    add_pair("boss_tiaozhan", button(go));
    add("jineng_title.png", ribbon_title("SKILLS", 340, 78, pal::blue));
    add("jineng_bg.png", skill_card());
}

}  // namespace assetgen
