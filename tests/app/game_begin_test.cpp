// The title: the logo's landing, the buttons, the back key, and the scrambling tool.

#include "app/game_begin.h"

#include <fstream>

#include "app_fixture.h"
#include "engine/core/touch.h"
#include "engine/res/image.h"

namespace reef::test {
namespace {

using engine::Director;

// Each test starts with a title that has run for one tick. layer is a plain pointer into the
// title's children, so a test that builds another title has to fetch it again before using it or
// part().
class GameBeginTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        title = GameBegin::scene();
        Director::get().runWithScene(title);
        ticks(1);  // the title is on screen
        layer = dynamic_cast<GameBegin*>(title->children()[0].get());
        // A fatal failure in SetUp() makes the framework skip the test body, so the tests use
        // layer without checking it.
        ASSERT_NE(layer, nullptr);
    }
    engine::Node* part(int tag) const { return layer->getChildByTag(tag); }
    // The height is a share of the visible one: at 576 it gives 172.8, the place
    // LayoutFollowsTheVisibleHeight expects for the start menu.
    engine::Vec2 startButton() const {
        const engine::Size v = Director::get().visibleSize();
        return {v.width / 2, 0.3f * v.height};
    }

    engine::Ptr<engine::Scene> title;
    GameBegin* layer = nullptr;
};

// The expected scales trace a straight fall from 4 to 0.9 in 200 ms, halfway at (4 + 0.9) / 2 =
// 2.45, then two bounces of 100 ms each, the first peaking at 0.94 and the second at 0.92.
TEST_F(GameBeginTest, LogoLandsAndBouncesWhileTheFlashExpandsAndFades) {
    // Rebuilt here so that time starts at 0 with the title.
    title = GameBegin::scene();
    Director::get().runWithScene(title);
    // A tick of zero length puts the scene on screen without using up any animation time, so the
    // sample times count from the very start.
    ticks(1, 0);
    layer = dynamic_cast<GameBegin*>(title->children()[0].get());
    engine::Node* logo = part(GameBegin::kLogoTag);
    engine::Node* flash = part(GameBegin::kFlashTag);
    ASSERT_TRUE(logo && flash);
    EXPECT_EQ(logo->position(), engine::Vec2(512, 576));
    EXPECT_FLOAT_EQ(logo->scale(), 4);
    EXPECT_FALSE(flash->isVisible());

    // With frames of 1 ms, a difference between two sample times is also the number of ticks to
    // run.
    const float dt = 0.001f;
    struct Sample {
        int ms;
        float logo;
        bool flashShown;
    };
    int now = 0;
    for (const Sample& s :
         {Sample{100, 2.45f, false}, Sample{199, 0.9145f, false}, Sample{200, 0.9f, false},
          Sample{250, 0.94f, true}, Sample{300, 0.9f, true}, Sample{350, 0.92f, true},
          Sample{400, 0.9f, true}, Sample{600, 0.9f, true}}) {
        // Only the time since the last sample is run, such as 99 ticks from 100 to 199 ms, so the
        // samples must stay in ascending order.
        ticks(s.ms - now, dt);
        now = s.ms;
        // During the fall the scale changes by about 0.0155 per ms, so this tolerance still
        // catches a landing that is a single tick early or late.
        EXPECT_NEAR(logo->scale(), s.logo, 2e-3) << s.ms << " ms";
        if (s.ms > 200) {
            EXPECT_EQ(flash->isVisible(), s.flashShown) << s.ms << " ms";
        }
    }
    EXPECT_NEAR(flash->scale(), 4, 1e-3);
    // The flash is still visible at 600 ms; it disappears through its opacity, not by being
    // hidden.
    EXPECT_EQ(flash->opacity(), 0);
}

TEST_F(GameBeginTest, HallMusicLoopsAndTheLogoSoundsOnceAsItLands) {
    auto& audio = engine::Audio::get();
    // The title from SetUp() has already run a tick, so the list is emptied to count only the
    // sounds of the one built next.
    audio.clearPlayedEffects();
    title = GameBegin::scene();
    Director::get().runWithScene(title);
    ticks(60);
    EXPECT_EQ(audio.currentMusic(), "music/hall_music1.mp3");
    EXPECT_TRUE(audio.isMusicLooping());
    EXPECT_EQ(StaticFunc::musicNum, 0);
    // The whole list is compared, so a second landing sound or any other effect fails too.
    EXPECT_EQ(audio.playedEffects(), std::vector<std::string>{"music/begin_logo.mp3"});
    EXPECT_EQ(engine::missingResourceCount(), 0);
}

