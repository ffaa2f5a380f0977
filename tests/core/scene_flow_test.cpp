// Screen changes by name.

#include "core/scene_flow.h"

#include <gtest/gtest.h>

#include "engine/core/director.h"

namespace reef::test {
namespace {

// Checks that screens registered by name are built by their factories and handed to the director,
// which swaps them in on a later tick. The registry and the director are both process-wide, so
// each test starts and ends with both cleared.
class SceneFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::get().reset();
        SceneFlow::clear();
    }
    void TearDown() override {
        SceneFlow::clear();
        engine::Director::get().reset();
    }
};

TEST_F(SceneFlowTest, EachChangeBuildsAFreshSceneThatReplacesTheRunningOne) {
    auto& director = engine::Director::get();
    int builds = 0;
    engine::Scene* lastBuilt = nullptr;
    // Both screens share this factory, and it captures by reference, so builds and lastBuilt cover
    // the two changes together. lastBuilt is a bare pointer for comparison only; ownership leaves
    // with the returned scene.
    auto factory = [&] {
        ++builds;
        auto scene = engine::Scene::create();
        lastBuilt = scene.get();
        return scene;
    };
    SceneFlow::registerScreen(Screen::LogoLayer, factory);
    SceneFlow::registerScreen(Screen::GameBegin, factory);

    ASSERT_TRUE(SceneFlow::go(Screen::LogoLayer));
    director.tick(1.f / 60);
    engine::Scene* splash = director.runningScene();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash, lastBuilt);

    ASSERT_TRUE(SceneFlow::go(Screen::GameBegin));
    // The change takes effect at the start of the next frame.
    EXPECT_EQ(director.runningScene(), splash);
    director.tick(1.f / 60);
    EXPECT_EQ(director.runningScene(), lastBuilt);
    EXPECT_NE(director.runningScene(), splash);
    EXPECT_EQ(builds, 2);
}

TEST_F(SceneFlowTest, AnUnknownOrFailedScreenLeavesTheRunningScene) {
    auto& director = engine::Director::get();
    SceneFlow::registerScreen(Screen::GameHallLayer, [] { return engine::Scene::create(); });
    ASSERT_TRUE(SceneFlow::go(Screen::GameHallLayer));
    director.tick(1.f / 60);
    engine::Scene* hall = director.runningScene();
    ASSERT_NE(hall, nullptr);

    EXPECT_FALSE(SceneFlow::isRegistered(Screen::LoadRes));
    EXPECT_FALSE(SceneFlow::go(Screen::LoadRes));
    // A registered factory may still return null. That counts as a failed change, and the tick
    // afterwards shows that nothing was queued.
    SceneFlow::registerScreen(Screen::HelloWorld, [] { return engine::Ptr<engine::Scene>(); });
    EXPECT_FALSE(SceneFlow::go(Screen::HelloWorld));
    director.tick(1.f / 60);
    EXPECT_EQ(director.runningScene(), hall);
}

}  // namespace
}  // namespace reef::test
