/*
 * Draws a cartoon set of UI pictures with cairo: buttons, a ribbon, a stamp, words, icons, a fish
 * and a wooden frame. The functions that return an Image each paint on a Canvas of their own,
 * while the icon, fish and frame functions draw on the caller's context around a given centre or
 * box, so they can be composed, as when button runs the icon it was handed. Outlined shapes mostly
 * go as path lambdas through inked, which packs colours and flags for cartoon_shape. The shared
 * state to watch is the context's current path: cairo_save and cairo_restore do not cover it,
 * hence the many cairo_new_path calls. Order matters too, since later shapes cover earlier ones.
 */
#include "ui/ui_widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace assetgen::ui {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Runs `fn` on every pixel of an ARGB32 surface (premultiplied channels 0..255).
template <class Fn>
Image map_pixels(const Image& src, Fn fn) {
    // Painting src onto a fresh canvas keeps the source pixels untouched and gives a surface whose
    // pixels can be edited in place.
    Canvas c(src.width(), src.height());
    paint_image(c, src, 0, 0);
    Image out = c.image();
    cairo_surface_t* s = out.get();
    // Cairo may hold pending drawing, so the surface must be flushed before its bytes are read or
    // written directly, and marked dirty afterwards so cairo drops anything it cached.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    // The stride counts bytes and may be larger than width * 4, so a row is found by a byte offset
    // before the cast to 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < out.width(); ++x) {
            std::uint32_t p = row[x];
            int a = static_cast<int>(p >> 24), r = static_cast<int>((p >> 16) & 0xff);
            int g = static_cast<int>((p >> 8) & 0xff), b = static_cast<int>(p & 0xff);
            // fn edits the four channels through references and must leave a within 0..255, since
            // a becomes the upper bound of the clamp below and std::clamp needs its bounds in
            // order.
            fn(a, r, g, b);
            // In premultiplied ARGB a colour channel can't exceed alpha, so the limit is the new a
            // and not 255: with a at 100, a red of 130 is stored as 100.
            auto clamp = [&](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, a)); };
            row[x] = (static_cast<std::uint32_t>(std::clamp(a, 0, 255)) << 24) | (clamp(r) << 16) |
                     (clamp(g) << 8) | clamp(b);
        }
    }
    cairo_surface_mark_dirty(s);
    return out;
}

// The box x, y, w, h is passed apart from the path and need not hug it: round_button gives its
// inner disc the box of the whole ring. Colours, line width and flags not given here keep the
// defaults of the parameters, and the rest of ShapeStyle keeps its own.
void inked(cairo_t* cr, const PathFn& path, const Rgba& top, const Rgba& bottom, double x, double y,
           double w, double h, double line = 3, bool shadow = true, bool shine = true) {
    ShapeStyle st;
    st.top = top;
    st.bottom = bottom;
    st.line_width = line;
    st.shadow = shadow;
    st.gloss = shine;
    cartoon_shape(cr, path, x, y, w, h, st);
}

}  // namespace

// Builds the pushed-in look from a finished picture by shrinking it to 95% about its centre,
// moving it 2 px down and tinting it dark. Cairo applies the last transform first, so the calls
// read backwards: centre to origin, scale, then back to the centre plus 2. In a 200 x 100 picture
// the top left corner lands at (5, 4.5) and the bottom edge at 99.5. The result has the same size
// as the input, so the two can be swapped in place.
Image pressed(const Image& normal) {
    const int w = normal.width(), h = normal.height();
    Canvas c(w, h);
    cairo_t* cr = c;
    cairo_translate(cr, w / 2.0, h / 2.0 + 2);
    cairo_scale(cr, 0.95, 0.95);
    cairo_translate(cr, -w / 2.0, -h / 2.0);
    paint_image(cr, normal, 0, 0);
    cairo_identity_matrix(cr);
    // ATOP paints only where the picture already has alpha and leaves that alpha as it is, so the
    // tint darkens the button but not the transparent area around it.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source_rgba(cr, 0.02, 0.05, 0.15, 0.28);
    cairo_paint(cr);
    return c.image();
}

// Turns a finished picture into its disabled look: grey, lower in contrast and slightly
// see-through. The channels are premultiplied, so luminance never exceeds alpha and v stays at or
// below 7/8 of it. Opaque white gives lum 255, v 191 + 31 = 222, and ends as grey 199 with alpha
// 229; opaque black is lifted to 31 and ends at 27.
Image greyed(const Image& normal) {
    return map_pixels(normal, [](int& a, int& r, int& g, int& b) {
        const int lum = (r * 30 + g * 59 + b * 11) / 100;
        // The a / 8 term lifts dark areas in proportion to coverage, so fully transparent pixels
        // stay at zero. It needs the old alpha and so comes before a is reduced.
        const int v = lum * 3 / 4 + a / 8;
        r = g = b = v;
        a = a * 9 / 10;
        // The colours shrink by the same 9/10 as alpha; in premultiplied form, lowering alpha
        // alone would make the picture brighter instead of more transparent.
        r = r * 9 / 10;
        g = g * 9 / 10;
        b = b * 9 / 10;
    });
}

Image button(const ButtonSpec& s) {
    Canvas c(s.w, s.h);
    cairo_t* cr = c;
    // The body loses a 4 px margin on each side and 2 px more in height, to make room for the base
    // drawn 3 px lower. At s.h = 64 the body is 54 high and the base ends at 4 + 3 + 54 = 61,
    // inside the canvas.
    const double m = 4, bw = s.w - 2 * m, bh = s.h - 2 * m - 2;
    // A negative radius asks for a pill shape, with half the body height as the corner radius;
    // zero is a real value and gives square corners.
    const double r = s.radius < 0 ? bh / 2 : s.radius;
    // A darker base under the body gives the button its thickness.
    cairo_new_path(cr);
    rounded_rect(cr, m, m + 3, bw, bh, r);
    fill_solid(cr, s.bottom.darker(0.45));
    cairo_new_path(cr);
    cartoon_box(cr, m, m, bw, bh, r, {s.top, s.bottom, pal::ink, 3, false, true});
    // The label width leaves out 0.6 of the radius at each end, where the corners curve in. For a
    // 200 x 64 pill this is 192 - 32.4 = 159.6.
    double tx = s.w / 2.0, avail = bw - 2 * r * 0.6;
    if (s.icon) {
        const double ir = bh * 0.36;
        s.icon(cr, m + r * 0.55 + ir, m + bh / 2, ir);
        // The icon takes its full width from the label, and the label's centre moves right by half
        // of that. In the 200 x 64 pill ir is 19.44, so the icon ends near x = 57.7 and the
        // label's space starts near 59.1, which keeps them apart.
        tx += ir;
        avail -= 2 * ir;
    }
    if (!s.label.empty()) {
        TextStyle ts;
        ts.size = s.text_size;
        ts.fill = s.text_fill;
        ts.fill_bottom = s.text_bottom;
        ts.outline = pal::ink;
        ts.outline_width = std::max(2.0, s.text_size / 8);
        // The floor of 10 keeps the width given to fit_text positive when a narrow button or a
        // large icon uses up all the space.
        ts = fit_text(s.label, ts, std::max(10.0, avail));
        draw_text(cr, s.label, tx, m + bh / 2, ts);
    }
    return c.image();
}

