// The odds through the real game: with the device clock held at one second, two seeds play the
// fruit table differently and one seed plays the same again (the rules used to reseed from the
// clock, so seeds 3 and 11 won the same twelve plays); --print-odds tells the odds of the tables
// in force or of table files.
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

// The figure printed after `"key":` (the first of a list) first found after `from`.
double figureAfter(const std::string& report, const std::string& from, const std::string& key) {
    const std::size_t at = report.find(from);
    const std::size_t k = report.find("\"" + key + "\":", at == std::string::npos ? 0 : at);
    if (at == std::string::npos || k == std::string::npos) return -1;
    const char* figure = report.c_str() + k + key.size() + 3;
    return std::atof(*figure == '[' ? figure + 1 : figure);
}

TEST(PrintOdds, TellsTheGuidesAndTheFruitTablesFiguresForAnyTable) {
    ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
    TempDir tmp;
    const auto odds = [&](std::vector<std::string> files, int* status) {
        std::vector<std::string> args{"--print-odds"};
        args.insert(args.end(), files.begin(), files.end());
        Game game(args, tmp / "odds.json");
        const auto done = game.wait(60);
        *status = done ? *done : -1;
        return readFile(tmp / "odds.json");
    };
    int status = 0;
    const std::string builtIn = odds({}, &status);
    ASSERT_EQ(status, 0) << builtIn;
    const double room1 = figureAfter(builtIn, "\"room\":\"1\"", "return");
    EXPECT_GT(room1, 0.85);
    EXPECT_LT(room1, 0.95);
    EXPECT_GT(figureAfter(builtIn, "\"room\":\"boss\"", "return"), 0.8);
    // Fruit, VIP 1: the apple, and the bet on all eight.
    EXPECT_NEAR(figureAfter(builtIn, "\"vip\":1,", "bets"), 0.9584, 5e-4);
    EXPECT_NEAR(figureAfter(builtIn, "\"vip\":1,", "allEight"), 0.8838, 5e-4);
    // A capture table file is put in force first: room 1 gets its figure.
    std::string table;
    for (int k = 0; k < 3; ++k) {
        for (int type = 0; type < 25; ++type) table += "10%";
        table += "0.3%";
    }
    writeFile(tmp / "gailv.txt", table + "-");
    const std::string generous = odds({(tmp / "gailv.txt").string()}, &status);
    ASSERT_EQ(status, 0) << generous;
    EXPECT_NE(figureAfter(generous, "\"room\":\"1\"", "return"), room1);
    odds({(tmp / "missing.txt").string()}, &status);
    EXPECT_EQ(status, 2);
}

}  // namespace
}  // namespace reliability
