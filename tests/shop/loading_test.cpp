// The busy indicator: its turning ring and pulsing word, and that it blocks every touch.

#include "shop/loading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/director.h"
#include "engine/res/files.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/ui/sprite.h"

namespace reef::test {
namespace {

using engine::Director;
using engine::TouchPhase;

// Checks the busy indicator's animation and its hold on touches, on a bare director and scene
// without the shop fixture. Time moves only when a test ticks the director, one kFrame at a time,
// so 60 ticks make a second and angles can be compared at known moments. Taps run on the same
// clock: a touch is queued first, and a tick follows to deliver it.
constexpr float kFrame = 1.0f / 60;

class LoadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The environment has to name the package folder, and this comes before the sheet below is
        // loaded by its relative path.
        engine::Files::get().setPackageDir(std::getenv("REEFSHOT_PACKAGE"));
        ASSERT_TRUE(engine::SpriteFrameCache::get().addSheet("common/common_t2.plist",
                                                             "common/common_t2.pvr.ccz"));
        auto& d = Director::get();
        d.reset();
        d.setFrameSize(1024, 768);
        scene = engine::Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override {
        // The director and the frame cache are shared by the whole process, so both are emptied
        // for the next test.
        Director::get().reset();
        engine::SpriteFrameCache::get().clear();
    }
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) Director::get().tick(kFrame);
    }
    static void tap(engine::Vec2 at) {
        auto& d = Director::get();
        d.queueTouch(TouchPhase::Began, 0, at);
        // The tick between press and lift puts them in separate frames.
        d.tick(kFrame);
        d.queueTouch(TouchPhase::Ended, 0, at);
        d.tick(kFrame);
    }
    engine::Ptr<engine::Scene> scene;
};

TEST_F(LoadingTest, RingTurnsEveryTwoSecondsAndTheWordPulses) {
    scene->addChild(Loading::create(), 1000, Loading::kTag);
    auto* busy = scene->getChildByTag(Loading::kTag);
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(busy->contentSize(), engine::Size(1024, 768));
    EXPECT_EQ(busy->color(), engine::Color3B(0, 0, 0));
    // The casts below rely on the order of the children: the ring first, the word second.
    ASSERT_EQ(busy->childCount(), 2u);
    auto* ring = dynamic_cast<engine::Sprite*>(busy->children()[0].get());
    auto* word = dynamic_cast<engine::Sprite*>(busy->children()[1].get());
    ASSERT_TRUE(ring && word);
    EXPECT_TRUE(ring->spriteFrame() && word->spriteFrame());
    EXPECT_EQ(ring->position(), engine::Vec2(512, 409));
    EXPECT_EQ(word->position(), engine::Vec2(512, 374));

    ticks(30);  // 0.5 s
    // A full turn in 2 s is 180 degrees a second, so 0.5 s gives 90. The word peaks at 1.1 at the
    // same moment and is back at 1.0 after a full second.
    EXPECT_NEAR(ring->rotation(), 90, 0.5);
    EXPECT_NEAR(word->scale(), 1.1f, 1e-3);
    ticks(30);
    EXPECT_NEAR(ring->rotation(), 180, 0.5);
    EXPECT_NEAR(word->scale(), 1.0f, 1e-3);
    ticks(150);  // 3.5 s: still going
    // 3.5 s * 180 = 630 degrees, and 630 - 360 = 270. The remainder makes the check hold whether
    // the angle keeps growing or wraps.
    EXPECT_NEAR(std::fmod(ring->rotation(), 360.0f), 270, 0.5);
    EXPECT_NEAR(word->scale(), 1.1f, 1e-3);
}

TEST_F(LoadingTest, SwallowsEveryTouchUntilRemovedByItsTag) {
    int below = 0;
    auto button = engine::Node::create();
    scene->addChild(button, 10);
    auto listener = engine::TouchListener::create();
    // Counts a touch wherever it lands, since the position is not looked at.
    listener->onBegan = [&below](const engine::Touch&) {
        ++below;
        return true;
    };
    Director::get().touches().addListener(listener, button.get());

    scene->addChild(Loading::create(), 1000, Loading::kTag);
    tap({512, 384});
    tap({5, 760});
    EXPECT_EQ(below, 0);
    scene->removeChildByTag(Loading::kTag);
    tap({512, 384});
    // The same tap now gets through, which shows that the zero above came from the indicator and
    // not from a deaf listener.
    EXPECT_EQ(below, 1);
}

}  // namespace
}  // namespace reef::test
