// reefshot-server: the game's reference server, and the operator's admin command line.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "admin.h"
#include "console/console_routes.h"
#include "console/sessions.h"
#include "http_server.h"
#include "routes.h"
#include "store.h"

namespace {

using namespace reefserver;

constexpr const char* kUsage =
    "usage: reefshot-server [--config FILE] --db FILE|postgresql://... --listen HOST:PORT [OPTION VALUE]...\n"
    "       reefshot-server admin [--config FILE] --db FILE|postgresql://... COMMAND ...\n"
    "       reefshot-server admin check-table gailv|boss FILE [--json]\n"
    "options (also as 'name value' lines in the --config file):\n"
    "  --db-pool N                     database connections (PostgreSQL; default 8)\n"
    "  --workers N                     request threads (default 16)\n"
    "  --request-seconds N             time for a whole request from its first byte (10)\n"
    "  --idle-seconds N                wait for a kept-alive connection's next request (5)\n"
    "  --max-connections N             open connections in all (10000)\n"
    "  --max-connections-per-address N open connections from one client address (64)\n"
    "  --backups-per-user N            backups a user id may store a minute (30)\n"
    "  --backups-per-address N         backups one address may store a minute (600)\n"
    "  --wrong-guesses-per-user N      wrong redeem codes a user id may try a minute (10)\n"
    "  --wrong-guesses-per-address N   wrong redeem codes one address may try a minute (30)\n"
    "  --wrong-guesses-server-wide N   wrong redeem codes of all clients a minute (300)\n"
    "  --keep-all-days N               backups kept in full for N days (7)\n"
    "  --daily-days N                  then one a day per player up to N days; later the latest (90)\n"
    "  --redeem-log-days N             redeem attempts kept for the console's figures (90)\n"
    "  --prune-seconds N               retention runs in small batches this often; 0 never (60)\n"
    "  --admin-listen HOST:PORT        serve the operator console there (off unless given; a\n"
    "                                  bare :PORT means 127.0.0.1)\n";

// What onSignal can reach, since a handler is given nothing but the signal number. Each stays null
// until its server exists, and the console may be off for the whole run.
HttpServer* g_server = nullptr;
httplib::Server* g_console = nullptr;

void onSignal(int) {
    if (g_server) g_server->stop();
    if (g_console) g_console->stop();
}


// A number option's value and the range it may take.
struct NumberOption {
    long long value, min, max;
};

struct Options {
    std::string db, listen, adminListen;
    static constexpr long long kMany = 1'000'000'000'000;  // allowances: "no limit" in practice
    std::map<std::string, NumberOption> numbers{
        {"db-pool", {8, 1, 256}},
        {"workers", {16, 1, 1024}},
        {"request-seconds", {10, 1, 3600}},
        {"idle-seconds", {5, 1, 3600}},
        {"max-connections", {10000, 1, 1'000'000}},
        {"max-connections-per-address", {64, 1, 1'000'000}},
        {"backups-per-user", {30, 0, kMany}},
        {"backups-per-address", {600, 0, kMany}},
        {"wrong-guesses-per-user", {10, 0, kMany}},
        {"wrong-guesses-per-address", {30, 0, kMany}},
        {"wrong-guesses-server-wide", {300, 0, kMany}},
        {"keep-all-days", {7, 0, 36500}},
        {"daily-days", {90, 0, 36500}},
        {"redeem-log-days", {90, 1, 36500}},
        {"prune-seconds", {60, 0, 86400}},
    };
    long long operator[](const std::string& name) const { return numbers.at(name).value; }
    RetentionRule retention() const {
        return {(*this)["keep-all-days"], (*this)["daily-days"], (*this)["redeem-log-days"]};
    }
};

// One option with its value; an error text, or empty.
std::string setOption(Options& o, const std::string& name, const std::string& value) {
    if (name == "db") o.db = value;
    else if (name == "listen") o.listen = value;
    else if (name == "admin-listen") o.adminListen = value;
    else if (auto it = o.numbers.find(name); it != o.numbers.end()) {
        NumberOption& n = it->second;
        long long v = 0;
        if (!parseInteger(value, &v) || v < n.min || v > n.max)
            return "--" + name + " wants a whole number from " + std::to_string(n.min) + " to " + std::to_string(n.max) +
                   ", got '" + value + "'";
        n.value = v;
    } else return "unknown option '--" + name + "'";
    return "";
}

// Checks between options, once all are read; an error text, or empty.
std::string checkOptions(const Options& o) {
    if (o["daily-days"] < o["keep-all-days"])
        return "--daily-days (" + std::to_string(o["daily-days"]) + ") must be at least --keep-all-days (" +
               std::to_string(o["keep-all-days"]) + "): the daily backups follow the ones kept in full";
    return "";
}

std::string readConfig(Options& o, const std::string& path) {
    std::ifstream in(path);
    if (!in) return "cannot read " + path;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        const auto space = line.find_first_of(" \t", start);
        const auto valueAt = space == std::string::npos ? space : line.find_first_not_of(" \t", space);
        if (valueAt == std::string::npos) return path + ":" + std::to_string(n) + ": wants 'name value'";
        auto value = line.substr(valueAt);
        // A comment may follow the value after a space.
        if (const auto hash = value.find_first_of("#"); hash != std::string::npos && hash > 0 &&
                                                       (value[hash - 1] == ' ' || value[hash - 1] == '\t'))
            value.erase(hash);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
        if (auto error = setOption(o, line.substr(start, space - start), value); !error.empty())
            return path + ":" + std::to_string(n) + ": " + error;
    }
    return "";
}