Image round_button(int d, const Rgba& top, const Rgba& bottom, const IconFn& icon) {
    Canvas c(d, d);
    cairo_t* cr = c;
    // The disc keeps 5 px clear of the canvas at the sides and sits 1 px above the middle, leaving
    // more room under it than over it. With d = 100 the radius is 45 and the disc spans y 4 to 94.
    const double cx = d / 2.0, cy = d / 2.0 - 1, r = d / 2.0 - 5;
    auto ring = [&](cairo_t* k) { cairo_arc(k, cx, cy, r, 0, 2 * kPi); };
    inked(cr, ring, pal::gold_light, pal::gold_dark, cx - r, cy - r, 2 * r, 2 * r, 3, true, false);
    // The coloured disc covers 80% of the gold one, so the gold left showing is a rim of 0.2 r, or
    // 9 px at r = 45. It must be drawn second, and only the gold disc asks for a shadow.
    auto body = [&](cairo_t* k) { cairo_arc(k, cx, cy, r * 0.8, 0, 2 * kPi); };
    inked(cr, body, top, bottom, cx - r, cy - r, 2 * r, 2 * r, 2, false, true);
    // icon may be empty, which gives a plain button; it is drawn last, on top of the shine.
    if (icon) icon(cr, cx, cy + 1, r * 0.55);
    return c.image();
}

Image ribbon_title(std::string_view text, int w, int h, const Rgba& band) {
    Canvas c(w, h);
    cairo_t* cr = c;
    // The tail length and band height follow from the picture height alone, so w must be well
    // above 2 * tail for a band to remain. At h = 100 the tail is 45, the band 62 high, and its
    // top is at y = 17.
    const double tail = h * 0.45, bh = h * 0.62, by = (h - bh) / 2 - 2;
    // Folded tails behind the band.
    for (int side = 0; side < 2; ++side) {
        // One path serves both ends: dir flips the x direction and x0 picks the edge. Each tail
        // runs 1.2 tail lengths inward, past the place where the band begins, so the band drawn
        // later hides its inner end. The notch point sits halfway down the outer edge: at h = 100
        // that edge runs from 38.7 to 87 and the notch is at 62.85.
        auto tailp = [&, side](cairo_t* k) {
            const double x0 = side == 0 ? 4 : w - 4, dir = side == 0 ? 1 : -1;
            cairo_move_to(k, x0, by + bh * 0.35);
            cairo_line_to(k, x0 + dir * tail * 1.2, by + bh * 0.35);
            cairo_line_to(k, x0 + dir * tail * 1.2, by + bh + 8);
            cairo_line_to(k, x0, by + bh + 8);
            cairo_line_to(k, x0 + dir * tail * 0.45, by + bh * 0.35 + (bh - bh * 0.35 + 8) / 2);
            cairo_close_path(k);
        };
        inked(cr, tailp, band.darker(0.25), band.darker(0.45), 0, by, w, bh + 8, 2.5, false, false);
    }
    // Both long edges bow upward by the same control offset of 6 px, so the band keeps its height
    // along the curve. The path is needed twice, once for the fill and once as the clip for the
    // trim.
    auto bandp = [&](cairo_t* k) {
        const double x0 = tail, x1 = w - tail;
        cairo_move_to(k, x0, by);
        cairo_curve_to(k, w * 0.35, by - 6, w * 0.65, by - 6, x1, by);
        cairo_line_to(k, x1, by + bh);
        cairo_curve_to(k, w * 0.65, by + bh - 6, w * 0.35, by + bh - 6, x0, by + bh);
        cairo_close_path(k);
    };
    inked(cr, bandp, band.lighter(0.25), band.darker(0.15), tail, by, w - 2 * tail, bh, 3, true,
          true);
    // Gold trim lines along the band.
    cairo_save(cr);
    bandp(cr);
    // The trim curves run over the full picture width, and the clip cuts them off at the ends of
    // the band. The save and restore around it lift the clip again before the title is drawn.
    cairo_clip(cr);
    for (double yy : {by + 5.0, by + bh - 5.0}) {
        cairo_move_to(cr, 0, yy);
        cairo_curve_to(cr, w * 0.35, yy - 6, w * 0.65, yy - 6, w, yy);
        stroke_solid(cr, pal::gold.alpha(0.9), 2.5);
        cairo_new_path(cr);
    }
    cairo_restore(cr);
    TextStyle ts;
    ts.size = bh * 0.62;
    ts.fill = pal::white;
    ts.fill_bottom = pal::gold_light;
    ts.outline_width = 3.5;
    // The title may use the flat band minus 8 px at each end, so it stays off the tails.
    ts = fit_text(text, ts, w - 2 * tail - 16);
    draw_text(cr, text, w / 2.0, by + bh / 2 - 2, ts);
    return c.image();
}

Image stamp(std::string_view text, int w, int h, const Rgba& ink, double angle_deg) {
    Canvas c(w, h);
    cairo_t* cr = c;
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, angle_deg * kPi / 180);
    // The absolute values of cosine and sine give the size of the box around a rotated rectangle,
    // w * a + h * b by w * b + h * a, for any sign or quadrant of the angle.
    const double a = std::abs(std::cos(angle_deg * kPi / 180)),
                 b = std::abs(std::sin(angle_deg * kPi / 180));
    // Largest box of the picture's aspect that fits after the rotation.
    const double s = std::min(w / (w * a + h * b), h / (w * b + h * a));
    // The plate keeps the picture's aspect, scaled by s, less 3 px on each side. A 200 x 100 stamp
    // turned by 90 degrees gets s = min(200 / 100, 100 / 200) = 0.5, so the plate is 94 x 44; with
    // no rotation s is 1 and the plate is 194 x 94.
    const double bw = w * s - 6, bh = h * s - 6;
    cairo_new_path(cr);
    rounded_rect(cr, -bw / 2, -bh / 2, bw, bh, bh * 0.2);
    fill_solid(cr, pal::white.alpha(0.55));
    stroke_solid(cr, ink, std::max(2.5, bh * 0.08));
    cairo_new_path(cr);
    rounded_rect(cr, -bw / 2 + bh * 0.12, -bh / 2 + bh * 0.12, bw - bh * 0.24, bh - bh * 0.24,
                 bh * 0.12);
    stroke_solid(cr, ink, std::max(1.2, bh * 0.035));
    cairo_new_path(cr);
    TextStyle ts;
    ts.size = bh * 0.5;
    ts.fill = ink;
    ts.fill_bottom = ink.darker(0.2);
    ts.outline_width = 0;
    ts = fit_text(text, ts, bw - bh * 0.4);
    draw_text(cr, text, 0, 0, ts);
    // Worn spots, the same on every run.
    Rng rng = Rng::of(text, static_cast<std::uint64_t>(w * 131 + h));
    // DEST_OUT removes what is already there in proportion to the source alpha, so each spot keeps
    // 30% of the stamp and the black itself is never seen. This has to come after the plate,
    // borders and text, or the later ones would be left without wear.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    for (int i = 0; i < 14; ++i) {
        cairo_arc(cr, rng.range(-bw / 2, bw / 2), rng.range(-bh / 2, bh / 2), rng.range(0.6, 1.8),
                  0, 2 * kPi);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
        cairo_fill(cr);
    }
    return c.image();
}

// Gives a label style that scales with its size: the outline is a ninth of it but at least 1.5, so
// size 27 gets 3 and sizes under 13.5 get the minimum.
TextStyle caption(double size, const Rgba& fill) {
    TextStyle ts;
    ts.size = size;
    ts.fill = fill;
    ts.fill_bottom = fill.darker(0.1);
    ts.outline = pal::ink;
    ts.outline_width = std::max(1.5, size / 9);
    return ts;
}

Image word(std::string_view text, int w, int h, const TextStyle& st) {
    Canvas c(w, h);
    TextStyle ts = st;
    // The height limit comes before the width fit, because fit_text is given only a width. In a
    // picture 50 high the size is cut to at most 40, then fitted to the width less 2 px per side.
    if (ts.size > h * 0.8) ts.size = h * 0.8;
    ts = fit_text(text, ts, w - 4);
    draw_text(c, text, w / 2.0, h / 2.0, ts);
    return c.image();
}

// ---- icons ----

