// The two loading screens: the schedule of their 101 steps, the bar and glint, what each step
// loads, and the hand-over.

#include <cmath>
#include <functional>

#include "app/load_res.h"
#include "app/load_res1.h"
#include "app/preload_sounds.h"
#include "app_fixture.h"

namespace reef::test {
namespace {

using engine::AnimationCache;
using engine::Director;
using engine::SpriteFrameCache;

// Tests either show a screen through the Director and let ticks drive it, or create one off the
// scene tree and call its steps directly. The first way checks timing and hand-over, the second
// checks which step loads what.
class LoadingScreensTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // The splash has loaded the common sheets (the glint's frame) long before.
        ASSERT_TRUE(
            SpriteFrameCache::get().addSheet("common/common_t2.plist", "common/common_t2.pvr.ccz"));
    }
    // Copies the package's archive into the writable folder, as the splash does.
    void copyArchive() { std::filesystem::copy_file(packageDir() / "mimi.zip", dir_ / "mimi.zip"); }
    // The screen is the scene's first child. The cast gives null if that child is not a Screen, so
    // a caller that may get the wrong type must check. The raw pointer stays valid only while the
    // scene is held in shown.
    template <class Screen>
    Screen* show(engine::Ptr<engine::Scene> s) {
        shown = s;
        Director::get().runWithScene(s);
        ticks(1, 0);  // on screen, no time passed
        return dynamic_cast<Screen*>(s->children()[0].get());
    }
    // Ticks until the screen has done step c; returns the game time since the screen showed.
    double untilStep(const LoadingScreen* screen, int c, double start) {
        // The limit of 10 s of game time since start keeps a stalled screen from looping forever.
        // The function then returns without reaching step c, so callers check the counter or the
        // time.
        auto& d = Director::get();
        while (screen->stepCounter() < c && d.gameTime() - start < 10) d.tick(kFrame);
        return d.gameTime() - start;
    }
    // Holds the scene after the Director has moved to the next one, so that a test can still read
    // the old screen through its raw pointer.
    engine::Ptr<engine::Scene> shown;
};

struct ScheduleCase {
    const char* name;
    bool fishing;
};

void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }

class LoadingScheduleTest : public LoadingScreensTest,
                            public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(LoadingScheduleTest, StepsComeEveryThirtiethOfASecondAfterATenth) {
    copyArchive();
    // Both targets get a stub, so the check on built also catches a screen that hands over to the
    // wrong one.
    registerStub(Screen::HelloWorld);
    registerStub(Screen::GameHallLayer);
    const bool fishing = GetParam().fishing;
    // LoadRes and LoadRes1 pointers have no common type of their own. Casting one arm to the base
    // lets the other arm convert to it.
    LoadingScreen* screen = fishing ? static_cast<LoadingScreen*>(show<LoadRes>(LoadRes::scene()))
                                    : show<LoadRes1>(LoadRes1::scene());
    ASSERT_NE(screen, nullptr);
    const double start = Director::get().gameTime();

    // Step 1 comes one interval of 0.03 s after the release at 0.1 s, so at 0.13 s. The 5%
    // tolerance is 0.0065 s, less than half a frame at sixty frames a second.
    const double first = untilStep(screen, 1, start);
    EXPECT_NEAR(first, 0.1 + 0.03, 0.13 * 0.05);
    const double last = untilStep(screen, LoadingScreen::kLastStep, start);
    // From step 1 to step 101 there are 100 intervals, so 3.0 s, give or take 0.15 s.
    EXPECT_NEAR(last - first, 100 * 0.03, 3.0 * 0.05);
    runUntilSceneChanges(shown.get(), 10);
    const double total = Director::get().gameTime() - start;
    // The hand-over takes one more interval after step 101: 0.1 + 102 * 0.03 = 3.16 s.
    EXPECT_NEAR(total, 0.1 + 102 * 0.03, 3.16 * 0.05);
    EXPECT_EQ(built, std::vector<Screen>{fishing ? Screen::HelloWorld : Screen::GameHallLayer});
    // The screen removes its children when it hands over. Reading it here works because shown
    // still owns the scene.
    EXPECT_EQ(screen->childCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Screens, LoadingScheduleTest,
                         ::testing::Values(ScheduleCase{"LoadRes", true},
                                           ScheduleCase{"LoadRes1", false}),
                         [](const ::testing::TestParamInfo<ScheduleCase>& p) {
                             // The case name becomes the suffix of the test name, so it may hold
                             // only letters, digits and underscores.
                             return std::string(p.param.name);
                         });

TEST_F(LoadingScreensTest, BarFillsWithTheStepsAndTheGlintRidesItsEdge) {
    copyArchive();
    auto* screen = show<LoadRes1>(LoadRes1::scene());
    const engine::Size v = Director::get().visibleSize();
    auto* bg = screen->getChildByTag(LoadingScreen::kBackgroundTag);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->position(), engine::Vec2(v.width / 2, v.height / 2));
    auto* bar = screen->bar();
    ASSERT_EQ(bar->parent(), bg);
    // The bar is a child of the background, so this position is in the background's own
    // coordinates and does not depend on the visible size.
    EXPECT_EQ(bar->position(), engine::Vec2(512, 464));
    EXPECT_EQ(bar->type(), engine::ProgressTimer::Type::Bar);
    // A midpoint at the bottom edge and a change rate of 1 in y only make the bar grow upwards at
    // full width.
    EXPECT_EQ(bar->midpoint(), engine::Vec2(0.5f, 0));
    EXPECT_EQ(bar->barChangeRate(), engine::Vec2(0, 1));
    EXPECT_EQ(bar->percentage(), 0);
    EXPECT_EQ(screen->glint()->position(), engine::Vec2(285, 0));

    const double start = Director::get().gameTime();
    // Step 101 is the edge case: the bar is held at 100 while the glint goes on by the formula, to
    // y 202, scale 0.495 and opacity 53. At step 50 the values are 100, 0.75 and 155.
    for (int c : {1, 50, 100, 101}) {
        // The same start serves every round, so the 10 s limit covers the whole climb to step 101.
        untilStep(screen, c, start);
        ASSERT_EQ(screen->stepCounter(), c);
        EXPECT_FLOAT_EQ(bar->percentage(), std::min(100, c));
        EXPECT_EQ(screen->glint()->position(), engine::Vec2(285, 2.0f * c));
        EXPECT_FLOAT_EQ(screen->glint()->scale(), 1 - c / 200.0f);
        EXPECT_EQ(screen->glint()->opacity(), 255 - 2 * c);
    }
}

