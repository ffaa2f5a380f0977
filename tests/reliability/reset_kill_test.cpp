// RESET MY SAVE is one transaction: the real game is killed right after each file write of a
// visit that resets the save (REEFSHOT_KILL_AFTER_WRITES), then started twice in that folder.
// After the first start every record file, the settings and the coin figure are the old player's
// or all the new player's first-run values, never a mix; the new player has the first-run 2,000
// and none of the old claims; the settings that are not the player's (the music volume) stay
// either way; and the second start changes nothing.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "core/coin_journal.h"
#include "core/record_files.h"
#include "core/save_reset.h"
#include "engine/res/settings.h"
#include "reliability/game_run.h"

namespace reliability {
namespace {

using Figures = std::map<std::string, long long>;

// The old player: every record file off its first-run value.
const Figures kOldFiles = {
    {"gameMoney.txt", 123456}, {"nengLiang.txt", 33},         {"sendMoney.txt", 77},
    {"vipLevel.txt", 5},       {"totalbuy.txt", 500},         {"maxpao.txt", 15},
    {"yuzhen_time.txt", 11},   {"yuzhen_index.txt", 3},       {"s_boss_times.txt", 4},
    {"b_boss_times.txt", 6},   {"first_time.txt", 1},         {"first_boss_time.txt", 1},
    {"onlinetime.txt", 50000}, {"onlinehalltime.txt", 40000},
};
// First-run values of the record files (0 for the others).
const Figures kNewFiles = {
    {"gameMoney.txt", 2000}, {"nengLiang.txt", 20}, {"vipLevel.txt", 1}, {"maxpao.txt", 1}};
// Time counters go on counting in the hall: old means at least the old figure, new means small.
bool counter(const std::string& name) { return name.starts_with("online"); }
// Progress settings of the old player, and the one setting a reset keeps.
const Figures kOldSettings = {
    {"LoginDays", 4}, {"player_vip", 1}, {"shouchong_1", 1}, {"unlockRoomNum", 5}};
constexpr const char* kKeptKey = "music_volume";
constexpr long long kKeptValue = 37;

// Settings, open the reset confirmation, confirm it, then stay in the new player's hall.
constexpr const char* kResetVisit =
    "wait 1.5\ntap 512 230\nwait 2\ntap 534 718\nwait 1.5\ntap 611 227\nwait 1\ntap 631 289\n"
    "wait 2\nquit\n";

struct Snapshot {
    Figures files;
    std::map<std::string, std::string> settings;
    long long journalCoins = -1;  // the coin figure of the journal's last coin entry
    std::vector<std::pair<reef::CoinEntry, reef::ClaimMarks>> entries;  // after the checkpoint
    bool operator==(const Snapshot& o) const {
        return files == o.files && settings == o.settings && journalCoins == o.journalCoins;
    }
};

Snapshot snapshot(const fs::path& data) {
    Snapshot s;
    for (const auto name : reef::kRecordFiles) {
        const fs::path p = data / name;
        s.files[std::string(name)] = fs::exists(p) ? fileNumber(p) : -1;
    }
    engine::Settings settings;
    if (settings.open(data / "settings.txt")) s.settings = settings.all();
    std::istringstream in(readFile(data / reef::CoinJournal::kFileName));
    for (std::string line; std::getline(in, line);) {
        reef::ClaimMarks marks;
        const auto e = reef::CoinJournal::parseLine(line, &marks);
        if (!e) {
            s.entries.clear();  // a checkpoint: what follows is the journal since
            continue;
        }
        if (!e->diamonds) s.journalCoins = e->after;
        s.entries.emplace_back(*e, marks);
    }
    return s;
}

long long setting(const Snapshot& s, const std::string& key) {
    const auto it = s.settings.find(key);
    return it == s.settings.end() ? 0 : std::atoll(it->second.c_str());
}

// Whether every record file and progress setting is the old player's ("" when it is), or
// every one is the new player's; otherwise the first figure that is neither.
std::string mixed(const Snapshot& s, bool old) {
    for (const auto& [name, value] : s.files) {
        const long long want =
            old ? kOldFiles.at(name) : (kNewFiles.count(name) ? kNewFiles.at(name) : 0);
        const bool ok =
            counter(name) ? (old ? value >= want : value >= 0 && value < 1000) : value == want;
        if (!ok) return name + " = " + std::to_string(value);
    }
    for (const auto& [key, value] : kOldSettings) {
        const long long want = old ? value : (key == "unlockRoomNum" ? 1 : 0);
        if (setting(s, key) != want) return key + " = " + std::to_string(setting(s, key));
    }
    return "";
}

class ResetMySaveKill : public ::testing::Test {
  protected:
    std::optional<int> run(const fs::path& data, const std::string& script, int killAfter = 0) {
        writeFile(tmp_ / "run.script", script);
        auto args = gameArgs(data, tmp_ / "reefshot.conf");
        args.insert(args.end(), {"--package", packageDir().string(), "--script",
                                 (tmp_ / "run.script").string()});
        if (killAfter > 0)
            ::setenv("REEFSHOT_KILL_AFTER_WRITES", std::to_string(killAfter).c_str(), 1);
        Game game(args, tmp_ / "log");
        ::unsetenv("REEFSHOT_KILL_AFTER_WRITES");
        return game.wait(60);
    }
    std::string log() const { return readFile(tmp_ / "log"); }

