// The fish guide's odds: every return it shows is what the capture rule itself gives a hit, over
// the catch periods in the shares their draw gives them, for the built-in table and for a table
// sent by the game server; the room's figure never depends on the period running now.

#include "fishing/guide_odds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>

#include "engine/res/settings.h"
#include "fishing/fish.h"
#include "fishing/gun.h"
#include "fishing/payout.h"
#include "fishing_harness.h"
#include "odds/play_fit.h"
#include "online/server_answers.h"

namespace reef::test {
namespace {

class GuideOddsTest : public FishingTest {
  protected:
    void SetUp() override {
        FishingTest::SetUp();
        // The figures are for a player past newcomer help who has caught a room boss.
        StaticFunc::isXinshouTime = false;
        StaticFunc::setFileData("first_boss_time.txt", 1);
        StaticFunc::setFileData("vipLevel.txt", 1);
        engine::Settings::get().setInt("bossBonus", 0);
    }

    // The period shares straight from a room's two thresholds (a draw 0..99 below a: period 1,
    // below b: period 2, else 3).
    static std::array<double, 3> shares(int room) {
        const std::size_t first = room == 0 ? 0 : room == 1 ? 2 : room == Fish::kBossRoom ? 6 : 4;
        const double a = std::clamp(StaticFunc::cFishPers[first], 0, 100);
        const double b = std::clamp(StaticFunc::cFishPers[first + 1], 0, 100);
        const double p1 = a / 100, p2 = std::max(0.0, b - a) / 100;
        return {p1, p2, 1 - p1 - p2};
    }

    // What the capture rule expects a hit on this very fish to bring back per coin: its chance
    // in each period (asked of the fish itself) times what a catch pays.
    static double expectation(const Fish& fish, int room, int value, double multiplier) {
        StaticFunc::roomType = room;
        const auto w = shares(room);
        double sum = 0;
        for (int k = 0; k < 3; ++k) {
            StaticFunc::fish_level = static_cast<float>(k + 1);
            sum += w[static_cast<std::size_t>(k)] * multiplier * fish.captureChance(value) / 100;
        }
        return sum;
    }

