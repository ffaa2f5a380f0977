// The command line: every automation option, bad values, unknown options and added options.
#include <gtest/gtest.h>

#include "engine/backend/app_options.h"

namespace engine {
namespace {

// Passes argument lists to parseAppOptions and checks the options it returns, or the error text
// when it refuses them. The program can add its own options through ExtraOption entries, whose
// callbacks receive the value and decide whether it is acceptable. The same entries go to
// appUsage, so added options show up in the help.
TEST(AppOptions, ReadsEveryOption) {
    std::string error;
    const auto o =
        parseAppOptions({"--headless", "--fixed-dt", "--seed", "42", "--clock", "1700000000",
                         "--data-dir", "/tmp/d", "--package", "pkg", "--script", "s.txt",
                         "--run-for", "2.5", "--state-out", "out.json"},
                        {}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->fixedDt);
    // The seed is optional, and an unset optional never equals a number, so this also proves that
    // it was set.
    EXPECT_EQ(o->seed, 42u);
    EXPECT_EQ(o->clock, 1700000000);
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->packageDir, "pkg");
    EXPECT_EQ(o->script, "s.txt");
    EXPECT_EQ(o->runFor, 2.5);
    EXPECT_EQ(o->stateOut, "out.json");
    EXPECT_FALSE(o->help);
    const auto none = parseAppOptions({}, {}, error);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->headless);
    EXPECT_FALSE(none->seed);
    EXPECT_FALSE(none->runFor);
}

TEST(AppOptions, RejectsBadInputWithOneLine) {
    // Each row is one complete command line: an unknown option, a missing value, values that are
    // malformed, negative or not finite, an empty folder and a stray word.
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"},    {"--seed"},          {"--seed", "x"},      {"--seed", "-3"},
        {"--clock", "soon"}, {"--run-for", "-1"}, {"--run-for", "nan"}, {"--run-for", "2s"},
        {"--data-dir", ""},  {"extra"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(parseAppOptions(args, {}, error)) << args[0];
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(AppOptions, GameAddedOptions) {
    std::string server;
    bool autoplay = false;
    // An empty value name marks a plain switch: --autoplay consumes no argument, and its callback
    // accepts by returning the true it has just assigned.
    const std::vector<ExtraOption> extras = {
        {"--server", "URL", "game server",
         [&](const std::string& v) {
             server = v;
             return v.starts_with("http");
         }},
        {"--autoplay", "", "a bot plays", [&](const std::string&) { return autoplay = true; }},
    };
    std::string error;
    ASSERT_TRUE(parseAppOptions({"--server", "http://127.0.0.1:9", "--autoplay"}, extras, error))
        << error;
    EXPECT_EQ(server, "http://127.0.0.1:9");
    EXPECT_TRUE(autoplay);
    EXPECT_FALSE(parseAppOptions({"--server", "ftp://x"}, extras, error));
    EXPECT_FALSE(parseAppOptions({"--server"}, extras, error));
    const std::string usage = appUsage("reefshot", extras);
    for (const char* name : {"--headless", "--script", "--state-out", "--server", "--autoplay"}) {
        EXPECT_NE(usage.find(name), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace engine
