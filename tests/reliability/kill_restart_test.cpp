// Crash-safe saves: the bot plays (and writes its record all the time) and is killed with SIGKILL
// at random moments, then started again in the same folder. After every kill each record file
// still holds a whole number, the settings file loads, and no damaged file was set aside.
// REEFSHOT_KILLS sets the number of kills (12 by default, the short form; scripts/soak runs 200).
#include <gtest/gtest.h>

#include <cctype>
#include <random>

#include "core/record_files.h"
#include "engine/res/settings.h"
#include "reliability/game_run.h"

namespace reliability {
namespace {

bool wholeNumber(const std::string& s) {
    std::size_t i = s.size() > 1 && s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return s.size() < 12;
}

int killsWanted() {
    const char* env = std::getenv("REEFSHOT_KILLS");
    return env && std::atoi(env) > 0 ? std::atoi(env) : 12;
}

TEST(KillRestart, RecordAndSettingsSurviveSigkillAtAnyMoment) {
    ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
    TempDir tmp;
    const fs::path data = tmp / "data";
    fs::create_directories(data);
    std::mt19937 gen(20261223);
    std::uniform_int_distribution<int> delayMs(30, 3000);
    const int kills = killsWanted();
    int killedRunning = 0, corruptions = 0, startFailures = 0;
    std::vector<std::string> problems;
    for (int i = 0; i < kills; ++i) {
        auto args = gameArgs(data, tmp / "reefshot.conf");
        args.insert(args.end(), {"--package", packageDir().string(), "--autoplay", "--seed",
                                 std::to_string(i + 1)});
        Game game(args, tmp / "log");
        ASSERT_TRUE(game.started());
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(gen)));
        game.kill(SIGKILL);
        const auto status = game.wait(30);
        if (status == 128 + SIGKILL) {
            ++killedRunning;
        } else {
            ++startFailures;
            problems.push_back("run " + std::to_string(i) +
                               " ended by itself: " + readFile(tmp / "log").substr(0, 2000));
        }

        for (const std::string_view name : reef::kRecordFiles) {
            const fs::path file = data / name;
            if (!fs::exists(file)) continue;
            const std::string text = readFile(file);
            if (!wholeNumber(text)) {
                ++corruptions;
                problems.push_back("after kill " + std::to_string(i) + ": " + std::string(name) +
                                   " holds \"" + text.substr(0, 40) + "\"");
            }
        }
        if (fs::exists(data / "settings.txt") &&
            !engine::Settings::get().open(data / "settings.txt")) {
            ++corruptions;
            problems.push_back("after kill " + std::to_string(i) + ": settings.txt does not load");
        }
        for (const auto& e : fs::directory_iterator(data)) {
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) {
                ++corruptions;
                problems.push_back("after kill " + std::to_string(i) + ": " +
                                   e.path().filename().string());
                fs::remove(e.path());
            }
        }
    }
    std::size_t leftovers = 0;
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().find(".tmp-") != std::string::npos) ++leftovers;
    std::printf(
        "[ figures ] kills %d (%d while running), corruptions %d, temporary files left %zu\n",
        kills, killedRunning, corruptions, leftovers);
    for (const auto& p : problems) ADD_FAILURE() << p;
    EXPECT_EQ(corruptions, 0);
    EXPECT_EQ(startFailures, 0);
    // A write cut short leaves its temporary file; the next start clears those away.
    EXPECT_LE(leftovers, 1u);

    // And the folder still plays: a clean run from it ends normally with the record read back.
    auto args = gameArgs(data, tmp / "reefshot.conf");
    args.insert(args.end(), {"--package", packageDir().string(), "--autoplay", "--run-for", "5",
                             "--state-out", (tmp / "state.json").string()});
    Game last(args, tmp / "log");
    ASSERT_EQ(last.wait(120), 0) << readFile(tmp / "log").substr(0, 4000);
    EXPECT_NE(readFile(tmp / "state.json").find("\"gameMoney.txt\""), std::string::npos);
}

}  // namespace
}  // namespace reliability
