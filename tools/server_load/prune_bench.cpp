// reefshot-prune-bench: retention on a long history. Fills a store (SQLite, or a PostgreSQL the
// tool starts itself) with PLAYERS players backing up twice a day for DAYS days, then prunes it to
// the rule in batches of 200 while four client threads make the store calls of the game's requests
// (a table read, an announcement read, a backup); the batches come 20 ms apart, as the server's
// pruner sends them. Reports batch times and the clients' latencies, then the time of one prune
// pass an hour later, when little is due.
//
// Usage: reefshot-prune-bench sqlite|postgres [PLAYERS, default 5000] [DAYS, default 100]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "database.h"
#include "server/postgres_instance.h"
#include "store.h"

namespace {

using Clock = std::chrono::steady_clock;
using reefserver::Store;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// Rows in time order, as a live server adds them: day by day, each player twice a day.
void fill(const std::string& target, long long players, long long days, long long now) {
    auto db = reefserver::openDatabase(target, 1);
    auto s = db->session();
    const long long first = (now / 86400 - days) * 86400;
    for (long long d = 0; d < days; ++d)
        reefserver::inTransaction(*s, [&] {
            for (int half = 0; half < 2; ++half)
                for (long long p = 0; p < players; ++p) {
                    const std::string user = "player" + std::to_string(p);
                    s->run("INSERT INTO backups(user_id, body, received_at) VALUES(?1, ?2, ?3)",
                           {user, "userid=" + user + "&gamemoney=" + std::to_string(d * 100 + half),
                            first + d * 86400 + half * 43200 + p % 40000});
                }
        });
}

void run(const std::string& target, long long players, long long days) {
    const long long now = static_cast<long long>(std::time(nullptr));
    { Store schema(target); }
    auto start = Clock::now();
    fill(target, players, days, now);
    Store store(target, 8);
    std::printf("history: %lld backups (filled in %.1f s)\n", store.backupCount(),
                msSince(start) / 1000);
    store.setTable("gailv", "10%20%30%-");

    std::atomic<bool> stop{false};
    std::mutex latenciesMutex;
    std::vector<double> latencies;
    std::vector<std::thread> clients;
    for (int c = 0; c < 4; ++c)
        clients.emplace_back([&, c] {
            std::vector<double> mine;
            for (long long k = 0; !stop; ++k) {
                const auto t = Clock::now();
                if (k % 3 == 0)
                    store.table("gailv");
                else if (k % 3 == 1)
                    store.latestAnnouncement();
                else
                    store.addBackup("client" + std::to_string(c), "userid=x&gamemoney=1", now);
                mine.push_back(msSince(t));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            std::lock_guard lock(latenciesMutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });

    std::vector<double> batches;
    long long deleted = 0;
    start = Clock::now();
    for (;;) {
        const auto t = Clock::now();
        const auto step = store.prune({7, 90}, now, 200);
        batches.push_back(msSince(t));
        deleted += step.deleted;
        if (!step.more || msSince(start) > 120'000) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const double total = msSince(start);
    stop = true;
    for (auto& c : clients) c.join();
    std::printf(
        "prune to the rule: %lld deleted in %zu batches, %.1f s; batch median %.1f ms, p99 %.1f "
        "ms, max %.1f ms%s\n",
        deleted, batches.size(), total / 1000, percentile(batches, 0.5), percentile(batches, 0.99),
        *std::max_element(batches.begin(), batches.end()),
        total > 120'000 ? " (stopped after 120 s)" : "");
    std::printf("client calls while pruning: %zu, p50 %.2f ms, p99 %.2f ms, max %.1f ms\n",
                latencies.size(), percentile(latencies, 0.5), percentile(latencies, 0.99),
                percentile(latencies, 1.0));
    std::printf("kept: %lld backups\n", store.backupCount());

    start = Clock::now();
    long long later = 0;
    for (bool more = true; more && msSince(start) < 60'000;) {
        const auto step = store.prune({7, 90}, now + 3600, 200);
        later += step.deleted;
        more = step.more;
    }
    std::printf("an hour later: %lld deleted in %.1f ms\n", later, msSince(start));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string engine = argc > 1 ? argv[1] : "sqlite";
    const long long players = argc > 2 ? std::atoll(argv[2]) : 5000,
                    days = argc > 3 ? std::atoll(argv[3]) : 100;
    if (engine == "postgres") {
        testsupport::PostgresInstance pg;
        if (!pg.ok()) {
            std::fprintf(stderr, "%s\n", pg.error().c_str());
            return 1;
        }
        run(pg.freshDatabase(), players, days);
        return 0;
    }
    const auto dir =
        std::filesystem::temp_directory_path() / ("reefprune-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    run((dir / "bench.db").string(), players, days);
    std::filesystem::remove_all(dir);
    return 0;
}
