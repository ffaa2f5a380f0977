#include "creatures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace assetgen {
namespace {

// Circles that fill an ellipse along its long axis, each inside it.
std::vector<Circle> fill_ellipse(const Body& b, double cx, double cy) {
    const bool tall = b.ry >= b.rx;
    const double major = tall ? b.ry : b.rx, minor = tall ? b.rx : b.ry;
    const int n = std::clamp(static_cast<int>(std::lround(1.6 * major / minor - 0.6)), 1, 7);
    std::vector<Circle> out;
    if (n == 1) {
        out.push_back({static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy)),
                       static_cast<int>(std::floor(minor * 0.95))});
        return out;
    }
    // Centres spread over the middle of the major axis; the radius shrinks with the ellipse's
    // half width at that point, so each circle stays inside.
    const double span = major - minor * 0.9;
    for (int i = 0; i < n; ++i) {
        const double t = -span + 2 * span * i / (n - 1);
        const double half = minor * std::sqrt(std::max(0.0, 1 - (t / major) * (t / major)));
        const double r = std::min(half * 0.92, major - std::abs(t));
        const double x = tall ? cx : cx + t, y = tall ? cy + t : cy;
        out.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                       std::max(4, static_cast<int>(std::floor(r)))});
    }
    return out;
}

FishArt fish(int type, int w, int h, int frames, Body body) {
    return {type, w, h, frames, body, fill_ellipse(body, 0, body.cy)};
}

// Ordinary fish get longer and grander with their multiplier; the tail takes the lower part
// of each picture, so bodies sit above the middle.
std::vector<FishArt> make_fish() {
    std::vector<FishArt> all = {
        fish(0, 32, 48, 10, {12, 15, 5}),      // clownfish
        fish(1, 34, 54, 10, {11, 17, 6}),      // yellow tang
        fish(2, 38, 58, 10, {14, 18, 6}),      // green chromis
        fish(3, 42, 62, 10, {15, 20, 6}),      // blue tang
        fish(4, 50, 66, 10, {19, 21, 6}),      // butterflyfish
        fish(5, 54, 70, 10, {22, 23, 6}),      // pufferfish
        fish(6, 60, 84, 10, {20, 26, 8}),      // angelfish
        fish(7, 70, 90, 10, {20, 28, 8}),      // lionfish
        fish(8, 66, 100, 10, {22, 34, 10}),    // parrotfish
        fish(9, 56, 104, 10, {16, 34, 12}),    // seahorse
        fish(10, 60, 112, 10, {18, 40, 14}),   // squid
        fish(11, 96, 110, 10, {16, 38, 12}),   // flying fish
        fish(12, 84, 120, 10, {28, 36, 12}),   // moorish idol
        fish(13, 84, 130, 10, {30, 44, 12}),   // grouper
        fish(14, 56, 150, 10, {16, 56, 14}),   // barracuda
        fish(15, 90, 140, 10, {34, 40, 18}),   // lanternfish
        fish(16, 110, 140, 10, {44, 46, 10}),  // sunfish
        fish(17, 80, 180, 10, {24, 56, 4}),    // swordfish
        fish(18, 130, 170, 8, {46, 56, 8}),    // sea turtle
        fish(19, 200, 170, 8, {88, 54, 12}),   // manta ray
        fish(20, 110, 210, 8, {36, 74, 20}),   // golden arowana
        fish(21, 130, 230, 8, {36, 80, 12}),   // hammerhead shark
        fish(22, 180, 300, 8, {50, 106, 22}),  // great white shark
        fish(23, 200, 340, 8, {60, 122, 20}),  // killer whale
        fish(24, 220, 360, 8, {62, 128, 26}),  // golden dragon king
    };
    // Room fish: one grand still fish per room, plate-sized.
    for (int room = 1; room <= 12; ++room) {
        const int type = 24 + room;
        if (type >= 30 && type <= 32) continue;
        all.push_back(fish(type, 150, 190, 1, {48, 62, 16}));
    }
    // Plates: a disc; its circle covers the disc. The triple plate repeats its disc left and
    // right, and each copy is tested in its own space with the same circle.
    auto plate = [](int type, int d) {
        const Body b{d * 0.46, d * 0.46, 0};
        FishArt p{type, d, d, 1, b, {{0, 0, static_cast<int>(d * 0.46)}}};
        if (type == 31) p.circles.assign(3, Circle{0, 0, static_cast<int>(d * 0.46)});
        return p;
    };
    all.push_back(plate(30, 180));
    all.push_back(plate(31, 200));
    all.push_back(plate(32, 200));
    std::sort(all.begin(), all.end(),
              [](const FishArt& a, const FishArt& b) { return a.type < b.type; });
    return all;
}

BossArt boss(int room, int w, int h, Body body) {
    BossArt b{room, 61 + 2 * room, w, h, 10, body, fill_ellipse(body, w / 2.0, h / 2.0 + body.cy)};
    return b;
}

std::vector<BossArt> make_bosses() {
    return {
        boss(1, 300, 340, {96, 110, 30}),    // giant octopus
        boss(2, 380, 300, {130, 90, 10}),    // king crab
        boss(3, 280, 420, {70, 150, 10}),    // giant lobster
        boss(4, 340, 400, {120, 130, 0}),    // dragon turtle
        boss(5, 300, 420, {110, 110, 60}),   // jellyfish queen
        boss(6, 280, 460, {70, 150, 50}),    // giant squid
        boss(7, 300, 480, {100, 180, 20}),   // blue whale
        boss(8, 320, 380, {120, 120, 20}),   // anglerfish
        boss(9, 260, 480, {60, 180, 20}),    // sea serpent
        boss(10, 360, 380, {140, 140, 10}),  // puffer king
        boss(11, 260, 500, {70, 150, -20}),  // narwhal
        boss(12, 360, 500, {100, 180, 20}),  // golden leviathan
    };
}

}  // namespace

const std::vector<FishArt>& fish_arts() {
    static const std::vector<FishArt> all = make_fish();
    return all;
}

const FishArt& fish_art(int type) {
    for (const auto& f : fish_arts())
        if (f.type == type) return f;
    throw std::out_of_range("no fish art for type " + std::to_string(type));
}

const std::vector<BossArt>& boss_arts() {
    static const std::vector<BossArt> all = make_bosses();
    return all;
}

const BossArt& boss_art(int room) {
    if (room < 1 || room > 12) throw std::out_of_range("no boss in room " + std::to_string(room));
    return boss_arts()[static_cast<size_t>(room - 1)];
}

}  // namespace assetgen
