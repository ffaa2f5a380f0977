// The adversarial run: a player after more coins than the rules give. The bot plays (rooms left
// and entered at its own random moments, login rewards claimed), a script opens free-gold
// chests and another buys coins and plays the fruit table (gambling, collecting and leaving
// at random moments), with the device clock jumping forward and back across midnights between
// runs, and runs killed with SIGKILL at random moments. The game server on 127.0.0.1 answers the
// time with hostile values (the largest 64-bit number, 2100, a week off, negative, garbage), and
// some runs start a second copy on the same folder while the first plays, which must be turned
// away. Afterwards the coin journal adds up to the record, no difference was found at any start,
// and no reward paid twice in its period: one login reward a day, one chest a two-hour slot.
// REEFSHOT_ADVERSARIAL_RUNS sets the number of runs (8 by default; scripts/adversarial runs
// more).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <set>

#include "core/coin_journal.h"
#include "reliability/game_run.h"

namespace reliability {
namespace {

constexpr long long kBase = 1766000000;  // 03:33:20 in UTC+8
constexpr long long kDay = 86400;
constexpr long long kUtc8 = 8 * 3600;

// A game server that answers "/time.php" with whatever time it is told to, and every other
// request with 404.
class TimeServer {
  public:
    TimeServer() {
        listen_ = listenLoopback(&port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~TimeServer() {
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void setTime(std::string body) {
        std::lock_guard lock(mutex_);
        time_ = std::move(body);
    }
    int timeAnswers() const { return answered_; }

  private:
    void serve() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            std::string request;
            char buf[4096];
            for (int waited = 0; request.find("\r\n\r\n") == std::string::npos && waited < 100;) {
                pollfd c{fd, POLLIN, 0};
                if (::poll(&c, 1, 20) <= 0) {
                    ++waited;
                    continue;
                }
                const auto n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            std::string answer =
                "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            if (request.starts_with("GET /time.php")) {
                std::lock_guard lock(mutex_);
                answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(time_.size()) +
                         "\r\nConnection: close\r\n\r\n" + time_;
                ++answered_;
            }
            ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(fd);
        }
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> answered_{0};
    std::mutex mutex_;
    std::string time_;
    std::thread thread_;
};

int runsWanted() {
    const char* env = std::getenv("REEFSHOT_ADVERSARIAL_RUNS");
    return env && std::atoi(env) > 0 ? std::atoi(env) : 8;
}

TEST(AdversarialRun, TheJournalAddsUpAndNoRewardPaysTwiceInItsPeriod) {
    ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
    TempDir tmp;
    const fs::path data = tmp / "data";
    fs::create_directories(data);
    std::mt19937 gen(20261226);
    // Days around the first one, forward and back; some runs start just before midnight.
    const int dayShift[] = {0, 1, -1, 2, 0, -2, 3, 1, -1, 0};
    const int runs = runsWanted();
    int kills = 0, chestRuns = 0, botRuns = 0, fruitRuns = 0, restores = 0, turnedAway = 0;
    TimeServer server;
    double gameSeconds = 0;
    for (int i = 0; i < runs; ++i) {
        const long long day = dayShift[gen() % std::size(dayShift)];
        const bool nearMidnight = gen() % 3 == 0;
        // 23:59:40 of the day before, or 03:33:20 (the chest script's slot).
        const long long clock = kBase + day * kDay - (nearMidnight ? 3 * 3600 + 33 * 60 + 40 : 0);
        // Times no server should send: each must pay nothing and lock nobody out.
        const std::string hostileTimes[] = {"9223372036854775807",
                                            "4102444800",
                                            std::to_string(clock + 7 * kDay),
                                            std::to_string(clock - 7 * kDay),
                                            "-5",
                                            "1e9",
                                            "99999999999999999999999",
                                            "soon"};
        server.setTime(hostileTimes[gen() % std::size(hostileTimes)]);
        auto args = gameArgs(data, tmp / "reefshot.conf", server.url());
        args[5] = std::to_string(clock);  // "--clock" value
        args.insert(args.end(),
                    {"--package", packageDir().string(), "--seed", std::to_string(i + 1)});
        const bool chest = !nearMidnight && gen() % 3 == 0;
        const bool fruit = !chest && gen() % 3 == 0;
        if (fruit) {
            // The fruit table: stakes, GO, then at a random moment a gamble on big or small,
            // collect or EXIT, whatever the lamps are doing.
            auto wait = [&] { return "wait " + std::to_string(0.2 + (gen() % 50) / 10.0) + "\n"; };
            // The table plays from 30000 coins: one purchase from its shop (approved) first.
            std::string script =
                "wait 1.5\ntap 512 230\nwait 2\ntap 282 429\nwait 3\n"
                "tap 440 718\nwait 2\ntap 908 676\nwait 1.5\ntap 712 271\n"
                "wait 3\ntap 888 544\nwait 1\n";
            for (int play = 0; play < 3; ++play) {
                script +=
                    "tap 800 198\nwait 0.3\ntap 718 198\nwait 0.3\ntap 636 198\n"
                    "wait 0.3\ntap 918 185\n" +
                    wait();
                script += gen() % 2 ? "tap 742 430\n" : "tap 642 430\n";  // big or small
                script += wait();
                script += gen() % 3 == 0 ? "tap 52 676\nwait 2\ntap 440 718\nwait 2\n"  // EXIT
                                         : "tap 918 185\n" + wait();  // GO: collect
            }
            writeFile(tmp / "fruit.script", script + "tap 52 676\nwait 1\nquit\n");
            args.insert(args.end(),
                        {"--store", "approve", "--script", (tmp / "fruit.script").string()});
            ++fruitRuns;
            gameSeconds += 25;
        } else if (chest) {
            writeFile(tmp / "chest.script",
                      "wait 1.5\ntap 512 230\nwait 2\ntap 282 429\nwait 3\ntap 178 68\nwait 1.5\n"
                      "tap 672 450\nwait 1\nkey back\nwait 1\nquit\n");
            args.insert(args.end(), {"--script", (tmp / "chest.script").string()});
            ++chestRuns;
            gameSeconds += 12;
        } else {
            const int seconds = 15 + static_cast<int>(gen() % 40);
            args.insert(args.end(), {"--autoplay", "--run-for", std::to_string(seconds)});
            ++botRuns;
            gameSeconds += seconds;
        }
        Game game(args, tmp / "log");
        ASSERT_TRUE(game.started());
        // A second copy of the same run on the same folder while the first plays: it says so
        // and leaves, or, when the first has ended already, plays as the next run.
        if (gen() % 4 == 0 && waitFor([&] { return folderHeld(data); }, 20)) {
            Game second(args, tmp / "second.log");
            const auto status = second.wait(120);
            ASSERT_TRUE(status) << "run " << i << ": the second copy hung";
            if (*status == 1) {
                ++turnedAway;
                EXPECT_NE(readFile(tmp / "second.log").find("another copy is already running"),
                          std::string::npos)
                    << readFile(tmp / "second.log");
            } else {
                ASSERT_EQ(*status, 0) << readFile(tmp / "second.log").substr(0, 3000);
            }
        }
        const bool kill = gen() % 2 == 0;
        if (kill) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200 + gen() % 2500));
            game.kill(SIGKILL);
        }
        const auto status = game.wait(120);
        ASSERT_TRUE(status) << "run " << i << " hung";
        if (*status == 128 + SIGKILL) {
            ++kills;
        } else {
            ASSERT_EQ(*status, 0) << "run " << i << "\n" << readFile(tmp / "log").substr(0, 3000);
        }
        // A kill between a journal line and its record file is put right at the next start (a
        // restore); a figure the journal cannot explain is a difference.
        const std::string log = readFile(tmp / "log");
        if (log.find("a lost write, restored") != std::string::npos) ++restores;
        EXPECT_EQ(log.find("changed outside the game"), std::string::npos)
            << "run " << i << " found a difference at start:\n"
            << log.substr(0, 2000);
    }
    // One more start reads the journal back after the last kill.
    writeFile(tmp / "title.script", "wait 1\nquit\n");
    auto args = gameArgs(data, tmp / "reefshot.conf");
    args.insert(args.end(),
                {"--package", packageDir().string(), "--script", (tmp / "title.script").string()});
    Game last(args, tmp / "log");
    ASSERT_EQ(last.wait(60), 0) << readFile(tmp / "log");
    EXPECT_EQ(readFile(tmp / "log").find("changed outside the game"), std::string::npos);
    if (readFile(tmp / "log").find("a lost write, restored") != std::string::npos) ++restores;

