// reefshot-server: the game's reference server, and the operator's admin command line.
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/console_routes.h"
#include "console/password.h"
#include "console/sessions.h"
#include "console/sqlite_console_store.h"
#include "routes.h"
#include "store.h"

namespace {

constexpr const char* kUsage =
    "usage: reefshot-server --db FILE --listen HOST:PORT [--admin-listen HOST:PORT]\n"
    "       reefshot-server admin --db FILE COMMAND ...\n"
    "commands:\n"
    "  set-table gailv|boss FILE       serve FILE's text as the probability or boss table\n"
    "  publish TITLE CONTENT           publish an announcement with the next version\n"
    "  create-code CODE REWARD USES DAYS  a redeem code worth REWARD, USES times, for DAYS days\n"
    "  list-backups [USERID]           the stored account backups, oldest first\n"
    "  set-password NAME               create or change a console operator; the password is read\n"
    "                                  from the first line of standard input\n"
    "--admin-listen serves the operator console (127.0.0.1 only unless a host is given).\n";

httplib::Server* g_server = nullptr;
httplib::Server* g_console = nullptr;

void onSignal(int) {
    if (g_server) g_server->stop();
    if (g_console) g_console->stop();
}

int fail(const std::string& message) {
    std::fprintf(stderr, "reefshot-server: %s\n", message.c_str());
    return 2;
}

bool parseInt(const std::string& s, long long* out) {
    char* end = nullptr;
    *out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0';
}

bool splitListen(const std::string& listen, std::string* host, int* port) {
    const size_t colon = listen.rfind(':');
    long long p = -1;
    if (colon == std::string::npos || !parseInt(listen.substr(colon + 1), &p) || p < 0 || p > 65535) return false;
    *host = listen.substr(0, colon);
    *port = static_cast<int>(p);
    return true;
}

int bindTo(httplib::Server& server, const std::string& host, int port) {
    return port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
}

int serve(reefserver::Store& store, const std::string& db, const std::string& listen, const std::string& adminListen) {
    std::string host, adminHost;
    int port = -1, adminPort = -1;
    if (!splitListen(listen, &host, &port)) return fail("--listen wants HOST:PORT, got '" + listen + "'");
    if (!adminListen.empty() && !splitListen(adminListen, &adminHost, &adminPort))
        return fail("--admin-listen wants HOST:PORT, got '" + adminListen + "'");
    if (!adminListen.empty() && adminHost.empty()) adminHost = "127.0.0.1";

    std::unique_ptr<reefserver::SqliteConsoleStore> consoleStore;
    if (!adminListen.empty()) consoleStore = std::make_unique<reefserver::SqliteConsoleStore>(db);
    const reefserver::ClockFn clock = [] { return static_cast<long long>(std::time(nullptr)); };

    httplib::Server server;
    server.set_payload_max_length(64 * 1024);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    server.set_keep_alive_timeout(1);  // requests are sparse; a stop need not wait long for idle peers
    reefserver::RedeemObserver onRedeem;
    if (consoleStore)
        onRedeem = [&consoleStore, clock](reefserver::RedeemSeen seen) { consoleStore->noteRedeem(seen, clock()); };
    reefserver::installRoutes(server, store, clock, onRedeem);

    const int bound = bindTo(server, host, port);
    if (bound < 0) return fail("cannot listen on " + listen);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // log lines reach a file as they happen
    std::printf("listening on %s:%d\n", host.c_str(), bound);

    // The console has a listener of its own, never the game's port.
    httplib::Server console;
    reefserver::Sessions sessions;
    std::shared_ptr<void> consoleRoutes;
    std::thread consoleThread;
    if (consoleStore) {
        console.set_payload_max_length(16 * 1024);
        console.set_read_timeout(5, 0);
        console.set_write_timeout(5, 0);
        consoleRoutes = reefserver::installConsole(console, store, *consoleStore, sessions, clock);
        const int adminBound = bindTo(console, adminHost, adminPort);
        if (adminBound < 0) return fail("cannot listen on " + adminListen);
        std::printf("console on %s:%d\n", adminHost.c_str(), adminBound);
        consoleThread = std::thread([&console] { console.listen_after_bind(); });
    }
    std::fflush(stdout);

    g_server = &server;
    g_console = consoleStore ? &console : nullptr;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    server.listen_after_bind();
    if (consoleThread.joinable()) {
        console.stop();
        consoleThread.join();
    }
    return 0;
}

int setPassword(const std::string& db, const std::string& name) {
    if (const std::string p = reefserver::operatorNameProblem(name); !p.empty()) return fail(p);
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r') password.pop_back();
    if (const std::string p = reefserver::passwordProblem(password); !p.empty()) return fail(p);
    reefserver::SqliteConsoleStore(db).setOperatorHash(name, reefserver::hashPassword(password));
    std::printf("operator %s can log in to the console\n", name.c_str());
    return 0;
}

int admin(reefserver::Store& store, const std::string& db, const std::vector<std::string>& args) {
    if (args.empty()) return fail("admin needs a command\n" + std::string(kUsage));
    const std::string& cmd = args[0];
    if (cmd == "set-password" && args.size() == 2) return setPassword(db, args[1]);
    if (cmd == "set-table" && args.size() == 3 && (args[1] == "gailv" || args[1] == "boss")) {
        std::ifstream in(args[2], std::ios::binary);
        if (!in) return fail("cannot read " + args[2]);
        std::stringstream text;
        text << in.rdbuf();
        std::string body = text.str();
        while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
        store.setTable(args[1], body);
        return 0;
    }
    if (cmd == "publish" && args.size() == 3) {
        std::string error;
        if (!store.publish(args[1], args[2], &error)) return fail(error);
        std::printf("published version %lld\n", store.latestAnnouncement()->version);
        return 0;
    }
    long long reward = 0, uses = 0, days = 0;
    if (cmd == "create-code" && args.size() == 5) {
        if (!parseInt(args[2], &reward) || !parseInt(args[3], &uses) || !parseInt(args[4], &days) || uses < 1 ||
            days < 1 || args[1].empty() || args[1].size() > 80)
            return fail("create-code wants CODE (1 to 80 characters) REWARD USES>=1 DAYS>=1");
        store.createCode(args[1], reward, uses, static_cast<long long>(std::time(nullptr)) + days * 86400);
        return 0;
    }
    if (cmd == "list-backups" && args.size() <= 2) {
        for (const auto& b : store.backups(args.size() == 2 ? args[1] : ""))
            std::printf("%lld\t%lld\t%s\t%s\n", b.id, b.receivedAt, b.userId.c_str(), b.body.c_str());
        return 0;
    }
    return fail("bad admin command '" + cmd + "'\n" + kUsage);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool isAdmin = !args.empty() && args[0] == "admin";
    if (isAdmin) args.erase(args.begin());
    std::string db, listen, adminListen;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (args[i] == "--db" && i + 1 < args.size()) db = args[++i];
        else if (args[i] == "--listen" && i + 1 < args.size() && !isAdmin) listen = args[++i];
        else if (args[i] == "--admin-listen" && i + 1 < args.size() && !isAdmin) adminListen = args[++i];
        else if (isAdmin) rest.push_back(args[i]);
        else return fail("unknown option '" + args[i] + "'\n" + kUsage);
    }
    if (db.empty()) return fail("--db FILE is required\n" + std::string(kUsage));
    try {
        reefserver::Store store(db);
        if (isAdmin) return admin(store, db, rest);
        if (listen.empty()) return fail("--listen HOST:PORT is required\n" + std::string(kUsage));
        return serve(store, db, listen, adminListen);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