void icon_coin(cairo_t* cr, double cx, double cy, double r, double turn) {
    // turn counts half revolutions: 0 and 1 show the full face, 0.25 gives a width factor of about
    // 0.71, and 0.5 is edge-on. The floor of 0.12 keeps a thin sliver visible there instead of a
    // zero-width ellipse.
    const double sx = std::max(0.12, std::abs(std::cos(turn * kPi)));
    cairo_save(cr);
    if (sx < 0.99) {
        // The rim shows while the coin is turned.
        auto edge = [&](cairo_t* k) {
            // The rim is a slightly wider ellipse pushed to the right, so it shows on that side
            // only. At r = 40 and sx = 0.5 it spans from -20.2 to 26.2 around cx while the face
            // covers -20 to 20.
            ellipse(k, cx + r * (1 - sx) * 0.15, cy, r * sx + r * 0.08, r);
        };
        inked(cr, edge, pal::gold_dark, pal::gold_dark.darker(0.3), cx - r, cy - r, 2 * r, 2 * r, 2,
              false, false);
    }
    auto face = [&](cairo_t* k) { ellipse(k, cx, cy, r * sx, r); };
    inked(cr, face, pal::gold_light, pal::gold_dark, cx - r, cy - r, 2 * r, 2 * r,
          std::max(1.5, r * 0.09), true, false);
    cairo_new_path(cr);
    ellipse(cr, cx, cy, r * sx * 0.72, r * 0.72);
    stroke_solid(cr, pal::gold_dark.alpha(0.9), std::max(1.0, r * 0.08));
    cairo_new_path(cr);
    // Below this width the star would be squeezed into a smear, so a nearly edge-on coin goes
    // without it.
    if (sx > 0.35) {
        // A star struck into the face.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Scaling x by the same factor as the face turns the star along with the coin; the outline
        // is stroked under this scale too, before the restore.
        cairo_scale(cr, sx, 1);
        star(cr, 0, 0, r * 0.46, r * 0.2, 5);
        fill_solid(cr, pal::gold.lighter(0.35));
        stroke_solid(cr, pal::gold_dark, std::max(1.0, r * 0.06));
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    cairo_save(cr);
    // The shine is applied to a rectangle, so the face ellipse is set as the clip first to keep it
    // off the corners outside the coin.
    ellipse(cr, cx, cy, r * sx, r);
    cairo_clip(cr);
    gloss(cr, cx - r * sx, cy - r, 2 * r * sx, 2 * r, 0.5);
    cairo_restore(cr);
    cairo_restore(cr);
}

void icon_coin_pile(cairo_t* cr, double cx, double cy, double r, int coins, std::uint64_t seed) {
    Rng rng(seed);
    // A heap: rows of coins, widest at the bottom, drawn back (top) to front (bottom).
    int rows = 1;
    while (rows * (rows + 1) / 2 < coins) ++rows;
    // rows is now the smallest count whose triangle holds all the coins: 7 coins need 4 rows, as 3
    // rows hold only 6. Coins shrink as the rows grow, so r = 46 with 4 rows gives a coin radius
    // of 10.
    const double cr0 = r / (rows + 0.6);
    int left = coins;
    std::vector<std::pair<double, double>> spots;
    // With zero or fewer coins the loop doesn't run, spots stays empty and nothing is drawn.
    for (int row = rows - 1; row >= 0 && left > 0; --row) {
        const int n = std::min(left, rows - row);
        left -= n;
        for (int i = 0; i < n; ++i) {
            const double x = cx + (i - (n - 1) / 2.0) * cr0 * 1.55 + rng.range(-0.1, 0.1) * cr0;
            const double y = cy + r * 0.55 - (rows - 1 - row) * cr0 * 0.95 - cr0 * 0.4;
            spots.emplace_back(x, y);
        }
    }
    // The spots are gathered first so they can be painted in reverse. The turn stays within 0 to
    // 0.3, which keeps the width factor above 0.58, so every coin in the pile still shows its
    // star.
    for (auto it = spots.rbegin(); it != spots.rend(); ++it)
        icon_coin(cr, it->first, it->second, cr0 * rng.range(0.95, 1.08), rng.range(0.0, 0.3));
}

void icon_diamond(cairo_t* cr, double cx, double cy, double r) {
    // These three heights are shared by the outline, the facet lines and the highlight, so the
    // parts stay aligned if one is changed. At r = 50 they lie 31 and 9 above the centre and 45
    // below it.
    const double top = cy - r * 0.62, mid = cy - r * 0.18, bot = cy + r * 0.9;
    auto gem = [&](cairo_t* k) {
        cairo_move_to(k, cx - r * 0.5, top);
        cairo_line_to(k, cx + r * 0.5, top);
        cairo_line_to(k, cx + r, mid);
        cairo_line_to(k, cx, bot);
        cairo_line_to(k, cx - r, mid);
        cairo_close_path(k);
    };
    inked(cr, gem, pal::cyan.lighter(0.5), pal::blue, cx - r, top, 2 * r, bot - top,
          std::max(1.5, r * 0.08), true, false);
    // Facets.
    cairo_move_to(cr, cx - r, mid);
    cairo_line_to(cr, cx + r, mid);
    cairo_move_to(cr, cx - r * 0.5, top);
    cairo_line_to(cr, cx - r * 0.25, mid);
    cairo_line_to(cr, cx, bot);
    cairo_line_to(cr, cx + r * 0.25, mid);
    cairo_line_to(cr, cx + r * 0.5, top);
    cairo_move_to(cr, cx - r * 0.25, mid);
    cairo_line_to(cr, cx, top);
    cairo_line_to(cr, cx + r * 0.25, mid);
    // All the facet lines are gathered into one path and stroked once; separate strokes of this
    // half-transparent colour would look darker where lines meet.
    stroke_solid(cr, pal::navy.alpha(0.55), std::max(1.0, r * 0.05));
    cairo_new_path(cr);
    // Fills the left half of the crown with translucent white, which makes the light seem to come
    // from the upper left. It goes over the facet lines and softens those it covers.
    cairo_move_to(cr, cx - r * 0.5, top);
    cairo_line_to(cr, cx, top);
    cairo_line_to(cr, cx - r * 0.25, mid);
    cairo_line_to(cr, cx - r, mid);
    cairo_close_path(cr);
    fill_solid(cr, pal::white.alpha(0.55));
    cairo_new_path(cr);
}

void icon_diamond_pile(cairo_t* cr, double cx, double cy, double r, int gems, std::uint64_t seed) {
    Rng rng(seed);
    for (int i = 0; i < gems; ++i) {
        // t runs from 0 at the left gem to 1 at the right one. A single gem is placed in the
        // middle, which also avoids dividing by zero.
        const double t = gems == 1 ? 0.5 : static_cast<double>(i) / (gems - 1);
        const double x = cx + (t - 0.5) * r * 1.4 + rng.range(-r * 0.08, r * 0.08);
        // The term in abs(t - 0.5) forms a peak in the middle. With r = 100 and 5 gems the heights
        // before jitter are 35, 12.5, -10, 12.5 and 35 relative to cy, negative being up. Gems are
        // drawn left to right, each overlapping the one before.
        const double y =
            cy + r * 0.35 - (1 - std::abs(t - 0.5) * 2) * r * 0.45 + rng.range(-r * 0.05, r * 0.05);
        icon_diamond(cr, x, y, r * rng.range(0.3, 0.4));
    }
}

void icon_lock(cairo_t* cr, double cx, double cy, double r, const Rgba& body) {
    cairo_new_path(cr);
    // Going the negative way from 0 to pi passes over the top, because y points down in cairo;
    // cairo_arc would draw the lower half. The ends stop just below the top of the box, so the box
    // drawn next hides them.
    cairo_arc_negative(cr, cx, cy - r * 0.15, r * 0.48, 0, kPi);
    stroke_solid(cr, pal::ink, r * 0.34);
    // The same arc is stroked twice, wide in ink and then narrower in silver. The difference
    // leaves an outline of 0.07 r on each side.
    stroke_solid(cr, pal::silver, r * 0.2);
    cairo_new_path(cr);
    auto box = [&](cairo_t* k) {
        rounded_rect(k, cx - r * 0.72, cy - r * 0.18, r * 1.44, r * 1.1, r * 0.2);
    };
    inked(cr, box, body.lighter(0.3), body.darker(0.3), cx - r * 0.72, cy - r * 0.18, r * 1.44,
          r * 1.1, std::max(1.5, r * 0.1));
    cairo_arc(cr, cx, cy + r * 0.25, r * 0.16, 0, 2 * kPi);
    fill_solid(cr, pal::ink);
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - r * 0.06, cy + r * 0.3, r * 0.12, r * 0.3);
    fill_solid(cr, pal::ink);
    cairo_new_path(cr);
}

