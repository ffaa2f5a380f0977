#include "art/creatures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace assetgen {
namespace {

struct Pt {
    double x, y;
};

// The outline as a polygon, x across, y up, centred on the body centre.
std::vector<Pt> outline(const Body& b) {
    std::vector<Pt> left, right;
    const int n = 64;
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        const double w = b.rx * body_profile(b, t), y = b.ry - 2 * b.ry * t;
        right.push_back({w, y});
        left.push_back({-w, y});
    }
    std::vector<Pt> poly(right.begin(), right.end());
    poly.insert(poly.end(), left.rbegin(), left.rend());
    return poly;
}

// Distance from p to the polygon's edges; negative when p is outside.
double inscribed(const std::vector<Pt>& poly, Pt p) {
    double best = 1e9;
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Pt a = poly[j], c = poly[i];
        if ((c.y > p.y) != (a.y > p.y) && p.x < (a.x - c.x) * (p.y - c.y) / (a.y - c.y) + c.x)
            inside = !inside;
        const double dx = c.x - a.x, dy = c.y - a.y;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
        best = std::min(best, std::sqrt(ex * ex + ey * ey));
    }
    return inside ? best : -best;
}

// Circles along the long axis of the body, each inside the outline; (cx, cy) moves them into
// the table's frame.
std::vector<Circle> fit_circles(const Body& b, double cx, double cy) {
    const auto poly = outline(b);
    const bool tall = b.ry >= b.rx;
    const double major = tall ? b.ry : b.rx, minor = tall ? b.rx : b.ry;
    const int n = std::clamp(static_cast<int>(std::lround(1.6 * major / minor - 0.6)), 1, 7);
    std::vector<Circle> out;
    for (int i = 0; i < n; ++i) {
        // Along the axis, centres spread over the part of the body that is wide enough.
        const double u = n == 1 ? 0 : -0.75 + 1.5 * i / (n - 1);
        Pt p = tall ? Pt{0, u * (major - minor * 0.5)} : Pt{u * (major - minor * 0.5), 0};
        if (tall && n == 1) p.y = b.ry - 2 * b.ry * b.widest;
        const double r = inscribed(poly, p) * 0.95;
        if (r < 3) continue;
        out.push_back({static_cast<int>(std::lround(p.x + cx)),
                       static_cast<int>(std::lround(p.y + cy + b.cy)),
                       static_cast<int>(std::floor(r))});
    }
    return out;
}

}  // namespace

double body_profile(const Body& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    if (t < b.widest) {
        const double u = (b.widest - t) / b.widest;  // 1 at the nose, 0 at the widest point
        return std::pow(std::max(0.0, 1 - std::pow(u, 2.0)), b.nose);
    }
    const double u = (t - b.widest) / (1 - b.widest);  // 0 at the widest point, 1 at the tail end
    return b.tail_end + (1 - b.tail_end) * std::pow(std::cos(u * M_PI / 2), 0.9);
}

