// What the program around the game gets from it.

#include "app/game_app.h"

#include "app/game_begin.h"
#include "app/logo_layer.h"
#include "app_fixture.h"

namespace reef::test {
namespace {

// The registrations are checked before first() runs, so they have to come from installGame()
// itself and not from building the splash.
TEST_F(AppTest, InstallGameRegistersTheFrameScreensAndStartsOnTheSplash) {
    const SceneFlow::Factory first = installGame();
    for (Screen s : {Screen::LogoLayer, Screen::GameBegin, Screen::LoadRes, Screen::LoadRes1,
                     Screen::GameHallLayer, Screen::HelloWorld}) {
        EXPECT_TRUE(SceneFlow::isRegistered(s)) << static_cast<int>(s);
    }

    ASSERT_TRUE(first);
    // The recorder goes in before the factory builds the first scene, so it is in place for every
    // screen of this run.
    StaticFunc::setOnlineServices(std::make_unique<RecordingServices>(&online));
    auto splash = first();
    engine::Director::get().runWithScene(splash);
    ticks(1);
    ASSERT_EQ(engine::Director::get().runningScene(), splash.get());
    ASSERT_EQ(splash->childCount(), 1u);
    EXPECT_NE(dynamic_cast<LogoLayer*>(splash->children()[0].get()), nullptr);
    // The registered title follows the splash.
    runUntilSceneChanges(splash.get(), 1);
    auto* title = engine::Director::get().runningScene();
    // splash is still held here, so the new scene cannot reuse its address and the pointer
    // comparison stays meaningful.
    ASSERT_NE(title, splash.get());
    ASSERT_EQ(title->childCount(), 1u);
    EXPECT_NE(dynamic_cast<GameBegin*>(title->children()[0].get()), nullptr);
}

}  // namespace
}  // namespace reef::test
