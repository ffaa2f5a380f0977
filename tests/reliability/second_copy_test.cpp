// One save folder, one running game: a second copy started on a folder in use says so and leaves
// without touching it, and a first copy killed with SIGKILL leaves no lock behind.
#include <gtest/gtest.h>

#include "core/coin_journal.h"
#include "reliability/game_run.h"

namespace reliability {
namespace {

int loginRewards(const fs::path& data) {
    std::istringstream in(readFile(data / reef::CoinJournal::kFileName));
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (const auto e = reef::CoinJournal::parseLine(line))
            n += e->cause == reef::CoinCause::LoginReward;
    return n;
}

TEST(SecondCopy, IsTurnedAwayWhileTheFirstRunsAndAKillLeavesNoLock) {
    ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
    TempDir tmp;
    const fs::path data = tmp / "data";
    fs::create_directories(data);
    // Title, start, the day's login reward, then the hall for a long while.
    const std::string login = "wait 1.5\ntap 512 230\nwait 2\ntap 282 429\nwait 1\n";
    writeFile(tmp / "stay.script", login + "wait 3600\nquit\n");
    writeFile(tmp / "once.script", login + "quit\n");
    auto args = [&](const char* script, const char* state) {
        auto a = gameArgs(data, tmp / "reefshot.conf");
        a.insert(a.end(), {"--package", packageDir().string(), "--script", (tmp / script).string(),
                           "--state-out", (tmp / state).string()});
        return a;
    };

    Game first(args("stay.script", "first.json"), tmp / "first.log");
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(waitFor([&] { return folderHeld(data); }, 60)) << readFile(tmp / "first.log");
    ASSERT_TRUE(waitFor([&] { return loginRewards(data) == 1; }, 120))
        << readFile(tmp / "first.log");

    // The same claim from a second copy: turned away before it reads or writes anything.
    const std::string journalBefore = readFile(data / reef::CoinJournal::kFileName);
    Game second(args("once.script", "second.json"), tmp / "second.log");
    EXPECT_EQ(second.wait(60), 1);
    const std::string said = readFile(tmp / "second.log");
    EXPECT_NE(said.find("another copy is already running on " + data.string()), std::string::npos)
        << said;
    EXPECT_FALSE(fs::exists(tmp / "second.json"));
    EXPECT_EQ(readFile(data / reef::CoinJournal::kFileName), journalBefore);
    EXPECT_TRUE(folderHeld(data));

    // The kernel drops the lock of a killed copy: the next start plays, and the day's reward
    // stays paid once.
    first.kill(SIGKILL);
    EXPECT_EQ(first.wait(10), 128 + SIGKILL);
    EXPECT_FALSE(folderHeld(data));
    Game third(args("once.script", "third.json"), tmp / "third.log");
    EXPECT_EQ(third.wait(120), 0) << readFile(tmp / "third.log");
    EXPECT_TRUE(fs::exists(tmp / "third.json"));
    EXPECT_EQ(loginRewards(data), 1);
    EXPECT_FALSE(folderHeld(data));
}

}  // namespace
}  // namespace reliability
