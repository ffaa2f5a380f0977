#include "odds/catch_odds.h"

#include <algorithm>
#include <cmath>

namespace reef {
namespace {

// The spawner's release rules, as rates: a wave of four every 1.8 s in ordinary rooms (3 s in
// the boss room) that is a plate wave with chance 0.2 during the last 10 s of each 35-s (45-s)
// cycle; a big fish every 5 s (ordinary rooms); a school of 5 to 8 every 5 s; the little boss
// every 60 to 119 s and the room boss every 133 to 192 s (ordinary rooms); a boss with chance
// 0.12 after each boss-room wave.
constexpr double kWaveEvery = 1.8, kBossRoomWaveEvery = 3.0;
constexpr double kPlateWaves = 0.2 * 10 / 35, kBossRoomPlateWaves = 0.2 * 10 / 45;
constexpr double kChainShare = 0.6, kTripleShare = 0.2;  // of plate waves; of pair/triple waves
constexpr double kBigFishEvery = 5, kSchoolEvery = 5;
constexpr double kSchoolSize = (5 + 6 + 7 + 8 * 0.99) / 3.99;  // floor(u * 3.99 + 5)
constexpr double kLittleBossEvery = (60 + 119) / 2.0, kBossEvery = (133 + 192) / 2.0;
constexpr double kBossRoomBossChance = 0.12;
constexpr int kBigFishFirst = 16, kBigFishCount = 8;  // floor(u * 7.99 + 16)
// The fish tides of ordinary rooms bring the room's own fish, which no hit catches: 0.74 a
// minute over 24 hours of room-1 runs (scripts/odds-run; a run of half an hour sees few tides).
constexpr double kRoomFishPerMinute = 0.74;

// Chance weighted over the periods, in percent.
template <class Chance>
double overPeriods(const CatchTable& table, int room, Chance chance) {
    const auto w = CatchOdds::periodWeights(table, room);
    double sum = 0;
    for (int k = 0; k < 3; ++k) sum += w[static_cast<std::size_t>(k)] * chance(k);
    return sum;
}

// One target as it may come: its chance per hit in percent, what a catch pays, and how often it
// comes in this form.
struct Form {
    double chance, pay, share;
};

// Every form a target of the type takes in a period: plates over the fish they draw, a chain
// wave over the four plates' fish.
template <class Visit>
void forms(const CatchTable& table, int type, int room, int level, int k, Visit visit) {
    using O = CatchOdds;
    if (type == O::kPairPlate) {
        for (int a = O::kPairA.first; a < O::kPairA.first + O::kPairA.count; ++a)
            for (int b = O::kPairB.first; b < O::kPairB.first + O::kPairB.count; ++b)
                visit(Form{O::tableChance(table, type, a, b, k, level, room),
                           double(O::multiplierOf(a) + O::multiplierOf(b)),
                           O::kPairA.chanceOf(a) * O::kPairB.chanceOf(b)});
    } else if (type == O::kTriplePlate) {
        for (int a = O::kTripleA.first; a < O::kTripleA.first + O::kTripleA.count; ++a)
            visit(Form{O::tableChance(table, type, a, 0, k, level, room), 3.0 * O::multiplierOf(a),
                       O::kTripleA.chanceOf(a)});
    } else if (type == O::kChainPlate) {
        // A chain wave of four plates is caught whole: its chance goes by all their fish.
        const O::CompanionDraw d = O::kChainA;
        auto walk = [&](auto& self, int left, int multipliers, double p) -> void {
            if (left == 0) {
                visit(Form{O::chainChance(multipliers), double(multipliers), p});
                return;
            }
            for (int t = d.first; t < d.first + d.count; ++t)
                self(self, left - 1, multipliers + O::multiplierOf(t), p * d.chanceOf(t));
        };
        walk(walk, O::kChainWave, 0, 1.0);
    } else {
        const double pay = O::isBoss(type) ? O::bossPay(room) : O::multiplierOf(type);
        visit(Form{O::tableChance(table, type, 0, 0, k, level, room), pay, 1.0});
    }
}

}  // namespace

const CatchTable& CatchTable::builtIn() {
    static const CatchTable table = [] {
        CatchTable t;
        t.chance = kBuiltinCatchChance;
        t.periods = kBuiltinCatchPeriods;
        t.boss.fill(kBuiltinBossChance);
        return t;
    }();
    return table;
}

double CatchOdds::bossPay(int room) {
    if (room == kBossRoom) return kFirstBossMultiplier;
    return (kBossLow + kBossHigh) / 2.0;
}

int CatchOdds::CompanionDraw::draw(double u) const {
    return static_cast<int>(std::floor(u * (count - 0.01) + first));
}

double CatchOdds::CompanionDraw::chanceOf(int type) const {
    if (type < first || type >= first + count) return 0;
    return (type == first + count - 1 ? 0.99 : 1.0) / (count - 0.01);
}

int CatchOdds::multiplierOf(int type) {
    if (type < 0 || type >= static_cast<int>(kMultiplier.size())) return 0;
    return kMultiplier[static_cast<std::size_t>(type)];
}

int CatchOdds::periodFor(const CatchTable& table, int p, int room) {
    std::size_t first = 4;
    if (room == 0) first = 0;
    if (room == 1) first = 2;
    if (room == kBossRoom) first = 6;
    const int a = table.periods[first];
    const int b = table.periods[first + 1];
    return p < a ? 1 : p < b ? 2 : 3;
}

std::array<double, 3> CatchOdds::periodWeights(const CatchTable& table, int room) {
    std::array<int, 3> draws{};
    for (int p = 0; p < 100; ++p) ++draws[static_cast<std::size_t>(periodFor(table, p, room) - 1)];
    return {draws[0] / 100.0, draws[1] / 100.0, draws[2] / 100.0};
}

double CatchOdds::tableChance(const CatchTable& table, int type, int companionA, int companionB,
                              int period, int level, int room) {
    const auto& row = table.chance[static_cast<std::size_t>(std::clamp(period, 0, 2))];
    const auto chanceOf = [&row](int t) { return row[static_cast<std::size_t>(t)]; };
    if (type >= 0 && type < kRoomFish) return chanceOf(type);
    if (type == kPairPlate) return 70.0 / (multiplierOf(companionA) + multiplierOf(companionB));
    if (type == kTriplePlate) return 0.25 * chanceOf(companionA);
    if (isBoss(type) && room == kBossRoom)
        return table.boss[static_cast<std::size_t>(std::clamp(level, 1, kCannonLevels) - 1)];
    if (isBoss(type)) return chanceOf(kRoomFish);
    return 0;
}

float CatchOdds::chainChance(int multiplierSum) {
    const int sum = 1 + multiplierSum;
    return sum == 1 ? 0.0f : 70.0f / static_cast<float>(sum);
}

double CatchOdds::returnOf(const CatchTable& table, int type, int room, int level) {
    return overPeriods(table, room, [&](int k) {
        double sum = 0;
        forms(table, type, room, level, k,
              [&](const Form& f) { sum += f.share * f.pay * f.chance / 100; });
        return sum;
    });
}

double CatchOdds::catchChance(const CatchTable& table, int type, int room, int level) {
    return overPeriods(table, room, [&](int k) {
        double sum = 0;
        forms(table, type, room, level, k, [&](const Form& f) { sum += f.share * f.chance / 100; });
        return sum;
    });
}

CatchOdds::Range CatchOdds::payRange(int type, int room) {
    if (type >= 0 && type < kRoomFish) return {multiplierOf(type), multiplierOf(type)};
    if (type == kPairPlate)
        return {multiplierOf(kPairA.first) + multiplierOf(kPairB.first),
                multiplierOf(kPairA.first + kPairA.count - 1) +
                    multiplierOf(kPairB.first + kPairB.count - 1)};
    if (type == kTriplePlate)
        return {3 * multiplierOf(kTripleA.first),
                3 * multiplierOf(kTripleA.first + kTripleA.count - 1)};
    if (type == kChainPlate)
        return {multiplierOf(kChainA.first), multiplierOf(kChainA.first + kChainA.count - 1)};
    if (isBoss(type)) {
        if (room == kBossRoom) return {kFirstBossMultiplier, kFirstBossMultiplier};
        return {kBossLow, kBossHigh};
    }
    return {0, 0};
}

std::vector<CatchOdds::Arrival> CatchOdds::arrivals(int room) {
    std::vector<Arrival> out;
    const bool bossRoom = room == kBossRoom;
    const double waves = 60 / (bossRoom ? kBossRoomWaveEvery : kWaveEvery);
    const double plates = bossRoom ? kBossRoomPlateWaves : kPlateWaves;
    const double waveFish = waves * 4;
    // Ordinary wave fish: types 1 .. n with chances proportional to n + 1 - type.
    const int n = bossRoom ? kLittleBoss : 17;
    const double weights = n * (n + 1) / 2.0;
    std::array<double, kRoomFish> perType{};
    for (int t = 1; t <= n; ++t)
        perType[static_cast<std::size_t>(t)] += waveFish * (1 - plates) * (n + 1 - t) / weights;
    // Schools: type 0 four times in ten, types 1 to 6 once each.
    const double schoolFish = 60 / kSchoolEvery * kSchoolSize;
    perType[0] += schoolFish * 0.4;
    for (int t = 1; t <= 6; ++t) perType[static_cast<std::size_t>(t)] += schoolFish * 0.1;
    if (!bossRoom) {
        const double big = 60 / kBigFishEvery;
        for (int i = 0; i < kBigFishCount; ++i) {
            const double share = (i == kBigFishCount - 1 ? 0.99 : 1.0) / (kBigFishCount - 0.01);
            perType[static_cast<std::size_t>(kBigFishFirst + i)] += big * share;
        }
        perType[kLittleBoss] += 60 / kLittleBossEvery;
    }
    for (int t = 0; t < kRoomFish; ++t)
        if (perType[static_cast<std::size_t>(t)] > 0)
            out.push_back({t, perType[static_cast<std::size_t>(t)]});
    if (!bossRoom) out.push_back({kRoomFish, kRoomFishPerMinute});
    const double plateFish = waveFish * plates;
    out.push_back({kPairPlate, plateFish * (1 - kChainShare) * (1 - kTripleShare)});
    out.push_back({kTriplePlate, plateFish * (1 - kChainShare) * kTripleShare});
    // Chain plates come, and are caught, a wave of four at a time.
    out.push_back({kChainPlate, plateFish * kChainShare / kChainWave});
    out.push_back({kFirstBoss, bossRoom ? waves * kBossRoomBossChance : 60 / kBossEvery});
    return out;
}

CatchOdds::UnderFire CatchOdds::underFire(const CatchTable& table, int type, int room, int level) {
    UnderFire out;
    const double reach = hitsBeforeLeaving(type, room);
    const auto w = periodWeights(table, room);
    for (int k = 0; k < 3; ++k) {
        forms(table, type, room, level, k, [&](const Form& f) {
            // Hits come until one catches (chance c each) or the target has swum off; with a
            // Poisson count of mean `reach` on its way, it is caught with 1 - e^(-c reach),
            // after (that) / c hits on average.
            const double share = w[static_cast<std::size_t>(k)] * f.share;
            const double c = std::clamp(f.chance / 100, 0.0, 1.0);
            const double caught = 1 - std::exp(-c * reach);
            out.hits += share * (c > 0 ? caught / c : reach);
            out.caught += share * caught;
            out.paid += share * caught * f.pay;
        });
    }
    return out;
}

double CatchOdds::roomReturn(const CatchTable& table, int room, int level) {
    double paid = 0, hits = 0;
    for (const Arrival& a : arrivals(room)) {
        const UnderFire t = underFire(table, a.type, room, level);
        paid += a.perMinute * t.paid;
        hits += a.perMinute * t.hits;
    }
    return hits > 0 ? paid / hits : 0;
}

double CatchOdds::hitsBeforeLeaving(int type, int room) {
    // The mean of the Poisson count of hits, by kind: fish 0..24, the room's own fish, pair plate,
    // triple plate, a chain wave of four, a boss. Fitted to twelve half-hour runs of scripts/
    // odds-run per room (seeds 101 to 112, apart from the seeds it checks with): each mean is
    // the one for which underFire's hits equal the hits the kind drew in the runs. The share of
    // each kind caught, which the fit does not use, comes out as the runs show it. Ordinary rooms
    // share room 1's; the boss room, with fewer and slower waves, leaves targets longer under
    // fire.
    static constexpr std::array<double, 30> kOrdinary = {
        0.92,  1.21,  1.32,  1.33,  1.63,  1.65, 1.86, 2.35, 2.81,  2.7,
        2.65,  2.64,  2.8,   2.88,  3.33,  2.67, 4.57, 4.74, 5.19,  9.71,
        10.72, 11.31, 15.44, 17.22, 40.75, 2.87, 4.43, 18.4, 25.41, 60.43};
    static constexpr std::array<double, 30> kBossRoomReach = {
        1.45,  1.49,  1.63,  1.61,  1.89,  2.05, 2.28, 3.06,  3.81,  3.91,
        4.5,   4.04,  4.62,  4.72,  5.18,  4.06, 6.3,  6.08,  7.58,  11.54,
        15.03, 13.88, 19.49, 22.19, 30.95, 0,    6.39, 22.93, 42.35, 21.95};
    const auto& reach = room == kBossRoom ? kBossRoomReach : kOrdinary;
    std::size_t at = 0;
    if (type >= 0 && type < kRoomFish)
        at = static_cast<std::size_t>(type);
    else if (type == kRoomFish)
        at = 25;
    else if (type == kPairPlate)
        at = 26;
    else if (type == kTriplePlate)
        at = 27;
    else if (type == kChainPlate)
        at = 28;
    else if (isBoss(type))
        at = 29;
    else
        return 0;
    return reach[at];
}

}  // namespace reef
