// SIGTERM ends the game at any moment the way quitting does: at the splash, while a room loads and
// while fishing, the real game stops soon with the signal's status, having written its frame
// figures and state file, and the record on disk is whole and the same as the state it reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/record_files.h"
#include "engine/res/settings.h"
#include "reliability/game_run.h"

namespace reliability {
namespace {

// Waits for `marker` in the run's log; false when the run ended or the time ran out first.
bool waitForLine(Game& game, const fs::path& log, std::string_view marker, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (readFile(log).find(marker) != std::string::npos) return true;
        if (!game.started()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// The text of a file as --state-out wrote it (record files hold digits only, no escapes).
std::optional<std::string> stateFile(const std::string& json, std::string_view name) {
    const std::string key = "\"" + std::string(name) + "\": \"";
    const auto at = json.find(key);
    if (at == std::string::npos) return std::nullopt;
    const auto from = at + key.size();
    const auto to = json.find('"', from);
    if (to == std::string::npos) return std::nullopt;
    return json.substr(from, to - from);
}

struct Moment {
    const char* name;
    std::string_view marker;  // the log line that shows the phase has begun
    bool inLogFile;           // a debug line: looked for in the game's own log file
    int afterMs;              // then this long on real time
};

class Sigterm : public ::testing::TestWithParam<Moment> {};

TEST_P(Sigterm, EndsTheRunAsQuittingDoes) {
    ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
    TempDir tmp;
    const fs::path data = tmp / "data";
    fs::create_directories(data);
    // On real time (paced to 60 frames a second), so that a phase lasts as long as a player
    // sees it; the bot goes from the title to a room in a few seconds.
    auto args = gameArgs(data, tmp / "reefshot.conf");
    args.erase(std::find(args.begin(), args.end(), "--fixed-dt"));
    args.insert(args.end(), {"--package", packageDir().string(), "--autoplay", "--run-for", "60",
                             "--state-out", (tmp / "state.json").string()});
    Game game(args, tmp / "log");
    ASSERT_TRUE(game.started());
    const fs::path watched = GetParam().inLogFile ? data / "logs/reefshot.log" : tmp / "log";
    ASSERT_TRUE(waitForLine(game, watched, GetParam().marker, 60)) << readFile(tmp / "log");
    std::this_thread::sleep_for(std::chrono::milliseconds(GetParam().afterMs));
    game.kill(SIGTERM);
    const auto status = game.wait(10);
    const std::string log = readFile(tmp / "log");
    ASSERT_EQ(status, 128 + SIGTERM) << log;
    EXPECT_NE(log.find("frame stats: "), std::string::npos) << log;

    const std::string state = readFile(tmp / "state.json");
    ASSERT_FALSE(state.empty()) << "no state file written";
    int records = 0;
    for (const std::string_view name : reef::kRecordFiles) {
        if (!fs::exists(data / name)) continue;
        ++records;
        EXPECT_EQ(stateFile(state, name), readFile(data / name)) << name;
    }
    EXPECT_GT(records, 0);
    std::map<std::string, std::string, std::less<>> values;
    EXPECT_TRUE(engine::Settings::parse(readFile(data / "settings.txt"), values));
    EXPECT_FALSE(values.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Moments, Sigterm,
    ::testing::Values(
        // The ladder's line comes as the splash begins.
        Moment{"Splash", "start-up ladder: ", false, 50},
        // The hall logs the room's entry as it hands over to the loading screen (3 s).
        Moment{"Loading", "analytics event: enter_putong_room1", false, 300},
        // A bullet has hit a fish.
        Moment{"Fishing", "roomIndex : ", true, 200}),
    [](const ::testing::TestParamInfo<Moment>& p) { return std::string(p.param.name); });

// Stakes on the fruit table when the signal comes: the quit settles the table as leaving it does,
// so the coins are back on the record before the process ends, with no start needed.
TEST(SigtermAtTheTable, HandsTheStakesBack) {
    ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
    TempDir tmp;
    const fs::path data = tmp / "data";
    fs::create_directories(data);
    auto args = gameArgs(data, tmp / "reefshot.conf");
    const auto script = tmp / "run.script";
    args.insert(args.end(), {"--package", packageDir().string(), "--script", script.string()});
    // A first start, then coins enough for the table.
    writeFile(script, "wait 1.5\ntap 512 230\nwait 2\ntap 282 429\nwait 3\nquit\n");
    ASSERT_EQ(Game(args, tmp / "log").wait(60), 0) << readFile(tmp / "log");
    writeFile(data / "gameMoney.txt", "100000");
    // On real time, three stakes of 100, then the table waits for the signal.
    args.erase(std::find(args.begin(), args.end(), "--fixed-dt"));
    writeFile(script,
              "wait 1.5\ntap 512 230\nwait 2\ntap 440 720\nwait 2\ntap 800 198\nwait 0.3\n"
              "tap 718 198\nwait 0.3\ntap 636 198\nwait 60\nquit\n");
    Game game(args, tmp / "log");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (fileNumber(data / "gameMoney.txt") != 100000 - 300 &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(fileNumber(data / "gameMoney.txt"), 100000 - 300) << readFile(tmp / "log");
    game.kill(SIGTERM);
    ASSERT_EQ(game.wait(10), 128 + SIGTERM) << readFile(tmp / "log");
    EXPECT_EQ(fileNumber(data / "gameMoney.txt"), 100000);
    engine::Settings s;
    ASSERT_TRUE(s.open(data / "settings.txt"));
    EXPECT_EQ(s.getInt("sg_stakes"), 0);
    EXPECT_EQ(s.getInt("sg_win"), 0);
}

}  // namespace
}  // namespace reliability