void icon_gear(cairo_t* cr, double cx, double cy, double r) {
    auto gear = [&](cairo_t* k) {
        const int teeth = 8;
        for (int i = 0; i < teeth * 2; ++i) {
            const double a0 = i * kPi / teeth, a1 = (i + 1) * kPi / teeth;
            // Even steps lie on the outer radius and odd ones at 0.76 of it, giving 16 arcs of
            // 22.5 degrees. cairo_arc joins each arc to the end of the last with a straight line,
            // and these lines form the sides of the teeth.
            const double rr = i % 2 == 0 ? r : r * 0.76;
            cairo_arc(k, cx, cy, rr, a0, a1);
        }
        cairo_close_path(k);
        // The new sub-path stops cairo from joining the teeth to the hole with a line. The hole is
        // wound the opposite way, so under cairo's default winding rule it stays open; wound the
        // same way, it would be filled.
        cairo_new_sub_path(k);
        cairo_arc_negative(k, cx, cy, r * 0.34, 2 * kPi, 0);
    };
    inked(cr, gear, pal::silver, pal::silver_dark, cx - r, cy - r, 2 * r, 2 * r,
          std::max(1.5, r * 0.09), false, false);
}

void icon_speaker(cairo_t* cr, double cx, double cy, double r, bool on) {
    auto body = [&](cairo_t* k) {
        cairo_move_to(k, cx - r * 0.9, cy - r * 0.3);
        cairo_line_to(k, cx - r * 0.45, cy - r * 0.3);
        cairo_line_to(k, cx + r * 0.1, cy - r * 0.8);
        cairo_line_to(k, cx + r * 0.1, cy + r * 0.8);
        cairo_line_to(k, cx - r * 0.45, cy + r * 0.3);
        cairo_line_to(k, cx - r * 0.9, cy + r * 0.3);
        cairo_close_path(k);
    };
    inked(cr, body, pal::white, pal::silver, cx - r, cy - r, 2 * r, 2 * r, std::max(1.5, r * 0.09),
          false, false);
    if (on) {
        for (int i = 1; i <= 2; ++i) {
            cairo_new_path(cr);
            // The two sound waves share a centre at the speaker's mouth, with radii of 0.38 r and
            // 0.76 r. Each opens 0.8 radians, about 46 degrees, above and below the horizontal.
            cairo_arc(cr, cx + r * 0.1, cy, r * 0.38 * i, -0.8, 0.8);
            stroke_solid(cr, pal::ink, r * 0.24);
            stroke_solid(cr, pal::white, r * 0.12);
        }
    } else {
        cairo_new_path(cr);
        // Both bars of the cross go into one path, so the ink lies under both red bars; stroking
        // them one by one would draw the second bar's ink across the first.
        cairo_move_to(cr, cx + r * 0.35, cy - r * 0.35);
        cairo_line_to(cr, cx + r * 0.95, cy + r * 0.35);
        cairo_move_to(cr, cx + r * 0.95, cy - r * 0.35);
        cairo_line_to(cr, cx + r * 0.35, cy + r * 0.35);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        stroke_solid(cr, pal::ink, r * 0.3);
        stroke_solid(cr, pal::red, r * 0.16);
    }
    cairo_new_path(cr);
}

void icon_info(cairo_t* cr, double cx, double cy, double r) {
    TextStyle ts;
    ts.size = r * 1.8;
    ts.fill = pal::white;
    ts.fill_bottom = pal::foam;
    ts.outline_width = std::max(2.0, r * 0.14);
    draw_text(cr, "i", cx, cy, ts);
}

void icon_megaphone(cairo_t* cr, double cx, double cy, double r) {
    auto horn = [&](cairo_t* k) {
        cairo_move_to(k, cx - r * 0.8, cy - r * 0.25);
        cairo_line_to(k, cx + r * 0.6, cy - r * 0.8);
        cairo_line_to(k, cx + r * 0.6, cy + r * 0.8);
        cairo_line_to(k, cx - r * 0.8, cy + r * 0.25);
        cairo_close_path(k);
    };
    inked(cr, horn, pal::yellow, pal::orange, cx - r, cy - r, 2 * r, 2 * r, std::max(1.5, r * 0.09),
          false, false);
    cairo_new_path(cr);
    // The mouth is an ellipse centred on the horn's straight right edge with the same half height,
    // 0.8 r, so it covers that edge from end to end and makes the horn look round.
    ellipse(cr, cx + r * 0.6, cy, r * 0.18, r * 0.8);
    fill_solid(cr, pal::orange.darker(0.2));
    stroke_solid(cr, pal::ink, std::max(1.5, r * 0.09));
    cairo_new_path(cr);
    rounded_rect(cr, cx - r * 0.55, cy + r * 0.2, r * 0.3, r * 0.55, r * 0.1);
    fill_solid(cr, pal::red);
    stroke_solid(cr, pal::ink, std::max(1.2, r * 0.07));
    cairo_new_path(cr);
}

void icon_door(cairo_t* cr, double cx, double cy, double r) {
    auto door = [&](cairo_t* k) {
        rounded_rect(k, cx - r * 0.55, cy - r * 0.85, r * 1.0, r * 1.7, r * 0.12);
    };
    inked(cr, door, pal::wood, pal::wood_dark, cx - r, cy - r, 2 * r, 2 * r,
          std::max(1.5, r * 0.09), false, false);
    cairo_arc(cr, cx + r * 0.25, cy, r * 0.1, 0, 2 * kPi);
    fill_solid(cr, pal::gold);
    cairo_new_path(cr);
    // An arrow pointing out of the door.
    cairo_move_to(cr, cx - r * 0.1, cy);
    // The shaft runs to 0.8 r, beyond the base of the arrowhead at 0.6 r, so no gap opens between
    // them once the head is painted over it.
    cairo_line_to(cr, cx + r * 0.8, cy);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    stroke_solid(cr, pal::ink, r * 0.34);
    stroke_solid(cr, pal::white, r * 0.18);
    cairo_new_path(cr);
    cairo_move_to(cr, cx + r * 1.0, cy);
    cairo_line_to(cr, cx + r * 0.6, cy - r * 0.35);
    cairo_line_to(cr, cx + r * 0.6, cy + r * 0.35);
    cairo_close_path(cr);
    fill_solid(cr, pal::white);
    stroke_solid(cr, pal::ink, std::max(1.2, r * 0.07));
    cairo_new_path(cr);
}

