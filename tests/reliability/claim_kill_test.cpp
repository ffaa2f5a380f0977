// A reward is paid and marked, or neither, wherever the process dies: the login reward and a
// free-gold chest are claimed by a script that is killed right after its 1st, 2nd, 3rd ... file
// write (REEFSHOT_KILL_AFTER_WRITES), then the game starts again in that folder. After each the
// coins, the "claimed" settings and the coin journal must agree.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/coin_journal.h"
#include "engine/res/settings.h"
#include "reliability/game_run.h"

namespace reliability {
namespace {

struct Claim {
    const char* name;
    const char* script;     // from the title to the claim and out
    reef::CoinCause cause;  // its journal cause
    const char* flag;       // the setting that marks it claimed, and its claimed value
    int claimed;
    int low, high;  // what it can pay
};

const Claim kClaims[] = {
    {"login reward", "wait 1.5\ntap 512 230\nwait 2\ntap 282 429\nwait 1\nquit\n",
     reef::CoinCause::LoginReward, "LoginDays", 1, 220, 220},
    // 03:33 in UTC+8 under the fixed clock: the 02:00 chest, VIP 1.
    {"free-gold chest",
     "wait 1.5\ntap 512 230\nwait 2\ntap 178 68\nwait 1.5\ntap 672 450\nwait 1\nquit\n",
     reef::CoinCause::FreeGold, "zd_jiangli_2", 1, 200, 399},
};

// Entries of a cause and the sum of all coin amounts in the journal.
std::pair<int, long long> journal(const fs::path& data, reef::CoinCause cause) {
    std::istringstream in(readFile(data / reef::CoinJournal::kFileName));
    int count = 0;
    long long sum = 0;
    for (std::string line; std::getline(in, line);) {
        const auto e = reef::CoinJournal::parseLine(line);
        if (!e || e->diamonds) continue;
        sum += e->amount;
        if (e->cause == cause) ++count;
    }
    return {count, sum};
}

class ClaimKill : public ::testing::TestWithParam<Claim> {
  protected:
    std::optional<int> run(const fs::path& data, const std::string& script,
                           const std::string& killAfter = "") {
        writeFile(tmp_ / "run.script", script);
        auto args = gameArgs(data, tmp_ / "reefshot.conf");
        args.insert(args.end(), {"--package", packageDir().string(), "--script",
                                 (tmp_ / "run.script").string()});
        if (!killAfter.empty()) ::setenv("REEFSHOT_KILL_AFTER_WRITES", killAfter.c_str(), 1);
        Game game(args, tmp_ / "log");
        ::unsetenv("REEFSHOT_KILL_AFTER_WRITES");
        return game.wait(60);
    }
    TempDir tmp_;
};

TEST_P(ClaimKill, PaidAndMarkedOrNeitherAtEveryWrite) {
    ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
    const Claim& c = GetParam();
    // A folder that has been through the first start; the chest's also has today's login reward.
    const fs::path primed = tmp_ / "primed";
    fs::create_directories(primed);
    const std::string start = "wait 1.5\ntap 512 230\nwait 2\n";
    ASSERT_EQ(
        run(primed, start + (c.cause == reef::CoinCause::FreeGold ? "tap 282 429\nwait 3\n" : "") +
                        "quit\n"),
        0)
        << readFile(tmp_ / "log");
    const long long before = fileNumber(primed / "gameMoney.txt");

    int kills = 0, paid = 0;
    bool finished = false;
    for (int n = 1; n <= 200 && !finished; ++n) {
        const fs::path data = tmp_ / "data";
        fs::remove_all(data);
        fs::copy(primed, data, fs::copy_options::recursive);
        const auto status = run(data, c.script, std::to_string(n));
        ASSERT_TRUE(status) << "write " << n << ": the run hung";
        if (*status == 0) {
            finished = true;  // fewer writes than n: the whole claim ran
        } else {
            ASSERT_EQ(*status, 128 + SIGKILL) << "write " << n << "\n" << readFile(tmp_ / "log");
            ++kills;
        }
        // The next start reads the journal back (the title is enough).
        ASSERT_EQ(run(data, "wait 1\nquit\n"), 0) << readFile(tmp_ / "log");

        const long long coins = fileNumber(data / "gameMoney.txt");
        engine::Settings settings;
        ASSERT_TRUE(settings.open(data / "settings.txt")) << "write " << n;
        const bool marked = settings.getInt(c.flag) == c.claimed;
        const long long gain = coins - before;
        const auto [entries, sum] = journal(data, c.cause);
        SCOPED_TRACE(std::string(c.name) + ", killed after write " + std::to_string(n));
        if (marked) {
            ++paid;
            EXPECT_GE(gain, c.low);
            EXPECT_LE(gain, c.high);
            EXPECT_EQ(entries, 1);
        } else {
            EXPECT_EQ(gain, 0);
            EXPECT_EQ(entries, 0);
        }
        EXPECT_EQ(sum, coins);
    }
    EXPECT_TRUE(finished) << "the claim never ran to its end";
    EXPECT_GT(paid, 0);
    EXPECT_GT(kills, 2);
    std::printf("[ figures ] %s: %d kills, paid and marked after %d of them\n", c.name, kills,
                paid - 1);
}

INSTANTIATE_TEST_SUITE_P(Claims, ClaimKill, ::testing::ValuesIn(kClaims),
                         [](const ::testing::TestParamInfo<Claim>& p) {
                             return p.param.cause == reef::CoinCause::LoginReward ? "LoginReward"
                                                                                  : "FreeGoldChest";
                         });

}  // namespace
}  // namespace reliability
