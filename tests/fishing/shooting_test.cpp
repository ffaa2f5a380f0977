// The shooting layer: held fire and its cadence, the bullet cap, pricing, locked levels, the
// cancel event, and the bullet test (strict boundary, quarter filter, back-to-front order).

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/io/random.h"
#include "engine/ui/nine_slice.h"
#include "fishing/control_layer.h"
#include "fishing/fish_net.h"
#include "shooting_fixture.h"

namespace reef::test {
namespace {

using engine::Vec2;

class ShootingLayerTest : public ShootingTest {
  protected:
    // Fish are never caught: the tests here look at hits, not at catches.
    void SetUp() override {
        ShootingTest::SetUp();
        for (auto& row : StaticFunc::cFishGailv1) row.fill(0);
    }
    // Frames at which a bullet was fired, during `n` frames.
    std::vector<int> shotFrames(int n) {
        std::vector<int> at;
        std::int64_t fired = layer_->shotsFired();
        for (int f = 1; f <= n; ++f) {
            frames(1);
            if (layer_->shotsFired() != fired) at.push_back(f);
            fired = layer_->shotsFired();
        }
        return at;
    }
};

TEST_F(ShootingLayerTest, HeldFireShootsEveryEighthFrameAndStopsOnRelease) {
    ControlLayer& layer = makeLayer();
    touchDown({512, 700});
    const std::vector<int> at = shotFrames(40);
    // The timer must exceed 0.12 s: eight frames of 1/60 s, counted again from 0 after a shot.
    ASSERT_EQ(at.size(), 5u);
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 8);
    EXPECT_EQ(at[0], 8);
    EXPECT_EQ(credits_, std::vector<int>(5, -Gun::costOf(1)));

