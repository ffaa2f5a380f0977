// The player's configuration file.

#include "desktop/desktop_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace reef {
namespace {

// Feeds text to DesktopConfig::parse, sizes to parseWindowSize and a real path to
// DesktopConfig::load. A refused text gives a result that tests false, and the error then starts
// with the name passed as second argument and the number of the bad line. A missing file is
// created by load, and a later load of the same path sees what was added since.
TEST(DesktopConfig, DocumentedDefaultsParseToTheDefaults) {
    std::string error;
    const auto c = DesktopConfig::parse(DesktopConfig::documentedDefaults(), "x", error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->server, DesktopConfig{}.server);
    EXPECT_EQ(c->promoCode, "135724");
    EXPECT_EQ(c->store, "ask");
    EXPECT_TRUE(c->reviewUrl.empty());
}

TEST(DesktopConfig, ReadsEveryKey) {
    std::string error;
    // The text mixes layouts that must all be accepted: spaces around key and value, a comment, a
    // blank line, a CRLF ending and an empty more_games_url. The expected values keep neither
    // outer spaces nor the carriage return.
    const auto c = DesktopConfig::parse(
        "  server = https://games.example:8443 \n# note\n\nreview_url=https://r.example/app\r\n"
        "follow_url = http://f.example\nmore_games_url =\npromo_code = SUMMER24\nstore = decline\n",
        "x", error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->server, "https://games.example:8443");
    EXPECT_EQ(c->reviewUrl, "https://r.example/app");
    EXPECT_EQ(c->followUrl, "http://f.example");
    EXPECT_EQ(c->moreGamesUrl, "");
    EXPECT_EQ(c->promoCode, "SUMMER24");
    EXPECT_EQ(c->store, "decline");
}

TEST(DesktopConfig, BadLinesNameTheLineAndKey) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Blank lines count: the bad store value follows an empty line, so its message says conf:2.
    // Only the start of each message is compared.
    for (const Case& k : {
             Case{"server = ftp://x\n", "conf:1: bad value for server"},
             Case{"\nstore = maybe\n", "conf:2: bad value for store"},
             Case{"review_url = javascript:alert(1)\n", "conf:1: bad value for review_url"},
             Case{"promo_code =\n", "conf:1: bad value for promo_code"},
             Case{"colour = red\n", "conf:1: unknown key colour"},
             Case{"just words\n", "conf:1: expected"},
         }) {
        std::string error;
        EXPECT_FALSE(DesktopConfig::parse(k.text, "conf", error)) << k.text;
        EXPECT_EQ(error.rfind(k.message, 0), 0u) << error;
    }
}

TEST(DesktopConfig, WindowSizeTakesWidthByHeightWithinBounds) {
    using Size = std::optional<std::pair<int, int>>;
    struct Case {
        const char* text;
        Size want;
    };
    // Both limits are inclusive: width 200 and height 8192 pass, 199 and 8193 fail. A sign, a
    // space, a capital X or a third number spoils the whole text, and a width too large for an int
    // is refused.
    for (const Case& k : {
             Case{"1024x768", Size{{1024, 768}}},
             Case{"1024x439", Size{{1024, 439}}},
             Case{"200x8192", Size{{200, 8192}}},
             Case{"199x768", std::nullopt},
             Case{"1024x8193", std::nullopt},
             Case{"1024", std::nullopt},
             Case{"x768", std::nullopt},
             Case{"1024x", std::nullopt},
             Case{"1024X768", std::nullopt},
             Case{"+1024x768", std::nullopt},
             Case{"1024x-768", std::nullopt},
             Case{"1024x768x2", std::nullopt},
             Case{"99999999999x768", std::nullopt},
             Case{" 1024x768", std::nullopt},
         }) {
        EXPECT_EQ(parseWindowSize(k.text), k.want) << k.text;
    }
}

TEST(DesktopConfig, MissingFileIsWrittenWithDocumentedDefaults) {
    const auto dir = std::filesystem::temp_directory_path() / ("reefconf-" + std::to_string(getpid()));
    const auto path = dir / "reefshot/reefshot.conf";
    std::string error;
    ASSERT_TRUE(DesktopConfig::load(path, error)) << error;
    ASSERT_TRUE(std::filesystem::exists(path));
    // The temporary stream closes at the end of this statement, so the added line is in the file
    // before the second load reads it.
    std::ofstream(path, std::ios::app) << "store = approve\n";
    const auto again = DesktopConfig::load(path, error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->store, "approve");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace reef