// Something a step makes available, and the step that must make it so.
struct Watch {
    // Counted from 1, as stepCounter reads after the step has run.
    int step;
    // Called after every step, long after the code that built the watch, so anything local must be
    // captured by value.
    std::function<bool()> present;
    std::string what;
};

bool frame(const char* name) { return SpriteFrameCache::get().has(name); }
bool animation(const std::string& name) { return AnimationCache::get().has(name); }
bool texture(const char* name) { return engine::TextureCache::get().find(name) != nullptr; }
// Takes the full path, so sound names must go through StaticFunc::soundPath first.
bool sound(const std::string& path) { return engine::Audio::get().isPreloaded(path); }

// Runs the screen's steps one by one and checks that each watched thing is absent before its
// step and present from then on.
void checkSteps(LoadingScreen* screen, const std::vector<Watch>& watches) {
    // The release comes before step 1, as it does on a shown screen. Calling the two methods
    // directly leaves the scheduler out, so no game time passes.
    screen->delRes(0.1f);
    // Stops at the last step and so never reaches the hand-over, which would come one call later.
    for (int c = 1; c <= LoadingScreen::kLastStep; ++c) {
        screen->loadRes(LoadingScreen::kStepInterval);
        ASSERT_EQ(screen->stepCounter(), c);
        for (const Watch& w : watches) {
            // Comparing for equality makes a load that comes too early fail as well as one that
            // comes late or is dropped again later.
            ASSERT_EQ(w.present(), c >= w.step) << w.what << " after step " << c;
        }
    }
}