    touchUp({512, 700});
    EXPECT_TRUE(shotFrames(30).empty());
    EXPECT_FALSE(layer.firing());
}

TEST_F(ShootingLayerTest, TheLevelButtonsTakeTheirTouchesWithoutFiring) {
    ControlLayer& layer = makeLayer();
    frames(1);
    const auto items = layer.gun()->levelButtons()->children();
    ASSERT_EQ(items.size(), 2u);
    const Vec2 plus = items[1]->convertToWorldSpaceAR({0, 0});
    const Vec2 minus = items[0]->convertToWorldSpaceAR({0, 0});
    ASSERT_GT(plus.x, minus.x);
    touchDown(plus);
    frames(10);
    touchUp(plus);
    frames(1);
    EXPECT_EQ(layer.gun()->level(), 2);
    EXPECT_EQ(layer.shotsFired(), 0);
    touchDown(minus);
    touchUp(minus);
    frames(1);
    EXPECT_EQ(layer.gun()->level(), 1);
    EXPECT_EQ(layer.shotsFired(), 0);
}

TEST_F(ShootingLayerTest, CancelStopsHeldFire) {
    ControlLayer& layer = makeLayer();
    touchDown({300, 500});
    frames(9);
    EXPECT_EQ(layer.shotsFired(), 1);
    engine::Director::get().events().dispatch("CONTROL_CANCEL");
    EXPECT_FALSE(layer.firing());
    frames(30);
    EXPECT_EQ(layer.shotsFired(), 1);
}

TEST_F(ShootingLayerTest, NeverMoreThanThirtyBulletsInFlight) {
    ControlLayer& layer = makeLayer();
    touchDown({512, 760});
    std::size_t most = 0;
    for (int f = 0; f < 60 * 8; ++f) {
        frames(1);
        most = std::max(most, layer.bullets().size());
    }
    EXPECT_EQ(most, ControlLayer::kMaxBullets);
    // Shots at the cap are neither fired nor charged.
    EXPECT_EQ(layer.shotsFired(), 30);
    EXPECT_EQ(credits_.size(), 30u);
    EXPECT_EQ(coins(), 100000 - 30 * Gun::costOf(1));
}

TEST_F(ShootingLayerTest, ExactlyTheCostOfOneShotFiresItAndLeavesNothing) {
    ControlLayer& layer = makeLayer();
    auto& broke = record("SCENE_NOMONEY");
    layer.gun()->jia_pao_fun();  // level 2: 10 a shot
    setCoins(10);
    touchDown({100, 600});
    frames(8);
    EXPECT_EQ(layer.shotsFired(), 1);
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(broke.empty());
    frames(8);
    EXPECT_EQ(layer.shotsFired(), 1);  // nothing fired, nothing charged
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(broke.size(), 1u);
}

TEST_F(ShootingLayerTest, ALockedLevelDropsToTheUnlockedMaximumOnTheFirstShot) {
    StaticFunc::setFileData("maxpao.txt", 3);
    ControlLayer& layer = makeLayer();
    for (int i = 0; i < 4; ++i) layer.gun()->jia_pao_fun();
    ASSERT_EQ(layer.gun()->level(), 5);
    touchDown({512, 600});
    frames(8);
    EXPECT_EQ(layer.gun()->level(), 3);
    ASSERT_EQ(layer.bullets().size(), 1u);
    EXPECT_EQ(layer.bullets()[0]->value(), Gun::costOf(3));
    EXPECT_EQ(credits_, std::vector<int>{-Gun::costOf(3)});
    // One notice at the cannon, two on the scene layer; they go after 3 s.
    const auto notices = [](engine::Node& n) {
        int count = 0;
        for (const auto& c : n.children())
            count += dynamic_cast<engine::NineSlice*>(c.get()) != nullptr;
        return count;
    };
    EXPECT_EQ(notices(layer), 1);
    EXPECT_EQ(notices(*root_), 2);
    seconds(3.1);
    EXPECT_EQ(notices(layer) + notices(*root_), 0);
    // The next shot is at the unlocked level without notices.
    frames(8);
    EXPECT_EQ(notices(layer), 0);
}

TEST_F(ShootingLayerTest, DuringASkillALockedLevelFiresAndChargesTheUnlockedOne) {
    StaticFunc::setFileData("maxpao.txt", 3);
    ControlLayer& layer = makeLayer();
    for (int i = 0; i < 4; ++i) layer.gun()->jia_pao_fun();
    StaticFunc::isBFing = true;  // freeze: the cannon keeps its level
    setCoins(Gun::costOf(3));
    touchDown({512, 600});
    frames(8);
    EXPECT_EQ(layer.gun()->level(), 5);
    ASSERT_EQ(layer.bullets().size(), 1u);
    EXPECT_EQ(layer.bullets()[0]->value(), Gun::costOf(3));
    EXPECT_EQ(credits_, std::vector<int>{-Gun::costOf(3)});
    EXPECT_EQ(coins(), 0);
}

TEST_F(ShootingLayerTest, BulletsLeaveTheMuzzleTowardTheTouch) {
    ControlLayer& layer = makeLayer();
    touchDown({812, 316.4f});  // 300 right, 300 up from the muzzle
    frames(8);
    ASSERT_EQ(layer.bullets().size(), 1u);
    const Bullet& b = *layer.bullets()[0];
    EXPECT_NEAR(b.angle(), 45, 1e-3);
    const Vec2 d = Vec2{1, 1} / std::sqrt(2.f);
    const Vec2 expected = layer.muzzle() + d * 10 + d * 20;
    EXPECT_NEAR(b.pos().x, expected.x, 1e-3);
    EXPECT_NEAR(b.pos().y, expected.y, 1e-3);
    EXPECT_NEAR(layer.gun()->barrel()->rotation(), 45, 1e-3);
}

TEST_F(ShootingLayerTest, TheHitTestBoundaryIsStrict) {
    ControlLayer& layer = makeLayer();
    Fish& fish = pin(20, {600, 400});
    // The circle reaching furthest right; a bullet reaches a third of its picture's height.
    const auto circles = fish.circlesInWorld();
    ASSERT_FALSE(circles.empty());
    const FishCircle edge = *std::max_element(
        circles.begin(), circles.end(), [](const FishCircle& a, const FishCircle& b) {
            return a.centre.x + a.radius < b.centre.x + b.radius;
        });
    Bullet& bullet = bulletAt(7, {edge.centre.x + edge.radius + 40, edge.centre.y});
    const float reach = bullet.reach();
    ASSERT_GT(reach, 0);
    // Just outside touching distance (a hair above it, for float rounding) is a miss.
    bullet.setPos({edge.centre.x + edge.radius + reach + 0.01f, edge.centre.y});
    layer.checkBulletAndFishes();
    EXPECT_EQ(layer.hitFishIndex(), -1);
    bullet.setPos({edge.centre.x + edge.radius + reach - 0.25f, edge.centre.y});
    layer.checkBulletAndFishes();
    EXPECT_EQ(layer.hitFishIndex(), 0);
    EXPECT_EQ(layer.hitBulletIndex(), 0);
}

TEST_F(ShootingLayerTest, SmallFishAreOnlyHitByBulletsOfTheirQuarter) {
    struct Case {
        int type;
        bool filtered;
    };
    const Case cases[] = {{5, true},   {18, true},  {30, true}, {32, true},
                          {19, false}, {22, false}, {31, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ControlLayer& layer = makeLayer();
        // A fish across the middle line x = 512, standing in quarter 3 (its centre is left of it).
        Fish& fish = pin(c.type, {505, 400});
        ASSERT_EQ(fish.quarter(), 3);
        Bullet& bullet = bulletAt(1, {512, 400});  // quarter 2, on the fish
        ASSERT_TRUE(fish.CheckRadius(bullet.pos(), bullet.reach()));
        ASSERT_TRUE(fish.CheckRadius({511.9f, 400}, bullet.reach()));
        layer.checkBulletAndFishes();
        EXPECT_EQ(layer.hitFishIndex(), c.filtered ? -1 : 0);
        bullet.setPos({511.9f, 400});  // the fish's own quarter
        layer.checkBulletAndFishes();
        EXPECT_EQ(layer.hitFishIndex(), 0);
        root_->removeFromParent();
    }
}

// The layer skips pairs that cannot touch; that must never drop a contact the fish's own test
// finds, whatever the fish's turn, scale and turning plate discs.
TEST_F(ShootingLayerTest, TheBulletTestAgreesWithTheFishOwnTestEverywhere) {
    for (int type : {2, 12, 19, 23, 24, 30, 31, 32, 63, 69}) {
        SCOPED_TRACE(type);
        ControlLayer& layer = makeLayer();
        Fish& fish = pin(type, {520, 380}, true);
        fish.setRotation(static_cast<float>(engine::random01() * 360));
        frames(20);  // plate discs turn
        Bullet& bullet = bulletAt(1 + static_cast<int>(engine::random01() * 14), {0, 0});
        int hits = 0;
        for (int n = 0; n < 1500; ++n) {
            const float span = std::max(fish.fishWidth(), fish.fishHeight()) + 60;
            const Vec2 p = Vec2{520, 380} + Vec2{static_cast<float>(engine::random01() - 0.5),
                                                 static_cast<float>(engine::random01() - 0.5)} *
                                                span * 1.4f;
            bullet.setPos(p);
            const bool sameQuarter = fish.quarter() == bullet.quarter();
            const bool small = type < 19 || type == 30 || type == 32;
            const bool expected = (!small || sameQuarter) && fish.CheckRadius(p, bullet.reach());
            layer.checkBulletAndFishes();
            ASSERT_EQ(layer.hitFishIndex() == 0, expected) << p.x << ", " << p.y;
            hits += expected;
        }
        EXPECT_GT(hits, 10);
        root_->removeFromParent();
    }
}

TEST_F(ShootingLayerTest, TheBombTriesEveryFishWithTheSkillValueOfTheVipLevel) {
    for (auto& row : StaticFunc::cFishGailv1) row.fill(100);
    StaticFunc::setFileData("vipLevel.txt", 3);
    ControlLayer& layer = makeLayer();
    Fish& a = pin(1, {200, 200});
    Fish& b = pin(8, {700, 500});
    StaticFunc::isfish_all = true;
    frames(1);
    EXPECT_FALSE(StaticFunc::isfish_all);
    EXPECT_TRUE(a.isGone());
    EXPECT_TRUE(b.isGone());
    EXPECT_EQ(layer.payout().awarded(), (2 + 5) * 8);
}

TEST_F(ShootingLayerTest, TheFishAddedLastIsHitAndOnlyOneContactAFrame) {
    ControlLayer& layer = makeLayer();
    pin(20, {600, 400});
    pin(21, {600, 400});
    Fish& hidden = pin(22, {600, 400});
    hidden.setVisible(false);  // not visible: skipped
    bulletAt(1, {100, 100});   // misses everything
    bulletAt(1, {600, 400});
    bulletAt(1, {601, 401});
    layer.checkBulletAndFishes();
    EXPECT_EQ(layer.hitBulletIndex(), 1);
    EXPECT_EQ(layer.hitFishIndex(), 1);

    // The frame step handles that one contact: a net, and the bullet is gone; the next frame
    // takes the next bullet.
    frames(1);
    EXPECT_EQ(layer.bullets().size(), 2u);
    frames(1);
    EXPECT_EQ(layer.bullets().size(), 1u);
}

TEST_F(ShootingLayerTest, AHitBulletNetsAndGoesWhileTheFishEscapes) {
    ControlLayer& layer = makeLayer();
    Fish& fish = pin(12, {300, 200});
    bulletAt(3, {300, 200});
    frames(1);
    EXPECT_TRUE(layer.bullets().empty());
    EXPECT_FALSE(fish.isGone());
    EXPECT_EQ(fish.body()->color(), (engine::Color3B{255, 0, 0}));
    bool net = false;
    for (const auto& child : layer.children()) net = net || dynamic_cast<FishNet*>(child.get());
    EXPECT_TRUE(net);
    seconds(0.6);
    EXPECT_EQ(fish.body()->color(), (engine::Color3B{255, 255, 255}));
    EXPECT_TRUE(credits_.empty());
}

TEST_F(ShootingLayerTest, RapidFireLocksOnAndHomingBulletsHitTheTarget) {
    ControlLayer& layer = makeLayer();
    Fish& first = pin(20, {300, 500});
    Fish& second = pin(21, {700, 500});
    StaticFunc::isJSing = true;
    touchDown({700, 500});
    frames(1);
    EXPECT_EQ(layer.fishLayer()->lockedFishIndex(), 1);
    EXPECT_TRUE(second.hasZhunxin());
    touchUp({700, 500});
    touchDown({10, 700});  // misses every fish: the target stays
    frames(1);
    EXPECT_EQ(layer.fishLayer()->lockedFishIndex(), 1);
    touchUp({10, 700});
    touchDown({300, 500});
    frames(1);
    EXPECT_EQ(layer.fishLayer()->lockedFishIndex(), 0);
    EXPECT_TRUE(first.hasZhunxin());
    EXPECT_FALSE(second.hasZhunxin());
    EXPECT_FALSE(layer.firing());

    // Homing shots every 0.1 s, each paid, none ordinary; each homes in and hits.
    frames(60);
    EXPECT_TRUE(layer.bullets().empty());
    EXPECT_GE(layer.shotsFired(), 8);
    EXPECT_EQ(static_cast<std::int64_t>(credits_.size()), layer.shotsFired());
    EXPECT_LE(layer.homingBullets().size(), 3u);
}

TEST_F(ShootingLayerTest, AHomingBulletWithinReachHitsOnItsFirstStep) {
    ControlLayer& layer = makeLayer();
    pin(20, {500, 300});
    layer.fishLayer()->setLockedFishIndex(0);
    StaticFunc::isJSing = true;
    // First homing shot from the muzzle at (512, 16.4): far away, it needs several steps.
    frames(7);
    ASSERT_EQ(layer.homingBullets().size(), 1u);
    Bullet& b = *layer.homingBullets()[0];
    b.setPos({500, 300 - 29});
    frames(1);
    EXPECT_TRUE(layer.homingBullets().empty());
}

// A normal bullet catches the locked fish in the frame a homing bullet reaches it: the homing
// hit goes with that lock, and the next homing shot hits only what it flies into.
TEST_F(ShootingLayerTest, AHomingShotHitsOnlyWhatItReaches) {
    for (auto& row : StaticFunc::cFishGailv1) row.fill(100);  // every hit catches
    ControlLayer& layer = makeLayer();
    Fish& first = pin(20, {500, 300});
    Fish& second = pin(21, {800, 650});
    layer.fishLayer()->setLockedFishIndex(0);
    StaticFunc::isJSing = true;
    frames(7);
    ASSERT_EQ(layer.homingBullets().size(), 1u);
    layer.homingBullets()[0]->setPos({500, 300 - 29});  // within reach on its next step
    bulletAt(5, {500, 300});                            // and a normal bullet on the fish
    frames(1);
    ASSERT_TRUE(first.isGone());
    ASSERT_EQ(layer.fishLayer()->lockedFishIndex(), -1);

    layer.fishLayer()->setLockedFishIndex(1);
    const std::int64_t fired = layer.shotsFired();
    for (int f = 0; f < 30 && layer.shotsFired() == fired; ++f) frames(1);
    ASSERT_EQ(layer.shotsFired(), fired + 1);
    EXPECT_FALSE(second.isGone());
    EXPECT_EQ(layer.homingBullets().size(), 1u);  // still on its way
}

// During a skill the cannon may stand above the unlocked level; a homing hit is worth the
// unlocked level's shot, the price it was charged.
TEST_F(ShootingLayerTest, AHomingHitAboveTheUnlockedLevelIsValuedAtTheUnlockedOne) {
    for (auto& row : StaticFunc::cFishGailv1) row.fill(100);
    StaticFunc::setFileData("maxpao.txt", 3);
    ControlLayer& layer = makeLayer();
    for (int i = 0; i < 4; ++i) layer.gun()->jia_pao_fun();
    ASSERT_EQ(layer.gun()->level(), 5);
    Fish& fish = pin(20, {500, 300});
    layer.fishLayer()->setLockedFishIndex(0);
    StaticFunc::isJSing = true;
    frames(7);
    ASSERT_EQ(layer.homingBullets().size(), 1u);
    layer.homingBullets()[0]->setPos({500, 300 - 29});
    frames(1);
    ASSERT_TRUE(fish.isGone());
    EXPECT_EQ(layer.gun()->level(), 5);
    EXPECT_EQ(credits_, std::vector<int>{-Gun::costOf(3)});
    EXPECT_EQ(layer.payout().awarded(), fish.catchMultiplier() * Gun::costOf(3));
}

}  // namespace
}  // namespace reef::test