// Runs `work` every `everySeconds` on a thread of its own until destroyed; `work` is handed a
// check that says whether to stop early. Nothing runs when `everySeconds` is 0.
class Periodic {
public:
    Periodic(long long everySeconds, std::function<void(const std::function<bool()>& stopping)> work) {
        if (everySeconds <= 0) return;
        thread_ = std::thread([this, everySeconds, work = std::move(work)] {
            std::unique_lock lock(mutex_);
            while (!wake_.wait_for(lock, std::chrono::seconds(everySeconds), [this] { return stop_; })) {
                lock.unlock();
                work([this] {
                    std::lock_guard stopLock(mutex_);
                    return stop_;
                });
                lock.lock();
            }
        });
    }
    ~Periodic() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

// Applies the retention rule a batch at a time while serving, so no request waits long for it.
void pruneWhileServing(Store& store, const RetentionRule& rule, const std::function<bool()>& stopping) {
    try {
        long long total = 0;
        for (bool more = true; more && !stopping();) {
            const PruneStep step = store.prune(rule, static_cast<long long>(std::time(nullptr)), 200);
            total += step.deleted;
            more = step.more;
            if (more) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (total > 0) std::printf("pruned %lld backups\n", total);
    } catch (const std::exception& e) {
        std::printf("prune failed: %s\n", e.what());
    }
}

// Splits at the last colon, so an IPv6 host in brackets keeps its own: [::1]:8080 gives host ::1
// and port 8080. Port 0 is accepted and lets the system choose. The host may come back empty, as
// from :8080; on failure neither output is written.
bool splitListen(const std::string& listen, std::string* host, int* port) {
    const size_t colon = listen.rfind(':');
    long long p = -1;
    if (colon == std::string::npos || !parseInteger(listen.substr(colon + 1), &p) || p < 0 || p > 65535) return false;
    *host = listen.substr(0, colon);
    if (host->size() > 2 && host->front() == '[' && host->back() == ']') *host = host->substr(1, host->size() - 2);
    *port = static_cast<int>(p);
    return true;
}

// The operator console on a listener of its own (never the game's port), on its own thread.
class ConsoleListener {
public:
    // The bound port, or -1.
    int start(Store& store, const std::string& host, int port) {
        server_.set_payload_max_length(16 * 1024);
        server_.set_read_timeout(5, 0);
        server_.set_write_timeout(5, 0);
        routes_ = installConsole(server_, store, sessions_, [] { return static_cast<long long>(std::time(nullptr)); });
        // Binding happens on the caller's thread, so a failure can be returned; only the accept
        // loop moves to the new thread.
        const int bound = port == 0 ? server_.bind_to_any_port(host) : (server_.bind_to_port(host, port) ? port : -1);
        if (bound >= 0) {
            g_console = &server_;
            thread_ = std::thread([this] { server_.listen_after_bind(); });
        }
        return bound;
    }
    // Without a successful start there is no thread and nothing to undo. Otherwise stop() makes
    // listen_after_bind return, and join waits for that before the members the thread uses go
    // away.
    ~ConsoleListener() {
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
        g_console = nullptr;
    }

private:
    httplib::Server server_;
    Sessions sessions_;
    std::shared_ptr<void> routes_;
    std::thread thread_;
};

int serve(Store& store, const Options& o) {
    std::string host;
    int port = -1;
    if (!splitListen(o.listen, &host, &port)) return refuse("--listen wants HOST:PORT, got '" + o.listen + "'");
    std::string adminHost;
    int adminPort = -1;
    if (!o.adminListen.empty() && !splitListen(o.adminListen, &adminHost, &adminPort))
        return refuse("--admin-listen wants HOST:PORT, got '" + o.adminListen + "'");
    if (adminHost.empty()) adminHost = "127.0.0.1";

    // Every connection is a descriptor: take all the system allows.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }

    HttpLimits limits;
    limits.workers = static_cast<int>(std::max(1LL, o["workers"]));
    limits.requestSeconds = static_cast<double>(o["request-seconds"]);
    limits.idleSeconds = static_cast<double>(o["idle-seconds"]);
    // Kept below the descriptor limit, with room for the database and the log: a server out of
    // descriptors could not even refuse a connection.
    const long long descriptors = ::getrlimit(RLIMIT_NOFILE, &files) == 0 ? static_cast<long long>(files.rlim_cur) : 1024;
    limits.maxConnections = static_cast<int>(std::min(o["max-connections"], descriptors - o["db-pool"] - 64));
    limits.maxConnectionsPerAddress = static_cast<int>(o["max-connections-per-address"]);
    Allowances allowances;
    allowances.backupsPerUser = o["backups-per-user"];
    allowances.backupsPerAddress = o["backups-per-address"];
    allowances.wrongGuessesPerUser = o["wrong-guesses-per-user"];
    allowances.wrongGuessesPerAddress = o["wrong-guesses-per-address"];
    allowances.wrongGuessesServerWide = o["wrong-guesses-server-wide"];
    GameRoutes routes(store, [] { return static_cast<long long>(std::time(nullptr)); }, allowances);
    HttpServer server(
        limits, [&routes](const HttpRequest& r) { return routes(r); },
        [&routes](const HttpRequest& r) { return routes.withoutStore(r); });

    const int bound = server.listen(host, port);
    if (bound < 0) return refuse("cannot listen on " + o.listen);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // log lines reach a file as they happen
    std::printf("listening on %s:%d\n", host.c_str(), bound);
    ConsoleListener console;
    if (!o.adminListen.empty()) {
        const int adminBound = console.start(store, adminHost, adminPort);
        if (adminBound < 0) return refuse("cannot listen on " + o.adminListen);
        std::printf("console on %s:%d\n", adminHost.c_str(), adminBound);
    }
    std::fflush(stdout);

    g_server = &server;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGPIPE, SIG_IGN);
    const RetentionRule rule = o.retention();
    Periodic pruner(o["prune-seconds"], [&store, rule](const auto& stopping) { pruneWhileServing(store, rule, stopping); });
    // A minute of throttled guesses is logged and counted when it is over, even if no guess follows.
    Periodic refusals(10, [&routes](const auto&) {
        try {
            routes.flushRefusals(static_cast<long long>(std::time(nullptr)));
        } catch (const std::exception& e) {
            std::printf("throttled guesses not counted: %s\n", e.what());
        }
    });
    server.run();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool isAdmin = !args.empty() && args[0] == "admin";
    if (isAdmin) args.erase(args.begin());
    if (isAdmin && !args.empty() && args[0] == "check-table") return checkTable(args);
    Options o;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::printf("%s%s", kUsage, kAdminUsage);
            return 0;
        }
        if (args[i].rfind("--", 0) == 0 && args[i] != "--force" && i + 1 < args.size()) {
            const std::string name = args[i].substr(2), value = args[++i];
            const std::string error = name == "config" ? readConfig(o, value) : setOption(o, name, value);
            if (!error.empty()) return refuse(error + kSeeHelp);
        } else if (isAdmin) {
            rest.push_back(args[i]);
        } else {
            return refuse("unknown option '" + args[i] + "'" + kSeeHelp);
        }
    }
    if (isAdmin && !rest.empty() && rest[0] == "check-table") return checkTable(rest);
    if (o.db.empty()) return refuse("--db FILE or --db postgresql://... is required" + std::string(kSeeHelp));
    if (!isAdmin && o.listen.empty()) return refuse("--listen HOST:PORT is required" + std::string(kSeeHelp));
    if (const std::string error = checkOptions(o); !error.empty()) return refuse(error);
    try {
        Store store(o.db, static_cast<int>(std::max(1LL, isAdmin ? 1 : o["db-pool"])),
                    isAdmin ? Wait::Unbounded : Wait::Request);
        if (isAdmin) return runAdmin(store, rest, o.retention());
        return serve(store, o);
    } catch (const std::exception& e) {
        return refuse(e.what());
    }
}
