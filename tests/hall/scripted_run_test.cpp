// The game binary driven from a fresh data folder: a scripted visit from the title through the
// hall and a room back to the hall, and the bot's run repeating itself under the same seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace reef::test {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text value of "key": "value" in the state dump (the dump writes one pair per key).
std::string value(const std::string& json, const std::string& key) {
    const std::string tag = "\"" + key + "\"";
    auto at = json.find(tag);
    if (at == std::string::npos) return "";
    at = json.find(':', at) + 1;
    while (at < json.size() && (json[at] == ' ' || json[at] == '"')) ++at;
    auto end = at;
    while (end < json.size() && json[end] != '"' && json[end] != ',' && json[end] != '\n' &&
           json[end] != '}')
        ++end;
    return json.substr(at, end - at);
}

class ScriptedRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* bin = std::getenv("REEFSHOT_BIN");
        ASSERT_NE(bin, nullptr);
        bin_ = bin;
        ASSERT_TRUE(fs::exists(bin_)) << bin_ << " (build the reefshot target)";
        std::string tmpl = (fs::temp_directory_path() / "reef_run_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Runs the binary headless with fixed frames, a fixed seed and clock, no reachable server.
    int run(const std::string& args, const fs::path& data, const fs::path& state) {
        const std::string cmd = "'" + bin_.string() +
                                "' --headless --fixed-dt --seed 5 --clock 1766000000 "
                                "--server http://127.0.0.1:9 --data-dir '" +
                                data.string() + "' --state-out '" + state.string() + "' " + args +
                                " > '" + (dir_ / "log").string() + "' 2>&1";
        return std::system(cmd.c_str());
    }
    fs::path bin_, dir_;
};

TEST_F(ScriptedRunTest, TitleHallRoomAndBackToTheHall) {
    const fs::path script = dir_ / "visit.script";
    const std::string d = dir_.string();
    std::ofstream(script)
        << "wait 1.5\n"
           "tap 512 230\n"  // start
           "wait 2\n"
           "tap 282 429\n"  // today's login reward
           "wait 3\n"
           "shot " +
               d +
               "/hall.png\n"
               "down 700 422\nmove 650 422\nmove 560 422\nmove 480 422\nup 480 422\n"
               "wait 1.5\n"
               "shot " +
               d +
               "/carousel.png\n"
               "tap 149 422\n"  // back to room 1
               "wait 1.5\n"
               "tap 512 422\n"  // enter it
               "wait 6\n"
               "down 512 500\nwait 15\nmove 300 450\nwait 15\nup 300 450\n"
               "key back\n"
               "wait 5\n"
               "shot " +
               d +
               "/hall_back.png\n"
               "quit\n";
    ASSERT_EQ(run("--script '" + script.string() + "'", dir_ / "data", dir_ / "state.json"), 0)
        << readAll(dir_ / "log");
    const std::string state = readAll(dir_ / "state.json");
    EXPECT_EQ(value(state, "LoginDays"), "1");
    // Thirty seconds of fishing were counted, and coins were spent and won in the room.
    EXPECT_GE(std::atoi(value(state, "onlinetime.txt").c_str()), 30);
    EXPECT_NE(value(state, "gameMoney.txt"), "2220");
    EXPECT_FALSE(value(state, "gameMoney.txt").empty());
    for (const char* shot : {"hall.png", "carousel.png", "hall_back.png"})
        EXPECT_GT(fs::file_size(dir_ / shot), 10000u) << shot;
    EXPECT_NE(readAll(dir_ / "hall.png"), readAll(dir_ / "hall_back.png"));
}

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::string& png) {
    const auto be32 = [&](std::size_t at) {
        int v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png.at(at + i));
        return v;
    };
    return {be32(16), be32(20)};
}

TEST_F(ScriptedRunTest, WindowSizeSetsTheScreenshotShape) {
    const fs::path script = dir_ / "shape.script";
    std::ofstream(script) << "wait 1.5\nshot " + (dir_ / "wide.png").string() + "\nquit\n";
    ASSERT_EQ(run("--window-size 1024x439 --script '" + script.string() + "'", dir_ / "data",
                  dir_ / "state.json"),
              0)
        << readAll(dir_ / "log");
    EXPECT_EQ(pngSize(readAll(dir_ / "wide.png")), std::pair(1024, 439));
    for (const char* bad : {"1024", "0x0", "1024x768x1", "wide"}) {
        EXPECT_NE(run(std::string("--window-size ") + bad, dir_ / "data", dir_ / "state.json"), 0)
            << bad;
        EXPECT_NE(readAll(dir_ / "log").find("--window-size"), std::string::npos) << bad;
    }
}

// Quitting inside a room with shots in the air: leaving credits them, and the state written at
// exit holds the same figures as the save on disk.
TEST_F(ScriptedRunTest, StateWrittenAtExitMatchesTheSaveAfterQuittingInARoom) {
    const fs::path script = dir_ / "quit.script";
    std::ofstream(script) << "wait 1.5\ntap 512 230\nwait 2\ntap 282 429\nwait 3\ntap 512 422\n"
                             "wait 5\ndown 512 500\nwait 12\nquit\n";
    ASSERT_EQ(run("--script '" + script.string() + "'", dir_ / "data", dir_ / "state.json"), 0)
        << readAll(dir_ / "log");
    const std::string state = readAll(dir_ / "state.json");
    for (const char* file : {"gameMoney.txt", "nengLiang.txt", "sendMoney.txt"}) {
        const std::string saved = readAll(dir_ / "data" / file);
        EXPECT_EQ(value(state, file), saved.substr(0, saved.find('\n'))) << file;
    }
    EXPECT_GT(std::atoi(value(state, "onlinetime.txt").c_str()), 3);

    // The journal's totals by cause add up to the coins saved, and name the shots and catches.
    const auto coins = state.find("\"coins\": {", state.find("\"journal\""));
    ASSERT_NE(coins, std::string::npos) << state.substr(state.size() - 600);
    const auto figure = state.find("\"figure\": ", coins);
    long long sum = 0;
    for (auto at = state.find("\"sum\": ", coins); at < figure; at = state.find("\"sum\": ", at + 1))
        sum += std::atoll(state.c_str() + at + 7);
    const std::string saved = readAll(dir_ / "data" / "gameMoney.txt");
    EXPECT_EQ(sum, std::atoll(saved.c_str()));
    EXPECT_EQ(std::atoll(state.c_str() + figure + 10), std::atoll(saved.c_str()));
    for (const char* cause : {"\"shot\"", "\"capture\"", "\"login_reward\""})
        EXPECT_LT(state.find(cause, coins), figure) << cause;
}

TEST_F(ScriptedRunTest, AutoplayRepeatsUnderTheSameSeed) {
    ASSERT_EQ(run("--autoplay --run-for 100", dir_ / "a", dir_ / "a.json"), 0)
        << readAll(dir_ / "log");
    ASSERT_EQ(run("--autoplay --run-for 100", dir_ / "b", dir_ / "b.json"), 0)
        << readAll(dir_ / "log");
    const std::string a = readAll(dir_ / "a.json"), b = readAll(dir_ / "b.json");
    EXPECT_EQ(a, b);
    // The bot got into a room and fished: time was counted there and the record moved on.
    EXPECT_GT(std::atoi(value(a, "onlinetime.txt").c_str()), 30);
    EXPECT_NE(value(a, "LoginDays"), "0");
}

}  // namespace
}  // namespace reef::test
