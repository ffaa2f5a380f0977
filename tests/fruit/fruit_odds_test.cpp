// The fruit table's returns: no bet above its stake at any VIP level, the bet on all eight where
// it was before the BAR lamps were mended, and the worked-out figures matching a long seeded run
// of the draws themselves.

#include "fruit/fruit_odds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/random.h"
#include "fruit/sg_scene_logic.h"

namespace reef::test {
namespace {

using Logic = SGSceneLogic;

TEST(FruitOdds, NoBetReturnsMoreThan099AndTheAllEightBetKeepsItsReturn) {
    // The all-eight returns of the weights before the mend (VIP 1 loses the two best luck kinds).
    constexpr double kVipOneBefore = 0.8863, kOthersBefore = 0.9876;
    for (int vip = 0; vip <= 10; ++vip) {
        for (int fruit = 1; fruit <= Logic::kFruits; ++fruit)
            EXPECT_LE(FruitOdds::returnOf(fruit, vip), 0.99) << "fruit " << fruit << " vip " << vip;
        EXPECT_NEAR(FruitOdds::allEightReturn(vip), vip == 1 ? kVipOneBefore : kOthersBefore, 0.005)
            << vip;
    }
    EXPECT_EQ(FruitOdds::returnOf(0, 2), 0);
    EXPECT_EQ(FruitOdds::returnOf(9, 2), 0);
}

// Plays through getRandPro, getluckPro and randDeng as the table does, paying each fruit's bet of
// one coin, and compares the mean win with the worked-out return: within four standard errors.
TEST(FruitOdds, WorkedOutReturnsMatchALongSeededRunOfTheDraws) {
    constexpr int kPlays = 300000;
    for (int vip : {1, 4}) {
        engine::seedRand48(29 + vip);
        const Standing normal{0, 1, vip};
        std::array<double, Logic::kFruits> sum{}, squares{};
        std::vector<int> extra;
        for (int play = 0; play < kPlays; ++play) {
            auto& logic = Logic::GetInstance();
            const Logic::Bets all{1, 1, 1, 1, 1, 1, 1, 1};
            const int lamp = logic.getRandPro(all, normal);
            std::vector<int> lit;
            if (!Logic::isLucky(lamp)) {
                lit = {lamp};
            } else if (const int kind = logic.getluckPro(normal); kind == 1) {
                logic.randDeng(extra, normal);
                lit = extra;
            } else {
                lit = Logic::luckLamps(kind);
            }
            for (int f = 0; f < Logic::kFruits; ++f) {
                Logic::Bets one{};
                one[static_cast<std::size_t>(f)] = 1;
                const double win = Logic::calcuMyScoreDJ(one, lit);
                sum[static_cast<std::size_t>(f)] += win;
                squares[static_cast<std::size_t>(f)] += win * win;
            }
        }
        for (int f = 0; f < Logic::kFruits; ++f) {
            const double mean = sum[static_cast<std::size_t>(f)] / kPlays;
            const double var = squares[static_cast<std::size_t>(f)] / kPlays - mean * mean;
            EXPECT_NEAR(mean, FruitOdds::returnOf(f + 1, vip), 4 * std::sqrt(var / kPlays))
                << "fruit " << f + 1 << " vip " << vip;
        }
    }
}

}  // namespace
}  // namespace reef::test
