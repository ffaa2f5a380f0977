// Particle effects: one property list per effect with the usual emitter keys, each with its own
// small texture. Textures are white or lightly coloured so that the emitter's colours tint them.
#include "data/data_particles.h"

#include <cmath>
#include <string>
#include <vector>

#include "kit/draw.h"
#include "package/package.h"
#include "package/plist.h"

namespace assetgen::data {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A soft round dot: bright centre fading to nothing.
void paint_dot(cairo_t* cr, int s) {
    const double c = s / 2.0;
    cairo_arc(cr, c, c, c, 0, 2 * kPi);
    fill_radial(cr, c, c, c,
                {{0, pal::white}, {0.35, pal::white.alpha(0.75)}, {1, pal::white.alpha(0)}});
    cairo_new_path(cr);
}

// A four-pointed sparkle with a glow.
void paint_sparkle(cairo_t* cr, int s) {
    const double c = s / 2.0;
    cairo_arc(cr, c, c, c * 0.55, 0, 2 * kPi);
    fill_radial(cr, c, c, c * 0.55, {{0, pal::white.alpha(0.8)}, {1, pal::white.alpha(0)}});
    cairo_new_path(cr);
    star(cr, c, c, c * 0.98, c * 0.16, 4, -90);
    fill_radial(cr, c, c, c,
                {{0, pal::white}, {0.5, pal::white.alpha(0.9)}, {1, pal::white.alpha(0.3)}});
    cairo_new_path(cr);
    star(cr, c, c, c * 0.5, c * 0.1, 4, -45);
    fill_solid(cr, pal::white.alpha(0.7));
    cairo_new_path(cr);
}

// A bubble: a thin bright rim, a faint inside and a highlight at the upper left.
void paint_bubble(cairo_t* cr, int s) {
    const double c = s / 2.0, r = c * 0.88;
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    fill_radial(
        cr, c, c, r,
        {{0, pal::white.alpha(0.05)}, {0.75, pal::white.alpha(0.15)}, {1, pal::white.alpha(0.55)}});
    stroke_solid(cr, pal::white.alpha(0.9), s / 18.0);
    cairo_new_path(cr);
    ellipse(cr, c - r * 0.38, c - r * 0.4, r * 0.26, r * 0.16);
    fill_solid(cr, pal::white.alpha(0.95));
    cairo_new_path(cr);
    cairo_arc(cr, c + r * 0.35, c + r * 0.4, r * 0.08, 0, 2 * kPi);
    fill_solid(cr, pal::white.alpha(0.7));
    cairo_new_path(cr);
}

// A small gold coin with a star glint on its rim.
void paint_coin(cairo_t* cr, int s) {
    const double c = s / 2.0, r = c * 0.78;
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    fill_radial(cr, c, c, r, {{0, pal::gold_light}, {0.7, pal::gold}, {1, pal::gold_dark}},
                -r * 0.3, -r * 0.3);
    stroke_solid(cr, pal::gold_dark.darker(0.2), s / 20.0);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, r * 0.62, 0, 2 * kPi);
    stroke_solid(cr, pal::gold_dark.alpha(0.7), s / 28.0);
    cairo_new_path(cr);
    star(cr, c - r * 0.45, c - r * 0.45, r * 0.55, r * 0.08, 4, -90);
    fill_solid(cr, pal::white.alpha(0.95));
    cairo_new_path(cr);
}

// A cut blue gem seen from the front.
void paint_diamond(cairo_t* cr, int s) {
    const double c = s / 2.0, w = s * 0.4, top = s * 0.24, mid = s * 0.4, bottom = s * 0.9;
    auto outline = [&](cairo_t* k) {
        cairo_move_to(k, c - w * 0.55, top);
        cairo_line_to(k, c + w * 0.55, top);
        cairo_line_to(k, c + w, mid);
        cairo_line_to(k, c, bottom);
        cairo_line_to(k, c - w, mid);
        cairo_close_path(k);
    };
    outline(cr);
    fill_linear(cr, 0, top, 0, bottom,
                {{0, pal::cyan.lighter(0.5)}, {0.5, pal::cyan}, {1, pal::blue}});
    stroke_solid(cr, pal::navy, s / 24.0);
    cairo_new_path(cr);
    cairo_move_to(cr, c - w, mid);
    cairo_line_to(cr, c + w, mid);
    cairo_move_to(cr, c - w * 0.3, mid);
    cairo_line_to(cr, c, bottom);
    cairo_line_to(cr, c + w * 0.3, mid);
    stroke_solid(cr, pal::white.alpha(0.6), s / 40.0);
    cairo_new_path(cr);
    star(cr, c - w * 0.35, top + s * 0.06, s * 0.16, s * 0.03, 4, -90);
    fill_solid(cr, pal::white);
    cairo_new_path(cr);
}

