// The splash: its start-up work, the sixteen preloading steps one per 0.01 s tick, and the
// hand-over to the title.

#include "app/logo_layer.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "app/archive_copy.h"
#include "app/preload_sounds.h"
#include "app_fixture.h"
#include "track/track_archive.h"

namespace reef::test {
namespace {

using engine::AnimationCache;
using engine::Settings;
using engine::SpriteFrameCache;

// Tests either run the splash through the Director, to check timing and hand-over, or call
// updataDisplay on one that is not shown, where each call is exactly one step.
class LogoLayerTest : public AppTest {
  protected:
    // A splash that is not on screen: its steps run only when the test calls them.
    engine::Ptr<LogoLayer> offscreen() { return LogoLayer::create(); }

    // The disk itself, once every save has reached it.
    static std::string bytesOf(const std::filesystem::path& p) {
        // Saves reach the disk in the background, so reading without this wait could find an old
        // file or none. A file that cannot be opened reads as an empty string.
        engine::Files::get().waitForSaves();
        std::ifstream in(p, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
};

TEST_F(LogoLayerTest, FreshStartWritesTheRecordAsksServerAndHostThenShowsTheTitle) {
    registerStub(Screen::GameBegin);
    auto splash = LogoLayer::scene();
    engine::Director::get().runWithScene(splash);
    ticks(1);

    // No setting is written beforehand, so these values are the ones a fresh start puts in the
    // record.
    EXPECT_EQ(Settings::get().getInt("firstLogin"), 8);
    EXPECT_EQ(StaticFunc::getFileData("gameMoney.txt"), 2000);
    EXPECT_EQ(StaticFunc::getFileData("maxpao.txt"), 1);
    // The whole list is compared, so the order counts and an extra request fails too.
    EXPECT_EQ(online.calls, (std::vector<std::string>{"load_gailv1", "host 34"}));
    EXPECT_EQ(StaticFunc::item_index, 34);

    // The added frame is the one spent by ticks(1) above, before the measuring began.
    const double took = runUntilSceneChanges(splash.get(), 1.0) + kFrame;
    EXPECT_EQ(built, std::vector<Screen>{Screen::GameBegin});
    // 17 ticks of 0.01 s, the change taking effect at the next frame.
    EXPECT_GE(took, 0.17);
    // The steps can only run on whole frames, so up to three frames of delay are allowed: at sixty
    // frames a second, the end must come before 0.22 s.
    EXPECT_LT(took, 0.17 + 3 * kFrame);
    EXPECT_EQ(splash->children()[0]->childCount(), 0u);  // the splash cleared itself

    EXPECT_TRUE(SpriteFrameCache::get().has("common_tishi_bg.png"));
    EXPECT_TRUE(SpriteFrameCache::get().has("loading_guang.png"));
    for (const char* name : {"hall_fish_1", "hall_fish_2", "hall_fish_3", "xiaoniao",
                             "boss_animation_1", "dboss_animation_1"}) {
        EXPECT_TRUE(AnimationCache::get().has(name)) << name;
    }
    // The archive copy may still be on its way to the disk when the title appears.
    engine::Files::get().waitForSaves();
    EXPECT_TRUE(std::filesystem::exists(dir_ / "mimi.zip"));
    auto& audio = engine::Audio::get();
    EXPECT_TRUE(audio.isPreloaded("music/hall_music1.mp3"));
    for (const auto& name : splashSounds()) {
        EXPECT_TRUE(audio.isPreloaded(StaticFunc::soundPath(name))) << name;
    }
    // Every name the splash asks for is in the package.
    EXPECT_EQ(engine::missingResourceCount(), 0);
}

// On the wall clock a step may wait for the workers' decodes, one tick at a time: the splash
// still ends in the title with every sheet of its steps loaded.
TEST_F(LogoLayerTest, OnTheWallClockStepsWaitForTheirSheetsAndTheSplashEnds) {
    registerStub(Screen::GameBegin);
    auto& director = engine::Director::get();
    // Lets steps wait for the workers. The other tests leave this off, so there each step loads
    // its part within its own call.
    director.setRealTime(true);
    // Comes before the scene is built, so that the workers have pictures to decode by the time the
    // steps ask for them.
    LogoLayer::prefetchPictures();
    auto splash = LogoLayer::scene();
    director.runWithScene(splash);
    ticks(1);
    // The limit of 60 s of game time ends the loop if a sheet never arrives. The check on built
    // then fails.
    while (director.runningScene() == splash.get() && director.gameTime() < 60) {
        director.tick(kFrame);
        // A tick moves the game clock without real time passing, so this pause gives the workers
        // time to decode. The 3600 frames within the limit give them at least 3.6 s.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(built, std::vector<Screen>{Screen::GameBegin});
    for (const char* frame : {"sgj_all.png", "boss1 (1).png", "common_tishi_bg.png",
                              "loading_q.png", "hall_fish_1 (1).png"})
        EXPECT_TRUE(SpriteFrameCache::get().has(frame)) << frame;
    EXPECT_EQ(engine::missingResourceCount(), 0);
}

TEST_F(LogoLayerTest, EachStepLoadsItsPartAndNothingBeforeItsTurn) {
    // The value a fresh start writes marks the record as already made, so the splash works from
    // the room number set below.
    Settings::get().setInt("firstLogin", 8);
    Settings::get().setInt("unlockRoomNum", 1);
    auto splash = offscreen();
    // The step that first makes each thing available.
    const auto frameAt = [](const char* frame) { return SpriteFrameCache::get().has(frame); };
    const auto animationAt = [](const char* name) { return AnimationCache::get().has(name); };
    // Asks Files instead of the disk, which may lag behind until the saves are done.
    const auto archiveAt = [this] { return engine::Files::get().exists((dir_ / "mimi.zip").string()); };
    struct Watch {
        // Counted from 0, as stepCounter reads before the call that runs the step.
        int step;
        std::function<bool()> present;
        const char* what;
    };
    const std::vector<Watch> watches = {
        {0, [&] { return frameAt("sgj_all.png"); }, "fruit-machine sheet"},
        {1, [&] { return frameAt("boss1 (1).png"); }, "boss sheet"},
        {3, [&] { return frameAt("common_tishi_bg.png"); }, "common sheet 1"},
        {4, [&] { return frameAt("loading_q.png"); }, "common sheet 2"},
        {5, [&] { return frameAt("hall_fish_1 (1).png"); }, "hall sheet"},
        {12, [] { return engine::Audio::get().isPreloaded("shuiguoji/music/train.mp3"); },
         "sounds"},
        {13, archiveAt, "archive copy"},
        {14, [&] { return animationAt("hall_fish_1"); }, "hall animations"},
        {14, [&] { return animationAt("boss_animation_1"); }, "boss animations"},
    };
    for (int step = 0; step <= LogoLayer::kLastStep; ++step) {
        // The counter names the step about to run, so it is checked before the call. The loading
        // screens' counter is checked after it.
        ASSERT_EQ(splash->stepCounter(), step);
        splash->updataDisplay(0.01f);
        for (const Watch& w : watches) {
            // Checks both sides: the thing must be absent before its step and must stay from then
            // on.
            EXPECT_EQ(w.present(), step >= w.step) << w.what << " after step " << step;
        }
    }
}

TEST_F(LogoLayerTest, BossSheetsFollowTheUnlockedRooms) {
    struct Case {
        int rooms;
        std::vector<int> loaded;
    };
    // The splash loads one boss sheet per unlocked room, held between 1 and 12: 0 rooms still load
    // boss 1, and 15 rooms load no more than 12.
    for (const Case& c : {Case{0, {1}}, Case{1, {1}}, Case{3, {1, 2, 3}}, Case{6, {1, 2, 3, 4, 5, 6}},
                          Case{12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                          Case{15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}}) {
        // Without this, sheets left from the case before would hide a missing load: 15 rooms would
        // pass on what 12 rooms had loaded.
        clearGameCaches();
        Settings::get().setInt("firstLogin", 8);
        Settings::get().setInt("unlockRoomNum", c.rooms);
        auto splash = offscreen();
        // This call runs step 0, which has to pass before the boss sheets' turn.
        splash->updataDisplay(0.01f);
        splash->updataDisplay(0.01f);  // step 1
        // Goes through all twelve bosses, so a sheet loaded for a locked room fails as well.
        for (int g = 1; g <= 12; ++g) {
            const bool want = std::find(c.loaded.begin(), c.loaded.end(), g) != c.loaded.end();
            EXPECT_EQ(SpriteFrameCache::get().has("boss" + std::to_string(g) + " (1).png"), want)
                << "rooms " << c.rooms << ", boss " << g;
        }
    }
}

TEST_F(LogoLayerTest, BossAnimationsAreBuiltForTheUnlockedRoomsWhoseFramesAreLoaded) {
    Settings::get().setInt("firstLogin", 8);
    Settings::get().setInt("unlockRoomNum", 6);
    auto splash = offscreen();
    // Runs steps 0 to 14. Step 1 loads the boss sheets and step 14 builds the animations from
    // their frames.
    for (int i = 0; i <= 14; ++i) splash->updataDisplay(0.01f);
    for (int g : {1, 2, 3, 4, 5, 6}) {
        const auto anim = AnimationCache::get().get("boss_animation_" + std::to_string(g));
        const auto fast = AnimationCache::get().get("dboss_animation_" + std::to_string(g));
        ASSERT_TRUE(anim && fast) << g;
        // Boss g takes its frame count from fish number 2g + 61: boss 1 from fish_63_num, boss 6
        // from fish_73_num.
        EXPECT_EQ(
            static_cast<int>(anim->frames().size()),
            GameData::sharedGameData().intFromKey("fish_" + std::to_string(2 * g + 61) + "_num"));
        EXPECT_FLOAT_EQ(anim->delayPerFrame(), 0.09f);
        EXPECT_FLOAT_EQ(fast->delayPerFrame(), 0.01f);
        // The fast animation shows the same frame objects and differs only in its delay.
        EXPECT_EQ(anim->frames().front(), fast->frames().front());
    }
    // With 6 rooms unlocked, boss 7 has no sheet loaded and must get no animation.
    EXPECT_FALSE(AnimationCache::get().has("boss_animation_7"));
    const auto fish = AnimationCache::get().get("hall_fish_2");
    ASSERT_TRUE(fish);
    EXPECT_EQ(fish->frames().size(), 10u);
    EXPECT_FLOAT_EQ(AnimationCache::get().get("xiaoniao")->delayPerFrame(), 0.125f);
}

TEST_F(LogoLayerTest, AnArchiveCopyOnceMadeIsNeverReplaced) {
    const auto target = dir_ / "mimi.zip";
    const std::string packaged = bytesOf(packageDir() / "mimi.zip");
    // An unreadable package would give an empty string, and two empty strings would pass the
    // comparison below.
    ASSERT_FALSE(packaged.empty());

    EXPECT_EQ(copyTrackArchive(), ArchiveCopy::Copied);
    EXPECT_EQ(bytesOf(target), packaged);

    // bytesOf has already waited for the saves, so no late write can replace this text. The
    // temporary stream closes at the end of the statement, which puts the bytes on disk before the
    // next call.
    std::ofstream(target, std::ios::binary | std::ios::trunc) << "an older copy";
    // Only the presence of the file counts: different content does not bring a new copy.
    EXPECT_EQ(copyTrackArchive(), ArchiveCopy::Kept);
    // The splash's own step leaves it alone too.
    Settings::get().setInt("firstLogin", 8);
    auto splash = offscreen();
    // Steps 0 to 13, the last being the one that copies the archive.
    for (int i = 0; i <= 13; ++i) splash->updataDisplay(0.01f);
    EXPECT_EQ(bytesOf(target), "an older copy");
}

TEST_F(LogoLayerTest, APackageWithoutArchiveLeavesNoCopyBehind) {
    const auto emptyPackage = dir_ / "package";
    std::filesystem::create_directories(emptyPackage);
    engine::Files::get().setPackageDir(emptyPackage);
    EXPECT_EQ(copyTrackArchive(), ArchiveCopy::Missing);
    // An empty or partial file left here would count as a copy already made, and later starts
    // would keep it.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "mimi.zip"));
    EXPECT_EQ(engine::missingResourceCount(), 1);
    // Once the package has it, the next start copies it.
    engine::Files::get().setPackageDir(packageDir());
    // Copied, not Kept, also shows that the failed attempt left nothing behind.
    EXPECT_EQ(copyTrackArchive(), ArchiveCopy::Copied);
}

}  // namespace
}  // namespace reef::test
