#include "fruit/fruit_odds.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "fruit/sg_scene_logic.h"

namespace reef {
namespace {

using Logic = SGSceneLogic;

// The chance of each roll the draws make with trunc(u * scale + 1), u uniform in [0, 1): every
// roll but the last takes 1 / scale of u, the last what is left.
std::vector<double> rollChances(int rolls, double scale) {
    std::vector<double> p(static_cast<std::size_t>(rolls) + 1, 1 / scale);
    p[0] = 0;
    p.back() = 1 - (rolls - 1) / scale;
    return p;
}

// For each count n of extra lamps, the chance that each lamp is among them: n weighted draws
// without the lucky lamps and without repeats, walked over the sets they can reach.
const std::array<std::array<double, Logic::kLamps>, 6>& extraLampChances() {
    static const auto table = [] {
        std::array<std::array<double, Logic::kLamps>, 6> out{};
        std::unordered_map<std::uint32_t, double> layer{{0u, 1.0}};
        for (int n = 1; n <= 5; ++n) {
            std::unordered_map<std::uint32_t, double> next;
            for (const auto& [set, p] : layer) {
                int left = 0;
                for (int i = 0; i < Logic::kLamps; ++i)
                    if (!Logic::isLucky(i) && !(set >> i & 1u))
                        left += Logic::kWeight[static_cast<std::size_t>(i)];
                for (int i = 0; i < Logic::kLamps; ++i) {
                    if (Logic::isLucky(i) || set >> i & 1u) continue;
                    next[set | 1u << i] += p * Logic::kWeight[static_cast<std::size_t>(i)] / left;
                }
            }
            layer = std::move(next);
            for (const auto& [set, p] : layer)
                for (int i = 0; i < Logic::kLamps; ++i)
                    if (set >> i & 1u)
                        out[static_cast<std::size_t>(n)][static_cast<std::size_t>(i)] += p;
        }
        return out;
    }();
    return table;
}

}  // namespace

std::array<double, 24> FruitOdds::lampPayChance(int vip) {
    const Standing normal{0, 1, vip};
    std::array<double, 24> pay{};
    double lucky = 0;
    for (int i = 0; i < Logic::kLamps; ++i) {
        const double stop = Logic::kWeight[static_cast<std::size_t>(i)] / 1000.0;
        if (Logic::isLucky(i))
            lucky += stop;
        else
            pay[static_cast<std::size_t>(i)] += stop;
    }
    const auto kinds = rollChances(1000, 999.99);
    const auto counts = rollChances(100, 99.99);
    // The chance of each lamp among the extra lamps of one luck outcome of kind 1.
    std::array<double, 24> extra{};
    for (int b = 1; b <= 100; ++b) {
        const auto& in = extraLampChances()[static_cast<std::size_t>(Logic::lampCount(b, vip))];
        for (std::size_t i = 0; i < extra.size(); ++i)
            extra[i] += counts[static_cast<std::size_t>(b)] * in[i];
    }
    for (int r = 1; r <= 1000; ++r) {
        const double p = lucky * kinds[static_cast<std::size_t>(r)];
        const int kind = Logic::luckKind(r, normal);
        for (int lamp : Logic::luckLamps(kind)) pay[static_cast<std::size_t>(lamp)] += p;
        if (kind == 1)
            for (std::size_t i = 0; i < pay.size(); ++i) pay[i] += p * extra[i];
    }
    return pay;
}

double FruitOdds::returnOf(int fruit, int vip) {
    Logic::Bets one{};
    if (fruit < 1 || fruit > Logic::kFruits) return 0;
    one[static_cast<std::size_t>(fruit - 1)] = 1;
    const auto pay = lampPayChance(vip);
    double sum = 0;
    for (int i = 0; i < Logic::kLamps; ++i)
        sum += pay[static_cast<std::size_t>(i)] * Logic::calcuMyScore(one, i);
    return sum;
}

double FruitOdds::allEightReturn(int vip) {
    double sum = 0;
    for (int f = 1; f <= Logic::kFruits; ++f) sum += returnOf(f, vip);
    return sum / Logic::kFruits;
}

}  // namespace reef
