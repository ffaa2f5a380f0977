// A PostgreSQL that stops answering (its processes paused, connections open): what needs no
// database is answered at once, the rest is refused quickly with 503, the health answer says the
// store is away, and all comes back by itself when the database does.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "server/postgres_instance.h"
#include "server/server_process.h"
#include "store.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Timed {
    int status = 0;  // 0: no answer
    double seconds = 0;
};

Timed get(int port, const char* path) {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(20, 0);
    const auto start = Clock::now();
    auto r = c.Get(path);
    return {r ? r->status : 0, std::chrono::duration<double>(Clock::now() - start).count()};
}

TEST(DatabaseStall, RequestsAreAnsweredWhileThePausedDatabaseIsAwayAndRecoverAfter) {
    testsupport::PostgresInstance pg;
    ASSERT_TRUE(pg.ok()) << pg.error();
    const std::string db = pg.freshDatabase();
    reefserver::Store(db).setTable("gailv", "10%20%-");
    testsupport::ServerProcess s(db, {"--workers", "4", "--db-pool", "2"});
    ASSERT_GT(s.port(), 0);
    const char* table = "/wopa/jidi/v1.0.0/gailv.php";
    ASSERT_EQ(get(s.port(), table).status, 200);
    ASSERT_EQ(get(s.port(), "/health").status, 200);

    pg.pause();
    // More store requests than workers, all at once: each is refused with 503, none waits long.
    std::vector<Timed> stalled(8);
    std::vector<std::thread> clients;
    for (auto& t : stalled) clients.emplace_back([&t, &s, table] { t = get(s.port(), table); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Timed worst{200, 0};
    for (int i = 0; i < 10; ++i) {
        const Timed t = get(s.port(), "/time.php");
        EXPECT_EQ(t.status, 200);
        if (t.seconds > worst.seconds) worst = t;
    }
    EXPECT_LT(worst.seconds, 0.5) << "the time waited for the database";
    for (auto& c : clients) c.join();
    double slowest = 0;
    for (const auto& t : stalled) {
        EXPECT_EQ(t.status, 503);
        slowest = std::max(slowest, t.seconds);
    }
    EXPECT_LT(slowest, 8.0);
    // Known to be away now: refused at once, and the health answer says so.
    const Timed refused = get(s.port(), table);
    EXPECT_EQ(refused.status, 503);
    EXPECT_LT(refused.seconds, 3.0);
    const Timed health = get(s.port(), "/health");
    EXPECT_EQ(health.status, 503);
    EXPECT_LT(health.seconds, 3.0);
    std::printf(
        "paused: /time.php worst %.3f s; first table requests %.2f s at most; then %.3f s; health "
        "%.3f s\n",
        worst.seconds, slowest, refused.seconds, health.seconds);

    pg.resume();
    const auto resumed = Clock::now();
    Timed back;
    while (Clock::now() - resumed < std::chrono::seconds(15) &&
           (back = get(s.port(), table)).status != 200)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(back.status, 200);
    EXPECT_EQ(get(s.port(), "/health").status, 200);
    std::printf("resumed: serving again after %.2f s\n",
                std::chrono::duration<double>(Clock::now() - resumed).count());
}

}  // namespace
