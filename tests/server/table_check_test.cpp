// Operator tables: what set-table refuses, and the returns check-table reports.
#include "table_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/server_process.h"

namespace {

using reefserver::GailvTable;

// Tests operator tables at three levels: the parsers that accept or refuse text, the returns
// computed from a parsed GailvTable, and the admin command that applies both to a file. fullTable
// supplies a complete table, one chance repeated 78 times and then 11 fixed fields, 89 in all. The
// chance is cut to six characters, so 60 becomes "60.000" and 0.2 becomes "0.2000".
std::string fullTable(double chance) {
    std::string t;
    for (int i = 0; i < 78; ++i) t += std::to_string(chance).substr(0, 6) + "%";
    return t + "25%50%20%50%15%50%10%50%60%1%0%-";
}

TEST(TableCheck, MalformedTablesAreNamed) {
    const std::vector<std::pair<std::string, std::string>> bad{
        {"10%abc%-", "field 1"},
        {"10%20", "after the last"},
        {"10%20%-x", "after the closing"},
        {"1234567890%-", "field 0"},
        {"101%-", "outside 0 to 100"},
        {std::string("10%\n20%-"), "field 1"},
        {fullTable(1) + "", ""},  // well formed
    };
    for (const auto& [text, why] : bad) {
        std::string error;
        const auto t = reefserver::parseGailv(text, &error);
        if (why.empty()) EXPECT_TRUE(t) << error;
        else {
            EXPECT_FALSE(t) << text;
            EXPECT_NE(error.find(why), std::string::npos) << text << ": " << error;
        }
    }
    std::string tooMany;
    for (int i = 0; i < 90; ++i) tooMany += "1%";
    EXPECT_FALSE(reefserver::parseGailv(tooMany, nullptr));
    EXPECT_FALSE(reefserver::parseGailv("10%20%30%" + std::string(75 * 2, '1'), nullptr));
    // strtod reads "nan" and "inf", and NaN passes every range check.
    for (const char* text : {"-nan%-", "10%-nan%-", "1e999%-", "10%-inf%-"})
        EXPECT_FALSE(reefserver::parseGailv(text, nullptr)) << text;
    for (const auto& [text, ok] : std::vector<std::pair<std::string, bool>>{{"0.5%0.6%", true},
                                                                            {"", true},
                                                                            {"0.5%0.6", false},
                                                                            {"x%", false},
                                                                            {"-nan%", false},
                                                                            {"0.2%nan%", false},
                                                                            {"1e999%", false},
                                                                            {std::string(16 * 2, '1'), false}})
        EXPECT_EQ(reefserver::parseBoss(text, nullptr).has_value(), ok) << text;
    // Levels the text leaves out keep the built-in chance.
    const auto boss = reefserver::parseBoss("0.5%0.6%", nullptr);
    ASSERT_TRUE(boss);
    EXPECT_FLOAT_EQ((*boss)[1], 0.6f);
    EXPECT_FLOAT_EQ((*boss)[2], 0.25f);
}

TEST(TableCheck, ReturnsArePricedAsTheGamePays) {
    const GailvTable t = GailvTable::builtIn();
    EXPECT_NEAR(reefserver::fishReturn(t, 0, 0), 0.525 * 2, 1e-6);
    // The room boss pays 300 to 699 shots, 499.5 on average.
    EXPECT_NEAR(reefserver::fishReturn(t, 2, 25), 0.0015 * 499.5, 1e-6);
    EXPECT_NEAR(reefserver::periodReturn(t, 0), 0.008 * 150, 1e-6);  // type 24 pays best
    EXPECT_NEAR(reefserver::periodReturn(t, 1), 0.95, 1e-3);
    // Firing at everything returns less than the small fish do: the bosses and plates, caught
    // rarely, take many of the shots. A more generous boss raises the room's figure.
    for (int g = 0; g < 4; ++g) {
        EXPECT_LT(reefserver::roomReturn(t, g), 0.95) << g;
        EXPECT_GT(reefserver::roomReturn(t, g), 0.8) << g;
    }
    GailvTable generous = t;
    for (auto& row : generous.odds.chance) row[25] = 0.3f;
    EXPECT_GT(reefserver::roomReturn(generous, 0), reefserver::roomReturn(t, 0) + 0.01);
    EXPECT_EQ(reefserver::roomReturn(generous, 3), reefserver::roomReturn(t, 3));  // the boss room's bosses go by the boss table
    // Boss-room bosses pay 250 shots.
    reefserver::BossTable boss{};
    boss.fill(0.25f);
    boss[14] = 1;
    EXPECT_NEAR(reefserver::bossReturn(boss, 1), 0.625, 1e-6);
    EXPECT_NEAR(reefserver::highestBossReturn(boss), 2.5, 1e-6);
    // A short answer changes only the fields it holds.
    const auto shortTable = reefserver::parseGailv("10%20%-", nullptr);
    ASSERT_TRUE(shortTable);
    EXPECT_NEAR(reefserver::fishReturn(*shortTable, 0, 1), 0.4, 1e-6);
    EXPECT_NEAR(reefserver::fishReturn(*shortTable, 1, 1), 0.95, 1e-6);
}

TEST(TableCheck, SetTableRefusesMalformedAlwaysAndGenerousWithoutForce) {
    const auto dir = std::filesystem::temp_directory_path() / ("reeftables-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string db = (dir / "s.db").string();
    auto file = [&](const std::string& text) {
        std::ofstream(dir / "t.txt") << text;
        return (dir / "t.txt").string();
    };
    EXPECT_EQ(testsupport::runAdmin(db, {"set-table", "gailv", file("10%oops%-")}), 2);
    EXPECT_EQ(testsupport::runAdmin(db, {"set-table", "gailv", file("10%oops%-"), "--force"}), 2);
    EXPECT_EQ(testsupport::runAdmin(db, {"set-table", "gailv", file(fullTable(60))}), 2);  // 60 % × 2 = 120 %
    EXPECT_EQ(testsupport::runAdmin(db, {"set-table", "gailv", file(fullTable(60)), "--force"}), 0);
    EXPECT_EQ(testsupport::runAdmin(db, {"set-table", "gailv", file(fullTable(0.2))}), 0);  // at most 60 %
    // A room boss at 0.3 % pays 150 % per coin (300 x 0.3 % looked like 90 %).
    std::string bossAt03;
    for (int k = 0; k < 3; ++k) {
        for (int type = 0; type < 25; ++type) bossAt03 += "0.2%";
        bossAt03 += "0.3%";
    }
    EXPECT_EQ(testsupport::runAdmin(db, {"set-table", "gailv", file(bossAt03 + "-")}), 2);
    EXPECT_EQ(testsupport::runAdmin(db, {"set-table", "gailv", file(bossAt03 + "-"), "--force"}), 0);
    // Boss tables: malformed or non-finite never, above 100 % only with --force.
    for (const char* bad : {"0.5%zz%", "-nan%", "0.2%inf%"}) {
        EXPECT_EQ(testsupport::runAdmin(db, {"set-table", "boss", file(bad)}), 2) << bad;
        EXPECT_EQ(testsupport::runAdmin(db, {"set-table", "boss", file(bad), "--force"}), 2) << bad;
    }
    EXPECT_EQ(testsupport::runAdmin(db, {"set-table", "boss", file("0.3%0.3%1%")}), 2);  // level 3: 250 %
    EXPECT_EQ(testsupport::runAdmin(db, {"set-table", "boss", file("0.3%0.3%1%"), "--force"}), 0);
    EXPECT_EQ(testsupport::runAdmin(db, {"set-table", "boss", file("0.3%0.35%")}), 0);
    std::string report;
    EXPECT_EQ(testsupport::runAdmin(db, {"check-table", "gailv", file("-")}, &report), 0);
    EXPECT_NE(report.find("105.0%"), std::string::npos) << report;  // the built-in period 1
    EXPECT_NE(report.find("74.9%"), std::string::npos) << report;   // the room boss, 0.15 % x 499.5
    EXPECT_NE(report.find("first room"), std::string::npos);
    std::string boss;
    EXPECT_EQ(testsupport::runAdmin(db, {"check-table", "boss", file("0.3%0.3%1%")}, &boss), 0);
    EXPECT_NE(boss.find("250.0%"), std::string::npos) << boss;
    std::string json;
    EXPECT_EQ(testsupport::runAdmin(db, {"check-table", "boss", file("0.3%"), "--json"}, &json), 0);
    EXPECT_EQ(json.rfind("{\"table\":\"boss\",\"levels\":[{\"level\":1,\"chance\":0.3,\"return\":0.75}", 0), 0u)
        << json;
    EXPECT_EQ(testsupport::runAdmin(db, {"check-table", "gailv", file("-"), "--json"}, &json), 0);
    EXPECT_NE(json.find("\"rooms\":\"first\",\"return\":0.9"), std::string::npos) << json;
    std::filesystem::remove_all(dir);
}

}  // namespace
