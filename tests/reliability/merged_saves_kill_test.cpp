// Saves of the coin figure and the play counters merge while they wait, so after a crash the
// coin file may be older than other files saved after it. A short visit with held fire is killed
// right after its 1st, 2nd, 3rd ... completed write (REEFSHOT_KILL_AFTER_WRITES), then the game
// starts again in that folder: the coins come back to the journal's figure (a lost write is put
// back, never taken as a change from outside), every record file holds a whole number, and the
// journal adds up to the coins.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

#include "core/coin_journal.h"
#include "core/record_files.h"
#include "reliability/game_run.h"

namespace reliability {
namespace {

// The coin entries' sum and the last coin figure of the journal.
std::pair<long long, long long> coinJournal(const fs::path& data) {
    std::istringstream in(readFile(data / reef::CoinJournal::kFileName));
    long long sum = 0, last = 0;
    for (std::string line; std::getline(in, line);) {
        const auto e = reef::CoinJournal::parseLine(line);
        if (!e || e->diamonds) continue;
        sum += e->amount;
        last = e->after;
    }
    return {sum, last};
}

bool wholeNumber(const std::string& s) {
    std::string_view v(s);
    if (!v.empty() && v.back() == '\n') v.remove_suffix(1);
    if (!v.empty() && v.front() == '-') v.remove_prefix(1);
    return !v.empty() && v.size() < 12 &&
           std::all_of(v.begin(), v.end(), [](char c) { return std::isdigit(c) != 0; });
}

TEST(MergedSavesKill, TheCoinsComeBackToTheJournalAfterAKillAtAnyWrite) {
    ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
    TempDir tmp;
    const auto run = [&](const fs::path& data, const std::string& script,
                         const std::string& killAfter) {
        writeFile(tmp / "run.script", script);
        auto args = gameArgs(data, tmp / "reefshot.conf");
        args.insert(args.end(), {"--package", packageDir().string(), "--script",
                                 (tmp / "run.script").string()});
        if (!killAfter.empty()) ::setenv("REEFSHOT_KILL_AFTER_WRITES", killAfter.c_str(), 1);
        Game game(args, tmp / "log");
        ::unsetenv("REEFSHOT_KILL_AFTER_WRITES");
        return game.wait(60);
    };
    const fs::path primed = tmp / "primed";
    fs::create_directories(primed);
    ASSERT_EQ(run(primed, "wait 1.5\ntap 512 230\nwait 2\nquit\n", ""), 0) << readFile(tmp / "log");
    // Title, the day's login reward, room 1, three seconds of held fire, back to the hall.
    const std::string visit =
        "wait 1.5\ntap 512 230\nwait 2\ntap 282 429\nwait 4\ntap 512 350\nwait 5\n"
        "down 512 500\nwait 3\nup 512 500\nkey back\nwait 2\nquit\n";

    int kills = 0, restores = 0;
    bool finished = false;
    for (int n = 1; n <= 400 && !finished; ++n) {
        const fs::path data = tmp / "data";
        fs::remove_all(data);
        fs::copy(primed, data, fs::copy_options::recursive);
        const auto status = run(data, visit, std::to_string(n));
        ASSERT_TRUE(status) << "write " << n << ": the run hung";
        if (*status == 0) {
            finished = true;
        } else {
            ASSERT_EQ(*status, 128 + SIGKILL) << "write " << n << "\n" << readFile(tmp / "log");
            ++kills;
        }
        ASSERT_EQ(run(data, "wait 1\nquit\n", ""), 0) << readFile(tmp / "log");
        const std::string log = readFile(tmp / "log");
        SCOPED_TRACE("killed after write " + std::to_string(n));
        EXPECT_EQ(log.find("changed outside the game"), std::string::npos) << log.substr(0, 2000);
        if (log.find("a lost write, restored") != std::string::npos) ++restores;
        const auto [sum, last] = coinJournal(data);
        EXPECT_EQ(fileNumber(data / "gameMoney.txt"), last);
        EXPECT_EQ(sum, last);
        for (const std::string_view file : reef::kRecordFiles) {
            if (fs::exists(data / file)) {
                EXPECT_TRUE(wholeNumber(readFile(data / file))) << file;
            }
        }
    }
    EXPECT_TRUE(finished) << "the visit never ran to its end";
    EXPECT_GT(kills, 20);
    std::printf("[ figures ] %d kills, %d lost coin writes put back at the next start\n", kills,
                restores);
}

}  // namespace
}  // namespace reliability