void icon_ticket(cairo_t* cr, double cx, double cy, double r) {
    auto t = [&](cairo_t* k) {
        const double x = cx - r * 0.95, y = cy - r * 0.55, w = r * 1.9, h = r * 1.1;
        cairo_move_to(k, x, y);
        cairo_line_to(k, x + w, y);
        cairo_line_to(k, x + w, y + h * 0.35);
        // The negative direction makes the half circle pass through the inside of the ticket,
        // biting a notch instead of adding a bump. Its radius of 0.15 h around the middle meets
        // the straight edges at 0.35 h and 0.65 h, the heights the lines stop at. The left side
        // does the same with the angles swapped.
        cairo_arc_negative(k, x + w, y + h / 2, h * 0.15, -kPi / 2, kPi / 2);
        cairo_line_to(k, x + w, y + h);
        cairo_line_to(k, x, y + h);
        cairo_line_to(k, x, y + h * 0.65);
        cairo_arc_negative(k, x, y + h / 2, h * 0.15, kPi / 2, -kPi / 2);
        cairo_close_path(k);
    };
    inked(cr, t, pal::pink, pal::magenta, cx - r, cy - r * 0.6, 2 * r, r * 1.2,
          std::max(1.5, r * 0.09), false, false);
    icon_star(cr, cx, cy, r * 0.38, pal::yellow);
}

void icon_cross(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    // The cap is set on the caller's context with no save around it, so a caller that depends on
    // its own cap setting should save and restore around the call.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - r * 0.6, cy - r * 0.6);
    cairo_line_to(cr, cx + r * 0.6, cy + r * 0.6);
    cairo_move_to(cr, cx + r * 0.6, cy - r * 0.6);
    cairo_line_to(cr, cx - r * 0.6, cy + r * 0.6);
    stroke_solid(cr, pal::ink, r * 0.55);
    stroke_solid(cr, pal::white, r * 0.32);
    cairo_new_path(cr);
}

void icon_check(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The round join softens the elbow of the tick, where a mitre would leave a sharp spike below
    // it.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, cx - r * 0.65, cy);
    cairo_line_to(cr, cx - r * 0.15, cy + r * 0.5);
    cairo_line_to(cr, cx + r * 0.7, cy - r * 0.55);
    stroke_solid(cr, pal::ink, r * 0.5);
    stroke_solid(cr, c, r * 0.28);
    cairo_new_path(cr);
}

void icon_chest(cairo_t* cr, double cx, double cy, double r, const Rgba& wood, const Rgba& trim,
                bool open) {
    // y is the line where lid and base meet, and the lid, bands, clasp and coins are placed from
    // it, so moving it moves the whole chest.
    const double w = r * 1.8, h = r * 0.9, x = cx - w / 2, y = cy - r * 0.05;
    // The glow goes first, so the base and the lid cover part of it and the light seems to come
    // from inside.
    if (open) {
        auto glowp = [&](cairo_t* k) { ellipse(k, cx, y, w * 0.5, r * 0.5); };
        glow(cr, glowp, pal::gold_light, r * 0.4);
    }
    auto base = [&](cairo_t* k) { rounded_rect(k, x, y, w, h, r * 0.12); };
    inked(cr, base, wood.lighter(0.15), wood.darker(0.35), x, y, w, h, std::max(1.5, r * 0.08));
    // The open lid is a panel standing 0.9 r high and narrowing to the top. The closed one is a
    // curve whose control points lie 0.8 r up; such a curve peaks at three quarters of that, so at
    // r = 50 the lid is 30 px high.
    auto lid = [&](cairo_t* k) {
        if (open) {
            cairo_move_to(k, x, y);
            cairo_line_to(k, x + w, y);
            cairo_line_to(k, x + w * 0.92, y - r * 0.9);
            cairo_line_to(k, x + w * 0.08, y - r * 0.9);
        } else {
            cairo_move_to(k, x, y);
            cairo_curve_to(k, x, y - r * 0.8, x + w, y - r * 0.8, x + w, y);
        }
        cairo_close_path(k);
    };
    inked(cr, lid, wood.lighter(0.3), wood.darker(0.1), x, y - r * 0.8, w, r * 0.8,
          std::max(1.5, r * 0.08), false, true);
    // The coins come after the lid so they stand in front of it, and before the clasp, which
    // overlaps the middle one. Their turns of 0, 0.1 and 0.2 make each a little narrower than the
    // last.
    if (open) {
        for (int i = 0; i < 3; ++i)
            icon_coin(cr, cx + (i - 1) * r * 0.45, y + r * 0.05, r * 0.26, 0.1 * i);
    }
    // Metal bands and the clasp.
    for (double bx : {x + w * 0.18, x + w * 0.82}) {
        // On a closed chest the band starts 0.55 r higher to run over the lid, and its height
        // grows by the same amount, so the lower end stays at the bottom of the base. On an open
        // chest it covers the base alone.
        cairo_rectangle(cr, bx - r * 0.08, y - (open ? 0 : r * 0.55), r * 0.16,
                        h + (open ? 0 : r * 0.55));
        fill_solid(cr, trim);
        stroke_solid(cr, pal::ink, std::max(1.0, r * 0.05));
        cairo_new_path(cr);
    }
    auto clasp = [&](cairo_t* k) {
        rounded_rect(k, cx - r * 0.18, y - r * 0.12, r * 0.36, r * 0.42, r * 0.08);
    };
    inked(cr, clasp, trim.lighter(0.3), trim.darker(0.3), cx - r * 0.18, y - r * 0.12, r * 0.36,
          r * 0.42, std::max(1.0, r * 0.06), false, false);
}

void icon_star(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    auto st = [&](cairo_t* k) { star(k, cx, cy, r, r * 0.45, 5); };
    inked(cr, st, c.lighter(0.4), c.darker(0.2), cx - r, cy - r, 2 * r, 2 * r,
          std::max(1.2, r * 0.1), false, false);
}

void icon_crown(cairo_t* cr, double cx, double cy, double r) {
    auto cw = [&](cairo_t* k) {
        cairo_move_to(k, cx - r, cy + r * 0.5);
        cairo_line_to(k, cx - r, cy - r * 0.45);
        cairo_line_to(k, cx - r * 0.5, cy);
        cairo_line_to(k, cx, cy - r * 0.7);
        cairo_line_to(k, cx + r * 0.5, cy);
        cairo_line_to(k, cx + r, cy - r * 0.45);
        cairo_line_to(k, cx + r, cy + r * 0.5);
        cairo_close_path(k);
    };
    inked(cr, cw, pal::gold_light, pal::gold_dark, cx - r, cy - r, 2 * r, 2 * r,
          std::max(1.5, r * 0.09));
    for (int i = -1; i <= 1; ++i) {
        cairo_arc(cr, cx + i * r * 0.5, cy + r * 0.2, r * 0.12, 0, 2 * kPi);
        fill_solid(cr, i == 0 ? pal::red : pal::cyan);
        stroke_solid(cr, pal::ink, std::max(1.0, r * 0.04));
        cairo_new_path(cr);
    }
}

void icon_cannon(cairo_t* cr, double cx, double cy, double r, const Rgba& body) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The barrel is drawn pointing straight up around the origin and then turned by 0.5 radians,
    // about 29 degrees, which is clockwise on screen, so it aims up and to the right.
    cairo_rotate(cr, 0.5);
    auto barrel = [&](cairo_t* k) {
        cairo_move_to(k, -r * 0.34, r * 0.35);
        cairo_line_to(k, -r * 0.24, -r * 0.85);
        cairo_line_to(k, r * 0.24, -r * 0.85);
        cairo_line_to(k, r * 0.34, r * 0.35);
        cairo_close_path(k);
    };
    inked(cr, barrel, body.lighter(0.35), body.darker(0.35), -r * 0.34, -r, r * 0.68, r * 1.3,
          std::max(1.5, r * 0.08));
    auto muzzle = [&](cairo_t* k) {
        rounded_rect(k, -r * 0.34, -r * 1.0, r * 0.68, r * 0.24, r * 0.08);
    };
    inked(cr, muzzle, body.lighter(0.5), body.darker(0.2), -r * 0.34, -r, r * 0.68, r * 0.24,
          std::max(1.5, r * 0.08), false, false);
    // The rotation ends here because the wheel is placed with cx and cy in the caller's
    // coordinates. It is drawn after the barrel to stand in front of it.
    cairo_restore(cr);
    auto wheel = [&](cairo_t* k) {
        cairo_arc(k, cx - r * 0.1, cy + r * 0.45, r * 0.45, 0, 2 * kPi);
    };
    inked(cr, wheel, pal::wood.lighter(0.2), pal::wood_dark, cx - r * 0.55, cy, r * 0.9, r * 0.9,
          std::max(1.5, r * 0.08));
    cairo_arc(cr, cx - r * 0.1, cy + r * 0.45, r * 0.14, 0, 2 * kPi);
    fill_solid(cr, pal::gold);
    stroke_solid(cr, pal::ink, std::max(1.0, r * 0.05));
    cairo_new_path(cr);
}

