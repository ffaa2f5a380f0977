// The start-up ladder that writes the first-run record.

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "core/first_run.h"
#include "core/record_files.h"
#include "core/static_func.h"
#include "core_fixture.h"
#include "engine/res/settings.h"

namespace reef::test {
namespace {

// Runs the start-up ladder from various stored values of firstLogin and checks what it leaves in
// the record files and the settings. The stored number is the next rung to run: the ladder goes on
// from there, returns how many rungs it ran and ends with 8 stored. Rungs leave distinct traces,
// which the helper below uses to tell which of them ran. Further tests cover files that already
// exist, and the cannon level derived from the VIP level.
class StartupLadderTest : public CoreTest {
  protected:
    engine::Settings& settings() { return engine::Settings::get(); }

    // The value as flushed to disk, read by a second store.
    int flushedInt(const std::string& key) {
        // A separate store has none of the live store's memory, so it sees only what reached the
        // disk. The fallback -999 marks a key that was not flushed.
        engine::Settings onDisk;
        onDisk.open(file("settings.txt"));
        return onDisk.getInt(key, -999);
    }

    // Whether a rung ran, by what it leaves that no later rung writes.
    bool rungRan(int rung) {
        // Rung 4 has no case here and would answer false, so callers must leave it out of their
        // lists.
        switch (rung) {
            case 0:
                return hasFile("gameMoney.txt");
            case 1:
                return hasFile("yuzhen_time.txt");
            case 2:
                return settings().has("shouchong_1");
            case 3:
                return settings().has("unlockRoomNum");
            case 5:
                return settings().has("DeviceNo");
            case 6:
                return hasFile("onlinetime.txt");  // also written by rung 5
            case 7:
                return hasFile("maxpao.txt");
            default:
                return false;
        }
    }
};

TEST_F(StartupLadderTest, FreshInstallWritesTheWholeFirstRunRecord) {
    EXPECT_EQ(runStartupLadder(), 8);

    EXPECT_EQ(flushedInt("firstLogin"), 8);
    struct FileCase {
        std::string_view name;
        int value;
    } const files[] = {
        {"gameMoney.txt", 2000},   {"nengLiang.txt", 20},      {"sendMoney.txt", 0},
        {"vipLevel.txt", 1},       {"totalbuy.txt", 0},        {"yuzhen_time.txt", 0},
        {"yuzhen_index.txt", 0},   {"s_boss_times.txt", 0},    {"b_boss_times.txt", 0},
        {"first_time.txt", 0},     {"first_boss_time.txt", 0}, {"onlinetime.txt", 0},
        {"onlinehalltime.txt", 0}, {"maxpao.txt", 1},
    };
    // Equal sizes, together with finding each distinct name in kRecordFiles, mean the two lists
    // match, so a record file added there must be added here too.
    ASSERT_EQ(std::size(files), kRecordFiles.size());
    for (const auto& f : files) {
        const std::string name(f.name);
        EXPECT_NE(std::find(kRecordFiles.begin(), kRecordFiles.end(), f.name), kRecordFiles.end())
            << name;
        ASSERT_TRUE(hasFile(name)) << name;
        EXPECT_EQ(fileText(name), std::to_string(f.value)) << name;
    }

    struct IntCase {
        const char* key;
        int value;
    } const ints[] = {
        {"hall_cur_room", 0},     {"gun_type", 1},           {"prevTime", 0},
        {"LoginDays", 0},         {"denglucishu", 0},        {"deng_flag", 0},
        {"tianhuo_flag", 0},      {"daodan_flag", 0},        {"zhadan_flag", 0},
        {"first_time_index", 0},  {"last_lj_sytimes", 0},    {"last_lj_money", 0},
        {"lj_times", 0},          {"JL_next_time", 0},       {"MISION_next_time", 0},
        {"rw_num_1.txt", 0},      {"rw_num_2.txt", 0},       {"rw_num_3.txt", 0},
        {"rw_fishkind_1.txt", 0}, {"rw_fishkind_2.txt", 15}, {"rw_fishkind_3.txt", 24},
        {"shouchong_1", 0},       {"shouchong_5", 0},        {"shouchong_6", 0},
        {"m_bonus_num", 0},       {"fruit_xinshou", 0},      {"unlockRoomNum", 1},
        {"bossNum", 0},           {"hallDistance", 0},       {"bossBonus", 0},
        {"boss1_dead_num", 0},    {"boss12_dead_num", 0},    {"player_vip", 0},
        {"zuanshiNums", 0},       {"rw_index.txt", 1},       {"gonggao_version", 0},
        {"bossroom_flag", 0},
    };
    // Many expected values are 0, so has() and the -1 fallback are needed to tell a stored zero
    // from a key that was never written.
    for (const auto& c : ints) {
        EXPECT_TRUE(settings().has(c.key)) << c.key;
        EXPECT_EQ(settings().getInt(c.key, -1), c.value) << c.key;
    }
    const int touxiang = settings().getInt("touxiang");
    EXPECT_TRUE(touxiang == 1 || touxiang == 2) << touxiang;
    EXPECT_EQ(settings().getString("DeviceNo"), "7588");
    EXPECT_TRUE(settings().has("gg_title"));
    // The fallback "x" would show up if the key were absent.
    EXPECT_EQ(settings().getString("gg_title", "x"), "");
    EXPECT_EQ(settings().getString("gg_content", "x"), "");

    // Nothing else becomes a file: the mission settings named "*.txt" stay settings.
    std::set<std::string> written;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
        written.insert(e.path().filename().string());
    }
    // Whole sets are compared, so an unexpected extra file fails the test just as a missing one
    // does.
    std::set<std::string> expected(kRecordFiles.begin(), kRecordFiles.end());
    expected.insert("settings.txt");
    expected.insert(std::string(CoinJournal::kFileName));
    EXPECT_EQ(written, expected);
}

TEST_F(StartupLadderTest, TouxiangIsOneOrTwoRoughlyHalfTheTime) {
    int twos = 0;
    constexpr int kRuns = 120;
    for (int i = 0; i < kRuns; ++i) {
        // Setting the counter back to 0 makes the same record run the whole ladder again, with a
        // new draw each time.
        settings().setInt("firstLogin", 0);
        runStartupLadder();
        const int t = settings().getInt("touxiang");
        ASSERT_TRUE(t == 1 || t == 2) << t;
        twos += t == 2;
    }
    // The bounds are 30 and 90 out of 120. For an even draw the mean is 60 with a standard
    // deviation of about 5.5, so a chance failure is very unlikely.
    EXPECT_GT(twos, kRuns / 4);
    EXPECT_LT(twos, kRuns * 3 / 4);
}

TEST_F(StartupLadderTest, ACompleteRecordIsNotTouched) {
    // Values above 8 count as complete as well and are not pulled back to 8.
    for (int stored : {8, 9, 100}) {
        settings().setInt("firstLogin", stored);
        StaticFunc::setFileData("gameMoney.txt", 12345);
        settings().setInt("unlockRoomNum", 4);
        EXPECT_EQ(runStartupLadder(), 0) << stored;
        EXPECT_EQ(settings().getInt("firstLogin"), stored);
        EXPECT_EQ(fileText("gameMoney.txt"), "12345");
        EXPECT_FALSE(hasFile("maxpao.txt"));
        EXPECT_EQ(settings().getInt("unlockRoomNum"), 4);
        EXPECT_FALSE(settings().has("DeviceNo"));
    }
}

TEST_F(StartupLadderTest, AnInterruptedStartResumesAtItsRung) {
    for (int k = 0; k <= 7; ++k) {
        SCOPED_TRACE("firstLogin = " + std::to_string(k));
        // Each pass needs an empty folder and empty settings, or the traces of the previous start
        // value would make skipped rungs look as if they had run.
        TearDown();
        SetUp();
        settings().setInt("firstLogin", k);
        // With k = 5 the ladder runs rungs 5, 6 and 7 and returns 3; the traces of rungs 0 to 3
        // must then be absent.
        EXPECT_EQ(runStartupLadder(), 8 - k);
        EXPECT_EQ(flushedInt("firstLogin"), 8);
        for (int rung : {0, 1, 2, 3, 5, 6, 7}) {
            const bool expected = rung == 6 ? k <= 6 : rung >= k;
            EXPECT_EQ(rungRan(rung), expected) << "rung " << rung;
        }
        // Every rung from 3 on clears the announcement cache.
        EXPECT_EQ(settings().getInt("gonggao_version", -1), 0);
    }
}

// The settings file lost or damaged runs the ladder again; the record files that read well are
// the player's and stay, and a missing or damaged one gets its first-run value.
TEST_F(StartupLadderTest, ALadderRunAgainKeepsEveryRecordFileThatReadsWell) {
    const std::pair<const char*, const char*> kept[] = {
        {"gameMoney.txt", "123456"}, {"nengLiang.txt", "77"}, {"vipLevel.txt", "3"},
        {"totalbuy.txt", "300"},     {"maxpao.txt", "12"}};
    for (const auto& [name, text] : kept) writeFile(name, text);
    // The ladder is stricter than getFileData, which would read the leading 12 from such text.
    // Here the stray letter makes the whole file count as damaged.
    writeFile("sendMoney.txt", "12x");  // damaged: gets its first-run value
    EXPECT_EQ(runStartupLadder(), kStartupRungs);
    for (const auto& [name, text] : kept) EXPECT_EQ(fileText(name), text) << name;
    EXPECT_EQ(fileText("sendMoney.txt"), "0");
    // VIP 3 is worth cannon 9: the VIP level lifts a lower cannon level (12 above stayed).
    writeFile("maxpao.txt", "3");
    // Starting at 7 runs just the last rung, with vipLevel.txt still holding the 3 written above.
    // The stored cannon 3 is below 9, so it is raised.
    settings().setInt("firstLogin", 7);
    runStartupLadder();
    EXPECT_EQ(fileText("maxpao.txt"), "9");
}

TEST_F(StartupLadderTest, RungSevenSetsTheHighestCannonByVip) {
    // Levels 0, 1 and below zero give cannon 1, and from level 4 on the result stays at 15.
    struct Case {
        int vip;
        int maxpao;
    } const cases[] = {{0, 1}, {1, 1}, {2, 4}, {3, 9}, {4, 15}, {5, 15}, {10, 15}, {-1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("vip " + std::to_string(c.vip));
        StaticFunc::setFileData("vipLevel.txt", c.vip);
        StaticFunc::setFileData("gameMoney.txt", 555);
        // The rung keeps a readable cannon level that is already higher. Without the removal, the
        // 15 left by VIP 10 would survive into the last case, which expects 1.
        std::filesystem::remove(file("maxpao.txt"));
        settings().setInt("firstLogin", 7);
        settings().setInt("gonggao_version", 9);
        EXPECT_EQ(runStartupLadder(), 1);
        EXPECT_EQ(fileText("maxpao.txt"), std::to_string(c.maxpao));
        // The odd amount 555 shows that starting at rung 7 does not bring back the first-run
        // money.
        EXPECT_EQ(fileText("gameMoney.txt"), "555");
        EXPECT_EQ(settings().getInt("gonggao_version"), 0);
        EXPECT_EQ(settings().getInt("firstLogin"), 8);
    }
}

TEST_F(StartupLadderTest, RungSevenWithoutAVipFileCreatesItWithZero) {
    // The rung has to read the VIP level, and reading a missing figure creates its file with the
    // default. That is why 0 appears here, while a full first run leaves 1; VIP 0 then gives
    // cannon 1.
    settings().setInt("firstLogin", 7);
    runStartupLadder();
    EXPECT_EQ(fileText("maxpao.txt"), "1");
    EXPECT_EQ(fileText("vipLevel.txt"), "0");
}

}  // namespace
}  // namespace reef::test
