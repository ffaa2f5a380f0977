// reefshot-load: drives N concurrent game clients against reefshot-server on loopback with the
// game's request mix, and reports requests per second and latency, for SQLite with one instance
// and PostgreSQL with one and with four, all in one run.
//
// Each client keeps its connection open and plays sessions: at start the probability table, the
// time and the announcement; then room exits, each a backup, with a wrong redeem guess now and
// then. Clients send without pause (the most the server can take), and then 1,000 clients wait
// a second after each answer (still far more often than a player's game sends).
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/postgres_instance.h"
#include "server/server_process.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    long long requests = 0;
    long long failures = 0;
    double seconds = 0;
    double p50ms = 0, p99ms = 0;
};

struct ClientResult {
    std::vector<float> latenciesMs;
    long long failures = 0;
};

void runClient(int id, const std::vector<int>& ports, Clock::time_point end, int pauseMs, ClientResult* out) {
    httplib::Client c("127.0.0.1", ports[static_cast<std::size_t>(id) % ports.size()]);
    c.set_keep_alive(true);
    c.set_connection_timeout(10, 0);
    c.set_read_timeout(10, 0);
    const std::string user = "load" + std::to_string(id);
    // Paced clients start spread over one pause, as players do, not all in the same instant.
    if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(id * 7919 % pauseMs));
    auto timed = [&](auto&& send) {
        const auto start = Clock::now();
        auto r = send();
        out->latenciesMs.push_back(std::chrono::duration<float, std::milli>(Clock::now() - start).count());
        if (!r || r->status != 200) ++out->failures;
        if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    };
    for (long long round = 0; Clock::now() < end; ++round) {
        if (round % 20 == 0) {
            timed([&] { return c.Get("/wopa/jidi/v1.0.0/gailv.php"); });
            timed([&] { return c.Get("/time.php"); });
            timed([&] { return c.Get("/wopa/jidi/v1.0.0/gonggao.php"); });
        }
        const std::string backup = "userid=" + user + "&gamemoney=" + std::to_string(2000 + round) +
                                   "&gamezuanshi=20&isvip=0&unlockRoomNum=1&prevtime=0&logindays=1&leijichongzhi=0"
                                   "&viplevel=1&first_time=0&first_boss_time=0&bossroom_flag=0&onlinetime=5&onlinehalltime=3";
        timed([&] { return c.Post("/wopa/jidi/v1.0.0/update_acount.php", backup, "application/x-www-form-urlencoded"); });
        if (round % 10 == 9)
            timed([&] { return c.Post("/google/v1/gift.php", "code=guess" + std::to_string(round), "application/x-www-form-urlencoded"); });
    }
}

Figures drive(const std::vector<int>& ports, int clients, double seconds, int pauseMs) {
    std::vector<ClientResult> results(static_cast<std::size_t>(clients));
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) threads.emplace_back(runClient, i, std::cref(ports), end, pauseMs, &results[static_cast<std::size_t>(i)]);
    for (auto& t : threads) t.join();
    Figures f;
    f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<float> all;
    for (auto& r : results) {
        all.insert(all.end(), r.latenciesMs.begin(), r.latenciesMs.end());
        f.failures += r.failures;
    }
    f.requests = static_cast<long long>(all.size());
    if (!all.empty()) {
        std::sort(all.begin(), all.end());
        f.p50ms = all[all.size() / 2];
        f.p99ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    return f;
}

// Servers with every allowance opened: all load comes from one address.
std::vector<std::string> serverOptions(int pool) {
    return {"--db-pool", std::to_string(pool), "--workers", "64", "--max-connections-per-address", "100000",
            "--backups-per-user", "1000000000", "--backups-per-address", "1000000000",
            "--wrong-guesses-per-user", "1000000000", "--wrong-guesses-per-address", "1000000000",
            "--wrong-guesses-server-wide", "1000000000"};
}

void prepare(const std::string& db, const std::filesystem::path& dir) {
    std::ofstream(dir / "gailv.txt") << "45%45%45%45%30%-";
    testsupport::runAdmin(db, {"set-table", "gailv", (dir / "gailv.txt").string(), "--force"});
    std::string printed;
    testsupport::runAdmin(db, {"publish", "Welcome", "Load test"}, &printed);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    struct Load {
        int clients;
        int pauseMs;
    };
    const std::vector<Load> loads{{1, 0}, {100, 0}, {1000, 0}, {1000, 1000}};
    const auto dir = std::filesystem::temp_directory_path() / ("reefload-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    testsupport::PostgresInstance pg;
    if (!pg.ok()) {
        std::fprintf(stderr, "reefshot-load: %s\n", pg.error().c_str());
        return 1;
    }
    struct Setup {
        const char* name;
        bool postgres;
        int instances;
    };
    std::printf("%u cores; %.1f s per figure; every client keeps its connection\n", std::thread::hardware_concurrency(),
                seconds);
    std::printf("%-24s %8s %9s %10s %9s %9s %7s\n", "store", "clients", "pause ms", "req/s", "p50 ms", "p99 ms",
                "failed");
    bool anyFailed = false;
    int figure = 0;
    for (const Setup& setup : {Setup{"SQLite, 1 instance", false, 1}, Setup{"PostgreSQL, 1 instance", true, 1},
                               Setup{"PostgreSQL, 4 instances", true, 4}}) {
        for (const auto& [clients, pauseMs] : loads) {
            ++figure;
            // A fresh store for each figure, so earlier rows do not weigh on later ones.
            const std::string db = setup.postgres ? pg.freshDatabase()
                                                  : (dir / (std::to_string(figure) + ".db")).string();
            prepare(db, dir);
            std::vector<std::unique_ptr<testsupport::ServerProcess>> servers;
            std::vector<int> ports;
            for (int i = 0; i < setup.instances; ++i) {
                servers.push_back(std::make_unique<testsupport::ServerProcess>(db, serverOptions(setup.postgres ? 60 : 1)));
                ports.push_back(servers.back()->port());
            }
            const Figures f = drive(ports, clients, seconds, pauseMs);
            anyFailed = anyFailed || f.failures > 0;
            std::printf("%-24s %8d %9d %10.0f %9.2f %9.2f %7lld\n", setup.name, clients, pauseMs,
                        f.requests / f.seconds, f.p50ms, f.p99ms, f.failures);
            std::fflush(stdout);
        }
    }
    std::filesystem::remove_all(dir);
    return anyFailed ? 1 : 0;
}
