// The capture rule: the chance by type, period, room and player standing, the strict draw, what a
// caught fish sends and does, and the draw's agreement with the table over many hits.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/io/random.h"
#include "engine/res/settings.h"
#include "fishing/fish.h"
#include "fishing_harness.h"

namespace reef::test {
namespace {

// Sets the global state that the capture chance depends on (period, room, newcomer time, saved
// values, chance tables), then asks a fish for captureChance() or hits it with ifCatch(). Chances
// are percentages, and a hit catches when a draw of 100 times a random number is strictly below
// the chance. Tests that need a known draw look at it first with peekRandom(), which puts the
// generator back. The remaining tests follow what a hit leaves behind: recorded events, the boss
// balance and the fish's colour.
class CaptureTest : public FishingTest {
  protected:
    // A pair plate with the given companions (drawn until they come up).
    static engine::Ptr<Fish> pairPlate(int a, int b) {
        // Companions are picked inside create and cannot be requested, so plates are made until
        // the pair fits. The order counts: (7, 0) does not match (0, 7).
        for (int n = 0; n < 5000; ++n) {
            engine::Ptr<Fish> f = Fish::create(Fish::kPairPlate);
            if (f->companionA() == a && f->companionB() == b) return f;
        }
        // The ASSERT macros cannot be used in a function that returns a value. The failure is
        // recorded, and some plate is returned so that callers still have a fish to work on.
        ADD_FAILURE() << "no pair plate " << a << "+" << b;
        return Fish::create(Fish::kPairPlate);
    }
    // Hits until the fish is caught (the plates' chances do not come from the table).
    static bool hitUntilCaught(Fish& fish) {
        // Bounded so that a fish which cannot be caught gives false and not an endless loop.
        for (int i = 0; i < 1000; ++i)
            if (fish.ifCatch(5)) return true;
        return false;
    }
    // The next engine random number, without using it up.
    static double peekRandom(std::uint64_t seed) {
        // Seeding again after the draw rewinds the generator, so the next engine draw returns this
        // same number.
        engine::seedRandom01(seed);
        const double u = engine::random01();
        engine::seedRandom01(seed);
        return u;
    }
};

TEST_F(CaptureTest, ChanceByTypeAndPeriod) {
    struct Case {
        float period;
        int type;
        bool newcomer;
        double chance;
    };
    const Case cases[] = {
        {1, 17, false, 10.5}, {2, 17, false, 9.5},
        {3, 17, false, 9},    {1, 0, true, 94.5},
        {2, 24, false, 0.55}, {3, 23, false, 0.75},
        {1.5f, 4, false, 30},  // a period other than 1 and 2 reads the third column
        {1, 40, true, 0},     {1, Fish::kChainPlate, false, 0},
    };
    // Type 17 falls from 10.5 through 9.5 to 9 over the three periods. Type 40 stays at 0 even in
    // newcomer time.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << " type " << c.type);
        StaticFunc::fish_level = c.period;
        StaticFunc::isXinshouTime = c.newcomer;
        EXPECT_NEAR(Fish::create(c.type)->captureChance(10), c.chance, 1e-4);
    }
}

TEST_F(CaptureTest, RoomFishIsNeverCaught) {
    StaticFunc::roomType = 1;
    // Newcomer time is on to show that its help does not lift a chance of zero.
    StaticFunc::isXinshouTime = true;
    engine::Ptr<Fish> fish = Fish::create(Fish::kRoomFish);
    EXPECT_EQ(fish->captureChance(10), 0);
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(fish->ifCatch(10));
}

TEST_F(CaptureTest, PlatesTakeTheirCompanionsChances) {
    // The divisor is the sum of the companions' multipliers: 2 + 4 gives 70 / 6, about 11.67
    // percent, and 4 + 7 gives about 6.36.
    EXPECT_NEAR(pairPlate(0, 7)->captureChance(5), 70.0 / 6, 1e-9);
    EXPECT_NEAR(pairPlate(6, 12)->captureChance(5), 70.0 / (4 + 7), 1e-9);
    StaticFunc::fish_level = 2;
    // The companion is random, so twenty plates are tried. Each has a quarter of its companion's
    // table chance, read from row 1 because the period is 2.
    for (int n = 0; n < 20; ++n) {
        engine::Ptr<Fish> triple = Fish::create(Fish::kTriplePlate);
        EXPECT_NEAR(triple->captureChance(5),
                    0.25 * StaticFunc::cFishGailv1[1][triple->companionA()], 1e-6);
    }
    // The period is still 2, yet the pair's chance is the earlier 11.67 times 1.8, which is 21:
    // the period does not enter into it.
    StaticFunc::isXinshouTime = true;
    EXPECT_NEAR(pairPlate(0, 7)->captureChance(5), 70.0 / 6 * 1.8, 1e-9);
}

TEST_F(CaptureTest, RoomBossChanceDependsOnTheFirstBossAndTheCoins) {
    StaticFunc::fish_level = 1;
    StaticFunc::isXinshouTime = true;  // bosses are not helped
    engine::Ptr<Fish> boss = Fish::create(65);
    StaticFunc::setFileData("first_boss_time.txt", 0);
    // The limit is fifty shots of the value passed in. With 100 a shot, 4999 coins give 1.5 and
    // 5000 coins already give 0.3.
    StaticFunc::setFileData("gameMoney.txt", 50 * 100 - 1);
    EXPECT_DOUBLE_EQ(boss->captureChance(100), 1.5);
    StaticFunc::setFileData("gameMoney.txt", 50 * 100);
    EXPECT_DOUBLE_EQ(boss->captureChance(100), 0.3);
    // Once a first boss is on record the coins no longer decide; the chance is read from the
    // table, as the changed entry below shows.
    StaticFunc::setFileData("first_boss_time.txt", 1);
    EXPECT_NEAR(boss->captureChance(100), 0.15, 1e-6);
    StaticFunc::cFishGailv1[0][25] = 0.4f;  // a table from the server
    EXPECT_NEAR(boss->captureChance(100), 0.4, 1e-6);
}

TEST_F(CaptureTest, BossRoomBalanceAllowsExactlyTheVipAllowance) {
    StaticFunc::roomType = Fish::kBossRoom;
    StaticFunc::setFileData("vipLevel.txt", 1);
    // One common value with two exceptions makes it visible which level was read: 50 leads to
    // index 4, 7 is no cannon value and falls back to index 0, and 10000 reads a filled entry.
    StaticFunc::bossGalvT.fill(0.25f);
    StaticFunc::bossGalvT[0] = 0.9f;   // level 1, also for values of no level
    StaticFunc::bossGalvT[4] = 0.75f;  // level 5: 50 coins a shot
    auto& settings = engine::Settings::get();
    engine::Ptr<Fish> boss = Fish::create(63);

    struct Case {
        int balance, value;
        double chance;
    };
    for (const Case c : {Case{-20000, 50, 0.75}, Case{-20001, 50, 0}, Case{0, 50, 0.75},
                         Case{5, 7, 0.9}, Case{-19999, 10000, 0.25}}) {
        SCOPED_TRACE(testing::Message() << c.balance << " " << c.value);
        // At VIP level 1 the balance may go down to -20000 inclusive; one coin lower and the
        // chance is 0. The balance is judged before the current shot is added.
        settings.setInt("bossBonus", c.balance);
        EXPECT_NEAR(boss->captureChance(c.value), c.chance, 1e-6);
        // The draw (a miss here: the chance is below one in a hundred) pays in either way.
        engine::seedRandom01(3);
        // The highest chance in the cases is 0.9, so a draw above 1 misses in all of them and no
        // payout disturbs the balance.
        ASSERT_GT(100 * peekRandom(3), 1);
        EXPECT_FALSE(boss->ifCatch(c.value));
        // The shot is paid in even where the chance is 0: -20001 becomes -19951 after a shot of
        // 50.
        EXPECT_EQ(settings.getInt("bossBonus"), c.balance + c.value);
    }
    // VIP level 6 has a much larger allowance, 2500000, with the same inclusive limit.
    StaticFunc::setFileData("vipLevel.txt", 6);
    settings.setInt("bossBonus", -2500000);
    EXPECT_NEAR(boss->captureChance(50), 0.75, 1e-6);
    settings.setInt("bossBonus", -2500001);
    EXPECT_EQ(boss->captureChance(50), 0);
}

TEST_F(CaptureTest, DrawCatchesOnlyBelowTheChance) {
    const std::uint64_t seed = 99;
    // Kept as a double, while the table holds floats. Converting may round either way, which is
    // why the neighbouring values below are built with nextafter.
    const double r = 100 * peekRandom(seed);
    StaticFunc::fish_level = 1;
    engine::Ptr<Fish> fish = Fish::create(17);
    // Chances just above and at-or-below the coming draw.
    const float above = std::nextafter(static_cast<float>(r), 1000.0f);
    float below = static_cast<float>(r);
    // If the conversion rounded up, one float lower is at or below the draw again.
    if (below > r) below = std::nextafter(below, -1.0f);
    ASSERT_GT(above, r);
    ASSERT_LE(below, r);
    StaticFunc::cFishGailv1[0][17] = below;
    // Seeded right before each hit, so both hits get the draw that was peeked at and differ only
    // in the chance.
    engine::seedRandom01(seed);
    EXPECT_FALSE(fish->ifCatch(5));
    StaticFunc::cFishGailv1[0][17] = above;
    engine::seedRandom01(seed);
    EXPECT_TRUE(fish->ifCatch(5));
}

// The boundary itself: no random draw lands on it reliably, so the rule is asked directly.
TEST_F(CaptureTest, ADrawEqualToTheChanceDoesNotCatch) {
    // The comparison is strict on both ends: a draw of 0 misses a chance of 0, and a draw of 100
    // misses a chance of 100.
    struct Case {
        double draw, chance;
        bool caught;
    };
    for (const Case c :
         {Case{0, 0, false}, Case{100, 0, false}, Case{0, 1e-9, true}, Case{5, 5, false},
          Case{std::nextafter(5.0, 0.0), 5, true}, Case{std::nextafter(5.0, 10.0), 5, false},
          Case{100, 100, false}, Case{99.99, 100, true}})
        EXPECT_EQ(Fish::drawCatches(c.draw, c.chance), c.caught) << c.draw << " vs " << c.chance;
}

TEST_F(CaptureTest, CaughtFishSendItsMissionEvents) {
    // The references matter: the lists fill up as events arrive, and a copy taken here would stay
    // empty.
    auto& missions = record("MISSION_ADDNUM");
    auto& bossMissions = record("BOSSMISSION_ADDNUM");
    auto& music = record("COMMONMUSIC");
    // 101 and not 100, because a draw equal to the chance would miss.
    for (auto& row : StaticFunc::cFishGailv1) row.fill(101);  // every draw catches

    ASSERT_TRUE(Fish::create(9)->ifCatch(5));
    EXPECT_EQ(missions, (std::vector<std::string>{"9"}));

    missions.clear();
    engine::Ptr<Fish> pair = pairPlate(3, 8);
    // A pair's chance comes from its companions' multipliers, so filling the table does not make
    // the first hit certain.
    ASSERT_TRUE(hitUntilCaught(*pair));
    EXPECT_EQ(missions, (std::vector<std::string>{"3", "8"}));

    missions.clear();
    engine::Ptr<Fish> triple = Fish::create(Fish::kTriplePlate);
    // A quarter of 101 is 25.25 percent, so the triple may need several hits too.
    ASSERT_TRUE(hitUntilCaught(*triple));
    const std::string a = std::to_string(triple->companionA());
    EXPECT_EQ(missions, (std::vector<std::string>{a, a, a}));

    missions.clear();
    StaticFunc::isBossing = true;
    // With the first boss on record the chance comes from the filled table; otherwise it would be
    // 1.5 or 0.3 and the single hit would nearly always miss.
    StaticFunc::setFileData("first_boss_time.txt", 1);
    ASSERT_TRUE(Fish::create(67)->ifCatch(5));
    // Outside the challenge room a caught boss ends the boss state, changes the music and sends a
    // boss mission event in place of the ordinary one.
    EXPECT_FALSE(StaticFunc::isBossing);
    EXPECT_EQ(music, (std::vector<std::string>{"2"}));
    EXPECT_EQ(bossMissions.size(), 1u);
    EXPECT_TRUE(missions.empty());
}

TEST_F(CaptureTest, BossCaughtInTheChallengeRoomPaysOutOfTheBalance) {
    auto& bossMissions = record("BOSSMISSION_ADDNUM");
    auto& music = record("COMMONMUSIC");
    StaticFunc::roomType = Fish::kBossRoom;
    StaticFunc::isBossing = true;
    StaticFunc::setFileData("vipLevel.txt", 2);
    StaticFunc::bossGalvT.fill(101);
    engine::Settings::get().setInt("bossBonus", 1000);
    ASSERT_TRUE(Fish::create(69)->ifCatch(200));
    // The shot goes in and 250 times its value comes out: 1000 + 200 - 50000 = -48800.
    EXPECT_EQ(engine::Settings::get().getInt("bossBonus"), 1000 + 200 - 250 * 200);
    // Unlike the catch outside this room, the boss state, the music and the boss mission are left
    // alone.
    EXPECT_TRUE(StaticFunc::isBossing);
    EXPECT_TRUE(music.empty());
    EXPECT_TRUE(bossMissions.empty());
}

TEST_F(CaptureTest, MissedFishTurnsWhiteAgainAfterHalfASecond) {
    engine::Ptr<Fish> pair = Fish::create(Fish::kPairPlate);
    scene_->addChild(pair);
    pair->turnRed();
    const engine::Color3B red{255, 0, 0};
    EXPECT_EQ(pair->body()->color(), red);
    EXPECT_EQ(pair->getChildByTag(Fish::kTagA)->color(), red);
    EXPECT_EQ(pair->getChildByTag(Fish::kTagB)->color(), red);
    pair->turnWhiteLater();
    // The two waits bracket the half second: still red at 0.45, white by 0.55.
    seconds(0.45);
    EXPECT_EQ(pair->body()->color(), red);
    seconds(0.1);
    const engine::Color3B white{255, 255, 255};
    EXPECT_EQ(pair->body()->color(), white);
    EXPECT_EQ(pair->getChildByTag(Fish::kTagA)->color(), white);
    EXPECT_EQ(pair->getChildByTag(Fish::kTagB)->color(), white);

    StaticFunc::roomType = 2;  // type 27 stays red
    engine::Ptr<Fish> room = Fish::create(Fish::kRoomFish);
    scene_->addChild(room);
    room->turnRed();
    room->turnWhiteLater();
    // Twice the usual delay, so a colour change that was merely late would show.
    seconds(1);
    EXPECT_EQ(room->body()->color(), red);
}

TEST_F(CaptureTest, MultiplierOfTheCaughtFish) {
    EXPECT_EQ(Fish::create(0)->catchMultiplier(), 2);
    EXPECT_EQ(Fish::create(18)->catchMultiplier(), 20);
    EXPECT_EQ(Fish::create(23)->catchMultiplier(), 120);
    EXPECT_EQ(Fish::create(24)->catchMultiplier(), 150);
    EXPECT_EQ(pairPlate(0, 7)->catchMultiplier(), 2 + 4);
    engine::Ptr<Fish> triple = Fish::create(Fish::kTriplePlate);
    // A triple pays for three of its companion, whereas a chain plate pays for its companion once.
    EXPECT_EQ(triple->catchMultiplier(), 3 * Fish::multiplierOf(triple->companionA()));
    engine::Ptr<Fish> chain = Fish::create(Fish::kChainPlate);
    EXPECT_EQ(chain->catchMultiplier(), Fish::multiplierOf(chain->companionA()));
    EXPECT_EQ(Fish::create(71)->catchMultiplier(), 300);
    EXPECT_EQ(Fish::cannonLevelOfValue(5), 1);
    EXPECT_EQ(Fish::cannonLevelOfValue(10000), 15);
    // 7 is not a cannon value, so it counts as level 1.
    EXPECT_EQ(Fish::cannonLevelOfValue(7), 1);
}

// 100,000 hits per type: the catch rate agrees with the table within 4.5 standard deviations.
TEST_F(CaptureTest, ManyDrawsAgreeWithTheTable) {
    constexpr int kDraws = 100000;
    struct Case {
        float period;
        int type;
        bool newcomer;
    };
    for (const Case c : {Case{1, 0, false}, Case{2, 8, false}, Case{3, 19, false},
                         Case{1, 23, false}, Case{1, 6, true}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " period " << c.period);
        StaticFunc::fish_level = c.period;
        StaticFunc::isXinshouTime = c.newcomer;
        engine::Ptr<Fish> fish = Fish::create(c.type);
        // Read once as a fraction, because the same fish is hit throughout and its chance must not
        // change after a catch.
        const double p = fish->captureChance(5) / 100;
        int caught = 0;
        for (int i = 0; i < kDraws; ++i) {
            if (!fish->ifCatch(5)) continue;
            ++caught;
            // The caught fish goes on being hit; stopping its actions keeps those started by
            // thousands of catches from piling up on the two nodes.
            fish->body()->stopAllActions();
            fish->shadow()->stopAllActions();
        }
        const double rate = static_cast<double>(caught) / kDraws;
        // The tolerance follows the spread of a binomial rate: at p = 0.5 one standard deviation
        // is about 0.0016, so the rate may be off by about 0.007.
        EXPECT_NEAR(rate, p, 4.5 * std::sqrt(p * (1 - p) / kDraws)) << "p = " << p;
    }
}

}  // namespace
}  // namespace reef::test
