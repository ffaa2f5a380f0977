// The cannon: level steps within the room's range, locked levels, the energy bar and its overflow,
// the recoil, and the empty shot.

#include "fishing/gun.h"

#include <gtest/gtest.h>

#include "fishing/fish.h"
#include "shooting_fixture.h"

namespace reef::test {
namespace {

// Each test builds a fresh cannon in the scene and drives it directly. The room's range, the
// unlocked level, the skill flags and the coins all live outside the cannon, so a test sets them
// before the call that reads them.
class GunTest : public ShootingTest {
  protected:
    // The returned reference is to the cannon held by gun_, and the next call replaces that
    // pointer.
    Gun& makeGun(int level) {
        gun_ = Gun::create(level);
        scene_->addChild(gun_);
        return *gun_;
    }
    engine::Ptr<Gun> gun_;
};

// The price has to name its level both ways, so no two of the 15 levels may cost the same: 5 leads
// back to level 1 and 10000 to level 15.
TEST_F(GunTest, CaptureRuleReadsTheCannonsPrices) {
    for (int level = 1; level <= 15; ++level)
        EXPECT_EQ(Fish::cannonLevelOfValue(Gun::costOf(level)), level);
    EXPECT_EQ(Gun::costOf(1), 5);
    EXPECT_EQ(Gun::costOf(15), 10000);
    EXPECT_EQ(Gun::energyOf(15), 21);
}

TEST_F(GunTest, LevelStepsWrapWithinTheRoomRange) {
    struct Case {
        int low, high, start;
        bool up;
        int expected;
    };
    const Case cases[] = {
        {4, 9, 9, true, 4},   // above the room's highest: its lowest
        {4, 9, 4, false, 9},  // below the lowest: the highest
        {4, 9, 6, true, 7},    {4, 9, 6, false, 5},    {1, 15, 15, true, 1},
        {1, 15, 1, false, 15}, {13, 15, 15, true, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " from " << c.start);
        // The range is in place before the cannon is made, so creation and the step both see the
        // same limits.
        StaticFunc::sceneLowPao = c.low;
        StaticFunc::sceneHighPao = c.high;
        Gun& gun = makeGun(c.start);
        c.up ? gun.jia_pao_fun() : gun.jian_pao_fun();
        EXPECT_EQ(gun.level(), c.expected);
        // The label has to follow a wrap as well as a plain step: from 15 up in a 1..15 room it
        // reads "5".
        EXPECT_EQ(gun.costLabel()->string(), std::to_string(Gun::costOf(c.expected)));
        gun_->removeFromParent();
    }
}

// Either flag alone blocks the steps, and isBFing blocks the jump too. Only with both cleared does
// the level move, from 5 to 4.
TEST_F(GunTest, SkillsHoldTheLevel) {
    Gun& gun = makeGun(5);
    StaticFunc::isBFing = true;
    gun.jia_pao_fun();
    gun.to_max_pao();
    EXPECT_EQ(gun.level(), 5);
    StaticFunc::isBFing = false;
    StaticFunc::isJSing = true;
    gun.jian_pao_fun();
    EXPECT_EQ(gun.level(), 5);
    StaticFunc::isJSing = false;
    gun.jian_pao_fun();
    EXPECT_EQ(gun.level(), 4);
}

// Steps go past the unlocked level, which is 10 here, and only mark what they reach. The jump
// takes the lower of the unlocked level and the room's highest: 10 at first, then 8.
TEST_F(GunTest, LockedLevelsAreGreyedAndTheTopThreeShowTheTitle) {
    StaticFunc::setFileData("maxpao.txt", 10);
    Gun& gun = makeGun(10);
    gun.jia_pao_fun();  // 11: locked, grey, no title
    EXPECT_TRUE(gun.lockedMarker()->isVisible());
    EXPECT_FALSE(gun.lockedTitle()->isVisible());
    EXPECT_EQ(gun.barrel()->color(), (engine::Color3B{127, 127, 127}));
    gun.jia_pao_fun();
    gun.jia_pao_fun();  // 13: locked, black, title
    EXPECT_EQ(gun.level(), 13);
    EXPECT_TRUE(gun.lockedTitle()->isVisible());
    EXPECT_EQ(gun.barrel()->color(), (engine::Color3B{0, 0, 0}));
    EXPECT_EQ(gun.base()->color(), (engine::Color3B{127, 127, 127}));

    // Jumping back from 13 also has to undo the marker, the title and the dark tint.
    gun.to_max_pao();
    EXPECT_EQ(gun.level(), 10);
    EXPECT_FALSE(gun.lockedMarker()->isVisible());
    EXPECT_FALSE(gun.lockedTitle()->isVisible());
    EXPECT_EQ(gun.barrel()->color(), (engine::Color3B{255, 255, 255}));

    StaticFunc::sceneHighPao = 8;  // the room caps the jump
    gun.to_max_pao();
    EXPECT_EQ(gun.level(), 8);
}

TEST_F(GunTest, EnergyFillsPerShotAndOverflowsIntoADiamond) {
    auto& diamonds = record("NENGLIANG_SHOW");
    Gun& gun = makeGun(15);
    StaticFunc::setFileData("sendMoney.txt", 9999);
    const int held = StaticFunc::getFileData("nengLiang.txt");
    engine::Director::get().events().dispatch("GUN_SENDMONEY", "10000");
    EXPECT_EQ(StaticFunc::getFileData("sendMoney.txt"), 20);
    EXPECT_FLOAT_EQ(gun.energyBar()->percentage(), 0.2f);
    ASSERT_EQ(diamonds.size(), 1u);
    EXPECT_EQ(diamonds[0], "1");
    // The diamond and the emptied bar are one journal entry.
    EXPECT_EQ(StaticFunc::getFileData("nengLiang.txt"), held + 1);
    const CoinEntry& gained = CoinJournal::get().recent().back();
    EXPECT_EQ(gained.cause, CoinCause::EnergyBar);
    EXPECT_TRUE(gained.claim);

    // Exactly full is not an overflow.
    StaticFunc::setFileData("sendMoney.txt", 10000 - 21);
    gun.nengliang_cal("");
    EXPECT_EQ(StaticFunc::getFileData("sendMoney.txt"), 10000);
    EXPECT_FLOAT_EQ(gun.energyBar()->percentage(), 100.f);
    EXPECT_EQ(diamonds.size(), 1u);
}

TEST_F(GunTest, RecoilAndFlamesLastThreeFramesAfterTheLastShot) {
    Gun& gun = makeGun(3);
    // Read before any shot, because the recoil offset is added to this position and the barrel
    // must come back to it exactly.
    const engine::Vec2 rest = gun.barrelRest();
    gun.shootBy(30, {-5, -8});
    EXPECT_FLOAT_EQ(gun.barrel()->rotation(), 30);
    EXPECT_EQ(gun.barrel()->position(), rest + engine::Vec2(-5, -8));
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(gun.flame(k)->isVisible());
    frames(2);
    gun.shootBy(-20, {1, -9});  // restarts the count
    // Four frames have passed since the first shot but two since the second. Without the restart
    // the recoil would already be over.
    frames(2);
    EXPECT_TRUE(gun.recoiling());
    EXPECT_TRUE(gun.flame(0)->isVisible());
    frames(1);
    EXPECT_FALSE(gun.recoiling());
    EXPECT_EQ(gun.barrel()->position(), rest);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(gun.flame(k)->isVisible());
}

// Level 4 costs 30, so 29 coins give the event and no flame, while exactly 30 are enough.
TEST_F(GunTest, AShotTheCoinsDoNotCoverSaysSoWithoutFlames) {
    auto& broke = record("SCENE_NOMONEY");
    Gun& gun = makeGun(4);  // 30 a shot
    setCoins(29);
    gun.shootBy(0, {0, -10});
    EXPECT_EQ(broke.size(), 1u);
    EXPECT_FALSE(gun.flame(0)->isVisible());
    setCoins(30);
    gun.shootBy(0, {0, -10});
    EXPECT_EQ(broke.size(), 1u);
    EXPECT_TRUE(gun.flame(0)->isVisible());
}

// The two calls belong together: the plate and price stay hidden until changeFeverOver shows them
// again.
TEST_F(GunTest, SkillBarrelHidesPlateAndPrice) {
    Gun& gun = makeGun(7);
    gun.changeFever(3);
    EXPECT_FALSE(gun.plate()->isVisible());
    EXPECT_FALSE(gun.costLabel()->isVisible());
    gun.changeFeverOver();
    EXPECT_TRUE(gun.plate()->isVisible());
    EXPECT_TRUE(gun.costLabel()->isVisible());
}

}  // namespace
}  // namespace reef::test
