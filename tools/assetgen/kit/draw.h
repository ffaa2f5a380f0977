#pragma once
// Drawing helpers for the package art: one bright cartoon reef style. Every helper works on a
// cairo context the caller owns; nothing here keeps global state, so steps may draw on several
// threads at once.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace assetgen {

// A colour with straight (not premultiplied) alpha, components 0..1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    Rgba lighter(double t) const;  // mixed towards white by t
    Rgba darker(double t) const;   // mixed towards black by t
    Rgba alpha(double na) const { return {r, g, b, na}; }
    Rgba mix(const Rgba& o, double t) const;
};
constexpr Rgba hex(std::uint32_t rgb, double a = 1) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}

// The palette of the whole package. Outlines are a deep navy rather than black so they sit
// softly on the blue sea.
namespace pal {
inline constexpr Rgba ink = hex(0x14213d);
inline constexpr Rgba white = hex(0xffffff);
inline constexpr Rgba black = hex(0x000000);
inline constexpr Rgba sea_deep = hex(0x06306b);
inline constexpr Rgba sea_mid = hex(0x0b6fb0);
inline constexpr Rgba sea_light = hex(0x3fc4e6);
inline constexpr Rgba foam = hex(0xd8f7ff);
inline constexpr Rgba sand = hex(0xf2d68a);
inline constexpr Rgba sand_dark = hex(0xc9a24f);
inline constexpr Rgba gold = hex(0xffd23f);
inline constexpr Rgba gold_light = hex(0xfff3a6);
inline constexpr Rgba gold_dark = hex(0xc77d0a);
inline constexpr Rgba silver = hex(0xdfe7ee);
inline constexpr Rgba silver_dark = hex(0x7d8ea0);
inline constexpr Rgba red = hex(0xe83a3a);
inline constexpr Rgba coral = hex(0xff6f59);
inline constexpr Rgba orange = hex(0xff9f1c);
inline constexpr Rgba yellow = hex(0xffe14d);
inline constexpr Rgba lime = hex(0x9be564);
inline constexpr Rgba green = hex(0x2ec27e);
inline constexpr Rgba teal = hex(0x17b8a6);
inline constexpr Rgba cyan = hex(0x4ee0f5);
inline constexpr Rgba blue = hex(0x2f7de1);
inline constexpr Rgba navy = hex(0x1b3a8a);
inline constexpr Rgba purple = hex(0x8e5bd9);
inline constexpr Rgba violet = hex(0xb06ee8);
inline constexpr Rgba pink = hex(0xff77b7);
inline constexpr Rgba magenta = hex(0xe0399a);
inline constexpr Rgba brown = hex(0x8a5a2b);
inline constexpr Rgba wood = hex(0xb9783c);
inline constexpr Rgba wood_dark = hex(0x6e4220);
inline constexpr Rgba grey = hex(0x9aa3ad);
inline constexpr Rgba grey_dark = hex(0x4b5563);
}  // namespace pal

// A reference to a cairo image surface (ARGB32). Copies share the pixels.
class Image {
  public:
    Image() = default;
    Image(int w, int h);
    static Image adopt(cairo_surface_t* surface);  // takes over one reference
    Image(const Image& o);
    Image(Image&& o) noexcept;
    Image& operator=(Image o) noexcept;
    ~Image();

    cairo_surface_t* get() const { return s_; }
    int width() const;
    int height() const;
    bool empty() const { return s_ == nullptr; }
    // PNG bytes of the image.
    std::string png() const;

  private:
    cairo_surface_t* s_ = nullptr;
};

// A fresh transparent image with a context to draw on it.
class Canvas {
  public:
    Canvas(int w, int h);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    cairo_t* cr() const { return cr_; }
    operator cairo_t*() const { return cr_; }
    int width() const { return w_; }
    int height() const { return h_; }
    // The finished picture (flushed); the canvas may still be drawn on afterwards.
    Image image() const;