void icon_skull_boss(cairo_t* cr, double cx, double cy, double r) {
    // A grinning shark head: the boss badge.
    auto head = [&](cairo_t* k) {
        cairo_move_to(k, cx - r, cy + r * 0.2);
        cairo_curve_to(k, cx - r * 0.9, cy - r * 0.9, cx + r * 0.6, cy - r * 1.0, cx + r,
                       cy - r * 0.1);
        cairo_curve_to(k, cx + r * 0.8, cy + r * 0.7, cx - r * 0.5, cy + r * 0.8, cx - r,
                       cy + r * 0.2);
        cairo_close_path(k);
    };
    inked(cr, head, hex(0x8fb3cc), hex(0x3e6683), cx - r, cy - r, 2 * r, 2 * r,
          std::max(1.5, r * 0.08));
    auto fin = [&](cairo_t* k) {
        cairo_move_to(k, cx - r * 0.3, cy - r * 0.6);
        cairo_line_to(k, cx - r * 0.05, cy - r * 1.15);
        cairo_line_to(k, cx + r * 0.25, cy - r * 0.65);
        cairo_close_path(k);
    };
    inked(cr, fin, hex(0x8fb3cc), hex(0x3e6683), cx - r, cy - r, 2 * r, 2 * r,
          std::max(1.5, r * 0.08), false, false);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.55, cy + r * 0.2);
    cairo_curve_to(cr, cx - r * 0.1, cy + r * 0.55, cx + r * 0.4, cy + r * 0.45, cx + r * 0.75,
                   cy + r * 0.05);
    cairo_close_path(cr);
    fill_solid(cr, pal::ink);
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i) {
        // Teeth start every 0.26 r and are 0.2 r wide, which leaves gaps of 0.06 r. The five of
        // them run from 0.45 r left of the centre to 0.79 r right of it.
        const double tx = cx - r * 0.45 + i * r * 0.26;
        cairo_move_to(cr, tx, cy + r * 0.2 + i * 0.02 * r);
        cairo_line_to(cr, tx + r * 0.1, cy + r * 0.38);
        cairo_line_to(cr, tx + r * 0.2, cy + r * 0.18 + i * 0.01 * r);
        cairo_close_path(cr);
        fill_solid(cr, pal::white);
        cairo_new_path(cr);
    }
    cairo_arc(cr, cx + r * 0.35, cy - r * 0.25, r * 0.17, 0, 2 * kPi);
    fill_solid(cr, pal::white);
    stroke_solid(cr, pal::ink, std::max(1.0, r * 0.05));
    cairo_new_path(cr);
    cairo_arc(cr, cx + r * 0.39, cy - r * 0.24, r * 0.08, 0, 2 * kPi);
    fill_solid(cr, pal::red);
    cairo_new_path(cr);
}

void icon_snowflake(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 3;
        const double ex = cx + std::cos(a) * r, ey = cy + std::sin(a) * r;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, ex, ey);
        for (int s = -1; s <= 1; s += 2) {
            // The side twigs branch off at 60% of the arm; s mirrors them, turning one 0.8 radians
            // to each side of the arm's direction.
            const double bx = cx + std::cos(a) * r * 0.6, by = cy + std::sin(a) * r * 0.6;
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + std::cos(a + s * 0.8) * r * 0.3,
                          by + std::sin(a + s * 0.8) * r * 0.3);
        }
    }
    // All arms and twigs are in one path, so the dark stroke lies wholly beneath the light one and
    // the crossings at the centre show no dark lines.
    stroke_solid(cr, pal::navy, r * 0.24);
    stroke_solid(cr, pal::foam, r * 0.12);
    cairo_new_path(cr);
}

void icon_missile(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The rocket is drawn upright with its nose at (0, -r); the 45 degree turn moves the nose to
    // the upper right, about 0.71 r from the centre on both axes.
    cairo_rotate(cr, kPi / 4);
    // The flame spans 0.5 r to 1.2 r below the origin while the hull ends at 0.6 r. It is drawn
    // first, so the hull covers the overlap and no gap shows.
    auto flame = [&](cairo_t* k) { ellipse(k, 0, r * 0.85, r * 0.2, r * 0.35); };
    inked(cr, flame, pal::yellow, pal::orange, -r * 0.2, r * 0.5, r * 0.4, r * 0.7, 1.5, false,
          false);
    auto body = [&](cairo_t* k) {
        cairo_move_to(k, 0, -r);
        cairo_curve_to(k, r * 0.35, -r * 0.6, r * 0.3, r * 0.2, r * 0.25, r * 0.6);
        cairo_line_to(k, -r * 0.25, r * 0.6);
        cairo_curve_to(k, -r * 0.3, r * 0.2, -r * 0.35, -r * 0.6, 0, -r);
        cairo_close_path(k);
    };
    inked(cr, body, pal::white, pal::silver_dark, -r * 0.35, -r, r * 0.7, r * 1.6,
          std::max(1.5, r * 0.08), false);
    cairo_move_to(cr, -r * 0.28, -r * 0.45);
    cairo_line_to(cr, r * 0.28, -r * 0.45);
    stroke_solid(cr, pal::red, r * 0.14);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void icon_fireball(cairo_t* cr, double cx, double cy, double r) {
    auto ball = [&](cairo_t* k) {
        // The outline starts and ends at this point, which makes it the sharp tip of the trailing
        // flame; the other curves bulge around the ball at the lower left.
        cairo_move_to(k, cx + r * 0.9, cy - r * 0.95);
        cairo_curve_to(k, cx + r * 0.4, cy - r * 0.2, cx + r * 0.9, cy + r * 0.1, cx + r * 0.55,
                       cy + r * 0.55);
        cairo_curve_to(k, cx + r * 0.1, cy + r * 1.0, cx - r * 0.75, cy + r * 0.8, cx - r * 0.7,
                       cy + r * 0.1);
        cairo_curve_to(k, cx - r * 0.65, cy - r * 0.4, cx, cy - r * 0.5, cx + r * 0.9,
                       cy - r * 0.95);
        cairo_close_path(k);
    };
    inked(cr, ball, pal::yellow, pal::red, cx - r, cy - r, 2 * r, 2 * r, std::max(1.5, r * 0.08),
          false, false);
    cairo_arc(cr, cx - r * 0.05, cy + r * 0.35, r * 0.35, 0, 2 * kPi);
    fill_solid(cr, pal::gold_light);
    cairo_new_path(cr);
}

void icon_bomb(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx + r * 0.35, cy - r * 0.55);
    cairo_curve_to(cr, cx + r * 0.6, cy - r * 1.0, cx + r * 0.9, cy - r * 0.7, cx + r * 0.85,
                   cy - r * 0.95);
    stroke_solid(cr, pal::ink, r * 0.2);
    stroke_solid(cr, pal::sand, r * 0.1);
    cairo_new_path(cr);
    // The spark is centred on the exact end point of the fuse curve, so the two must be moved
    // together.
    star(cr, cx + r * 0.85, cy - r * 0.95, r * 0.3, r * 0.12, 6);
    fill_solid(cr, pal::yellow);
    stroke_solid(cr, pal::orange, 1);
    cairo_new_path(cr);
    auto ball = [&](cairo_t* k) {
        cairo_arc(k, cx - r * 0.05, cy + r * 0.15, r * 0.75, 0, 2 * kPi);
    };
    inked(cr, ball, hex(0x4a5a78), hex(0x141b2b), cx - r * 0.8, cy - r * 0.6, r * 1.6, r * 1.6,
          std::max(1.5, r * 0.08));
}