// The texture of one effect; white shapes take the emitter's colours, coins and gems keep theirs.
std::string texture_png(Texture t, int size) {
    Canvas cv(size, size);
    switch (t) {
        case Texture::Dot:
            paint_dot(cv, size);
            break;
        case Texture::Sparkle:
            paint_sparkle(cv, size);
            break;
        case Texture::Bubble:
            paint_bubble(cv, size);
            break;
        case Texture::Coin:
            paint_coin(cv, size);
            break;
        case Texture::Diamond:
            paint_diamond(cv, size);
            break;
    }
    return cv.image().png();
}

PlistDict emitter_plist(const Effect& e) {
    const Emitter& m = e.emitter;
    // Players emit maxParticles / particleLifespan per second unless told the rate; a burst
    // therefore gets the capacity that releases its particles within its duration.
    const bool burst = m.duration > 0;
    const double rate = burst ? m.particles / m.duration : m.particles / m.life;
    const int capacity =
        burst ? static_cast<int>(std::ceil(rate * m.life)) : static_cast<int>(m.particles);
    PlistDict d{
        {"configName", e.name},
        {"maxParticles", capacity},
        {"emissionRate", rate},
        {"duration", m.duration},
        {"angle", m.angle},
        {"angleVariance", m.angle_var},
        {"speed", m.speed},
        {"speedVariance", m.speed_var},
        {"gravityx", m.gravity_x},
        {"gravityy", m.gravity_y},
        {"radialAcceleration", m.radial_accel},
        {"radialAccelVariance", 0.0},
        {"tangentialAcceleration", 0.0},
        {"tangentialAccelVariance", 0.0},
        {"particleLifespan", m.life},
        {"particleLifespanVariance", m.life_var},
        {"startColorRed", m.start.r},
        {"startColorGreen", m.start.g},
        {"startColorBlue", m.start.b},
        {"startColorAlpha", m.start.a},
        {"startColorVarianceRed", m.start_var.r},
        {"startColorVarianceGreen", m.start_var.g},
        {"startColorVarianceBlue", m.start_var.b},
        {"startColorVarianceAlpha", m.start_var.a},
        {"finishColorRed", m.finish.r},
        {"finishColorGreen", m.finish.g},
        {"finishColorBlue", m.finish.b},
        {"finishColorAlpha", m.finish.a},
        {"finishColorVarianceRed", 0.0},
        {"finishColorVarianceGreen", 0.0},
        {"finishColorVarianceBlue", 0.0},
        {"finishColorVarianceAlpha", 0.0},
        {"startParticleSize", m.start_size},
        {"startParticleSizeVariance", m.start_size_var},
        {"finishParticleSize", m.finish_size},
        {"finishParticleSizeVariance", m.finish_size_var},
        {"rotationStart", 0.0},
        {"rotationStartVariance", m.spin_var > 0 ? 180.0 : 0.0},
        {"rotationEnd", m.spin},
        {"rotationEndVariance", m.spin_var},
        {"sourcePositionx", 0.0},
        {"sourcePositiony", 0.0},
        {"sourcePositionVariancex", m.pos_var_x},
        {"sourcePositionVariancey", m.pos_var_y},
        {"emitterType", 0},
        {"blendFuncSource", 770},                        // source alpha
        {"blendFuncDestination", m.additive ? 1 : 771},  // one (glow) or one minus source alpha
        {"textureFileName", texture_file(e.name)},
    };
    return d;
}

}  // namespace

std::string texture_file(const std::string& effect) {
    return "particle/" + effect.substr(0, effect.size() - 6) + ".png";
}