namespace {

FishArt fish(int type, int w, int h, int frames, Body body) {
    return {type, w, h, frames, body, fit_circles(body, 0, 0)};
}

// Ordinary fish get longer and grander with their multiplier; the tail takes the lower part
// of each picture, so bodies sit above the middle.
std::vector<FishArt> make_fish() {
    std::vector<FishArt> all = {
        fish(0, 32, 48, 10, {12, 16, 4, 0.4, 0.6, 0.35}),       // clownfish
        fish(1, 34, 54, 10, {13, 17, 6, 0.42, 0.6, 0.25}),      // yellow tang
        fish(2, 38, 58, 10, {12, 19, 6, 0.35, 0.5, 0.3}),       // green chromis
        fish(3, 42, 62, 10, {15, 20, 6, 0.4, 0.6, 0.3}),        // blue tang
        fish(4, 50, 66, 10, {20, 21, 6, 0.45, 0.7, 0.3}),       // butterflyfish
        fish(5, 54, 70, 10, {22, 22, 8, 0.5, 0.9, 0.35}),       // pufferfish
        fish(6, 60, 84, 10, {17, 26, 8, 0.4, 0.55, 0.3}),       // angelfish
        fish(7, 70, 90, 10, {16, 28, 10, 0.35, 0.55, 0.3}),     // lionfish
        fish(8, 66, 100, 10, {22, 34, 10, 0.4, 0.6, 0.35}),     // parrotfish
        fish(9, 56, 104, 10, {14, 34, 12, 0.3, 0.6, 0.45}),     // seahorse
        fish(10, 60, 112, 10, {17, 42, 14, 0.65, 0.3, 0.7}),    // squid
        fish(11, 96, 110, 10, {14, 38, 12, 0.35, 0.5, 0.3}),    // flying fish
        fish(12, 84, 120, 10, {26, 36, 14, 0.45, 0.6, 0.25}),   // moorish idol
        fish(13, 84, 130, 10, {30, 44, 12, 0.4, 0.8, 0.4}),     // grouper
        fish(14, 56, 150, 10, {14, 56, 14, 0.35, 0.35, 0.35}),  // barracuda
        fish(15, 90, 140, 10, {32, 40, 10, 0.4, 0.9, 0.35}),    // lanternfish
        fish(16, 110, 140, 10, {44, 46, 10, 0.5, 0.7, 0.55}),   // sunfish
        fish(17, 80, 180, 10, {22, 56, 0, 0.3, 0.4, 0.25}),     // swordfish
        fish(18, 130, 170, 8, {46, 56, 4, 0.5, 0.8, 0.45}),     // sea turtle
        fish(19, 200, 170, 8, {88, 54, 12, 0.42, 0.7, 0.15}),   // manta ray
        fish(20, 110, 210, 8, {34, 74, 20, 0.35, 0.5, 0.35}),   // golden arowana
        fish(21, 130, 230, 8, {34, 80, 6, 0.3, 0.5, 0.25}),     // hammerhead shark
        fish(22, 180, 300, 8, {48, 106, 20, 0.35, 0.45, 0.2}),  // great white shark
        fish(23, 200, 340, 8, {58, 122, 18, 0.38, 0.6, 0.25}),  // killer whale
        fish(24, 220, 360, 8, {56, 128, 24, 0.3, 0.5, 0.3}),    // golden dragon king
    };
    // Room fish: one grand still fish per room, plate-sized.
    for (int room = 1; room <= 12; ++room) {
        const int type = 24 + room;
        if (type >= 30 && type <= 32) continue;
        all.push_back(fish(type, 150, 190, 1, {44, 60, 16, 0.4, 0.6, 0.3}));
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
    BossArt b{room, 61 + 2 * room, w, h, 10, body, fit_circles(body, w / 2.0, h / 2.0)};
    return b;
}

std::vector<BossArt> make_bosses() {
    return {
        boss(1, 300, 340, {100, 90, 60, 0.5, 0.9, 0.6}),      // giant octopus: the head
        boss(2, 380, 300, {130, 90, 0, 0.5, 0.9, 0.5}),       // king crab: the shell
        boss(3, 280, 420, {60, 150, 20, 0.3, 0.6, 0.5}),      // giant lobster
        boss(4, 340, 400, {120, 130, 0, 0.5, 0.8, 0.45}),     // dragon turtle: the shell
        boss(5, 300, 420, {120, 90, 90, 0.6, 0.9, 0.7}),      // jellyfish queen: the bell
        boss(6, 280, 460, {64, 140, 70, 0.65, 0.3, 0.7}),     // giant squid: the mantle
        boss(7, 300, 480, {96, 170, 30, 0.38, 0.7, 0.25}),    // blue whale
        boss(8, 320, 380, {120, 120, 20, 0.45, 0.9, 0.4}),    // anglerfish
        boss(9, 260, 480, {50, 200, 10, 0.3, 0.5, 0.3}),      // sea serpent
        boss(10, 360, 380, {140, 140, 10, 0.5, 0.9, 0.4}),    // puffer king
        boss(11, 260, 500, {70, 150, -20, 0.38, 0.5, 0.25}),  // narwhal
        boss(12, 360, 500, {90, 180, 20, 0.32, 0.5, 0.3}),    // abyss leviathan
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
