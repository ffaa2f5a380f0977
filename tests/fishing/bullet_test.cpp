// Bullets and nets: the fixed step, the bounce off each edge and corner, screen quarters, the
// skill pictures, homing, and the nets by level.

#include "fishing/bullet.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fishing/fish_net.h"
#include "shooting_fixture.h"

namespace reef::test {
namespace {

using engine::Vec2;

// Fires single bullets at chosen points and advances them by hand with step(), checking position,
// velocity and the wall reported after a bounce. fire() places a bullet, gives it a velocity of
// fixed length and keeps it in bullet_, so the returned reference holds until the next call
// replaces it. Further tests create bullets and nets directly and look at how level and the
// StaticFunc skill flags choose picture, value and number of nets.
class BulletTest : public ShootingTest {
  protected:
    // A bullet in the scene, fired from `from` along `dir` as the shooting layer fires.
    Bullet& fire(Vec2 from, Vec2 dir) {
        bullet_ = Bullet::create(1, -1);
        scene_->addChild(bullet_);
        const float len = dir.length();
        // Scaling to length 1 makes the speed independent of how `dir` is written: {3, 4} becomes
        // {0.6, 0.8}. A zero direction would divide by zero.
        const Vec2 d = dir / len;
        // Both positions must be set before flyTo, which already takes the first step from them.
        bullet_->setPos(from);
        bullet_->setBeginPos(from);
        bullet_->flyTo(d * Bullet::kSpeed);
        return *bullet_;
    }
    static constexpr engine::Size kScreen{1024, 768};
    engine::Ptr<Bullet> bullet_;
};

TEST_F(BulletTest, LeavingTheRightEdgeMovingUpRightComesBackUpLeftAtTheSameSpeed) {
    Bullet& b = fire({1000, 300}, {3, 4});
    const Vec2 v0 = b.velocity();
    int bounces = 0;
    // Ten steps cover 200 units, enough to pass the edge 24 units away but not to reach another
    // one. A second bounce would mean the bullet had turned again at the same edge.
    for (int i = 0; i < 10; ++i) bounces += b.step(kScreen) ? 1 : 0;
    EXPECT_EQ(bounces, 1);
    EXPECT_EQ(b.getWallState(), Bullet::kRight);
    EXPECT_NEAR(b.velocity().x, -v0.x, 1e-3);
    EXPECT_NEAR(b.velocity().y, v0.y, 1e-3);
    EXPECT_NEAR(b.velocity().length(), Bullet::kSpeed, 1e-3);
    // The angle is in degrees from straight up, negative when leaning left: here about -36.87.
    EXPECT_NEAR(b.angle(), -std::atan2(3.0, 4.0) * 57.29578, 1e-2);
}

TEST_F(BulletTest, EachEdgeReversesItsOwnComponent) {
    struct Case {
        Vec2 from, dir;
        unsigned char wall;
        float sx, sy;  // expected sign change of x and y velocity
    };
    const Case cases[] = {
        {{1010, 400}, {1, 0.5f}, Bullet::kRight, -1, 1},
        {{500, 755}, {0.5f, 1}, Bullet::kTop, 1, -1},
        {{12, 400}, {-1, 0.5f}, Bullet::kLeft, -1, 1},
        {{500, 12}, {0.5f, -1}, Bullet::kBottom, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wall));
        Bullet& b = fire(c.from, c.dir);
        const Vec2 v0 = b.velocity();
        // The cap ends the loop if no bounce comes, so a failure shows in the checks below and not
        // as a hang.
        int steps = 0;
        while (!b.step(kScreen) && steps < 100) ++steps;
        EXPECT_EQ(b.getWallState(), c.wall);
        EXPECT_NEAR(b.velocity().x, c.sx * v0.x, 1e-3);
        EXPECT_NEAR(b.velocity().y, c.sy * v0.y, 1e-3);
        // Takes this bullet out of the scene before the next case overwrites bullet_.
        bullet_->removeFromParent();
    }
}

TEST_F(BulletTest, ACornerShotBouncesOffBothEdgesOnceEach) {
    // Both edges are 124 units away (1024 - 900 and 768 - 644), so the diagonal reaches them
    // together. The right edge is reported first and the top by a later step.
    Bullet& b = fire({900, 644}, {1, 1});
    std::vector<unsigned char> walls;
    // Thirty steps move about 424 units along each axis, too few to get back to the left or bottom
    // edge, so two bounces are the full count.
    for (int i = 0; i < 30; ++i)
        if (b.step(kScreen)) walls.push_back(b.getWallState());
    ASSERT_GE(walls.size(), 2u);
    EXPECT_EQ(walls[0], Bullet::kRight);
    EXPECT_EQ(walls[1], Bullet::kTop);
    // After both it flies back into the screen toward bottom-left, and stays inside.
    EXPECT_LT(b.velocity().x, 0);
    EXPECT_LT(b.velocity().y, 0);
    EXPECT_EQ(walls.size(), 2u);
    EXPECT_GT(b.pos().x, 0);
    EXPECT_GT(b.pos().y, 0);
}

TEST_F(BulletTest, StepsAreTwentyUnitsAndTheQuarterFollowsThePosition) {
    Bullet& b = fire({490, 290}, {1, 0});
    EXPECT_EQ(b.pos(), Vec2(510, 290));  // the first step is taken when fired
    EXPECT_EQ(b.quarter(), 4);
    b.step(kScreen);
    EXPECT_EQ(b.pos(), Vec2(530, 290));
    // The begin position moves along too: it is where the latest step started, not where the
    // bullet was fired.
    EXPECT_EQ(b.getBeginPos(), Vec2(510, 290));
    EXPECT_EQ(b.quarter(), 1);
    b.setPos({511.9f, 300});
    EXPECT_EQ(b.quarter(), 3);
    // A position counts up to 50 units outside the screen: 1074 is 1024 + 50 and still has a
    // quarter, while 1074.5 and -50.5 give 0.
    b.setPos({1074, 10});
    EXPECT_EQ(b.quarter(), 1);
    b.setPos({1074.5f, 10});
    EXPECT_EQ(b.quarter(), 0);
    b.setPos({-50.5f, 10});
    EXPECT_EQ(b.quarter(), 0);
}

TEST_F(BulletTest, PictureValueAndReachFollowLevelAndSkills) {
    engine::Ptr<Bullet> plain = Bullet::create(9, -1);
    EXPECT_EQ(plain->frameName(), "zd9.png");
    EXPECT_EQ(plain->value(), 300);
    EXPECT_FLOAT_EQ(plain->kind(), 9);
    EXPECT_FLOAT_EQ(plain->reach(), plain->spriteHeight() / 3);
    // Without this check a picture of height 0 would let the reach comparison pass as 0 against 0.
    EXPECT_GT(plain->spriteHeight(), 0);
    StaticFunc::isBFing = true;
    EXPECT_EQ(Bullet::create(9, -1)->frameName(), "bullet_fever_2_2.png");
    StaticFunc::isJSing = true;  // rapid fire wins
    EXPECT_EQ(Bullet::create(9, 4)->frameName(), "bullet_fever_3_1.png");
}

TEST_F(BulletTest, NetsByLevelAndTheExplosionOfTheTopLevels) {
    struct Case {
        int kind;
        std::size_t nets;
        const char* frame;
    };
    const Case cases[] = {{1, 1, "net_1.png"},  {5, 2, "net_2.png"},  {9, 3, "net_3.png"},
                          {13, 1, "net_5.png"}, {14, 2, "net_5.png"}, {15, 3, "net_5.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto net = FishNet::create(c.kind, {300, 300});
        scene_->addChild(net);
        EXPECT_EQ(net->frameName(), c.frame);
        ASSERT_EQ(net->nets().size(), c.nets);
        for (const auto& sprite : net->nets())
            EXPECT_EQ(sprite->childCount(), c.kind >= 13 ? 1u : 0u);
    }
    // The nets of all the cases are still in the scene, so this one wait covers them together.
    frames(19);  // 0.3 s and a frame: every net is gone
    for (const auto& child : scene_->children())
        EXPECT_EQ(dynamic_cast<FishNet*>(child.get()), nullptr);
}

TEST_F(BulletTest, TheFreezeNetAndTheRapidFireNet) {
    StaticFunc::isJSing = true;
    EXPECT_EQ(FishNet::create(10, {0, 0})->frameName(), "fever_net_3.png");
    StaticFunc::isBFing = true;
    EXPECT_EQ(FishNet::create(1, {0, 0})->frameName(), "fever_net_2.png");
    // Both flags are still set here, yet kind 2 gets an ordinary net while kind 1 got a fever one:
    // the kind matters as well as the flag.
    EXPECT_EQ(FishNet::create(2, {0, 0})->frameName(), "net_1.png");
}

}  // namespace
}  // namespace reef::test