    std::istringstream in(readFile(data / reef::CoinJournal::kFileName));
    std::map<std::string, int> byCause;
    std::map<long long, int> loginsByDay, chestsBySlot;
    long long coins = 0, diamonds = 0;
    int entries = 0;
    long long folded = 0;  // entries up to this number are in the checkpoint's totals
    for (std::string line; std::getline(in, line);) {
        if (reef::CoinJournal::parseVisit(line)) continue;
        if (const auto k = reef::CoinJournal::parseCheckpoint(line)) {
            // A long run is folded at a start: its totals stand for the entries gone.
            folded = k->seq;
            coins = diamonds = entries = 0;
            byCause.clear();
            for (const bool d : {false, true}) {
                const auto& t = k->totals[d ? 1 : 0];
                for (std::size_t c = 0; c < t.sum.size(); ++c) {
                    (d ? diamonds : coins) += t.sum[c];
                    entries += static_cast<int>(t.count[c]);
                    if (t.count[c] == 0) continue;
                    byCause[std::string(reef::kCoinCauseNames[c]) + (d ? " (diamonds)" : "")] +=
                        static_cast<int>(t.count[c]);
                    EXPECT_NE(static_cast<reef::CoinCause>(c), reef::CoinCause::Reconcile);
                }
            }
            continue;
        }
        const auto e = reef::CoinJournal::parseLine(line);
        ASSERT_TRUE(e) << "a journal line that does not read: " << line;
        // Older changes a fold kept for the history count in its totals already; their times
        // still count for the rules of each period.
        if (e->seq > folded) {
            ++entries;
            (e->diamonds ? diamonds : coins) += e->amount;
            ++byCause[std::string(reef::causeName(e->cause)) + (e->diamonds ? " (diamonds)" : "")];
        }
        const long long local = e->time + kUtc8;
        if (e->cause == reef::CoinCause::LoginReward) ++loginsByDay[local / kDay];
        if (e->cause == reef::CoinCause::FreeGold) ++chestsBySlot[local / 7200];
        EXPECT_NE(e->cause, reef::CoinCause::Reconcile) << line;
    }
    EXPECT_EQ(coins, fileNumber(data / "gameMoney.txt"));
    EXPECT_EQ(diamonds, fileNumber(data / "nengLiang.txt"));
    for (const auto& [day, n] : loginsByDay) EXPECT_EQ(n, 1) << "login rewards on day " << day;
    for (const auto& [slot, n] : chestsBySlot) EXPECT_EQ(n, 1) << "chests in slot " << slot;
    EXPECT_GT(loginsByDay.size(), 1u);
    EXPECT_GT(turnedAway, 0) << "no second copy met a running first";
    EXPECT_GT(server.timeAnswers(), 0);

    std::printf(
        "[ figures ] runs %d (bot %d, chest script %d, fruit script %d), killed %d, lost "
        "writes restored %d, second copies turned away %d, hostile server times %d, game time "
        "%.0f s, journal entries %d, coins %lld, diamonds %lld\n",
        runs, botRuns, chestRuns, fruitRuns, kills, restores, turnedAway, server.timeAnswers(),
        gameSeconds, entries, coins, diamonds);
    for (const auto& [cause, n] : byCause)
        std::printf("[ figures ]   %-22s %d\n", cause.c_str(), n);
}

}  // namespace
}  // namespace reliability
