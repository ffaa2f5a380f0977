#include "odds/catch_odds.h"

#include <algorithm>
#include <cmath>

#include "odds/play_fit.h"

namespace reef {
namespace {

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

namespace {

const PlayFit& fitOf(int room) {
    return room == CatchOdds::kBossRoom ? PlayFit::bossRoom() : PlayFit::ordinary();
}

// What play brings of the type's kind in the room; nullptr for a kind that never comes there.
const KindInPlay* inPlay(int type, int room) {
    const int kind = CatchOdds::isBoss(type) ? CatchOdds::kFirstBoss : type;
    for (const KindInPlay& k : fitOf(room).kinds)
        if (k.type == kind) return &k;
    return nullptr;
}

// A target of the type under fire while the period k holds.
CatchOdds::UnderFire underFireIn(const CatchTable& table, int type, int room, int level, int k) {
    CatchOdds::UnderFire out;
    if (type == CatchOdds::kChainPlate) {
        const PlayFit::Chain& chain = fitOf(room).chain;
        return {chain.hits, chain.catches, chain.paid};
    }
    const KindInPlay* kind = inPlay(type, room);
    if (!kind) return out;
    double total = 0, reach = 0;
    for (std::size_t j = 0; j < kind->reach.size(); ++j) {
        total += kind->reach[j];
        reach += static_cast<double>(j) * kind->reach[j];
    }
    if (total <= 0) return out;
    reach /= total;
    forms(table, type, room, level, k, [&](const Form& f) {
        // Hits come until one catches (chance c each) or the target has swum off after the j
        // hits it would draw: it escapes with (1 - c)^j, and takes (caught) / c hits on average,
        // whatever the spread of j.
        const double c = std::clamp(f.chance / 100, 0.0, 1.0);
        double escapes = 0, left = 1;
        for (double p : kind->reach) {
            escapes += p * left;
            left *= 1 - c;
        }
        const double caught = 1 - escapes / total;
        out.hits += f.share * (c > 0 ? caught / c : reach);
        out.caught += f.share * caught;
        out.paid += f.share * caught * f.pay;
    });
    return out;
}

}  // namespace

std::vector<CatchOdds::Arrival> CatchOdds::arrivals(int room) {
    std::vector<Arrival> out;
    for (const KindInPlay& k : fitOf(room).kinds) out.push_back({k.type, k.perMinute});
    return out;
}

CatchOdds::UnderFire CatchOdds::underFire(const CatchTable& table, int type, int room, int level) {
    UnderFire out;
    const auto w = periodWeights(table, room);
    for (int k = 0; k < 3; ++k) {
        const UnderFire t = underFireIn(table, type, room, level, k);
        const double share = w[static_cast<std::size_t>(k)];
        out.hits += share * t.hits;
        out.caught += share * t.caught;
        out.paid += share * t.paid;
    }
    return out;
}

double CatchOdds::roomReturn(const CatchTable& table, int room, int level) {
    // The cannon fires as fast whatever the period, so each period takes its share of the time's
    // hits: what those hits return, period by period (where fish are caught sooner, the fire
    // passes to the others sooner).
    const auto w = periodWeights(table, room);
    double figure = 0;
    for (int k = 0; k < 3; ++k) {
        double paid = 0, hits = 0;
        for (const Arrival& a : arrivals(room)) {
            const UnderFire t = underFireIn(table, a.type, room, level, k);
            paid += a.perMinute * t.paid;
            hits += a.perMinute * t.hits;
        }
        if (hits > 0) figure += w[static_cast<std::size_t>(k)] * paid / hits;
    }
    return figure;
}

}  // namespace reef