TEST_F(GameBeginTest, LayoutFollowsTheVisibleHeight) {
    // The size changes before the title is built, because the expected places depend on it: the
    // logo sits at 0.75 * 576 = 432 and the more-games menu 40 below the top, at 536.
    Director::get().setFrameSize(1024, 576);
    title = GameBegin::scene();
    Director::get().runWithScene(title);
    ticks(1);
    layer = dynamic_cast<GameBegin*>(title->children()[0].get());
    EXPECT_EQ(part(GameBegin::kLogoTag)->position(), engine::Vec2(512, 432));
    EXPECT_EQ(part(GameBegin::kStartMenuTag)->position(), engine::Vec2(512, 172.8f));
    auto* more = part(GameBegin::kMoreGamesMenuTag);
    EXPECT_EQ(more->position(), engine::Vec2(175, 536));
    EXPECT_EQ(more->localZOrder(), 11);
}

TEST_F(GameBeginTest, BackKeyCallsTheHostAndStaysOnTheTitle) {
    // Both screens are made reachable so that a wrong move would show up in built; with nothing
    // registered, the title would stay anyway.
    registerStub(Screen::GameHallLayer);
    registerStub(Screen::LogoLayer);
    engine::Audio::get().clearPlayedEffects();
    Director::get().queueKey(engine::kKeyBack, true);
    Director::get().queueKey(engine::kKeyBack, false);
    ticks(30);
    // Press and release together must reach the host once, not once each.
    EXPECT_EQ(online.hostCodes, std::vector<int>{99});
    EXPECT_EQ(Director::get().runningScene(), title.get());
    EXPECT_TRUE(built.empty());
    EXPECT_GT(layer->childCount(), 0u);

    // Another key only sounds the button.
    Director::get().queueKey(20, true);
    Director::get().queueKey(20, false);
    ticks(1);
    EXPECT_EQ(online.hostCodes, std::vector<int>{99});
}

TEST_F(GameBeginTest, StartButtonGoesToTheHallWithTheCannonSheet) {
    registerStub(Screen::GameHallLayer);
    EXPECT_FALSE(engine::SpriteFrameCache::get().has("cannon_fire.png"));
    tap(startButton());
    ticks(1);
    EXPECT_EQ(built, std::vector<Screen>{Screen::GameHallLayer});
    EXPECT_EQ(Director::get().runningScene(), lastBuilt);
    EXPECT_TRUE(engine::SpriteFrameCache::get().has("cannon_fire.png"));
    // The fixture still holds the old title, so its layer can be read after the scene change; it
    // must have dropped its children on leaving.
    EXPECT_EQ(layer->childCount(), 0u);
}

TEST_F(GameBeginTest, WithoutAHallTheStartButtonLeavesTheTitleAsItIs) {
    // The count shows whether the title took itself apart before finding out that there is no hall
    // to go to.
    const std::size_t parts = layer->childCount();
    tap(startButton());
    ticks(2);
    EXPECT_EQ(Director::get().runningScene(), title.get());
    EXPECT_EQ(layer->childCount(), parts);
    // And it still works once the hall arrives.
    registerStub(Screen::GameHallLayer);
    tap(startButton());
    ticks(1);
    EXPECT_EQ(Director::get().runningScene(), lastBuilt);
}

TEST_F(GameBeginTest, MoreGamesCallsTheHost) {
    tap({175, Director::get().visibleSize().height - 40});
    EXPECT_EQ(online.hostCodes, std::vector<int>{98});
    EXPECT_EQ(Director::get().runningScene(), title.get());
}

TEST_F(GameBeginTest, TouchesOutsideTheButtonsAreTakenByTheTitle) {
    int later = 0;
    auto listener = engine::TouchListener::create();
    listener->onBegan = [&later](const engine::Touch&) {
        ++later;
        return true;
    };
    Director::get().touches().addListener(listener, 5);
    tap({900, 100});
    EXPECT_EQ(later, 1);  // the title claims but does not swallow
    EXPECT_TRUE(online.hostCodes.empty());
}

TEST_F(GameBeginTest, RecodeNameScramblesIntoALoadableZeqBesideTheFile) {
    // The tool writes its result next to its input, so it works on a copy in the test's own
    // directory and leaves the package alone.
    const auto plain = packageDir() / "img/moreGame.png";
    const auto copy = dir_ / "picture.png";
    std::filesystem::copy_file(plain, copy);
    ASSERT_TRUE(GameBegin::recode_name(copy.string()));
    const auto zeq = dir_ / "picture.zeq";
    ASSERT_TRUE(std::filesystem::exists(zeq));
    const auto a = engine::loadImage(copy.string());
    const auto b = engine::loadImage(zeq.string());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->width, b->width);
    EXPECT_EQ(a->rgba, b->rgba);
    // Equal pixels with different bytes show that the file really was scrambled and that the
    // loader undoes it.
    EXPECT_NE(engine::Files::get().read(zeq.string()), engine::Files::get().read(copy.string()));

    std::ofstream(dir_ / "empty.png").flush();
    EXPECT_FALSE(GameBegin::recode_name((dir_ / "empty.png").string()));
    // A refused input must not leave an output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "empty.zeq"));
    EXPECT_FALSE(GameBegin::recode_name((dir_ / "none.png").string()));
}

}  // namespace
}  // namespace reef::test