void icon_bag(cairo_t* cr, double cx, double cy, double r) {
    // A fat sack of gold, tied at the neck, a few coins spilling in front.
    auto sack = [&](cairo_t* k) {
        cairo_move_to(k, cx - r * 0.28, cy - r * 0.5);
        cairo_curve_to(k, cx - r * 1.05, cy - r * 0.2, cx - r * 1.0, cy + r * 0.85, cx,
                       cy + r * 0.85);
        cairo_curve_to(k, cx + r * 1.0, cy + r * 0.85, cx + r * 1.05, cy - r * 0.2, cx + r * 0.28,
                       cy - r * 0.5);
        cairo_close_path(k);
    };
    inked(cr, sack, hex(0xf2c98a), hex(0xa86e2e), cx - r, cy - r * 0.5, 2 * r, r * 1.35,
          std::max(1.5, r * 0.08));
    auto top = [&](cairo_t* k) {
        cairo_move_to(k, cx - r * 0.3, cy - r * 0.5);
        cairo_curve_to(k, cx - r * 0.7, cy - r * 0.8, cx - r * 0.45, cy - r * 1.0, cx - r * 0.15,
                       cy - r * 0.85);
        cairo_line_to(k, cx + r * 0.15, cy - r * 0.85);
        cairo_curve_to(k, cx + r * 0.45, cy - r * 1.0, cx + r * 0.7, cy - r * 0.8, cx + r * 0.3,
                       cy - r * 0.5);
        cairo_close_path(k);
    };
    inked(cr, top, hex(0xf2c98a), hex(0xa86e2e), cx - r * 0.7, cy - r, r * 1.4, r * 0.5,
          std::max(1.5, r * 0.08), false, false);
    cairo_new_path(cr);
    // The tie covers the heights from 0.6 r to 0.44 r above the centre and so hides the seam at
    // 0.5 r, where the sack and its gathered top meet. It must be drawn after both.
    rounded_rect(cr, cx - r * 0.38, cy - r * 0.6, r * 0.76, r * 0.16, r * 0.08);
    fill_solid(cr, pal::red);
    stroke_solid(cr, pal::ink, std::max(1.0, r * 0.06));
    cairo_new_path(cr);
    TextStyle ts;
    ts.size = r * 0.8;
    ts.fill = pal::gold_light;
    ts.fill_bottom = pal::gold_dark;
    ts.outline_width = std::max(1.5, r * 0.08);
    draw_text(cr, "$", cx, cy + r * 0.25, ts);
    icon_coin(cr, cx - r * 0.75, cy + r * 0.75, r * 0.3, 0.1);
    icon_coin(cr, cx + r * 0.8, cy + r * 0.7, r * 0.28, 0.3);
}

void icon_shell(cairo_t* cr, double cx, double cy, double r) {
    auto sh = [&](cairo_t* k) {
        cairo_move_to(k, cx, cy + r * 0.8);
        cairo_curve_to(k, cx - r * 1.3, cy + r * 0.2, cx - r * 0.8, cy - r * 0.95, cx,
                       cy - r * 0.85);
        cairo_curve_to(k, cx + r * 0.8, cy - r * 0.95, cx + r * 1.3, cy + r * 0.2, cx,
                       cy + r * 0.8);
        cairo_close_path(k);
    };
    inked(cr, sh, pal::pink.lighter(0.4), pal::coral, cx - r, cy - r, 2 * r, 2 * r,
          std::max(1.2, r * 0.07));
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, cx, cy + r * 0.75);
        // The ribs fan out from one point near the bottom, and the outer ones end lower to follow
        // the rounded top. The middle rib ends 0.75 r above the centre, the outermost ones 0.45 r
        // above it and 0.76 r to the side.
        cairo_line_to(cr, cx + i * r * 0.38, cy - r * 0.75 + std::abs(i) * r * 0.15);
    }
    stroke_solid(cr, pal::coral.darker(0.3), std::max(1.0, r * 0.05));
    cairo_new_path(cr);
}

