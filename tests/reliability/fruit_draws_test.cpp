// The fruit table's draws through the real game: with the device clock held at one second, two
// seeds play differently and one seed plays the same again (the rules used to reseed from the
// clock, so seeds 3 and 11 won the same twelve plays).
#include <gtest/gtest.h>

#include <sstream>

#include "reliability/game_run.h"

namespace reliability {
namespace {

// Twelve plays of 100 on three fruits at the table, each collected, from a save with coins
// enough; returns the fruit-table entries of the coin journal (cause and amount, in order).
std::string twelvePlays(const TempDir& tmp, int seed, const std::string& save) {
    const fs::path data = tmp / save;
    fs::create_directories(data);
    writeFile(data / "gameMoney.txt", "900000");
    std::string script =
        "wait 1.5\ntap 512 230\nwait 2\ntap 282 429\nwait 2\ntap 440 718\nwait 1\n"
        "tap 440 718\nwait 3\n";
    for (int play = 0; play < 12; ++play)
        script +=
            "tap 800 198\nwait 0.3\ntap 718 198\nwait 0.3\ntap 636 198\nwait 0.3\n"
            "tap 918 185\nwait 9\ntap 918 185\nwait 1\n";
    writeFile(tmp / "fruit.script", script + "quit\n");
    auto args = gameArgs(data, tmp / "reefshot.conf");
    args[3] = std::to_string(seed);  // "--seed" value; the clock stays at one second
    args.insert(args.end(),
                {"--package", packageDir().string(), "--script", (tmp / "fruit.script").string()});
    Game game(args, tmp / "log");
    EXPECT_TRUE(game.started());
    const auto status = game.wait(240);
    EXPECT_TRUE(status && *status == 0) << readFile(tmp / "log").substr(0, 2000);
    std::istringstream journal(readFile(data / "coins.journal"));
    std::string out;
    for (std::string line; std::getline(journal, line);) {
        std::istringstream words(line);
        std::string seq, when, kind, cause, amount;
        words >> seq >> when >> kind >> cause >> amount;
        if (cause.rfind("fruit_", 0) == 0) out += cause + " " + amount + "\n";
    }
    return out;
}

TEST(FruitDraws, SeedsNotTheClockDecideThePlays) {
    ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
    TempDir tmp;
    const std::string three = twelvePlays(tmp, 3, "a");
    // The table played: stakes went in and some plays won.
    ASSERT_NE(three.find("fruit_bet"), std::string::npos) << three;
    ASSERT_NE(three.find("fruit_win"), std::string::npos) << three;
    EXPECT_NE(twelvePlays(tmp, 11, "b"), three);
    EXPECT_EQ(twelvePlays(tmp, 3, "c"), three) << "a seeded run repeats";
}

}  // namespace
}  // namespace reliability