TEST_F(LoadingScreensTest, FishingScreenReleasesTheHallThenLoadsTheSceneInItsSteps) {
    copyArchive();
    // What the hall left cached.
    SpriteFrameCache::get().addSheet("hall/gamehall1.plist", "hall/gamehall1.pvr.ccz");
    // An animation without frames is enough, because only its name is looked up.
    AnimationCache::get().add("xiaoniao", engine::make<engine::Animation>(
                                              std::vector<engine::Ptr<engine::SpriteFrame>>{}, 1));
    auto* screen = show<LoadRes>(LoadRes::scene());
    ticks(5);  // 0.083 s: nothing released yet
    EXPECT_TRUE(AnimationCache::get().has("xiaoniao"));
    ticks(2);  // past 0.1 s
    EXPECT_FALSE(AnimationCache::get().has("xiaoniao"));
    // This frame belongs to the hall sheet added above, so the release drops sheets as well as
    // animations.
    EXPECT_FALSE(SpriteFrameCache::get().has("hall_fish_1 (1).png"));
    // Seven frames are about 0.117 s: past the release at 0.1 s but short of step 1 at 0.13 s.
    EXPECT_EQ(screen->stepCounter(), 0);

    // The steps one by one, on a screen of their own.
    std::vector<Watch> watches;
    const auto& sounds = fishingSounds();
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        // An empty name still uses up its step, so the loop skips the check but keeps the index:
        // sounds[0] belongs to step 1, sounds[9] to step 10.
        if (sounds[i].empty()) continue;
        const std::string path = StaticFunc::soundPath(sounds[i]);
        watches.push_back({static_cast<int>(i) + 1, [path] { return sound(path); }, path});
    }
    // All five scene tracks load together in step 64.
    for (int n = 1; n <= 5; ++n) {
        const std::string path = "music/scene_music" + std::to_string(n) + ".mp3";
        watches.push_back({64, [path] { return sound(path); }, path});
    }
    const std::vector<Watch> rest = {
        {65, [] { return frame("wave_frame_1.png"); }, "waves sheet"},
        {68, [] { return frame("jineng_jisu (1).png"); }, "scene2 sheet"},
        {69, [] { return frame("fish_0_0.png"); }, "fish sheet"},
        {70, [] { return frame("boss_baoji.png"); }, "scene1 sheet"},
        {71, [] { return frame("net_bao1.png"); }, "scene0 sheet"},
        {72,
         [] { return animation("shuibo") && animation("jineng_daodan") && animation("hailang"); },
         "wave animations"},
        {73, [] { return animation("jineng_zhadan"); }, "bomb animation"},
        {74, [] { return animation("longpao_zidan"); }, "burst animation"},
        {75, [] { return animation("jineng_tianhuo"); }, "sky-fire animation"},
        {76, [] { return animation("fish_animation_24") && animation("dfish_animation_0"); },
         "fish animations"},
        {77,
         [] {
             // The three tables are read from the track archive, which is why the test copies it
             // first. As they are joined with "and", the check before step 77 only proves that at
             // least one is still empty.
             return !FishTrack::m_mapVcSmallTrackPoint.empty() &&
                    !FishScript::m_mapVcScriptFrame.empty() &&
                    !FishLineup::m_mapVCFishInLineup.empty();
         },
         "movement data"},
        {79, [] { return texture("scene/jinneg_huo_bg.zeq"); }, "sky-fire background"},
        {80, [] { return texture("scene/map1.zeq"); }, "map 1"},
        {81, [] { return texture("scene/map2.zeq"); }, "map 2"},
        {82, [] { return texture("scene/map3.zeq"); }, "map 3"},
    };
    watches.insert(watches.end(), rest.begin(), rest.end());
    // This watch is about something going away: step 2 must stop the music, and it must still be
    // playing after step 1.
    watches.push_back({2, [] { return engine::Audio::get().currentMusic().empty(); }, "silence"});
    // Without music playing here, the silence watch would already hold at step 1 and fail.
    engine::Audio::get().playMusic("music/boss_come_music.mp3", true);
    // The temporary pointer lives until the call returns, so the screen does too. The screen shown
    // earlier stays at step 0, as no ticks run meanwhile.
    checkSteps(LoadRes::create().get(), watches);

    // Each of the 25 fish types has a normal animation and a fast one with a tenth of the frame
    // delay. The frame count comes from the static data, for example fish_0_num for type 0.
    for (int t = 0; t <= 24; ++t) {
        const auto anim = AnimationCache::get().get("fish_animation_" + std::to_string(t));
        const auto fast = AnimationCache::get().get("dfish_animation_" + std::to_string(t));
        ASSERT_TRUE(anim && fast) << t;
        EXPECT_EQ(static_cast<int>(anim->frames().size()),
                  StaticData::sharedStaticData().intFromKey("fish_" + std::to_string(t) + "_num"));
        EXPECT_FLOAT_EQ(anim->delayPerFrame(), 0.1f);
        EXPECT_FLOAT_EQ(fast->delayPerFrame(), 0.01f);
    }
    EXPECT_EQ(AnimationCache::get().get("shuibo")->frames().size(), 32u);
    EXPECT_EQ(AnimationCache::get().get("jineng_tianhuo")->frames().size(), 18u);
    // Every name the steps ask for is in the package.
    EXPECT_EQ(engine::missingResourceCount(), 0);
}

