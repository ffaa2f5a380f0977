// Real server processes on a real database: several instances on one PostgreSQL answering as one,
// and instances killed mid-write on either engine.
#include <gtest/gtest.h>
#include <httplib.h>

#include <sys/wait.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <random>
#include <mutex>
#include <set>
#include <thread>

#include "server/server_process.h"
#include "server/store_engines.h"
#include "database.h"
#include "store.h"

namespace {

using testsupport::Engine;
using testsupport::EngineTest;
using testsupport::runAdmin;
using testsupport::ServerProcess;

// Opens a new connection for each call, so threads share no client. The result is empty when no
// answer came, and callers must test it before reading it.
httplib::Result post(int port, const std::string& path, const std::string& body) {
    httplib::Client c("127.0.0.1", port);
    c.set_connection_timeout(5, 0);
    c.set_read_timeout(10, 0);
    return c.Post(path, body, "application/x-www-form-urlencoded");
}

class Instances : public EngineTest {
protected:
    // The returned vector owns the processes and stops them when it goes. ServerProcess cannot be
    // copied or moved, hence the pointers. The port check is an EXPECT because gtest's ASSERT
    // macros need a function returning void.
    std::vector<std::unique_ptr<ServerProcess>> start(int n, const std::vector<std::string>& options = {}) {
        std::vector<std::unique_ptr<ServerProcess>> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(std::make_unique<ServerProcess>(target(), options));
            EXPECT_GT(out.back()->port(), 0);
        }
        return out;
    }
};

class SeveralInstances : public Instances {};

TEST_P(SeveralInstances, OneUseCodeRedeemedByManyAtOncePaysOnce) {
    ASSERT_EQ(runAdmin(target(), {"create-code", "RUSH", "777", "1", "7"}), 0);
    const auto servers = start(4, {"--db-pool", "4"});
    std::atomic<int> paid{0}, refused{0}, lost{0}, ready{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 200; ++i)
        clients.emplace_back([&, i] {
            // A starting gate: each thread counts itself in and spins until all 200 have arrived.
            // Without it the early threads would finish before the late ones exist, and the
            // redeems would hardly overlap.
            ++ready;
            while (ready < 200) std::this_thread::yield();
            // Spreads the clients evenly, 50 to each server. Missing answers are counted apart
            // from refusals, so a dropped connection cannot pass for a correct "no".
            auto r = post(servers[static_cast<size_t>(i % 4)]->port(), "/google/v1/gift.php", "code=RUSH");
            if (!r) ++lost;
            else if (r->status == 200 && r->body == "777") ++paid;
            else ++refused;
        });
    for (auto& c : clients) c.join();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(refused, 199);
    EXPECT_EQ(lost, 0);
    reefserver::Store store(target());
    // The answers show what the clients were told; these two checks show that the database agrees,
    // with one use gone and one redemption recorded.
    EXPECT_EQ(store.usesLeft("RUSH"), 0);
    EXPECT_EQ(store.redemptions("RUSH"), 1);
}

TEST_P(SeveralInstances, GuessThrottleHoldsAcrossInstances) {
    const auto servers = start(4, {"--wrong-guesses-per-address", "6"});
    std::vector<int> statuses;
    for (int k = 0; k < 16; ++k) {
        // Rotating over four servers gives each one only 4 of the 16 guesses. If every server
        // counted for itself, none would reach the limit of 6 and all answers would be 200. The
        // 429 from the seventh guess on therefore needs a shared count.
        auto r = post(servers[static_cast<size_t>(k % 4)]->port(), "/google/v1/gift.php", "code=W" + std::to_string(k));
        statuses.push_back(r ? r->status : -1);
    }
    const std::vector<int> expected{200, 200, 200, 200, 200, 200, 429, 429, 429, 429, 429, 429, 429, 429, 429, 429};
    EXPECT_EQ(statuses, expected);
}

TEST_P(SeveralInstances, BackupAllowanceHoldsAcrossInstances) {
    const auto servers = start(4, {"--backups-per-user", "5"});
    int stored = 0;
    for (int k = 0; k < 20; ++k) {
        auto r = post(servers[static_cast<size_t>(k % 4)]->port(), "/wopa/jidi/v1.0.0/update_acount.php",
                      "userid=one&gamemoney=" + std::to_string(k));
        ASSERT_TRUE(r);
        if (r->status == 200) ++stored;
        else EXPECT_EQ(r->status, 429);
    }
    EXPECT_EQ(stored, 5);  // not 5 on each instance
    EXPECT_EQ(reefserver::Store(target()).backups("one").size(), 5u);
}

TEST_P(SeveralInstances, AnnouncementsGetOneSequenceOfVersions) {
    const auto servers = start(2);
    std::vector<std::thread> admins;
    for (int i = 0; i < 4; ++i)
        admins.emplace_back([&, i] {
            // 4 threads × 5 publishes, each in an admin process of its own, make 20 versions. Two
            // publishes taking the same number would leave the last one below 20.
            for (int k = 0; k < 5; ++k)
                EXPECT_EQ(runAdmin(target(), {"publish", "t" + std::to_string(i), "c" + std::to_string(k)}), 0);
        });
    for (auto& a : admins) a.join();
    for (const auto& s : servers) {
        httplib::Client c("127.0.0.1", s->port());
        auto r = c.Get("/wopa/jidi/v1.0.0/gonggao.php");
        ASSERT_TRUE(r);
        // Which text came last is open, so only the part from the last hyphen is compared:
        // "t2-c4-20" gives "-20". Both servers were started before the publishing, so both must
        // pick up the newest announcement.
        EXPECT_EQ(r->body.substr(r->body.rfind('-')), "-20");
    }
}

