// Claim times far in the future: a save an older version wrote from a hostile server time (the
// next login reward and the chests' day in 2100) is repaired at start and claims today once; a
// player who sets the device clock forward, claims, and sets it back never claims twice on the
// repaired save either. Each visit is the real game under a fixed device clock, tapping today's
// login cell and the 02:00 chest; the journal tells what each visit paid.
#include <gtest/gtest.h>

#include <sstream>

#include "core/coin_journal.h"
#include "engine/res/settings.h"
#include "reliability/game_run.h"

namespace reliability {
namespace {

constexpr long long kDay = 86400;
// The tests' device clock: 03:33 in UTC+8, so the open chest is the 02:00 one.
constexpr long long kToday = 1766000000;
// 2100-01-01 00:00 in UTC+8, where the old fault put the next claims.
constexpr long long k2100 = 4102416000;

// The hall, today's login cell, the free-gold panel and the 02:00 chest.
constexpr const char* kClaims =
    "wait 1.5\ntap 512 230\nwait 2\ntap 282 429\nwait 3\ntap 178 68\nwait 1.5\ntap 672 450\n"
    "wait 1\nkey back\nwait 1\nquit\n";

struct Visit {
    long long days;  // the device clock this many days from today
    int login;       // login rewards it pays
    int chests;      // chests it pays
};

struct Case {
    const char* name;
    std::vector<std::pair<std::string, long long>> settings;  // of the save before the visits
    std::vector<Visit> visits;
};

const Case kCases[] = {
    {"SaveFrom2100",
     {{"prevTime", k2100},
      {"zd_jiangli_time", k2100},
      {"zd_jiangli_2", 1},
      {"zd_paid_period", k2100 - kDay + 7200}},
     {{0, 1, 1}, {0, 0, 0}, {1, 1, 1}}},
    // Within the reach of a real claim: nothing to repair, and nothing paid twice.
    {"ClockForwardADayAndBack", {}, {{0, 1, 1}, {1, 1, 1}, {0, 0, 0}, {1, 0, 0}}},
    // Beyond it: the claim made on the clock a month ahead stands as one made today.
    {"ClockForwardAMonthAndBack", {}, {{0, 1, 1}, {30, 1, 1}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ClaimTimeRepair : public ::testing::TestWithParam<Case> {};

TEST_P(ClaimTimeRepair, PaysOncePerDayWhateverTheSavedTimes) {
    ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
    const Case& c = GetParam();
    TempDir tmp;
    const fs::path data = tmp / "data";
    fs::create_directories(data);
    auto run = [&](long long clock, const std::string& script) {
        writeFile(tmp / "run.script", script);
        auto args = gameArgs(data, tmp / "reefshot.conf");
        *(std::find(args.begin(), args.end(), "--clock") + 1) = std::to_string(clock);
        args.insert(args.end(), {"--package", packageDir().string(), "--script",
                                 (tmp / "run.script").string()});
        return Game(args, tmp / "log").wait(60);
    };
    // A first start, then the save's own times.
    ASSERT_EQ(run(kToday, "wait 1\nquit\n"), 0) << readFile(tmp / "log");
    if (!c.settings.empty()) {
        engine::Settings s;
        ASSERT_TRUE(s.open(data / "settings.txt"));
        for (const auto& [key, value] : c.settings) s.setInt64(key, value);
        ASSERT_TRUE(s.flushAndWait());
    }
    std::size_t seen = 0;  // journal entries read so far
    for (std::size_t v = 0; v < c.visits.size(); ++v) {
        const Visit& visit = c.visits[v];
        SCOPED_TRACE("visit " + std::to_string(v + 1) + ", " + std::to_string(visit.days) +
                     " days ahead");
        {
            // A full week claimed: the calendar offers day 1, the cell the visit taps.
            engine::Settings s;
            ASSERT_TRUE(s.open(data / "settings.txt"));
            s.setInt("LoginDays", 7);
            ASSERT_TRUE(s.flushAndWait());
        }
        ASSERT_EQ(run(kToday + visit.days * kDay, kClaims), 0) << readFile(tmp / "log");
        int login = 0, chests = 0;
        std::istringstream in(readFile(data / reef::CoinJournal::kFileName));
        std::size_t n = 0;
        for (std::string line; std::getline(in, line);) {
            const auto e = reef::CoinJournal::parseLine(line);
            if (!e || n++ < seen) continue;
            login += e->cause == reef::CoinCause::LoginReward;
            chests += e->cause == reef::CoinCause::FreeGold;
        }
        seen = n;
        EXPECT_EQ(login, visit.login) << "login rewards paid";
        EXPECT_EQ(chests, visit.chests) << "chests paid";
    }
}

INSTANTIATE_TEST_SUITE_P(Clocks, ClaimTimeRepair, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) { return p.param.name; });

}  // namespace
}  // namespace reliability
