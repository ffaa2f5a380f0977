// The fruit machine's rules: the stopping-lamp draw with its novice and house rules, the luck
// outcome and the extra lamps, checked with scripted draws at their thresholds and with 100,000
// seeded rand48 draws against the tables.

#include <algorithm>
#include <array>
#include <set>

#include "fruit/fruit_fixture.h"

namespace reef::test {
namespace {

using Bets = SGSceneLogic::Bets;

class LogicTest : public FruitTest {
  protected:
    static SGSceneLogic& logic() { return SGSceneLogic::GetInstance(); }
    void standing(int bonus, int novice, int vip) {
        setSetting("m_bonus_num", bonus);
        setSetting("fruit_xinshou", novice);
        setFile("vipLevel.txt", vip);
    }
};

TEST_F(LogicTest, TheTableBuildsTheLampMapAndItsWeightsSumTo1000) {
    logic();
    ASSERT_EQ(SGSceneLogic::v_gezi.size(), 24u);
    EXPECT_EQ(SGSceneLogic::v_gezi[2].fruit, 8);
    EXPECT_EQ(SGSceneLogic::v_gezi[2].multiplier, 120);
    EXPECT_EQ(SGSceneLogic::v_gezi[20].fruit, 0);
    int sum = 0;
    for (int w : SGSceneLogic::kWeight) sum += w;
    EXPECT_EQ(sum, 1000);
}

TEST_F(LogicTest, PayoutIsMultiplierTimesTheBetOnTheLampsFruit) {
    Bets bets{100, 0, 0, 0, 0, 0, 0, 7};
    EXPECT_EQ(SGSceneLogic::calcuMyScore(bets, 3), 500);  // big apple
    EXPECT_EQ(SGSceneLogic::calcuMyScore(bets, 4), 300);  // small apple
    EXPECT_EQ(SGSceneLogic::calcuMyScore(bets, 2), 840);  // big BAR
    EXPECT_EQ(SGSceneLogic::calcuMyScore(bets, 5), 0);    // lemon: no bet
    bets.fill(100);
    EXPECT_EQ(SGSceneLogic::calcuMyScore(bets, 8), 0);  // lucky lamps pay nothing themselves
    EXPECT_EQ(SGSceneLogic::calcuMyScore(bets, 20), 0);
    EXPECT_EQ(SGSceneLogic::calcuMyScoreDJ(bets, {3, 15, 9, 21}), 2000);
}

TEST_F(LogicTest, HouseProtectionWithNoBetsTiesEveryLampButNeverStopsOnALuckyOne) {
    standing(-1, 1, 0);
    const Bets none{};
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) {
        const int lamp = logic().getRandPro(none);
        ASSERT_NE(lamp, 8);
        ASSERT_NE(lamp, 20);
        seen.insert(lamp);
    }
    // The coin flips on ties reach past lamp 0.
    EXPECT_GT(seen.size(), 3u);
}

TEST_F(LogicTest, HouseProtectionPicksTheCheapestLampForTheBets) {
    standing(-1, 1, 0);  // VIP 0: any negative balance
    const Bets onApple{100, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 500; ++i) {
        const int lamp = logic().getRandPro(onApple);
        ASSERT_EQ(SGSceneLogic::calcuMyScore(onApple, lamp), 0) << lamp;
        ASSERT_FALSE(SGSceneLogic::isLucky(lamp));
    }
    Bets everywhere;
    everywhere.fill(100);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(SGSceneLogic::calcuMyScore(everywhere, logic().getRandPro(everywhere)), 300);
}

TEST_F(LogicTest, BalanceThresholdsOfNoviceLuckAndHouseProtection) {
    struct Case {
        int bonus, novice, vip;
        std::vector<double> draws;
        int lamp;
    };
    const double toLamp23 = weightedDraw(23);
    const std::vector<Case> cases = {
        {-1999, 0, 1, {0.05}, 8},                 // novice: first draw below 0.1
        {-1999, 0, 1, {0.5, 0.1}, 20},            // novice: second draw below 0.2
        {-1999, 0, 1, {0.5, 0.3, toLamp23}, 23},  // novice luck missed: the normal draw
        // u = 0.05 in the weighted draw: k = 49999 mod 1000 = 999, the last lamp.
        {-2000, 0, 1, {0.05}, 23},              // below -1999 there is no novice luck
        {-1999, 1, 1, {0.05}, 23},              // nor once the flag is set
        {0, 0, 0, {0.95, 0.95, toLamp23}, 23},  // VIP 0 at 0: no protection
        {-20000, 1, 2, {toLamp23}, 23},         // VIP 2 is protected only below -20000
    };
    const Bets onBigJz{0, 100, 0, 0, 0, 0, 0, 0};
    for (const Case& c : cases) {
        standing(c.bonus, c.novice, c.vip);
        draws.assign(c.draws.begin(), c.draws.end());
        EXPECT_EQ(logic().getRandPro(onBigJz), c.lamp)
            << c.bonus << " " << c.novice << " " << c.vip;
    }
    // VIP 0 at -1 and VIP 2 at -20001 are protected: the orange bet never pays.
    for (auto [bonus, vip] : {std::pair{-1, 0}, std::pair{-20001, 2}}) {
        standing(bonus, 1, vip);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(SGSceneLogic::calcuMyScore(onBigJz, logic().getRandPro(onBigJz)), 0);
    }
}

TEST_F(LogicTest, LuckThresholdFallsFrom550To400AtABalanceOf100000) {
    setFile("vipLevel.txt", 0);
    struct Case {
        int bonus, r, kind;
    };
    for (const Case& c : std::vector<Case>{{99999, 550, 0},
                                           {99999, 551, 1},
                                           {100000, 400, 0},
                                           {100000, 401, 1},
                                           {0, 750, 1},
                                           {0, 830, 2},
                                           {0, 900, 4},
                                           {0, 950, 3},
                                           {0, 990, 5},
                                           {0, 991, 6},
                                           {0, 1000, 6}}) {
        setSetting("m_bonus_num", c.bonus);
        draws = {luckDraw(c.r)};
        EXPECT_EQ(logic().getluckPro(), c.kind) << c.bonus << " r=" << c.r;
    }
}

TEST_F(LogicTest, VipOneTurnsTheGreatOutcomesIntoRandomLampsAndLightsAtMostTwo) {
    setFile("vipLevel.txt", 1);
    for (int r : {960, 995}) {
        draws = {luckDraw(r)};
        EXPECT_EQ(logic().getluckPro(), 1) << r;
    }
    std::vector<int> lamps;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(logic().randDeng(lamps));
        ASSERT_GE(lamps.size(), 1u);
        ASSERT_LE(lamps.size(), 2u);
    }
    draws = {0.95};  // five lamps for anyone else
    logic().randDeng(lamps);
    EXPECT_EQ(lamps.size(), 1u);
    setFile("vipLevel.txt", 2);
    draws = {0.95};
    logic().randDeng(lamps);
    EXPECT_EQ(lamps.size(), 5u);
}

