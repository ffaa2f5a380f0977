#include "kit/draw.h"

#include <cairo-ft.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

#include "package/lang.h"
#include "package/package.h"

namespace assetgen {

// White takes this colour's own alpha first, so mixing changes the tint but not the opacity.
Rgba Rgba::lighter(double t) const { return mix(pal::white.alpha(a), t); }
Rgba Rgba::darker(double t) const { return mix(pal::black.alpha(a), t); }
// t = 0 gives this colour and t = 1 gives o; t is not clamped.
Rgba Rgba::mix(const Rgba& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

Image::Image(int w, int h) : s_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {
    // cairo reports failure through an error surface rather than a null pointer, so the status has
    // to be asked for.
    if (cairo_surface_status(s_) != CAIRO_STATUS_SUCCESS)
        throw GenerationError("cannot make a " + std::to_string(w) + "x" + std::to_string(h) +
                              " image");
}
Image Image::adopt(cairo_surface_t* surface) {
    Image img;
    // No reference is added: the caller's one now belongs to the Image, whose destructor releases
    // it.
    img.s_ = surface;
    return img;
}
Image::Image(const Image& o) : s_(o.s_ ? cairo_surface_reference(o.s_) : nullptr) {}
Image::Image(Image&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
// The parameter is already a copy or a moved value, so swapping is enough; the old surface is
// released when o goes out of scope, and self-assignment works.
Image& Image::operator=(Image o) noexcept {
    std::swap(s_, o.s_);
    return *this;
}
Image::~Image() {
    if (s_) cairo_surface_destroy(s_);
}
int Image::width() const { return s_ ? cairo_image_surface_get_width(s_) : 0; }
int Image::height() const { return s_ ? cairo_image_surface_get_height(s_) : 0; }

std::string Image::png() const {
    std::string out;
    // cairo takes a plain function pointer, so the lambda captures nothing and the output string
    // travels through closure. It appends because the data may arrive in several pieces.
    auto sink = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_flush(s_);
    if (cairo_surface_write_to_png_stream(s_, sink, &out) != CAIRO_STATUS_SUCCESS)
        throw GenerationError("PNG encoding failed");
    return out;
}

// The context is made from img_, so img_ must stay declared before cr_ in the class. The
// destructor destroys the context first, then the image member goes.
Canvas::Canvas(int w, int h) : w_(w), h_(h), img_(w, h), cr_(cairo_create(img_.get())) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}
Canvas::~Canvas() { cairo_destroy(cr_); }
Image Canvas::image() const {
    cairo_surface_flush(img_.get());
    // The result shares the canvas surface, so anything drawn afterwards also appears in it; take
    // it once drawing is done.
    return img_;
}

std::uint64_t Rng::next() {
    // The state only steps by a fixed odd constant, so it visits all 2^64 values before repeating
    // and any seed works, zero included. The lines below scramble a copy, not the state.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
Rng Rng::of(std::string_view name, std::uint64_t salt) {
    std::uint64_t h = 1469598103934665603ULL ^ salt;  // FNV-1a
    // Each step can be undone modulo 2^64, so two different salts never give the same seed for one
    // name.
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ULL;
    return Rng(h);
}
// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the largest
// result is still below 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
int Rng::below(int n) {
    // Zero or a negative n returns 0 without drawing a number, which also avoids a remainder by
    // zero.
    return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n));
}

void set_colour(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

namespace {
void add_stops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
    for (const auto& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s.at, s.colour.r, s.colour.g, s.colour.b, s.colour.a);
}
}  // namespace

void fill_linear(cairo_t* cr, double x0, double y0, double x1, double y1,
                 std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    add_stops(p, stops);
    // The context takes its own reference to the pattern, so it can be destroyed here right after
    // the fill.
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void fill_radial(cairo_t* cr, double cx, double cy, double r, std::initializer_list<Stop> stops,
                 double fx_off, double fy_off) {
    // The gradient starts from a point moved by (fx_off, fy_off) and ends on the circle around
    // (cx, cy), which shifts the highlight off centre. Keep the offset shorter than r so the
    // gradient covers the whole disc.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx + fx_off, cy + fy_off, 0, cx, cy, r);
    add_stops(p, stops);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void fill_solid(cairo_t* cr, const Rgba& c) {
    set_colour(cr, c);
    cairo_fill_preserve(cr);
}

void stroke_solid(cairo_t* cr, const Rgba& c, double width) {
    set_colour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corners overlap: 20 on a 100 x 30 box
    // becomes 15, giving round ends.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo would draw a line from the previous point to the first arc.
    cairo_new_sub_path(cr);
    // With y pointing down, angles grow clockwise. The arcs run top right, bottom right, bottom
    // left, top left, and cairo adds the straight sides between them.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A zero scale cannot be inverted and would put the context into an error state, hence the
    // small floor.
    cairo_scale(cr, std::max(rx, 1e-3), std::max(ry, 1e-3));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // Restoring drops the scale but not the path, so a later stroke has an even width instead of a
    // stretched one.
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points,
          double rot_deg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate at steps of 180 / points degrees: five points give ten
        // corners 36 degrees apart. A rotation of -90 puts the first tip straight up.
        const double a = rot_deg * M_PI / 180 + i * M_PI / points;
        const double r = (i % 2) ? r_in : r_out;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void soft_shadow(cairo_t* cr, const PathFn& path, double dx, double dy, double spread,
                 double alpha) {
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    cairo_new_path(cr);
    path(cr);
    const int steps = 4;
    // Strokes straddle the edge, so half of each width lies outside. A spread of 4 gives widths 8,
    // 6, 4 and 2, reaching 4, 3, 2 and 1 pixels out; the overlap makes the shadow denser towards
    // the shape.
    for (int i = steps; i >= 1; --i) {
        cairo_set_source_rgba(cr, 0.02, 0.08, 0.2, alpha / steps);
        cairo_set_line_width(cr, spread * 2 * i / steps);
        cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgba(cr, 0.02, 0.08, 0.2, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

void glow(cairo_t* cr, const PathFn& path, const Rgba& c, double spread) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    const int steps = 5;
    // Works like the shadow's strokes but without a fill; draw the shape afterwards to cover the
    // inner half of the glow.
    for (int i = steps; i >= 1; --i) {
        set_colour(cr, c.alpha(c.a / steps));
        cairo_set_line_width(cr, spread * 2 * i / steps);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
    cairo_restore(cr);
}

void gloss(cairo_t* cr, double x, double y, double w, double h, double strength) {
    cairo_save(cr);
    cairo_new_path(cr);
    // The ellipse covers 2% to 42% of the height, and the gradient reaches full transparency at
    // 45%, so the streak has almost faded at its lower edge.
    ellipse(cr, x + w * 0.5, y + h * 0.22, w * 0.42, h * 0.2);
    fill_linear(cr, 0, y, 0, y + h * 0.45,
                {{0, pal::white.alpha(strength)}, {1, pal::white.alpha(0)}});
    cairo_new_path(cr);
    cairo_restore(cr);
}

void cartoon_shape(cairo_t* cr, const PathFn& path, double x, double y, double w, double h,
                   const ShapeStyle& s) {
    cairo_save(cr);
    if (s.shadow) soft_shadow(cr, path, 0, std::max(2.0, h * 0.04), std::max(1.5, h * 0.03), 0.28);
    // soft_shadow used up its path, so the builder runs again, this time without the offset.
    cairo_new_path(cr);
    path(cr);
    fill_linear(cr, 0, y, 0, y + h, {{0, s.top}, {1, s.bottom}});
    if (s.gloss) {
        cairo_save(cr);
        // The clip keeps the streak inside the shape, and the inner save and restore end that
        // clip.
        cairo_clip_preserve(cr);
        gloss(cr, x, y, w, h);
        cairo_restore(cr);
    }
    if (s.line_width > 0) stroke_solid(cr, s.line, s.line_width);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void cartoon_box(cairo_t* cr, double x, double y, double w, double h, double r,
                 const ShapeStyle& s) {
    cartoon_shape(
        cr, [&](cairo_t* c) { rounded_rect(c, x, y, w, h, r); }, x, y, w, h, s);
}

void glossy_ball(cairo_t* cr, double cx, double cy, double r, const Rgba& base, double line_width) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    // The light spot sits up and to the left, the plain colour is reached at 60% of the way, and
    // the rim is darkest.
    fill_radial(cr, cx, cy, r, {{0, base.lighter(0.55)}, {0.6, base}, {1, base.darker(0.35)}},
                -r * 0.35, -r * 0.4);
    if (line_width > 0) stroke_solid(cr, pal::ink, line_width);
    cairo_new_path(cr);
    ellipse(cr, cx - r * 0.3, cy - r * 0.42, r * 0.38, r * 0.22);
    fill_solid(cr, pal::white.alpha(0.7));
    cairo_new_path(cr);
    cairo_restore(cr);
}

namespace {

// Text with a character DejaVu Sans lacks is drawn whole in WenQuanYi Micro Hei (it has Latin
// letters and digits too), so a Chinese word never mixes two designs.
bool needs_cjk_font(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0xE0) return true;  // three-byte UTF-8 and up: CJK and full-width forms
    return false;
}

void select_font(cairo_t* cr, const TextStyle& st, std::string_view text) {
    const bool cjk = needs_cjk_font(text);
    const char* family = cjk ? "WenQuanYi Micro Hei" : "DejaVu Sans";
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL,
                           st.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, st.size);
    // No hinting: glyph shapes then depend only on the font file, not on the machine's settings.
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
    // The font comes through fontconfig; make sure it really is the one asked for and not a
    // substitute, or the package would depend on the machine it was built on.
    static std::once_flag checked[4];
    std::call_once(checked[(st.bold ? 1 : 0) + (cjk ? 2 : 0)], [cr, family] {
        cairo_scaled_font_t* sf = cairo_get_scaled_font(cr);
        FT_Face face = cairo_ft_scaled_font_lock_face(sf);
        const bool ok = face && face->family_name && std::strcmp(face->family_name, family) == 0;
        const std::string found = face && face->family_name ? face->family_name : "nothing";
        if (face) cairo_ft_scaled_font_unlock_face(sf);
        if (!ok)
            throw GenerationError(std::string("font ") + family + " not found (fontconfig gave " +
                                  found + ")");
    });
}

// A scratch context for measuring.
struct Scratch {
    // cr is created from img, so this order of members matters. One pixel is enough, since nothing
    // is painted.
    Image img{1, 1};
    cairo_t* cr = cairo_create(img.get());
    ~Scratch() { cairo_destroy(cr); }
};

}  // namespace

TextBox measure_text(std::string_view text, const TextStyle& st) {
    Scratch s;
    const std::string t = say(std::string(text));
    select_font(s.cr, st, t);
    cairo_text_extents_t e;
    cairo_text_extents(s.cr, t.c_str(), &e);
    return {e.width + st.outline_width * 2, e.height + st.outline_width * 2};
}

void draw_text(cairo_t* cr, std::string_view text, double cx, double cy, const TextStyle& st) {
    cairo_save(cr);
    const std::string t = say(std::string(text));
    select_font(cr, st, t);
    cairo_text_extents_t e;
    cairo_text_extents(cr, t.c_str(), &e);
    const double x = cx - e.width / 2 - e.x_bearing;
    const double y = cy - e.height / 2 - e.y_bearing;
    if (st.shadow) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + st.size * 0.04, y + st.size * 0.07);
        cairo_text_path(cr, t.c_str());
        set_colour(cr, pal::black.alpha(0.35));
        if (st.outline_width > 0) {
            cairo_set_line_width(cr, st.outline_width * 2);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, t.c_str());
    if (st.outline_width > 0) {
        set_colour(cr, st.outline);
        cairo_set_line_width(cr, st.outline_width * 2);
        cairo_stroke_preserve(cr);
    }
    fill_linear(cr, 0, cy - e.height / 2, 0, cy + e.height / 2,
                {{0, st.fill}, {1, st.fill_bottom}});
    cairo_new_path(cr);
    cairo_restore(cr);
}

TextStyle fit_text(std::string_view text, TextStyle st, double max_w) {
    while (st.size > 6 && measure_text(text, st).width > max_w) {
        // Each pass shrinks the text by 3% to 50%, so the loop always ends: 300 into 150 gives
        // 0.5, while 151 into 150 gives 0.97. At size 6 or less it stops, even if the text is
        // still too wide.
        const double k = std::max(0.5, std::min(0.97, max_w / measure_text(text, st).width));
        st.size *= k;
        st.outline_width *= k;
    }
    return st;
}

void paint_image(cairo_t* cr, const Image& img, double x, double y, double s, double alpha,
                 bool fast) {
    cairo_save(cr);
    // Moving before scaling keeps (x, y) in the caller's units as the image's top left corner.
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    cairo_set_source_surface(cr, img.get(), 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr),
                             fast ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

Image scaled(const Image& img, double s) {
    // Sizes round to the nearest pixel but stay at least 1: a 3-pixel side at 0.1 rounds to 0 and
    // becomes 1.
    Canvas c(std::max(1, static_cast<int>(std::lround(img.width() * s))),
             std::max(1, static_cast<int>(std::lround(img.height() * s))));
    paint_image(c, img, 0, 0, s);
    return c.image();
}

}  // namespace assetgen
