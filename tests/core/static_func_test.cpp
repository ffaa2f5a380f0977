// Shared services: the VIP rule, sounds and music, resets and the online hooks.

#include "core/static_func.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/io/audio.h"
#include "engine/res/animation_cache.h"
#include "engine/res/texture_cache.h"

namespace reef::test {
namespace {

// Tests the shared game services, whose state is static and so carries over between tests unless
// it is put back; the CoreTest set-up does that for most of it. The plain rules for VIP level,
// sound path and next tune are checked with tables of inputs. Playback is checked through what the
// audio object recorded, so sound files have to be created first. The remaining tests cover the
// reset between visits, the forwarding of online calls to an installed object, and the release of
// cached resources by set.
class StaticFuncTest : public CoreTest {
  protected:
    // Headless audio plays a sound only when its file exists; the writable folder stands in for
    // the package.
    void addSound(const std::string& path) {
        // Sound names carry subfolders such as shuiguoji/music, and opening a file for writing
        // does not create them.
        std::filesystem::create_directories(file(path).parent_path());
        writeFile(path, "");
    }
    void addAllMusic() {
        for (const char* m :
             {"music/hall_music1.mp3", "music/scene_music1.mp3", "music/scene_music2.mp3",
              "music/scene_music3.mp3", "music/scene_music4.mp3", "music/scene_music5.mp3",
              "music/boss_come_music.mp3", "music/small_come_music.mp3", "music/laba_music.mp3"}) {
            addSound(m);
        }
    }
    engine::Audio& audio() { return engine::Audio::get(); }
};

TEST_F(StaticFuncTest, VipLevelCountsTheThresholdsReached) {
    // The totals sit on and just below several steps: 19 gives level 2 and 20 gives level 3.
    // Reaching a step exactly is enough, a total of 0 already counts as level 1, and negative
    // totals give 0. The lowest int is written as a subtraction because 2147483648 does not fit an
    // int literal.
    struct Case {
        int total;
        int level;
    } const cases[] = {{-1, 0},
                       {0, 1},
                       {3, 1},
                       {4, 2},
                       {19, 2},
                       {20, 3},
                       {99, 3},
                       {100, 4},
                       {299, 4},
                       {300, 5},
                       {500, 6},
                       {999, 6},
                       {1000, 7},
                       {3000, 8},
                       {5000, 9},
                       {9999, 9},
                       {10000, 10},
                       {1000000, 10},
                       {-2147483647 - 1, 0},
                       {2147483647, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(StaticFunc::getVipLevel(c.total), c.level) << "total " << c.total;
    }
}

TEST_F(StaticFuncTest, SoundNameRule) {
    // Two naming styles are in use. A name with its folder and a final dot only gets "mp3" added,
    // while a bare name is placed under shuiguoji/music and gets ".mp3".
    struct Case {
        const char* name;
        const char* path;
    } const cases[] = {
        {"music/coin.", "music/coin.mp3"},
        {"music/button1.", "music/button1.mp3"},
        {"eat1", "shuiguoji/music/eat1.mp3"},
        {"train", "shuiguoji/music/train.mp3"},
        {"ft_bet_fruit_3", "shuiguoji/music/ft_bet_fruit_3.mp3"},
    };
    for (const auto& c : cases) EXPECT_EQ(StaticFunc::soundPath(c.name), c.path) << c.name;
}

TEST_F(StaticFuncTest, PlaySoundResolvesTheNameAndHonoursTheSoundSwitch) {
    addSound("music/coin.mp3");
    addSound("shuiguoji/music/eat1.mp3");
    EXPECT_GT(StaticFunc::playSound("music/coin.", false), 0u);
    EXPECT_GT(StaticFunc::playSound("eat1", false), 0u);
    EXPECT_EQ(audio().playedEffects(),
              (std::vector<std::string>{"music/coin.mp3", "shuiguoji/music/eat1.mp3"}));

    // With the switch off the call returns 0 and never reaches the record of played effects, so
    // the count stays at the 2 from above.
    StaticFunc::canPlayMusic = false;
    EXPECT_EQ(StaticFunc::playSound("music/coin.", false), 0u);
    EXPECT_EQ(audio().playedEffects().size(), 2u);

    // A sound that is not in the package plays nothing and gives id 0.
    StaticFunc::canPlayMusic = true;
    EXPECT_EQ(StaticFunc::playSound("music/nothing.", false), 0u);
}

TEST_F(StaticFuncTest, FruitBetSoundIsOneOfEight) {
    // All eight files must exist, since a sound without a file plays nothing and the total of 400
    // below would fall short.
    for (int n = 1; n <= 8; ++n)
        addSound("shuiguoji/music/ft_bet_fruit_" + std::to_string(n) + ".mp3");
    for (int i = 0; i < 400; ++i) StaticFunc::buttonSound1();
    const auto& played = audio().playedEffects();
    // All 400 calls being recorded means that no draw named a file outside the eight; the set then
    // shows that each of them came up.
    ASSERT_EQ(played.size(), 400u);
    std::set<std::string> seen(played.begin(), played.end());
    EXPECT_EQ(seen.size(), 8u);
}

TEST_F(StaticFuncTest, MusicTable) {
    addAllMusic();
    // Index 1 is missing from the table because it draws a random scene tune. It is checked on its
    // own below, where it also differs in not looping.
    struct Case {
        int index;
        const char* music;
        bool loop;
    } const cases[] = {
        {0, "music/hall_music1.mp3", true},      {2, "music/boss_come_music.mp3", true},
        {3, "music/small_come_music.mp3", true}, {4, "music/scene_music5.mp3", true},
        {5, "music/laba_music.mp3", true},
    };
    for (const auto& c : cases) {
        StaticFunc::playMusic(c.index);
        EXPECT_EQ(audio().currentMusic(), c.music) << c.index;
        EXPECT_EQ(audio().isMusicLooping(), c.loop) << c.index;
        EXPECT_EQ(StaticFunc::musicNum, c.index);
    }
    StaticFunc::playMusic(1);
    EXPECT_FALSE(audio().isMusicLooping());

    // Unknown indices play nothing new but are remembered.
    StaticFunc::playMusic(0);
    // The running hall music goes on while musicNum moves to 7, so musicNum tells what was last
    // asked for, not what is being heard.
    StaticFunc::playMusic(7);
    EXPECT_EQ(audio().currentMusic(), "music/hall_music1.mp3");
    EXPECT_EQ(StaticFunc::musicNum, 7);
}

TEST_F(StaticFuncTest, WithSoundOffMusicIsRememberedButNotPlayed) {
    addAllMusic();
    StaticFunc::canPlayMusic = false;
    StaticFunc::playMusic(2);
    EXPECT_EQ(StaticFunc::musicNum, 2);
    EXPECT_EQ(audio().currentMusic(), "");

    StaticFunc::canPlayMusic = true;
    // Turning the switch back on starts nothing by itself. The caller replays the remembered
    // index, which is why playMusic stores it even while sound is off.
    StaticFunc::playMusic(StaticFunc::musicNum);
    EXPECT_EQ(audio().currentMusic(), "music/boss_come_music.mp3");

    StaticFunc::pauseMusic();
    StaticFunc::canPlayMusic = false;
    // Resuming obeys the switch, so the music stays paused until the switch is on and resumeMusic
    // is called again.
    StaticFunc::resumeMusic();
    EXPECT_TRUE(audio().isMusicPaused());
    StaticFunc::canPlayMusic = true;
    StaticFunc::resumeMusic();
    EXPECT_FALSE(audio().isMusicPaused());

    // Stopping acts whatever the switch says.
    StaticFunc::canPlayMusic = false;
    StaticFunc::stopMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
}

TEST_F(StaticFuncTest, TuneRuleNeverRepeats) {
    // Draw k = floor(r * 100000) mod 5, moved on by one when it equals the last tune.
    struct Case {
        double r;
        int last;
        int tune;
    } const cases[] = {{0.0, -1, 0},     {0.0, 0, 1},      {0.000045, 3, 4},
                       {0.000045, 4, 0}, {0.000025, 2, 3}, {0.999995, -1, 4},
                       {1.0, 0, 1},      {0.123456, 1, 0}, {0.123456, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(StaticFunc::nextTune(c.r, c.last), c.tune) << c.r << " after " << c.last;
    }

    addAllMusic();
    std::set<int> seen;
    // The set-up has reset musicIndex to -1, which matches no tune, so the first draw is free to
    // be any of the five.
    int last = StaticFunc::musicIndex;
    for (int i = 0; i < 300; ++i) {
        StaticFunc::playMusic(1);
        const int tune = StaticFunc::musicIndex;
        ASSERT_GE(tune, 0);
        ASSERT_LE(tune, 4);
        ASSERT_NE(tune, last) << "draw " << i;
        // Tunes count from 0 but the files from 1, so tune 4 plays scene_music5.mp3.
        EXPECT_EQ(audio().currentMusic(), "music/scene_music" + std::to_string(tune + 1) + ".mp3");
        seen.insert(tune);
        last = tune;
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(StaticFuncTest, ResumeStartsTheNextVisitClean) {
    // Each field gets a value that differs from its reset value, so a field that resume() forgot
    // would show up below. A field newly added to resume() needs a line in both halves.
    StaticFunc::fish_level = 3;
    StaticFunc::roomType = 90;
    StaticFunc::sceneLowPao = 5;
    StaticFunc::sceneHighPao = 9;
    StaticFunc::item_index = 34;
    StaticFunc::bigdie_index = 7;
    StaticFunc::canPlayMusic = false;
    StaticFunc::musicNum = 4;
    StaticFunc::musicIndex = 2;
    StaticFunc::isBFing = StaticFunc::isJSing = StaticFunc::isfish_all = true;
    StaticFunc::TH_cdtime = 3;
    StaticFunc::TH_cdtime_cha = 1;
    StaticFunc::isBossing = StaticFunc::isYuZhen = StaticFunc::isJiaSu = true;
    StaticFunc::isPause = StaticFunc::isXinshouTime = true;
    StaticFunc::sbossTimes = 2;
    StaticFunc::bossTimes = 3;
    StaticFunc::nowTime = 1700000000;
    StaticFunc::cFishTime = 30;
    StaticFunc::cFishGailv1[0][0] = 1;

    StaticFunc::resume();

    EXPECT_EQ(StaticFunc::fish_level, 1.0f);
    EXPECT_EQ(StaticFunc::roomType, 0);
    // resume() itself gives 1 for both cannon bounds. The CoreTest set-up overwrites them with 0
    // after calling it, so other tests start from 0 and not from this value.
    EXPECT_EQ(StaticFunc::sceneLowPao, 1);
    EXPECT_EQ(StaticFunc::sceneHighPao, 1);
    EXPECT_EQ(StaticFunc::item_index, 0);
    EXPECT_EQ(StaticFunc::bigdie_index, 1);
    EXPECT_TRUE(StaticFunc::canPlayMusic);
    EXPECT_EQ(StaticFunc::musicNum, 1);
    EXPECT_EQ(StaticFunc::musicIndex, -1);
    EXPECT_FALSE(StaticFunc::isBFing || StaticFunc::isJSing || StaticFunc::isfish_all);
    EXPECT_EQ(StaticFunc::TH_cdtime, 0);
    EXPECT_EQ(StaticFunc::TH_cdtime_cha, 0);
    EXPECT_FALSE(StaticFunc::isBossing || StaticFunc::isYuZhen || StaticFunc::isJiaSu);
    EXPECT_FALSE(StaticFunc::isPause || StaticFunc::isXinshouTime);
    EXPECT_EQ(StaticFunc::sbossTimes, 0);
    EXPECT_EQ(StaticFunc::bossTimes, 0);
    EXPECT_EQ(StaticFunc::nowTime, 0);
    // The server-fed tables outlive the visit.
    EXPECT_EQ(StaticFunc::cFishTime, 30);
    EXPECT_EQ(StaticFunc::cFishGailv1[0][0], 1);
    // The set-up does not restore cFishTime, and another test expects 60, so it is put back by
    // hand. The changed capture table needs no such step because the set-up copies the built-in
    // one over it.
    StaticFunc::cFishTime = 60;
}

TEST_F(StaticFuncTest, BuiltInTables) {
    // Spot checks of the offline capture table: first, middle and the room boss of each period.
    EXPECT_FLOAT_EQ(StaticFunc::kBuiltinGailv[0][0], 52.5f);
    EXPECT_FLOAT_EQ(StaticFunc::kBuiltinGailv[0][17], 10.5f);
    EXPECT_FLOAT_EQ(StaticFunc::kBuiltinGailv[1][12], 13.571f);
    EXPECT_FLOAT_EQ(StaticFunc::kBuiltinGailv[2][20], 2.57f);
    EXPECT_FLOAT_EQ(StaticFunc::kBuiltinGailv[2][24], 0.5f);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(StaticFunc::kBuiltinGailv[k][25], 0.15f);
    EXPECT_EQ(StaticFunc::cFishPers, (std::array<int, 8>{25, 50, 20, 50, 15, 50, 10, 50}));
    EXPECT_EQ(StaticFunc::cFishTime, 60);
    EXPECT_FALSE(StaticFunc::cFishdenglu);
    EXPECT_EQ(StaticFunc::cFishgao, 4000);

    // The set-up filled this table with the default chance, so this must be checked before
    // resumeBossPara() replaces the flat 0.25 with chances that never fall from one entry to the
    // next.
    for (float c : StaticFunc::bossGalvT) EXPECT_FLOAT_EQ(c, 0.25f);
    StaticFunc::resumeBossPara();
    EXPECT_FLOAT_EQ(StaticFunc::bossGalvT[0], 0.33939f);
    EXPECT_FLOAT_EQ(StaticFunc::bossGalvT[2], 0.3798f);
    EXPECT_FLOAT_EQ(StaticFunc::bossGalvT[14], 0.39949f);
    EXPECT_TRUE(std::is_sorted(StaticFunc::bossGalvT.begin(), StaticFunc::bossGalvT.end()));
}

// Writes each call into a list owned by the test, so both the set of calls and their order can be
// compared. Only a reference is kept, and the destructor does not touch it, so TearDown may drop
// this object after the test's own list is gone.
class FakeServices : public OnlineServices {
  public:
    explicit FakeServices(std::vector<std::string>& calls) : calls_(calls) {}
    void load_gailv1() override { calls_.push_back("load_gailv1"); }
    void getBossPara() override { calls_.push_back("getBossPara"); }
    void getTime() override { calls_.push_back("getTime"); }
    void checkGG() override { calls_.push_back("checkGG"); }
    void baidu_update() override { calls_.push_back("baidu_update"); }
    void startLoginWithType(int code) override {
        // Taking item_index at the moment of the call shows that buy_item stores the code before
        // it calls the host, which may rely on reading it.
        calls_.push_back("host " + std::to_string(code) + " item " +
                         std::to_string(StaticFunc::item_index));
    }

  private:
    std::vector<std::string>& calls_;
};

TEST_F(StaticFuncTest, ServerAndHostCallsGoToTheInstalledServices) {
    // Nothing installed: the calls are dropped, the code is still kept.
    StaticFunc::load_gailv1();
    StaticFunc::baidu_update();
    StaticFunc::buy_item(34);
    EXPECT_EQ(StaticFunc::item_index, 34);

    std::vector<std::string> calls;
    // StaticFunc takes ownership here, and the object stays installed until setOnlineServices is
    // called again, which TearDown does with null.
    StaticFunc::setOnlineServices(std::make_unique<FakeServices>(calls));
    StaticFunc::load_gailv1();
    StaticFunc::getBossPara();
    StaticFunc::getTime();
    StaticFunc::checkGG();
    StaticFunc::baidu_update();
    StaticFunc::buy_item(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"load_gailv1", "getBossPara", "getTime", "checkGG",
                                               "baidu_update", "host 2 item 2"}));
}

TEST_F(StaticFuncTest, DeviceNumberIsStoredAndFlushed) {
    StaticFunc::initDeviceNo("A1-77");
    // The second store reads the file afresh, so finding the number there proves that initDeviceNo
    // flushed it and did not just change the store in memory.
    engine::Settings onDisk;
    onDisk.open(file("settings.txt"));
    EXPECT_EQ(onDisk.getString("DeviceNo"), "A1-77");

    StaticFunc::initDeviceNo("");
    // An empty number is still stored as a key of its own; the fallback "x" in the next check
    // would appear if it were not.
    EXPECT_TRUE(engine::Settings::get().has("DeviceNo"));
    EXPECT_EQ(engine::Settings::get().getString("DeviceNo", "x"), "");
}

TEST_F(StaticFuncTest, RemoveSouceReleasesOnlyTheAskedSet) {
    auto& textures = engine::TextureCache::get();
    // A single opaque white pixel is enough, as only the cache names decide what is released.
    engine::Image pixel{1, 1, {255, 255, 255, 255}};
    for (const char* name : {"hall/hall_bg1.zeq", "begin/begin_lz.zeq", "scene/map1.zeq",
                             "scene/pao.zeq", "common/common_t1.pvr.ccz"}) {
        textures.add(name, pixel);
    }
    auto& animations = engine::AnimationCache::get();
    for (const char* name : {"xiaoniao", "hall_fish_3", "fish_animation_24", "dfish_animation_0",
                             "hailang", "jinbi_zhuan"}) {
        // The animations have no frames for the same reason: the test asks only whether the name
        // is still cached.
        animations.add(name, engine::make<engine::Animation>(
                                 std::vector<engine::Ptr<engine::SpriteFrame>>{}, 0.1f));
    }
    addAllMusic();
    // Preloading works only for music files that exist, hence addAllMusic() first. One tune from
    // each set is loaded, so that the release of one can be seen to spare the other.
    ASSERT_TRUE(audio().preloadMusic("music/hall_music1.mp3"));
    ASSERT_TRUE(audio().preloadMusic("music/scene_music3.mp3"));

    // 3 names neither set, so the hall texture and music must survive the call.
    StaticFunc::removeSouce(3);
    EXPECT_TRUE(textures.find("hall/hall_bg1.zeq"));
    EXPECT_TRUE(audio().isPreloaded("music/hall_music1.mp3"));

    // 1 drops the hall and begin resources, including their animations and music, and leaves the
    // scene set usable. 2 below does the same for the scene set.
    StaticFunc::removeSouce(1);
    EXPECT_FALSE(textures.find("hall/hall_bg1.zeq"));
    EXPECT_FALSE(textures.find("begin/begin_lz.zeq"));
    EXPECT_FALSE(audio().isPreloaded("music/hall_music1.mp3"));
    EXPECT_FALSE(animations.has("xiaoniao"));
    EXPECT_FALSE(animations.has("hall_fish_3"));
    EXPECT_TRUE(animations.has("fish_animation_24"));
    EXPECT_TRUE(textures.find("scene/map1.zeq"));
    EXPECT_TRUE(audio().isPreloaded("music/scene_music3.mp3"));

    StaticFunc::removeSouce(2);
    EXPECT_FALSE(textures.find("scene/map1.zeq"));
    EXPECT_FALSE(textures.find("scene/pao.zeq"));
    EXPECT_FALSE(audio().isPreloaded("music/scene_music3.mp3"));
    EXPECT_FALSE(animations.has("fish_animation_24"));
    EXPECT_FALSE(animations.has("dfish_animation_0"));
    EXPECT_FALSE(animations.has("hailang"));
    // The coin animation belongs to neither set.
    EXPECT_TRUE(animations.has("jinbi_zhuan"));
    // Shared textures outlive both releases, since either side may still be drawing with them.
    EXPECT_TRUE(textures.find("common/common_t1.pvr.ccz"));
    // Both caches are process-wide and the fixture does not clear them, so what is left is removed
    // here to keep it from later tests.
    textures.clear();
    animations.clear();
}

}  // namespace
}  // namespace reef::test