const std::vector<Effect>& effects() {
    // Colours straight alpha, 0..1; durations -1 for effects that run until removed.
    using T = Texture;
    const Rgba gold{1, 0.85, 0.25, 1}, white{1, 1, 1, 1}, clear_gold{1, 0.6, 0.1, 0},
        none{0, 0, 0, 0};
    // clang-format off
    static const std::vector<Effect> all = {
        // Rising bubbles at the bottom of the title and hall.
        {"qipao.plist", T::Bubble, {30, -1, 90, 12, 70, 25, 0, 12, 0, 4.5, 1.2, {0.9, 0.97, 1, 0.85}, {0, 0, 0, 0.1},
                                    {0.8, 0.95, 1, 0}, 20, 10, 30, 8, 40, 4, 0, 0, false}},
        // One puff of bubbles every now and then in the hall.
        {"qipao1.plist", T::Bubble, {30, 1.2, 90, 20, 110, 40, 0, 20, 0, 3.5, 0.8, {0.9, 0.97, 1, 0.9}, {0, 0, 0, 0.1},
                                     {0.8, 0.95, 1, 0}, 18, 10, 34, 8, 30, 6, 0, 0, false}},
        // Light motes drifting up beside the bubbles.
        {"qorlandating.plist", T::Dot, {24, -1, 90, 15, 35, 15, 0, 6, 0, 5, 1.5, {0.7, 1, 0.95, 0.7}, {0.2, 0, 0.1, 0.2},
                                        {0.4, 0.9, 1, 0}, 14, 6, 6, 2, 45, 10, 0, 0, true}},
        // A red dot that keeps pulsing on a button: rings that grow and fade on the spot.
        {"hongdian.plist", T::Dot, {3, -1, 90, 0, 0, 0, 0, 0, 0, 0.9, 0, {1, 0.1, 0.08, 1}, none,
                                    {1, 0.25, 0.15, 0}, 16, 0, 36, 0, 0, 0, 0, 0, false}},
        // Coins bursting up and falling, spinning.
        {"jinbi.plist", T::Coin, {40, 0.35, 90, 55, 420, 120, 0, -780, 0, 1.6, 0.4, white, none,
                                  {1, 1, 1, 0.2}, 40, 10, 34, 8, 30, 10, 720, 360, false}},
        // Diamonds bursting up and falling.
        {"zuanshi.plist", T::Diamond, {30, 0.35, 90, 50, 400, 110, 0, -760, 0, 1.6, 0.4, white, none,
                                       {1, 1, 1, 0.2}, 42, 10, 34, 8, 30, 10, 360, 240, false}},
        // A big golden firework: a boss down, a reward paid.
        {"bossdie.plist", T::Sparkle, {120, 0.45, 90, 180, 320, 160, 0, -140, 0, 1.5, 0.5, gold, {0, 0.15, 0.2, 0},
                                       clear_gold, 44, 16, 8, 4, 20, 20, 180, 180, true}},
        // The same in a smaller cream-and-orange burst, for twin payouts.
        {"bossdie0.plist", T::Sparkle, {70, 0.35, 90, 180, 260, 120, 0, -120, 0, 1.2, 0.4, {1, 0.95, 0.6, 1},
                                        {0, 0.05, 0.2, 0}, {1, 0.45, 0.1, 0}, 36, 12, 6, 3, 16, 16, 180, 180, true}},
        // Four-way payouts: a pink-violet burst.
        {"bossdie2.plist", T::Sparkle, {70, 0.35, 90, 180, 260, 120, 0, -120, 0, 1.2, 0.4, {1, 0.55, 0.95, 1},
                                        {0.1, 0.2, 0.05, 0}, {0.6, 0.3, 1, 0}, 36, 12, 6, 3, 16, 16, 180, 180, true}},
        // Explosion of a big fish: a fiery ball of soft puffs.
        {"baozha.plist", T::Dot, {90, 0.25, 90, 180, 240, 130, 0, 40, 0, 0.8, 0.3, {1, 0.8, 0.3, 1}, {0, 0.15, 0.15, 0},
                                  {0.9, 0.15, 0.05, 0}, 64, 24, 14, 6, 12, 12, 0, 0, true}},
        // A plate caught: sparkles thrown out in an even ring.
        {"panziyuan.plist", T::Sparkle, {50, 0.12, 90, 180, 240, 0, 0, 0, -60, 0.9, 0.1, {0.6, 1, 1, 1},
                                         {0.3, 0, 0, 0}, {1, 0.9, 0.3, 0}, 30, 8, 8, 2, 0, 0, 90, 90, true}},
        // Bullet hits, one colour per cannon family; freeze shots use the first.
        {"zidan1.plist", T::Sparkle, {18, 0.1, 90, 180, 170, 60, 0, 0, 0, 0.45, 0.15, {0.55, 0.95, 1, 1},
                                      {0.1, 0.05, 0, 0}, {0.2, 0.5, 1, 0}, 26, 8, 4, 2, 6, 6, 0, 0, true}},
        {"zidan2.plist", T::Sparkle, {20, 0.1, 90, 180, 180, 60, 0, 0, 0, 0.45, 0.15, {0.6, 1, 0.45, 1},
                                      {0.1, 0, 0.1, 0}, {0.1, 0.7, 0.3, 0}, 28, 8, 4, 2, 6, 6, 0, 0, true}},
        {"zidan3.plist", T::Sparkle, {22, 0.1, 90, 180, 190, 60, 0, 0, 0, 0.5, 0.15, {0.85, 0.6, 1, 1},
                                      {0.1, 0.1, 0, 0}, {0.5, 0.2, 0.9, 0}, 30, 8, 4, 2, 8, 8, 0, 0, true}},
        {"zidan4.plist", T::Sparkle, {24, 0.1, 90, 180, 200, 70, 0, 0, 0, 0.5, 0.15, {1, 0.75, 0.3, 1},
                                      {0, 0.1, 0.1, 0}, {1, 0.35, 0.05, 0}, 32, 8, 4, 2, 8, 8, 0, 0, true}},
        {"zidan5.plist", T::Sparkle, {28, 0.12, 90, 180, 220, 80, 0, 0, 0, 0.55, 0.15, {1, 0.9, 0.4, 1},
                                      {0, 0.1, 0.2, 0}, {1, 0.2, 0.2, 0}, 36, 10, 4, 2, 10, 10, 0, 0, true}},
        // Homing shots of rapid fire.
        {"zidan7.plist", T::Sparkle, {20, 0.1, 90, 180, 190, 60, 0, 0, 0, 0.5, 0.15, {1, 0.6, 0.9, 1},
                                      {0, 0.2, 0.1, 0}, {1, 1, 1, 0}, 30, 8, 4, 2, 6, 6, 0, 0, true}},
        // Gold twinkles around a shop card.
        {"zm_huang.plist", T::Sparkle, {14, -1, 90, 180, 8, 4, 0, 0, 0, 1.3, 0.5, gold, {0, 0.1, 0.2, 0.2},
                                        clear_gold, 20, 8, 4, 2, 70, 55, 90, 60, true}},
        // Blue twinkles around the diamond card.
        {"zm_huang1.plist", T::Sparkle, {14, -1, 90, 180, 8, 4, 0, 0, 0, 1.3, 0.5, {0.6, 0.95, 1, 1},
                                         {0.1, 0.05, 0, 0.2}, {0.3, 0.6, 1, 0}, 20, 8, 4, 2, 70, 55, 90, 60, true}},
        // A shower of gold sparkles across a panel's title as it opens.
        {"zm_huang2.plist", T::Sparkle, {40, 1.2, 90, 180, 20, 10, 0, -10, 0, 1.1, 0.4, gold, {0, 0.1, 0.2, 0},
                                         clear_gold, 24, 10, 6, 3, 160, 24, 120, 60, true}},
        // Stars twinkling over the free-gold page.
        {"mf_xing.plist", T::Sparkle, {22, -1, 90, 180, 6, 4, 0, 0, 0, 2.0, 0.7, {1, 1, 0.85, 0.95}, {0, 0, 0.15, 0.1},
                                       {1, 0.9, 0.5, 0}, 18, 8, 6, 3, 210, 120, 60, 40, true}},
        // Soft clouds drifting over the free-gold page.
        {"mf_yun.plist", T::Dot, {12, -1, 0, 15, 14, 6, 0, 0, 0, 6.0, 1.5, {1, 1, 1, 0.32}, {0, 0, 0, 0.08},
                                  {1, 1, 1, 0}, 130, 30, 170, 30, 150, 60, 0, 0, false}},
    };
    // clang-format on
    return all;
}

ASSETGEN_STEP(data_particles) {
    for (const auto& e : effects()) {
        const std::string tex = texture_file(e.name);
        pkg.write(tex, texture_png(e.texture, e.texture == Texture::Dot ? 64 : 48));
        pkg.note(tex, "picture", tex);
        pkg.write(e.name, write_plist(emitter_plist(e)));
        pkg.note(e.name, "particle", e.name);
    }
}

}  // namespace assetgen::data