  private:
    int w_, h_;
    Image img_;
    cairo_t* cr_;
};

// Deterministic pseudo-random numbers (splitmix64). Seed per asset so results never depend on
// thread order.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    static Rng of(std::string_view name, std::uint64_t salt = 0);  // seed from a name
    std::uint64_t next();
    double uniform();                    // [0, 1)
    double range(double lo, double hi);  // [lo, hi)
    int below(int n);                    // [0, n)

  private:
    std::uint64_t state_;
};

// Colours and gradients.
void set_colour(cairo_t* cr, const Rgba& c);
struct Stop {
    double at;
    Rgba colour;
};
// Fill the current path (kept) with a gradient.
void fill_linear(cairo_t* cr, double x0, double y0, double x1, double y1,
                 std::initializer_list<Stop> stops);
void fill_radial(cairo_t* cr, double cx, double cy, double r, std::initializer_list<Stop> stops,
                 double fx_off = 0, double fy_off = 0);
// Solid fill / stroke of the current path, kept.
void fill_solid(cairo_t* cr, const Rgba& c);
void stroke_solid(cairo_t* cr, const Rgba& c, double width);

// Paths.
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void star(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points,
          double rot_deg = -90);

// A path builder run several times (shadow, fill, outline) for one shape.
using PathFn = std::function<void(cairo_t*)>;

// Soft drop shadow of a shape: a few widened, faded copies, offset.
void soft_shadow(cairo_t* cr, const PathFn& path, double dx, double dy, double spread,
                 double alpha);
// A glow around a shape, in a colour.
void glow(cairo_t* cr, const PathFn& path, const Rgba& c, double spread);

// A cartoon shape: shadow, vertical gradient from `top` to `bottom`, ink outline, gloss on the
// upper part. Bounds (x, y, w, h) place the gradient and the gloss.
struct ShapeStyle {
    Rgba top, bottom;
    Rgba line = pal::ink;
    double line_width = 3;
    bool shadow = true;
    bool gloss = true;
};
void cartoon_shape(cairo_t* cr, const PathFn& path, double x, double y, double w, double h,
                   const ShapeStyle& s);
// A rounded panel or button body in that style.
void cartoon_box(cairo_t* cr, double x, double y, double w, double h, double r,
                 const ShapeStyle& s);
// A shiny ball (bubbles, lamps, coins' rims).
void glossy_ball(cairo_t* cr, double cx, double cy, double r, const Rgba& base,
                 double line_width = 2);
// A white gloss streak inside the current clip: an ellipse on the upper part of the bounds.
void gloss(cairo_t* cr, double x, double y, double w, double h, double strength = 0.55);

// Text in DejaVu Sans (the system font stand-in), or WenQuanYi Micro Hei for Chinese, regular or
// bold, with an optional outline and a two-colour vertical fill. The text is written in English
// and drawn in the step's language (say() in package/lang.h).
struct TextStyle {
    double size = 24;
    bool bold = true;
    Rgba fill = pal::white;
    Rgba fill_bottom = pal::white;  // same as fill for a flat colour
    Rgba outline = pal::ink;
    double outline_width = 0;  // 0: no outline
    bool shadow = false;
};
struct TextBox {
    double width, height;  // ink extents
};
TextBox measure_text(std::string_view text, const TextStyle& st);
// Draws `text` centred on (cx, cy) (its ink box centre).
void draw_text(cairo_t* cr, std::string_view text, double cx, double cy, const TextStyle& st);
// Largest size <= st.size at which `text` fits in max_w (outline included).
TextStyle fit_text(std::string_view text, TextStyle st, double max_w);

// Puts an image onto the context at (x, y), scaled by s. `fast` trades the filtered downscale
// for speed (review pictures only; package art keeps the good filter).
void paint_image(cairo_t* cr, const Image& img, double x, double y, double s = 1, double alpha = 1,
                 bool fast = false);
// A scaled copy.
Image scaled(const Image& img, double s);

}  // namespace assetgen