void side_fish(cairo_t* cr, double cx, double cy, double size, const FishLook& f, double phase) {
    const double L = size * f.length, D = size * f.depth;
    // One unit of phase is a full swing, so phases 0 and 1 give the same pose and a run of evenly
    // spaced frames loops without a jump. At 0.25 the swing is at 1, at 0.75 it is at -1. Tail,
    // dorsal fin and side fin all read this value and so move in step.
    const double swing = std::sin(phase * 2 * kPi);
    // The fish faces right and isn't centred on cx: the nose is half of L ahead, while the tail
    // reaches about 0.6 L behind. Callers need to leave that extra room on the left.
    const double nose = cx + L * 0.5, back = cx - L * 0.32;
    // Tail first so the body overlaps its root.
    auto tail = [&](cairo_t* k) {
        // The swing moves only the far end of the tail, by up to a quarter of D up or down; the
        // root stays at cy, where the body covers it.
        const double tx = back - L * 0.26, ty = cy + swing * D * 0.25;
        cairo_move_to(k, back + L * 0.04, cy);
        cairo_curve_to(k, back - L * 0.08, cy - D * 0.1, tx, ty - D * 0.55, tx - L * 0.02,
                       ty - D * 0.6);
        cairo_curve_to(k, tx + L * 0.06, ty - D * 0.1, tx + L * 0.06, ty + D * 0.1, tx - L * 0.02,
                       ty + D * 0.6);
        cairo_curve_to(k, tx, ty + D * 0.55, back - L * 0.08, cy + D * 0.1, back + L * 0.04, cy);
        cairo_close_path(k);
    };
    inked(cr, tail, f.fin.lighter(0.2), f.fin.darker(0.2), back - L * 0.3, cy - D * 0.6, L * 0.35,
          D * 1.2, std::max(1.5, size * 0.025), false, false);
    auto dorsal = [&](cairo_t* k) {
        cairo_move_to(k, cx - L * 0.2, cy - D * 0.42);
        cairo_curve_to(k, cx - L * 0.1, cy - D * (0.95 + 0.05 * swing), cx + L * 0.15, cy - D * 0.8,
                       cx + L * 0.22, cy - D * 0.4);
        cairo_close_path(k);
    };
    inked(cr, dorsal, f.fin.lighter(0.25), f.fin, cx - L * 0.2, cy - D, L * 0.45, D * 0.6,
          std::max(1.5, size * 0.025), false, false);
    auto belly_fin = [&](cairo_t* k) {
        cairo_move_to(k, cx - L * 0.1, cy + D * 0.4);
        cairo_curve_to(k, cx - L * 0.05, cy + D * 0.85, cx + L * 0.1, cy + D * 0.75, cx + L * 0.12,
                       cy + D * 0.38);
        cairo_close_path(k);
    };
    inked(cr, belly_fin, f.fin.lighter(0.25), f.fin, cx - L * 0.1, cy + D * 0.3, L * 0.25, D * 0.5,
          std::max(1.5, size * 0.025), false, false);
    auto body = [&](cairo_t* k) {
        // This outline is used for the fill, as the clip for the stripes and again for the final
        // stroke, so a change to the shape carries over to all three.
        cairo_move_to(k, nose, cy + D * 0.05);
        cairo_curve_to(k, nose - L * 0.05, cy - D * 0.55, cx - L * 0.05, cy - D * 0.6, back,
                       cy - D * 0.18);
        cairo_curve_to(k, back - L * 0.04, cy - D * 0.05, back - L * 0.04, cy + D * 0.05, back,
                       cy + D * 0.18);
        cairo_curve_to(k, cx - L * 0.05, cy + D * 0.6, nose - L * 0.05, cy + D * 0.5, nose,
                       cy + D * 0.05);
        cairo_close_path(k);
    };
    inked(cr, body, f.body_top, f.body_bottom, back, cy - D * 0.55, nose - back, D * 1.1,
          std::max(1.8, size * 0.03), true, true);
    if (f.stripes > 0) {
        cairo_save(cr);
        body(cr);
        // The stripes are drawn from well above to well below the fish, and the clip trims them to
        // the body.
        cairo_clip(cr);
        cairo_new_path(cr);
        for (int i = 0; i < f.stripes; ++i) {
            // Stripes run from head to tail at steps of 0.22 L, placing them 0.28 L and 0.06 L
            // ahead of cx, then 0.16 L behind it. A fourth would sit 0.38 L behind, past the
            // body's rear at 0.32 L, so more than three add nothing visible.
            const double sx = nose - L * 0.22 - i * L * 0.22;
            cairo_move_to(cr, sx, cy - D);
            cairo_curve_to(cr, sx - L * 0.06, cy - D * 0.3, sx - L * 0.06, cy + D * 0.3, sx,
                           cy + D);
            stroke_solid(cr, pal::ink, L * 0.09);
            stroke_solid(cr, f.stripe, L * 0.065);
            cairo_new_path(cr);
        }
        cairo_restore(cr);
        cairo_new_path(cr);
        // The stripes covered the inner half of the body's outline, so it is stroked again at the
        // same width once the clip is gone.
        body(cr);
        stroke_solid(cr, pal::ink, std::max(1.8, size * 0.03));
        cairo_new_path(cr);
    }
    // Side fin that paddles.
    auto pect = [&](cairo_t* k) {
        const double px = cx + L * 0.12, py = cy + D * 0.08;
        cairo_move_to(k, px, py);
        // The swing moves this control point between 0.05 D above and 0.25 D below the fin's root,
        // which bends the lower edge in a paddling motion while the root stays fixed.
        cairo_curve_to(k, px - L * 0.1, py + D * (0.1 + 0.15 * swing), px - L * 0.18, py + D * 0.05,
                       px - L * 0.16, py - D * 0.05);
        cairo_close_path(k);
    };
    inked(cr, pect, f.fin.lighter(0.4), f.fin, cx, cy - D * 0.1, L * 0.2, D * 0.4,
          std::max(1.2, size * 0.02), false, false);
    // Eye and smile.
    const double ex = nose - L * 0.13, ey = cy - D * 0.12, er = std::max(2.0, D * 0.14);
    // The eye scales with the fish's depth but is never smaller than 2 px in radius, so it still
    // reads on tiny fish.
    cairo_arc(cr, ex, ey, er, 0, 2 * kPi);
    fill_solid(cr, pal::white);
    stroke_solid(cr, pal::ink, std::max(1.2, size * 0.02));
    cairo_new_path(cr);
    // The pupil is shifted forward by a quarter of the eye radius. Its far edge reaches 0.8 of
    // that radius, so it stays within the white.
    cairo_arc(cr, ex + er * 0.25, ey, er * 0.55, 0, 2 * kPi);
    fill_solid(cr, pal::ink);
    cairo_new_path(cr);
    cairo_arc(cr, ex + er * 0.45, ey - er * 0.3, er * 0.22, 0, 2 * kPi);
    fill_solid(cr, pal::white);
    cairo_new_path(cr);
    // Angles grow clockwise on screen, so the arc from 0.2 to 0.8 pi passes through the bottom and
    // its ends turn up into a smile.
    cairo_arc(cr, nose - L * 0.05, cy + D * 0.12, D * 0.08, 0.2, kPi * 0.8);
    stroke_solid(cr, pal::ink, std::max(1.0, size * 0.015));
    cairo_new_path(cr);
}

void wood_frame(cairo_t* cr, double x, double y, double w, double h, double r, double t) {
    auto ring = [&](cairo_t* k) {
        rounded_rect(k, x, y, w, h, r);
        cairo_new_sub_path(k);
        cairo_save(k);
        // Inner edge, wound the other way so the middle stays open.
        const double ix = x + t, iy = y + t, iw = w - 2 * t, ih = h - 2 * t,
                     ir = std::max(4.0, r - t);
        // The inner corner radius is the outer one less the border, but at least 4, so a border
        // thicker than r can't make it negative. With r = 20 and t = 12 it is 8; with r = 10 and t
        // = 16 the floor applies.
        cairo_move_to(k, ix + ir, iy);
        cairo_arc_negative(k, ix + ir, iy + ir, ir, -kPi / 2, -kPi);
        cairo_line_to(k, ix, iy + ih - ir);
        cairo_arc_negative(k, ix + ir, iy + ih - ir, ir, kPi, kPi / 2);
        cairo_line_to(k, ix + iw - ir, iy + ih);
        cairo_arc_negative(k, ix + iw - ir, iy + ih - ir, ir, kPi / 2, 0);
        cairo_line_to(k, ix + iw, iy + ir);
        cairo_arc_negative(k, ix + iw - ir, iy + ir, ir, 0, -kPi / 2);
        cairo_close_path(k);
        cairo_restore(k);
    };
    soft_shadow(cr, ring, 0, 5, 6, 0.35);
    cairo_new_path(cr);
    // The path is built anew after the shadow. The clip further down takes the same path over
    // after the fill, so nothing may clear it in between.
    ring(cr);
    fill_linear(cr, 0, y, 0, y + h,
                {{0, pal::wood.lighter(0.25)}, {0.5, pal::wood}, {1, pal::wood_dark}});
    cairo_save(cr);
    cairo_clip(cr);
    // Wood grain.
    Rng rng(static_cast<std::uint64_t>(w * 7 + h * 13));
    // The number of streaks grows with the frame: 400 x 230 gives 630 / 9 = 70. They start
    // anywhere in the full rectangle, even over the opening, where the clip discards them.
    for (int i = 0; i < static_cast<int>((w + h) / 9); ++i) {
        const double gy = rng.range(y, y + h), gx = rng.range(x, x + w * 0.6);
        cairo_move_to(cr, gx, gy);
        cairo_curve_to(cr, gx + w * 0.1, gy + rng.range(-3, 3), gx + w * 0.2, gy + rng.range(-3, 3),
                       gx + rng.range(w * 0.2, w * 0.5), gy + rng.range(-2, 2));
        stroke_solid(cr, pal::wood_dark.alpha(0.35), rng.range(0.8, 1.8));
        cairo_new_path(cr);
    }
    gloss(cr, x, y, w, t * 1.2, 0.35);
    cairo_restore(cr);
    cairo_new_path(cr);
    // The ring is built again because the clip consumed its path. Stroking after the restore lets
    // the ink keep its full width on both edges.
    ring(cr);
    stroke_solid(cr, pal::ink, 3.5);
    cairo_new_path(cr);
    // Gold rope along the inner edge, studs at the corners.
    rounded_rect(cr, x + t - 3, y + t - 3, w - 2 * t + 6, h - 2 * t + 6, std::max(4.0, r - t + 3));
    // The rope runs 3 px outside the inner edge, on the wood. The 5 px of ink under 3 px of gold
    // leaves a 1 px dark line on each side and stops half a pixel short of the opening.
    stroke_solid(cr, pal::ink, 5);
    stroke_solid(cr, pal::gold, 3);
    cairo_new_path(cr);
    // The studs sit in the middle of the border, where the sides meet. At t = 25 their radius is
    // 8, which leaves 4.5 px of wood to either edge.
    for (double sx : {x + t / 2, x + w - t / 2})
        for (double sy : {y + t / 2, y + h - t / 2})
            glossy_ball(cr, sx, sy, t * 0.32, pal::gold, 2);
}

}  // namespace assetgen::ui