    // The capture rule's expectation against the guide for every fish type of a room.
    void expectGuideMatchesTheRule(int room) {
        const int value = Gun::costOf(1);
        for (int type = 0; type <= Fish::kLittleBoss; ++type) {
            SCOPED_TRACE(testing::Message() << "room " << room << " type " << type);
            StaticFunc::roomType = room;
            engine::Ptr<Fish> fish = Fish::create(type);
            EXPECT_NEAR(GuideOdds::returnOf(type, room, value),
                        expectation(*fish, room, value, fish->catchMultiplier()), 1e-9);
        }
        // Triple plates over the fish they draw: 13 .. 18, the last a little less often.
        double triple = 0;
        for (int a = 13; a <= 18; ++a) {
            engine::Ptr<Fish> plate = Fish::create(Fish::kTriplePlate);
            while (plate->companionA() != a) plate = Fish::create(Fish::kTriplePlate);
            const double p = (a == 18 ? 0.99 : 1.0) / 5.99;
            triple += p * expectation(*plate, room, value, plate->catchMultiplier());
        }
        EXPECT_NEAR(GuideOdds::returnOf(Fish::kTriplePlate, room, value), triple, 1e-9);
        if (room != Fish::kBossRoom) {
            // A room boss after the first pays 300 to 699 times the shot.
            StaticFunc::roomType = room;
            engine::Ptr<Fish> boss = Fish::create(Fish::kFirstBoss + 2 * room);
            EXPECT_NEAR(GuideOdds::returnOf(boss->type(), room, value),
                        expectation(*boss, room, value, (300 + 699) / 2.0), 1e-9);
        }
    }
};

TEST_F(GuideOddsTest, ReturnsAreTheCaptureRulesExpectationForTheBuiltInTable) {
    for (int room : {0, 1, 4, Fish::kBossRoom}) expectGuideMatchesTheRule(room);
    // A pair plate's chance is 70 over what it pays: 0.70 back, whatever the table.
    EXPECT_NEAR(GuideOdds::returnOf(Fish::kPairPlate, 0, 5), 0.70, 1e-12);
}

TEST_F(GuideOddsTest, ReturnsFollowATableFromTheServer) {
    const double before = GuideOdds::roomReturn(0);
    std::string answer;
    for (int k = 0; k < 3; ++k)
        for (int t = 0; t < 26; ++t) answer += std::to_string(0.3 + 0.05 * (t + 1) * (k + 1)) + "%";
    for (int field : {30, 70, 10, 20, 40, 90, 5, 60, 45, 0, 4000})
        answer += std::to_string(field) + "%";
    answer += "-";
    ASSERT_EQ(applyGailvAnswer(answer), 89);
    ASSERT_EQ(StaticFunc::cFishPers[0], 30);
    for (int room : {0, 1, 7, Fish::kBossRoom}) expectGuideMatchesTheRule(room);
    EXPECT_NE(GuideOdds::roomReturn(0), before);

    // The boss-challenge room's bosses go by the cannon level of the shot.
    ASSERT_GT(applyBossAnswer("0.1%0.2%0.3%0.4%0.5%0.6%0.7%0.8%0.9%1%1.1%1.2%1.3%1.4%1.5%"), 0);
    StaticFunc::roomType = Fish::kBossRoom;
    engine::Ptr<Fish> boss = Fish::create(Fish::kFirstBoss);
    for (int level : {1, 7, 15}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const int value = Gun::costOf(level);
        EXPECT_NEAR(GuideOdds::returnOf(Fish::kFirstBoss, Fish::kBossRoom, value),
                    expectation(*boss, Fish::kBossRoom, value, Payout::kFirstBossMultiplier), 1e-9);
    }
}

TEST_F(GuideOddsTest, TheFiguresDoNotTellTheCurrentPeriod) {
    // The periods differ in the table, so a figure that followed them would differ too.
    ASSERT_NE(StaticFunc::cFishGailv1[0][17], StaticFunc::cFishGailv1[2][17]);
    for (int room : {0, 3, Fish::kBossRoom}) {
        StaticFunc::fish_level = 1;
        const double first = GuideOdds::roomReturn(room);
        const double fish = GuideOdds::returnOf(17, room, 5);
        for (float period : {2.0f, 3.0f}) {
            StaticFunc::fish_level = period;
            EXPECT_EQ(GuideOdds::roomReturn(room), first);
            EXPECT_EQ(GuideOdds::returnOf(17, room, 5), fish);
        }
    }
}

TEST_F(GuideOddsTest, PeriodSharesAndTheRoomAverage) {
    struct Case {
        int room;
        std::array<double, 3> shares;
    };
    for (const Case& c : {Case{0, {0.25, 0.25, 0.5}}, Case{1, {0.2, 0.3, 0.5}},
                          Case{6, {0.15, 0.35, 0.5}}, Case{Fish::kBossRoom, {0.1, 0.4, 0.5}}}) {
        const auto w = GuideOdds::periodWeights(c.room);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(w[k], c.shares[k], 1e-12) << c.room;
    }
    // Thresholds out of order or out of range from a server still give shares that add to one.
    StaticFunc::cFishPers[0] = 80;
    StaticFunc::cFishPers[1] = 40;
    const auto odd = GuideOdds::periodWeights(0);
    EXPECT_NEAR(odd[0] + odd[1] + odd[2], 1, 1e-12);
    EXPECT_NEAR(odd[1], 0, 1e-12);

    // The room's figure lies among the returns of what swims in, and a chain of four pays
    // just under the pair plate's 0.70.
    const double room = GuideOdds::roomReturn(0);
    double low = 1e9, high = 0;
    for (const auto& a : GuideOdds::arrivals(0)) {
        EXPECT_GT(a.perMinute, 0) << a.type;
        const double r = GuideOdds::returnOf(a.type, 0, 5);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    EXPECT_GT(room, low);
    EXPECT_LT(room, high);
    const double chain = GuideOdds::returnOf(Fish::kChainPlate, 0, 5);
    EXPECT_GT(chain, 0.65);
    EXPECT_LT(chain, 0.70);
}

// A target's odds under fire, played out: each visit draws the hits it would take from play's
// measured spread (some visits of a big fish take many, others none), each hit catches with the
// table's chance in the period, and the visit ends at a catch or when its hits run out. The
// closed form must agree, spread and all (a single mean would not: the little boss's caught
// share depends on how its hits are spread).
TEST_F(GuideOddsTest, UnderFireIsWhatPlayedOutVisitsGive) {
    const CatchTable& table = CatchTable::builtIn();
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> u(0, 1);
    struct Case {
        int type, room;
    };
    for (const Case& c : {Case{0, 0}, Case{Fish::kLittleBoss, 0}, Case{Fish::kTriplePlate, 0},
                          Case{Fish::kFirstBoss, 0}, Case{Fish::kFirstBoss, Fish::kBossRoom}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " room " << c.room);
        const PlayFit& fit = c.room == Fish::kBossRoom ? PlayFit::bossRoom() : PlayFit::ordinary();
        const KindInPlay* kind = nullptr;
        for (const KindInPlay& k : fit.kinds)
            if (k.type == c.type) kind = &k;
        ASSERT_NE(kind, nullptr);
        std::discrete_distribution<int> reach(kind->reach.begin(), kind->reach.end());
        const auto w = CatchOdds::periodWeights(table, c.room);
        std::discrete_distribution<int> period(w.begin(), w.end());
        constexpr int kVisits = 200000;
        double hits = 0, caught = 0;
        for (int v = 0; v < kVisits; ++v) {
            const int k = period(random);
            const int a = c.type == Fish::kTriplePlate ? CatchOdds::kTripleA.draw(u(random)) : 0;
            const double chance = CatchOdds::tableChance(table, c.type, a, 0, k, 1, c.room) / 100;
            for (int left = reach(random); left > 0; --left) {
                ++hits;
                if (u(random) < chance) {
                    ++caught;
                    break;
                }
            }
        }
        const CatchOdds::UnderFire model = CatchOdds::underFire(table, c.type, c.room, 1);
        const double share = caught / kVisits;
        EXPECT_NEAR(model.caught, share, 4 * std::sqrt(share * (1 - share) / kVisits) + 1e-4);
        EXPECT_NEAR(model.hits, hits / kVisits, 0.01 * model.hits);
    }
}

}  // namespace
}  // namespace reef::test
