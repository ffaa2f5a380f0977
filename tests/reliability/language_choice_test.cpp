// The language through the real game on a Chinese system: the first start plays in Chinese and
// keeps no choice; the player's English in the settings panel is on disk as soon as it is made
// (the run is killed right then) and wins over the locale from the next start on; --lang zh
// plays one run in Chinese and leaves the choice alone.
#include <gtest/gtest.h>

#include <cstdlib>

#include "reliability/game_run.h"

namespace reliability {
namespace {

// The locale of the runs, and the test's own back afterwards.
class ChineseSystem {
  public:
    ChineseSystem() {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = std::getenv(name);
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("LANG", "zh_CN.UTF-8", 1);
    }
    ~ChineseSystem() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The language played, the dump's last entry (the settings before it may hold the key too).
std::string languageOf(const std::string& state) {
    const std::string key = "\n  \"language\": \"";
    const auto at = state.rfind(key);
    return at == std::string::npos ? "" : state.substr(at + key.size(), 2);
}

TEST(LanguageChoice, LocaleFirstThenThePlayersChoiceKeptThroughAKill) {
    ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
    ChineseSystem zh;
    TempDir tmp;
    const fs::path data = tmp / "data";
    fs::create_directories(data);
    const auto run = [&](std::vector<std::string> extra, const std::string& script) {
        writeFile(tmp / "script", script);
        auto args = gameArgs(data, tmp / "reefshot.conf");
        args.insert(args.end(),
                    {"--package", packageDir().string(), "--script", (tmp / "script").string(),
                     "--state-out", (tmp / "state.json").string()});
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };

    {
        Game first(run({}, "wait 1\nquit\n"), tmp / "log1");
        ASSERT_EQ(first.wait(60), 0) << readFile(tmp / "log1");
        EXPECT_EQ(languageOf(readFile(tmp / "state.json")), "zh");
        EXPECT_EQ(readFile(data / "settings.txt").find("language="), std::string::npos);
    }
    {
        // Title, start, the login reward closed, the settings panel, English.
        Game choosing(run({},
                          "wait 1.5\ntap 512 230\nwait 2\ntap 282 429\nwait 3\n"
                          "tap 534 718\nwait 1.5\ntap 636 321\nwait 60\nquit\n"),
                      tmp / "log2");
        ASSERT_TRUE(choosing.started());
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (readFile(data / "settings.txt").find("language=en") == std::string::npos &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        choosing.kill(SIGKILL);
        EXPECT_EQ(choosing.wait(10), 128 + SIGKILL);
        ASSERT_NE(readFile(data / "settings.txt").find("language=en"), std::string::npos)
            << readFile(tmp / "log2");
    }
    {
        Game after(run({}, "wait 1\nquit\n"), tmp / "log3");
        ASSERT_EQ(after.wait(60), 0) << readFile(tmp / "log3");
        EXPECT_EQ(languageOf(readFile(tmp / "state.json")), "en");
    }
    {
        Game once(run({"--lang", "zh"}, "wait 1\nquit\n"), tmp / "log4");
        ASSERT_EQ(once.wait(60), 0) << readFile(tmp / "log4");
        EXPECT_EQ(languageOf(readFile(tmp / "state.json")), "zh");
        EXPECT_NE(readFile(data / "settings.txt").find("language=en"), std::string::npos);
    }
    Game bad(run({"--lang", "fr"}, "quit\n"), tmp / "log5");
    EXPECT_EQ(bad.wait(60), 2);
    EXPECT_NE(readFile(tmp / "log5").find("--lang"), std::string::npos) << readFile(tmp / "log5");
}

}  // namespace
}  // namespace reliability