INSTANTIATE_TEST_SUITE_P(OnPostgres, SeveralInstances, ::testing::Values(Engine::Postgres), testsupport::engineName);

class KilledMidWrite : public Instances {};

// Backups and redeems are sent until the server is killed: every answered backup is there after,
// and every spent use has its redemption row (none spent without, none recorded twice).
TEST_P(KilledMidWrite, LosesNoAnsweredBackupAndHalfAppliesNoRedeem) {
    // Far more uses than the run can spend, so the code does not run out. The allowances below are
    // raised for the same reason, as all clients share one address.
    ASSERT_EQ(runAdmin(target(), {"create-code", "MANY", "5", "100000", "7"}), 0);
    auto server = std::make_unique<ServerProcess>(
        target(), std::vector<std::string>{"--backups-per-user", "100000", "--backups-per-address", "1000000"});
    const int port = server->port();
    ASSERT_GT(port, 0);
    std::atomic<bool> stop{false};
    std::mutex m;
    std::set<std::string> answered;
    std::atomic<int> paid{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 8; ++i)
        clients.emplace_back([&, i] {
            httplib::Client c("127.0.0.1", port);
            c.set_read_timeout(2, 0);
            for (int k = 0; !stop; ++k) {
                // Clients 0 and 1 redeem; the other six send backups.
                if (i < 2) {
                    auto r = c.Post("/google/v1/gift.php", "code=MANY", "application/x-www-form-urlencoded");
                    if (r && r->body == "5") ++paid;
                    continue;
                }
                const std::string body = "userid=dev" + std::to_string(i) + "&gamemoney=" + std::to_string(k);
                auto r = c.Post("/wopa/jidi/v1.0.0/update_acount.php", body, "application/x-www-form-urlencoded");
                // Only a confirmed backup counts as answered. One in flight at the kill may be
                // stored or not, and the test accepts both. User and counter make each body
                // unique, so it can be looked up later.
                if (r && r->status == 200 && r->body == "ok") {
                    std::lock_guard lock(m);
                    answered.insert(body);
                }
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    // The kill comes before the stop flag so that it lands while clients are still writing. After
    // it their requests fail until they see the flag.
    server->killHard();
    stop = true;
    for (auto& c : clients) c.join();
    // Guards against an empty success: had the server answered next to nothing, the checks below
    // would pass without proving anything.
    ASSERT_GT(answered.size(), 50u);
    ASSERT_GT(paid, 10);

    reefserver::Store store(target());
    std::set<std::string> kept;
    // Has to return the backups of all six senders, dev2 to dev7, as their answered bodies are all
    // looked up in this one set.
    for (const auto& b : store.backups("")) kept.insert(b.body);
    for (const auto& body : answered) EXPECT_TRUE(kept.count(body)) << "answered but lost: " << body;
    // Uses spent must equal rows written: with 99,960 uses left there must be 40 redemptions.
    EXPECT_EQ(store.redemptions("MANY"), 100000 - store.usesLeft("MANY"));
    // Not an equality, because a redeem can be committed and its answer then lost in the kill.
    // Fewer rows than paid answers would mean a lost redeem.
    EXPECT_GE(store.redemptions("MANY"), paid.load());
    std::printf("[ figures ] %zu answered backups, %d paid redeems before the kill; all kept\n", answered.size(),
                paid.load());
}

// Retention killed at any moment and run again ends where one whole run does.
TEST_P(KilledMidWrite, PruneKilledAtAnyMomentEndsWhereAWholeRunDoes) {
    const std::string reference = GetParam() == Engine::Sqlite
                                      ? (dir / "reference.db").string()
                                      : testsupport::sharedPostgres().freshDatabase();
    const long long now = std::time(nullptr), day = 86400;
    for (const std::string& t : {target(), reference}) {
        reefserver::Store schema(t);
        auto db = reefserver::openDatabase(t, 1);
        auto s = db->session();
        // 40 players, three backups a day for 120 days, an hour clear of the rule's limits.
        reefserver::inTransaction(*s, [&] {
            for (long long d = 120; d >= 1; --d)
                for (int p = 0; p < 40; ++p)
                    for (int k = 0; k < 3; ++k)
                        s->run("INSERT INTO backups(user_id, body, received_at) VALUES(?1, ?2, ?3)",
                               {"p" + std::to_string(p),
                                "p" + std::to_string(p) + "d" + std::to_string(d) + "k" +
                                    std::to_string(k),
                                now - d * day - 3600 + k * 60});
        });
    }
    {
        reefserver::Store whole(reference);
        for (bool more = true; more;) more = whole.prune({}, now, 1000).more;
    }
    std::mt19937 random(7588);
    for (int round = 0; round < 6; ++round) {
        const pid_t pid = testsupport::spawnServer({"admin", "--db", target(), "prune"}, nullptr);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 200));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ASSERT_EQ(runAdmin(target(), {"prune"}), 0);
    auto bodies = [](const std::string& t) {
        std::set<std::string> out;
        for (const auto& b : reefserver::Store(t).backups("")) out.insert(b.body);
        return out;
    };
    const auto expected = bodies(reference);
    // Six days whole, then the day's last to 90 days (one more where a day's three straddle
    // midnight).
    EXPECT_GE(expected.size(), 40u * (6 * 3 + 83));
    EXPECT_LE(expected.size(), 40u * (6 * 3 + 83 + 2));
    EXPECT_EQ(bodies(target()), expected);
}

INSTANTIATE_TEST_SUITE_P(Engines, KilledMidWrite, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         testsupport::engineName);

}  // namespace