TEST_F(LoadingScreensTest, FishAnimationsAlreadyCachedAreKept) {
    copyArchive();
    const auto mine =
        engine::make<engine::Animation>(std::vector<engine::Ptr<engine::SpriteFrame>>{}, 1);
    AnimationCache::get().add("fish_animation_0", mine);
    auto* screen = show<LoadRes>(LoadRes::scene());
    untilStep(screen, 76, Director::get().gameTime());
    EXPECT_EQ(AnimationCache::get().get("fish_animation_0"), mine);
    // Finding fish_animation_0 makes step 76 skip the whole set, not just that one fish, so the
    // others stay missing.
    EXPECT_FALSE(AnimationCache::get().has("fish_animation_1"));
}

TEST_F(LoadingScreensTest, HallScreenRebuildsTheHallAndStartsItsMusic) {
    checkSteps(
        LoadRes1::create().get(),
        {{68, [] { return sound("music/hall_music1.mp3"); }, "hall music"},
         {70, [] { return frame("haiou (1).png"); }, "hall sheet"},
         {72, [] { return animation("hall_fish_1") && animation("hall_fish_3"); }, "hall fish"},
         {73, [] { return animation("xiaoniao"); }, "gull"}});
    EXPECT_EQ(AnimationCache::get().get("hall_fish_3")->frames().size(), 6u);
    EXPECT_EQ(engine::missingResourceCount(), 0);

    // What a fishing visit left cached goes once the hall is loaded.
    ASSERT_TRUE(SpriteFrameCache::get().addSheet("scene/fishlist.plist", "scene/fishlist.zeq"));
    // Loaded as a bare texture without a sheet, so the release has to cover both kinds.
    ASSERT_TRUE(engine::TextureCache::get().load("scene/map1.zeq"));
    ASSERT_TRUE(SpriteFrameCache::get().addSheet("scene/waves.plist", "scene/waves.zeq"));
    registerStub(Screen::GameHallLayer);
    show<LoadRes1>(LoadRes1::scene());
    runUntilSceneChanges(shown.get(), 10);
    EXPECT_EQ(built, std::vector<Screen>{Screen::GameHallLayer});
    EXPECT_EQ(engine::Audio::get().currentMusic(), "music/hall_music1.mp3");
    EXPECT_TRUE(engine::Audio::get().isMusicLooping());
    EXPECT_FALSE(engine::TextureCache::get().find("scene/fishlist.zeq"));
    EXPECT_FALSE(engine::TextureCache::get().find("scene/map1.zeq"));
    EXPECT_FALSE(engine::TextureCache::get().find("scene/waves.zeq"));
    // The frames must go along with their texture, or the cache would go on offering the released
    // sheet.
    EXPECT_FALSE(SpriteFrameCache::get().has("wave_frame_1.png"));
    // The release must spare the hall's own sheet, which this screen has just loaded.
    EXPECT_TRUE(engine::TextureCache::get().find("hall/gamehall1.pvr.ccz"));
}

TEST_F(LoadingScreensTest, WithoutTheFishingSceneTheScreenStaysFullAndQuiet) {
    copyArchive();
    auto* screen = show<LoadRes>(LoadRes::scene());
    // Four seconds are well past the hand-over at 3.16 s. No stub is registered for HelloWorld, so
    // the change has nowhere to go and the screen must keep its children.
    ticks(60 * 4);
    EXPECT_EQ(Director::get().runningScene(), shown.get());
    EXPECT_EQ(screen->stepCounter(), LoadingScreen::kLastStep);
    EXPECT_GT(screen->childCount(), 0u);
    EXPECT_FLOAT_EQ(screen->bar()->percentage(), 100);
}

using LoadingScreensDeathTest = LoadingScreensTest;

TEST_F(LoadingScreensDeathTest, WithoutScriptsTheFishingLoadEndsTheRun) {
    // In this style the child process starts the test afresh instead of forking in the middle of
    // it, which matters when the parent has other threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No archive in the writable folder, and none in the package to fall back on: no scripts at
    // step 77.
    const auto noPackage = dir_ / "no-package";
    // The child runs this line again for itself, and create_directories accepts a directory that
    // already exists.
    std::filesystem::create_directories(noPackage);
    // The package is switched inside the statement, so only the child process loses it. If step 77
    // passed without an exit, the statement would simply end and the test would fail.
    EXPECT_EXIT(
        {
            engine::Files::get().setPackageDir(noPackage);
            auto* screen = show<LoadRes>(LoadRes::scene());
            untilStep(screen, 77, Director::get().gameTime());
        },
        ::testing::ExitedWithCode(1), "cannot start a fish tide");
}

}  // namespace
}  // namespace reef::test
