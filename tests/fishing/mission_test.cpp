// Ordinary and boss missions: the mission day, the two stages and the unlocking boss mission.

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/coin_journal.h"
#include "core/first_run.h"
#include "engine/core/director.h"
#include "engine/io/clock.h"
#include "engine/res/settings.h"
#include "rewards/jiuji1.h"
#include "shell_fixture.h"

namespace reef::test {
namespace {

using engine::Director;

// 2026-12-23 00:00:00 in UTC+8 (2026-12-22 16:00 UTC).
constexpr long long kMidnight = 1798473600;

// The device's zone for one test, put back afterwards.
class ZoneGuard {
  public:
    // Changes the zone of the whole process, so one guard should end before the next begins. The
    // old value is copied because setenv may invalidate the pointer getenv returned, and tzset
    // makes the C library take up the new zone.
    explicit ZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Runs even when a failed ASSERT leaves the test early, so the zone cannot leak into later
    // tests.
    ~ZoneGuard() {
        if (had_)
            ::setenv("TZ", old_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

  private:
    std::string old_;
    // Tells a variable that was unset from one that was set but empty; the first has to be removed
    // again, not set to "".
    bool had_ = false;
};

class MissionTest : public ShellTest {
  protected:
    // The fixed clock outlives the test object, so it is released here for the tests that follow.
    void TearDown() override {
        engine::unfixClock();
        ShellTest::TearDown();
    }
    static engine::Settings& settings() { return engine::Settings::get(); }
    // Sends one event per fish with its type as text, the way the mission counts them: n catches
    // take n events.
    static void catchFish(int type, int n) {
        for (int i = 0; i < n; ++i)
            Director::get().events().dispatch("MISSION_ADDNUM", std::to_string(type));
    }
    static long long storedBoundary() {
        return std::stoll(settings().getString("MISION_next_time", "0"));
    }
};

// The boundary is the first UTC+8 midnight strictly after now: one second before midnight gives
// that midnight, but midnight itself gives the next, 86400 seconds on. The zones run from west of
// UTC to 14 hours east, one of them on a half hour, and none may shift the result.
TEST_F(MissionTest, TheDayEndsAtMidnightUtc8InEveryZone) {
    struct Case {
        long long now;
        long long boundary;
    };
    const Case cases[] = {
        {kMidnight - 1, kMidnight},      // 23:59:59 in UTC+8
        {kMidnight, kMidnight + 86400},  // the day has just begun
        {kMidnight + 12345, kMidnight + 86400},
        {kMidnight + 86399, kMidnight + 86400},
    };
    for (const char* zone :
         {"UTC", "America/Los_Angeles", "Asia/Tokyo", "Pacific/Kiritimati", "Asia/Kolkata"}) {
        ZoneGuard tz(zone);
        // The cases run forward in time, so the last zone leaves a boundary a day ahead. Kept, it
        // would still be in force when the next zone starts again before midnight.
        engine::Settings::get().remove("MISION_next_time");  // a fresh record in each zone
        for (const Case& c : cases) {
            EXPECT_EQ(Mission::nextDayBoundary(c.now), c.boundary) << zone << " " << c.now;
            // The panel stores the same boundary from the device clock.
            StaticFunc::nowTime = 0;
            engine::fixClock(c.now);
            auto mission = Mission::create();
            ASSERT_TRUE(mission);
            EXPECT_EQ(storedBoundary(), c.boundary) << zone;
            // This mission was never added to a parent whose removal would clean it up, so the
            // test does it by hand.
            mission->cleanup();
        }
    }
}

// Small values of nowTime, such as 9999, count as no answer and the device clock is used. The
// server time is then put 200 seconds behind the device, across midnight, so the stored boundary
// shows which clock was used: kMidnight, not a day later.
TEST_F(MissionTest, TheServerTimeWinsOnceItAnswered) {
    engine::fixClock(kMidnight + 100);
    StaticFunc::nowTime = 9999;  // no answer yet
    EXPECT_EQ(Mission::missionNow(), kMidnight + 100);
    StaticFunc::nowTime = static_cast<int>(kMidnight - 100);
    EXPECT_EQ(Mission::missionNow(), kMidnight - 100);
    auto mission = Mission::create();
    ASSERT_TRUE(mission);
    EXPECT_EQ(storedBoundary(), kMidnight);
    EXPECT_GE(services_.times, 1);  // a fresh server time is asked for
    mission->cleanup();
}

// The stored boundary passed 60 seconds ago, so the saved stage and counts belong to a finished
// day. Stage 3 means that day was completed, and even it must fall back to 1 with new kinds and
// zero counts.
TEST_F(MissionTest, ANewDayStartsAtStageOneWhateverYesterdayReached) {
    engine::fixClock(kMidnight + 60);
    for (int yesterday : {1, 2, 3}) {
        // Written again on each pass, because create moves the boundary a day ahead and the next
        // pass would otherwise continue the same day.
        settings().setString("MISION_next_time", std::to_string(kMidnight));
        settings().setInt("rw_index.txt", yesterday);
        settings().setInt("rw_num_1.txt", 60);
        settings().setInt("rw_num_2.txt", 6);
        settings().setInt("rw_num_3.txt", 2);
        auto mission = Mission::create();
        ASSERT_TRUE(mission) << yesterday;
        EXPECT_EQ(mission->stage(), 1);
        EXPECT_EQ(mission->target(0), 30);
        EXPECT_EQ(mission->target(1), 3);
        EXPECT_EQ(mission->target(2), 1);
        EXPECT_EQ(mission->count(0), 0);
        EXPECT_GE(mission->kind(0), 0);
        EXPECT_LE(mission->kind(0), 6);
        EXPECT_GE(mission->kind(1), 14);
        EXPECT_LE(mission->kind(1), 18);
        EXPECT_EQ(mission->kind(2), 24);
        EXPECT_EQ(mission->label(0)->string(), "0=30");
        EXPECT_EQ(settings().getInt("rw_index.txt"), 1);
        mission->cleanup();
    }
}

TEST_F(MissionTest, StageOneThenStageTwoThenDoneForTheDay) {
    engine::fixClock(kMidnight + 60);
    auto& laba = record("SCENE_LABA");
    auto scene = engine::Node::create();
    scene_->addChild(scene);
    auto mission = Mission::create();
    ASSERT_TRUE(mission);
    scene->addChild(mission);
    const int k1 = mission->kind(0), k2 = mission->kind(1);

    catchFish(k1, 35);  // counts go past the target
    catchFish(k2, 3);
    catchFish(23, 5);  // not asked for
    EXPECT_EQ(mission->label(0)->string(), "35=30");
    EXPECT_TRUE(laba.empty());
    EXPECT_FALSE(Jiuji1::owed());
    catchFish(24, 1);
    EXPECT_EQ(laba.size(), 1u);
    EXPECT_TRUE(Jiuji1::owed()) << "the stage's slot is owed with its mark";
    settings().setInt(Jiuji1::kOwedKey, 0);  // claimed
    EXPECT_EQ(mission->stage(), 2);
    EXPECT_EQ(settings().getInt("rw_index.txt"), 2);
    EXPECT_GE(mission->kind(0), 1);
    EXPECT_LE(mission->kind(0), 7);
    EXPECT_GE(mission->kind(1), 15);
    EXPECT_LE(mission->kind(1), 19);
    EXPECT_EQ(mission->label(0)->string(), "0=60");
    EXPECT_EQ(mission->label(1)->string(), "0=6");
    EXPECT_EQ(mission->label(2)->string(), "0=2");

    // Leaving and coming back the same day goes on from the settings.
    catchFish(mission->kind(0), 10);
    const int n1 = mission->kind(0), n2 = mission->kind(1);
    mission->removeFromParent(true);
    mission = Mission::create();
    ASSERT_TRUE(mission);
    scene->addChild(mission);
    EXPECT_EQ(mission->stage(), 2);
    EXPECT_EQ(mission->kind(0), n1);
    EXPECT_EQ(mission->kind(1), n2);
    EXPECT_EQ(mission->count(0), 10);

    catchFish(n1, 50);
    catchFish(n2, 6);
    catchFish(24, 2);
    EXPECT_EQ(laba.size(), 2u);
    EXPECT_TRUE(Jiuji1::owed());
    EXPECT_EQ(mission->parent(), nullptr);
    EXPECT_EQ(settings().getInt("rw_index.txt"), 3);
    EXPECT_EQ(Director::get().events().listenerCount("MISSION_ADDNUM"), 0u);
    EXPECT_FALSE(Mission::create());  // nothing more today
    // The clock set back a day and brought back: the day's missions (and their slot prizes) do
    // not begin again.
    engine::fixClock(kMidnight + 60 - 86400);
    EXPECT_FALSE(Mission::create());
    engine::fixClock(kMidnight + 120);
    EXPECT_FALSE(Mission::create());
    engine::fixClock(kMidnight + 86400 + 5);
    EXPECT_TRUE(Mission::create());  // tomorrow starts again
}

// A stored day boundary far ahead: from an older version's server time (no clock of its own)
// a new day begins now; begun on a device clock a month ahead and the clock set back, that day's
// missions stand as today's, so setting the clock forward and back never begins them again.
TEST_F(MissionTest, ABoundaryFarAheadIsRepaired) {
    struct Case {
        const char* what;
        long long boundary, clock;  // stored
        int stage;                  // after the repair
    };
    const Case cases[] = {
        {"2100 from a server time", 4102416000LL, 0, 1},
        {"a month ahead on the device clock", kMidnight + 31 * 86400, kMidnight + 30 * 86400, 2},
        {"tomorrow's, of today", kMidnight + 86400, kMidnight + 60, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::fixClock(kMidnight + 60);
        settings().setString("MISION_next_time", std::to_string(c.boundary));
        settings().setString("MISION_next_clock", std::to_string(c.clock));
        settings().setInt("rw_index.txt", 2);
        auto mission = Mission::create();
        ASSERT_TRUE(mission);
        EXPECT_EQ(mission->stage(), c.stage);
        EXPECT_EQ(storedBoundary(), kMidnight + 86400);
        mission->cleanup();
        engine::fixClock(kMidnight + 86400 + 5);  // tomorrow is a new day in every case
        mission = Mission::create();
        ASSERT_TRUE(mission);
        EXPECT_EQ(mission->stage(), 1);
        mission->cleanup();
    }
}

// The stage and the day go into the journal with each slot's prize: a deleted settings file
// brings them back, so the day's stages (and their prizes) cannot be played again.
TEST_F(MissionTest, ALostSettingsFileNeverGivesTheDaysStagesAgain) {
    engine::fixClock(kMidnight + 60);
    StaticFunc::setFileData("vipLevel.txt", 1);
    auto scene = engine::Node::create();
    scene_->addChild(scene);
    const auto playStage = [&](int stage) {
        auto mission = Mission::create();
        ASSERT_TRUE(mission);
        ASSERT_EQ(mission->stage(), stage);
        scene->addChild(mission);
        catchFish(mission->kind(0), mission->target(0));
        catchFish(mission->kind(1), mission->target(1));
        catchFish(24, mission->target(2));
        ASSERT_TRUE(Jiuji1::owed());
        auto slot = Jiuji1::create(Jiuji1::kFishingKind);
        scene->addChild(slot);
        slot->lj_qidong();
        slot->lingqu();
        mission->removeFromParent(true);
    };
    const auto loseSettings = [] {
        settings().clear();
        settings().flush();
        CoinJournal::get().reset();
        StaticFunc::reconcileCoins();
        runStartupLadder();
    };
    playStage(1);
    const int coins = StaticFunc::getFileData("gameMoney.txt");
    loseSettings();
    EXPECT_EQ(StaticFunc::getFileData("gameMoney.txt"), coins);
    playStage(2);
    loseSettings();
    EXPECT_FALSE(Mission::create()) << "both stages are done today";
    EXPECT_FALSE(Jiuji1::owed());
    engine::fixClock(kMidnight + 86400 + 5);
    EXPECT_TRUE(Mission::create()) << "tomorrow starts again";
}

// The boundary lies ahead, so create reads the saved kinds instead of drawing new ones, and -4 is
// raised to 0.
TEST_F(MissionTest, KindsReadBackNegativeBecomeZero) {
    engine::fixClock(kMidnight + 60);
    settings().setString("MISION_next_time", std::to_string(kMidnight + 86400));
    settings().setInt("rw_fishkind_1.txt", -4);
    settings().setInt("rw_fishkind_2.txt", 15);
    settings().setInt("rw_fishkind_3.txt", 24);
    auto mission = Mission::create();
    ASSERT_TRUE(mission);
    EXPECT_EQ(mission->kind(0), 0);
    mission->cleanup();
}

// Rooms count from 0 on entry but from 1 in unlockRoomNum, so enter(3) is room four. The first
// boss only raises the count to "1=2"; the second unlocks room 5, resets bossNum for the next
// mission and removes the panel.
TEST_F(MissionTest, TheBossMissionOfRoomFourUnlocksRoomFive) {
    settings().setInt("unlockRoomNum", 4);
    settings().setInt("bossNum", 0);
    HelloWorld& w = enter(3);
    ASSERT_NE(w.bossMission(), nullptr);
    EXPECT_EQ(w.bossMission()->target(), 2);
    auto& done = record("SCENE_BOSSMISSION");
    Director::get().events().dispatch("BOSSMISSION_ADDNUM");
    EXPECT_EQ(settings().getInt("bossNum"), 1);
    EXPECT_EQ(w.bossMission()->label()->string(), "1=2");
    EXPECT_TRUE(done.empty());
    Director::get().events().dispatch("BOSSMISSION_ADDNUM");
    EXPECT_EQ(done.size(), 1u);
    EXPECT_EQ(settings().getInt("unlockRoomNum"), 5);
    EXPECT_EQ(settings().getInt("bossNum"), 0);
    EXPECT_EQ(w.bossMission()->parent(), nullptr);
    // The animations of the newly unlocked room, named by its number, are in the cache by now.
    EXPECT_TRUE(engine::AnimationCache::get().has("boss_animation_5"));
    EXPECT_TRUE(engine::AnimationCache::get().has("dboss_animation_5"));
    // The notice offers the way back to the hall and pauses the scene.
    EXPECT_TRUE(StaticFunc::isPause);
    EXPECT_EQ(tagged(HelloWorld::kBossPopupTag), 1);
    Director::get().events().dispatch("BOSSMISSION_ADDNUM");  // no panel listens any more
    EXPECT_EQ(settings().getInt("bossNum"), 0);
}

TEST_F(MissionTest, TheBossMissionOfRoomElevenUnlocksTheLastRoom) {
    settings().setInt("unlockRoomNum", BossMission::kRooms - 1);
    settings().setInt("bossNum", BossMission::targetFor(BossMission::kRooms - 1) - 1);
    // The mission runs in the last unlocked room, the eleventh.
    HelloWorld& w = enter(BossMission::kRooms - 2);
    ASSERT_NE(w.bossMission(), nullptr);
    auto& done = record("SCENE_BOSSMISSION");
    Director::get().events().dispatch("BOSSMISSION_ADDNUM");
    EXPECT_EQ(done.size(), 1u);
    EXPECT_EQ(settings().getInt("unlockRoomNum"), BossMission::kRooms);
    EXPECT_EQ(settings().getInt("bossNum"), 0);
    EXPECT_TRUE(engine::AnimationCache::get().has("boss_animation_12"));
}

// The target rises by one every three rooms, as (u + 2) / 3 in whole numbers: 3 gives 1, 4 gives 2
// and 11 gives 4. Entry 0 only fills the array, since the loop starts at 1.
TEST_F(MissionTest, BossTargetsGrowWithTheRoomsUnlocked) {
    const int expected[] = {0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4};
    for (int u = 1; u <= 11; ++u) EXPECT_EQ(BossMission::targetFor(u), expected[u]) << u;
}

}  // namespace
}  // namespace reef::test