    // A first start with today's login reward, then the old player's figures, taken over by a
    // start of their own.
    void prime() {
        ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
        fs::create_directories(primed_);
        ASSERT_EQ(run(primed_, "wait 1.5\ntap 512 230\nwait 2\ntap 282 429\nwait 3\nquit\n"), 0)
            << log();
        for (const auto& [name, value] : kOldFiles)
            writeFile(primed_ / name, std::to_string(value));
        engine::Settings s;
        ASSERT_TRUE(s.open(primed_ / "settings.txt"));
        for (const auto& [key, value] : kOldSettings) s.setInt64(key, value);
        s.setInt64(kKeptKey, kKeptValue);
        ASSERT_TRUE(s.flushAndWait());
        ASSERT_EQ(run(primed_, "wait 1\nquit\n"), 0) << log();
        ASSERT_EQ(mixed(snapshot(primed_), true), "");
    }
    // A copy of the primed folder to play in.
    fs::path fresh() {
        const fs::path data = tmp_ / "data";
        fs::remove_all(data);
        fs::copy(primed_, data, fs::copy_options::recursive);
        return data;
    }

    // Two starts: after the first the folder holds the old player or the new one whole, with
    // the kept setting either way, and the second changes nothing. True for the new player.
    bool settle(const fs::path& data) {
        EXPECT_EQ(run(data, "wait 1\nquit\n"), 0) << log();
        const std::string startLog = log();
        const Snapshot first = snapshot(data);
        EXPECT_EQ(run(data, "wait 1\nquit\n"), 0) << log();
        EXPECT_TRUE(snapshot(data) == first) << "the second start changed the record";

        EXPECT_EQ(setting(first, kKeptKey), kKeptValue) << "the reset lost a kept setting";
        EXPECT_FALSE(fs::exists(data / reef::kResetMarker)) << "the reset never finished";
        EXPECT_EQ(first.files.at("gameMoney.txt"), first.journalCoins)
            << "the coin file is not the journal's figure";
        const bool isNew = first.files.at("gameMoney.txt") == kNewFiles.at("gameMoney.txt");
        EXPECT_EQ(mixed(first, !isNew), "") << (isNew ? "new" : "old") << " player with";
        if (!isNew) return false;
        // Only the first-run figures, and no claim of the old player marked into the new one.
        EXPECT_EQ(startLog.find("marked again"), std::string::npos);
        EXPECT_FALSE(first.entries.empty());
        if (!first.entries.empty()) {
            EXPECT_EQ(first.entries.front().first.cause, reef::CoinCause::FirstRun);
            EXPECT_EQ(first.entries.front().first.amount, 2000);
        }
        for (const auto& [e, marks] : first.entries) {
            EXPECT_FALSE(e.claim) << e.seq;
            EXPECT_EQ(e.cause, reef::CoinCause::FirstRun) << e.seq;
        }
        return true;
    }

    TempDir tmp_;
    fs::path primed_ = tmp_ / "primed";
};

TEST_F(ResetMySaveKill, OldPlayerOrNewPlayerAfterEveryWrite) {
    prime();
    if (HasFatalFailure()) return;
    int kills = 0, oldAfter = 0, newAfter = 0;
    bool finished = false;
    for (int n = 1; n <= 200 && !finished; ++n) {
        SCOPED_TRACE("killed after write " + std::to_string(n));
        const fs::path data = fresh();
        const auto status = run(data, kResetVisit, n);
        ASSERT_TRUE(status) << "the run hung";
        if (*status == 0) {
            finished = true;  // fewer writes than n: the whole visit ran
        } else {
            ASSERT_EQ(*status, 128 + SIGKILL) << log();
            ++kills;
        }
        if (settle(data)) {
            ++newAfter;
        } else {
            ++oldAfter;
            EXPECT_FALSE(finished) << "the visit ran whole and the old player is still there";
        }
    }
    EXPECT_TRUE(finished) << "the visit never ran to its end";
    EXPECT_GT(oldAfter, 0);
    EXPECT_GT(newAfter, 1);
    std::printf("[ figures ] reset: %d kills, old player after %d, new player after %d\n", kills,
                oldAfter, newAfter);
}

// A reset killed halfway, then the start that finishes it killed after each of its own writes:
// the start after that still finishes it whole.
TEST_F(ResetMySaveKill, TheStartThatFinishesAResetCanBeKilledToo) {
    prime();
    if (HasFatalFailure()) return;
    const fs::path halfway = tmp_ / "halfway";
    {
        const fs::path data = fresh();
        ASSERT_EQ(run(data, kResetVisit, 10), 128 + SIGKILL) << log();
        ASSERT_TRUE(fs::exists(data / reef::kResetMarker)) << "write 10 is not inside the reset";
        fs::rename(data, halfway);
    }
    bool finished = false;
    int kills = 0;
    for (int m = 1; m <= 100 && !finished; ++m) {
        SCOPED_TRACE("the finishing start killed after write " + std::to_string(m));
        const fs::path data = tmp_ / "data";
        fs::remove_all(data);
        fs::copy(halfway, data, fs::copy_options::recursive);
        const auto status = run(data, "wait 1\nquit\n", m);
        ASSERT_TRUE(status) << "the run hung";
        finished = *status == 0;
        if (!finished) {
            ASSERT_EQ(*status, 128 + SIGKILL) << log();
            ++kills;
        }
        EXPECT_TRUE(settle(data)) << "the old player came back";
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(kills, 5);
    std::printf("[ figures ] reset finished at start: %d kills, new player after each\n", kills);
}

}  // namespace
}  // namespace reliability
