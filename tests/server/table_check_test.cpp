// Operator tables: what set-table refuses, and the returns check-table reports.
#include "table_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/server_process.h"

namespace {

using reefserver::GailvTable;

std::string fullTable(double chance) {
    std::string t;
    for (int i = 0; i < 78; ++i) t += std::to_string(chance).substr(0, 6) + "%";
    return t + "25%50%20%50%15%50%10%50%60%1%0%-";
}

TEST(TableCheck, MalformedTablesAreNamed) {
    const std::vector<std::pair<std::string, std::string>> bad{
        {"10%abc%-", "field 2 ("},  // counted from 1, as the README and the console count
        {"10%20", "after the last"},
        {"10%20%-x", "after the closing"},
        {"1234567890%-", "field 1 ("},
        {"101%-", "outside 0 to 100"},
        {std::string("10%\n20%-"), "field 2 ("},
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
    for (const auto& [text, ok] : std::vector<std::pair<std::string, bool>>{
             {"0.5%0.6%", true}, {"", true}, {"0.5%0.6", false}, {"x%", false}, {std::string(16 * 2, '1'), false}})
        EXPECT_EQ(reefserver::validBossTable(text, nullptr), ok) << text;
}

TEST(TableCheck, ReturnsAreChanceTimesMultiplierWeightedByPeriod) {
    const GailvTable t = GailvTable::builtIn();
    EXPECT_NEAR(reefserver::fishReturn(t, 0, 0), 0.525 * 2, 1e-9);
    EXPECT_NEAR(reefserver::fishReturn(t, 2, 25), 0.0015 * 300, 1e-9);
    EXPECT_NEAR(reefserver::periodReturn(t, 0), 0.008 * 150, 1e-9);  // type 24 pays best
    EXPECT_NEAR(reefserver::periodReturn(t, 1), 0.95, 1e-3);
    // First room: periods 25 / 25 / 50 %.
    EXPECT_NEAR(reefserver::roomReturn(t, 0),
                0.25 * reefserver::periodReturn(t, 0) + 0.25 * reefserver::periodReturn(t, 1) +
                    0.5 * reefserver::periodReturn(t, 2),
                1e-9);
    // A short answer changes only the fields it holds.
    const auto shortTable = reefserver::parseGailv("10%20%-", nullptr);
    ASSERT_TRUE(shortTable);
    EXPECT_NEAR(reefserver::fishReturn(*shortTable, 0, 1), 0.4, 1e-9);
    EXPECT_NEAR(reefserver::fishReturn(*shortTable, 1, 1), 0.95, 1e-9);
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
    EXPECT_EQ(testsupport::runAdmin(db, {"set-table", "boss", file("0.5%zz%")}), 2);
    std::string report;
    EXPECT_EQ(testsupport::runAdmin(db, {"check-table", "gailv", file("-")}, &report), 0);
    EXPECT_NE(report.find("105.0%"), std::string::npos) << report;  // the built-in period 1
    EXPECT_NE(report.find("first room"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