TEST_F(LogicTest, RandDengLightsDistinctOrdinaryLampsOnly) {
    setFile("vipLevel.txt", 3);
    std::vector<int> lamps{8, 20, 8};
    std::array<int, 6> sizes{};
    for (int i = 0; i < 5000; ++i) {
        ASSERT_TRUE(logic().randDeng(lamps));
        ASSERT_GE(lamps.size(), 1u);
        ASSERT_LE(lamps.size(), 5u);
        sizes[lamps.size()] += 1;
        std::set<int> distinct(lamps.begin(), lamps.end());
        ASSERT_EQ(distinct.size(), lamps.size());
        for (int lamp : lamps) ASSERT_FALSE(SGSceneLogic::isLucky(lamp));
    }
    for (std::size_t n = 1; n <= 5; ++n) EXPECT_GT(sizes[n], 0) << n;
    // A lucky lamp drawn while filling is drawn again.
    draws = {0.1, weightedDraw(8), weightedDraw(20), weightedDraw(5)};
    logic().randDeng(lamps);
    EXPECT_EQ(lamps, std::vector<int>{5});
}

TEST_F(LogicTest, IsInitRefusesLuckyOrListedLampsOnlyForANonEmptyList) {
    EXPECT_FALSE(SGSceneLogic::isInit({}, 8));
    EXPECT_FALSE(SGSceneLogic::isInit({}, 3));
    EXPECT_TRUE(SGSceneLogic::isInit({3}, 8));
    EXPECT_TRUE(SGSceneLogic::isInit({3}, 3));
    EXPECT_FALSE(SGSceneLogic::isInit({3}, 4));
}

// Pearson's statistic of counts against expected shares (in thousandths).
double chiSquare(const std::vector<int>& counts, const std::vector<double>& shares, int n) {
    double chi = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const double expected = shares[i] / 1000.0 * n;
        chi += (counts[i] - expected) * (counts[i] - expected) / expected;
    }
    return chi;
}

TEST_F(LogicTest, DrawsFollowTheirTablesOver100000Plays) {
    constexpr int n = 100000;
    const Standing regular{0, 1, 0};
    std::vector<int> lamps(24, 0);
    const Bets bets{100, 100, 100, 100, 100, 100, 100, 100};
    for (int i = 0; i < n; ++i)
        lamps[static_cast<std::size_t>(logic().getRandPro(bets, regular))] += 1;
    std::vector<double> weights(SGSceneLogic::kWeight.begin(), SGSceneLogic::kWeight.end());
    // 23 degrees of freedom: 49.7 is the 0.1 % point.
    EXPECT_LT(chiSquare(lamps, weights, n), 49.7);
    EXPECT_NEAR((lamps[8] + lamps[20]) / double(n), 0.1, 0.005);

    std::vector<int> kinds(7, 0);
    for (int i = 0; i < n; ++i) kinds[static_cast<std::size_t>(logic().getluckPro(regular))] += 1;
    // 6 degrees of freedom: 22.5 is the 0.1 % point.
    EXPECT_LT(chiSquare(kinds, {550, 200, 80, 50, 70, 40, 10}, n), 22.5);

    // A novice stops on a lucky lamp 0.28 of the time before the normal draw adds its 0.1.
    const Standing novice{0, 0, 0};
    int lucky = 0;
    for (int i = 0; i < n; ++i)
        lucky += SGSceneLogic::isLucky(logic().getRandPro(bets, novice)) ? 1 : 0;
    EXPECT_NEAR(lucky / double(n), 0.28 + 0.72 * 0.1, 0.006);
}

}  // namespace
}  // namespace reef::test
