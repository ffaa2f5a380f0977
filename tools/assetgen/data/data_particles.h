#pragma once
// The particle effects of the package: their names, emitter settings and texture kinds.

#include <string>
#include <vector>

#include "kit/draw.h"

namespace assetgen::data {

enum class Texture { Dot, Sparkle, Bubble, Coin, Diamond };

// A gravity emitter (type 0). Angles in degrees (90 is up), speeds in units per second, times in
// seconds, sizes in pixels; a duration of -1 runs until the effect is removed.
struct Emitter {
    // A standing effect (duration -1) keeps `particles` alive; a burst releases `particles` over
    // its duration.
    double particles, duration;
    double angle, angle_var, speed, speed_var;
    double gravity_x, gravity_y, radial_accel;
    double life, life_var;
    Rgba start, start_var, finish;
    double start_size, start_size_var, finish_size, finish_size_var;
    double pos_var_x, pos_var_y;
    double spin, spin_var;  // degrees turned over a particle's life
    bool additive;          // glowing effects add light; bubbles, coins and clouds blend normally
};

struct Effect {
    std::string name;  // the particle file, e.g. "qipao.plist"
    Texture texture;
    Emitter emitter;
};

const std::vector<Effect>& effects();
// The texture of an effect: "particle/qipao.png" for "qipao.plist".
std::string texture_file(const std::string& effect);

}  // namespace assetgen::data
