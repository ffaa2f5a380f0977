/*
 * Works out expected returns by exact sums over the possible draws, not by simulation. roomReturn
 * ties the parts together: arrivals gives the fish per minute of each type, returnOf the coins
 * back per coin for that type, and the result is their weighted mean. Catch chances and
 * multipliers are asked from Fish, FishLayer and Payout, but the release rates are constants here,
 * so a change to the spawner's timing or draws has to be repeated in them.
 */
#include "fishing/guide_odds.h"

#include "core/static_func.h"
#include "fishing/fish.h"
#include "fishing/fish_layer.h"
#include "fishing/gun.h"
#include "fishing/payout.h"

namespace reef {

namespace {

// The spawner's release rules, as rates (FishLayer): a wave of four every 1.8 s in ordinary rooms
// (3 s in the boss room) that is a plate wave with chance 0.2 during the last 10 s of each 35-s
// (45-s) cycle; a big fish every 5 s (ordinary rooms); a school of 5 to 8 every 5 s; the little
// boss every 60 to 119 s and the room boss every 133 to 192 s (ordinary rooms); a boss with
// chance 0.12 after each boss-room wave.
constexpr double kWaveEvery = 1.8, kBossRoomWaveEvery = 3.0;
// Chance of a plate wave times the share of the cycle in which it can occur: 0.2 * 10 / 35 is
// about 0.057 of all waves, in the boss room about 0.044.
constexpr double kPlateWaves = 0.2 * 10 / 35, kBossRoomPlateWaves = 0.2 * 10 / 45;
constexpr double kChainShare = 0.6, kTripleShare = 0.2;  // of plate waves; of pair/triple waves
constexpr double kBigFishEvery = 5, kSchoolEvery = 5;
// Sizes 5, 6 and 7 each cover a full unit of the 3.99-wide draw and size 8 the remaining 0.99,
// which gives a mean of about 6.5.
constexpr double kSchoolSize = (5 + 6 + 7 + 8 * 0.99) / 3.99;  // floor(u * 3.99 + 5)
constexpr double kLittleBossEvery = (60 + 119) / 2.0, kBossEvery = (133 + 192) / 2.0;
constexpr double kBossRoomBossChance = 0.12;
constexpr int kBigFishFirst = 16, kBigFishCount = 8;  // floor(u * 7.99 + 16)

bool bossType(int type) { return type >= Fish::kFirstBoss; }

// Chance weighted over the periods, in percent.
template <class Chance>
double overPeriods(int room, Chance chance) {
    // k runs from 0 to 2 for periods 1 to 3, both in the weights and in the argument handed to
    // chance. The weights sum to 1, so the result stays in percent.
    const auto w = GuideOdds::periodWeights(room);
    double sum = 0;
    for (int k = 0; k < 3; ++k) sum += w[static_cast<std::size_t>(k)] * chance(k);
    return sum;
}

double bossMultiplier(int room) {
    if (room == Fish::kBossRoom) return Payout::kFirstBossMultiplier;
    // Outside the boss room the midpoint of the payout range serves as the average multiplier.
    return (Payout::kBossLow + Payout::kBossHigh) / 2.0;
}

// The four plates of a chain wave, each drawing its fish: the chance 70 / (1 + S) pays S.
double chainReturn() {
    const Fish::CompanionDraw d = Fish::kChainA;
    double sum = 0;
    // Visits every combination of companions for the four plates, carrying the multiplier sum and
    // the probability so far. At the end a sum of 35 has the chance 70 / 36 = 1.94 percent and so
    // returns about 0.68. The lambda receives itself as self because it cannot name itself.
    auto walk = [&](auto& self, int left, int multipliers, double p) -> void {
        if (left == 0) {
            sum += p * multipliers * FishLayer::chainChance(multipliers) / 100;
            return;
        }
        for (int t = d.first; t < d.first + d.count; ++t)
            self(self, left - 1, multipliers + Fish::multiplierOf(t), p * d.chanceOf(t));
    };
    walk(walk, GuideOdds::kChainWave, 0, 1.0);
    return sum;
}

}  // namespace

std::array<double, 3> GuideOdds::periodWeights(int room) {
    // Runs all 100 equally likely draws through the spawner's own rule and counts them, so the
    // weights follow the room's thresholds. Counts of 50, 30 and 20 become 0.5, 0.3 and 0.2.
    std::array<int, 3> draws{};
    for (int p = 0; p < 100; ++p)
        ++draws[static_cast<std::size_t>(FishLayer::periodFor(p, room) - 1)];
    return {draws[0] / 100.0, draws[1] / 100.0, draws[2] / 100.0};
}

double GuideOdds::returnOf(int type, int room, int value) {
    if (type >= 0 && type < Fish::kRoomFish) {
        // Multiplier times chance, with the percent taken out at the end: a multiplier of 10
        // caught at 8 percent returns 0.8.
        return Fish::multiplierOf(type) *
               overPeriods(room,
                           [&](int k) { return Fish::tableChance(type, 0, 0, k, value, room); }) /
               100;
    }
    if (type == Fish::kPairPlate) {
        double sum = 0;
        for (int a = Fish::kPairA.first; a < Fish::kPairA.first + Fish::kPairA.count; ++a) {
            for (int b = Fish::kPairB.first; b < Fish::kPairB.first + Fish::kPairB.count; ++b) {
                // The two companions are drawn independently, so their chances multiply, while the
                // payout adds their multipliers. The catch chance depends on both, so it has to be
                // averaged inside the loops.
                const double p = Fish::kPairA.chanceOf(a) * Fish::kPairB.chanceOf(b);
                const int m = Fish::multiplierOf(a) + Fish::multiplierOf(b);
                sum += p * m *
                       overPeriods(
                           room,
                           [&](int k) { return Fish::tableChance(type, a, b, k, value, room); }) /
                       100;
            }
        }
        return sum;
    }
    if (type == Fish::kTriplePlate) {
        double sum = 0;
        const Fish::CompanionDraw d = Fish::kTripleA;
        for (int a = d.first; a < d.first + d.count; ++a) {
            // One draw settles all three fish, hence three times a single multiplier and no nested
            // loops.
            sum += d.chanceOf(a) * 3 * Fish::multiplierOf(a) *
                   overPeriods(
                       room, [&](int k) { return Fish::tableChance(type, a, 0, k, value, room); }) /
                   100;
        }
        return sum;
    }
    if (type == Fish::kChainPlate) return chainReturn();
    if (bossType(type)) {
        return bossMultiplier(room) *
               overPeriods(room,
                           [&](int k) { return Fish::tableChance(type, 0, 0, k, value, room); }) /
               100;
    }
    return 0;
}

GuideOdds::Range GuideOdds::multiplierOf(int type, int room) {
    const auto mult = [](int t) { return Fish::multiplierOf(t); };
    if (type >= 0 && type < Fish::kRoomFish) return {mult(type), mult(type)};
    if (type == Fish::kPairPlate) {
        const Fish::CompanionDraw a = Fish::kPairA, b = Fish::kPairB;
        // The first and last type of each draw give the two ends, which relies on multipliers not
        // falling as the type rises within a draw.
        return {mult(a.first) + mult(b.first),
                mult(a.first + a.count - 1) + mult(b.first + b.count - 1)};
    }
    if (type == Fish::kTriplePlate) {
        const Fish::CompanionDraw a = Fish::kTripleA;
        return {3 * mult(a.first), 3 * mult(a.first + a.count - 1)};
    }
    if (type == Fish::kChainPlate) {
        const Fish::CompanionDraw a = Fish::kChainA;
        return {mult(a.first), mult(a.first + a.count - 1)};
    }
    if (bossType(type)) {
        if (room == Fish::kBossRoom)
            return {Payout::kFirstBossMultiplier, Payout::kFirstBossMultiplier};
        return {Payout::kBossLow, Payout::kBossHigh};
    }
    return {0, 0};
}

std::vector<GuideOdds::Arrival> GuideOdds::arrivals(int room) {
    std::vector<Arrival> out;
    const bool bossRoom = room == Fish::kBossRoom;
    const double waves = 60 / (bossRoom ? kBossRoomWaveEvery : kWaveEvery);
    const double plates = bossRoom ? kBossRoomPlateWaves : kPlateWaves;
    // Four fish to a wave: an ordinary room gets 60 / 1.8 = 33.3 waves and 133 fish a minute, the
    // boss room 20 waves and 80 fish.
    const double waveFish = waves * 4;
    // Ordinary wave fish: types 1 .. n with chances proportional to n + 1 - type.
    const int n = bossRoom ? Fish::kLittleBoss : 17;
    // Sum of the weights n down to 1. For n = 17 it is 153, so type 1 takes 17 / 153 of the wave
    // fish and type 17 takes 1 / 153.
    const double weights = n * (n + 1) / 2.0;
    // Amounts are added up, not assigned, because a type can come by several routes: in ordinary
    // rooms types 16 and 17 arrive both in waves and as big fish.
    std::array<double, Fish::kRoomFish> perType{};
    for (int t = 1; t <= n; ++t)
        perType[static_cast<std::size_t>(t)] += waveFish * (1 - plates) * (n + 1 - t) / weights;
    // Schools: type 0 four times in ten, types 1 to 6 once each.
    const double schoolFish = 60 / kSchoolEvery * kSchoolSize;
    perType[0] += schoolFish * 0.4;
    for (int t = 1; t <= 6; ++t) perType[static_cast<std::size_t>(t)] += schoolFish * 0.1;
    if (!bossRoom) {
        const double big = 60 / kBigFishEvery;
        for (int i = 0; i < kBigFishCount; ++i) {
            // The last type gets only 0.99 of a unit in the 7.99-wide draw; the eight shares still
            // sum to 1.
            const double share = (i == kBigFishCount - 1 ? 0.99 : 1.0) / (kBigFishCount - 0.01);
            perType[static_cast<std::size_t>(kBigFishFirst + i)] += big * share;
        }
        perType[Fish::kLittleBoss] += 60 / kLittleBossEvery;
    }
    for (int t = 0; t < Fish::kRoomFish; ++t)
        if (perType[static_cast<std::size_t>(t)] > 0)
            out.push_back({t, perType[static_cast<std::size_t>(t)]});
    // In ordinary rooms this is about 7.6 plates a minute, split into 4.6 chain, 2.4 pair and 0.6
    // triple plates.
    const double plateFish = waveFish * plates;
    out.push_back({Fish::kPairPlate, plateFish * (1 - kChainShare) * (1 - kTripleShare)});
    out.push_back({Fish::kTriplePlate, plateFish * (1 - kChainShare) * kTripleShare});
    out.push_back({Fish::kChainPlate, plateFish * kChainShare});
    if (bossRoom) {
        out.push_back({Fish::kFirstBoss, waves * kBossRoomBossChance});
    } else {
        // Each ordinary room has its own boss type, two apart: room 2 gets kFirstBoss + 4.
        out.push_back({Fish::kFirstBoss + 2 * room, 60 / kBossEvery});
    }
    return out;
}

double GuideOdds::roomReturn(int room) {
    double weighted = 0, total = 0;
    for (const Arrival& a : arrivals(room)) {
        double r = 0;
        // Here the chance depends on the cannon level, so every level counts equally in a mean.
        // Elsewhere the shot value makes no difference and the cheapest one stands for all.
        if (room == Fish::kBossRoom && bossType(a.type)) {
            for (int level = Gun::kMinLevel; level <= Gun::kMaxLevel; ++level)
                r += returnOf(a.type, room, Gun::costOf(level));
            r /= Gun::kMaxLevel - Gun::kMinLevel + 1;
        } else {
            r = returnOf(a.type, room, Gun::costOf(Gun::kMinLevel));
        }
        weighted += a.perMinute * r;
        total += a.perMinute;
    }
    return total > 0 ? weighted / total : 0;
}

}  // namespace reef
