#include "admin.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "console/password.h"

#include "printable.h"
#include "store.h"
#include "table_check.h"

namespace reefserver {

const char* const kAdminUsage =
    "commands:\n"
    "  set-table gailv|boss FILE [--force]  serve FILE's text as the probability or boss table\n"
    "  check-table gailv|boss FILE [--json]  the table's return per coin spent, by period and room\n"
    "                                   (gailv) or by cannon level (boss)\n"
    "  publish TITLE CONTENT            publish an announcement with the next version\n"
    "  create-code CODE REWARD USES DAYS  a redeem code worth REWARD, USES times, for DAYS days\n"
    "  list-backups [USERID]            the stored account backups, oldest first\n"
    "  prune                            delete the backups the retention rule no longer keeps\n"
    "  set-password NAME                create or change a console operator; the password is the\n"
    "                                   first line of standard input\n";

const char* const kSeeHelp = " (reefshot-server --help shows the usage)";

// Messages can hold file names and command words as typed, so the text goes through printable
// before it reaches the terminal.
int refuse(const std::string& message) {
    std::fprintf(stderr, "reefshot-server: %s\n", printable(message).c_str());
    return 2;
}

bool parseInteger(const std::string& text, long long* out) {
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) return false;
    char* end = nullptr;
    errno = 0;
    *out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

namespace {


// Trailing line ends are dropped because editors add them and they are not part of the table:
// "5%\r\n" becomes "5%".
bool readTable(const std::string& path, std::string* body) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    *body = text.str();
    while (!body->empty() && (body->back() == '\n' || body->back() == '\r')) body->pop_back();
    return true;
}

int setTable(Store& store, const std::vector<std::string>& args) {
    const bool force = args.size() == 4 && args[3] == "--force";
    if ((args.size() != 3 && !force) || (args[1] != "gailv" && args[1] != "boss"))
        return refuse("set-table wants gailv|boss FILE [--force]");
    std::string body, error;
    if (!readTable(args[2], &body)) return refuse("cannot read " + args[2]);
    if (args[1] == "boss") {
        const auto table = parseBoss(body, &error);
        if (!table) return refuse("refused " + args[2] + ": " + error);
        for (int level = 1; level <= 15 && !force; ++level)
            if (bossReturn(*table, level) > 1.0) {
                char why[200];
                std::snprintf(why, sizeof why,
                              "refused %s: cannon level %d returns %.1f%% per coin spent on a boss (above "
                              "100%%); check-table boss shows why, --force serves it anyway",
                              args[2].c_str(), level, 100 * bossReturn(*table, level));
                return refuse(why);
            }
    } else {
        const auto table = parseGailv(body, &error);
        if (!table) return refuse("refused " + args[2] + ": " + error);
        for (int k = 0; k < 3 && !force; ++k)
            if (periodReturn(*table, k) > 1.0) {
                char why[160];
                std::snprintf(why, sizeof why,
                              "refused %s: period %d returns %.1f%% per coin spent (above 100%%); "
                              "check-table shows why, --force serves it anyway",
                              args[2].c_str(), k + 1, 100 * periodReturn(*table, k));
                return refuse(why);
            }
    }
    store.setTable(args[1], body);
    return 0;
}

// The password comes on standard input, so it never shows in the process list.
int setPassword(Store& store, const std::string& name) {
    // The name is judged before standard input is read, so a bad name is refused without waiting
    // for a password.
    if (const std::string p = operatorNameProblem(name); !p.empty()) return refuse(p);
    std::string password;
    std::getline(std::cin, password);
    // A line piped in with CR LF keeps its CR after getline, which would otherwise become part of
    // the password.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    if (const std::string p = passwordProblem(password); !p.empty()) return refuse(p);
    store.setOperatorHash(name, hashPassword(password));
    std::printf("operator %s can log in to the console\n", name.c_str());
    return 0;
}

}  // namespace

int checkTable(const std::vector<std::string>& args) {
    const bool json = args.size() == 4 && args[3] == "--json";
    if ((args.size() != 3 && !json) || (args[1] != "gailv" && args[1] != "boss"))
        return refuse("check-table wants gailv|boss FILE [--json]");
    std::string body, error;
    if (!readTable(args[2], &body)) return refuse("cannot read " + args[2]);
    if (args[1] == "boss") {
        const auto table = parseBoss(body, &error);
        if (!table) return refuse(args[2] + ": " + error);
        std::fputs((json ? describeBossJson(*table) : describeBoss(*table)).c_str(), stdout);
        return 0;
    }
    const auto table = parseGailv(body, &error);
    if (!table) return refuse(args[2] + ": " + error);
    std::fputs((json ? describeJson(*table) : describe(*table)).c_str(), stdout);
    return 0;
}

int runAdmin(Store& store, const std::vector<std::string>& args, const RetentionRule& rule) {
    if (args.empty()) return refuse("admin needs a command" + std::string(kSeeHelp));
    const std::string& cmd = args[0];
    if (cmd == "set-table") return setTable(store, args);
    if (cmd == "set-password" && args.size() == 2) return setPassword(store, args[1]);
    if (cmd == "publish" && args.size() == 3) {
        std::string error;
        long long version = 0;
        if (!store.publish(args[1], args[2], &error, &version)) return refuse(error);
        std::printf("published version %lld\n", version);
        return 0;
    }
    long long reward = 0, uses = 0, days = 0;
    if (cmd == "create-code" && args.size() == 5) {
        if (!parseInteger(args[2], &reward) || !parseInteger(args[3], &uses) || !parseInteger(args[4], &days) ||
            reward < 0 || reward > 2147483647 || uses < 1 || uses > 1'000'000'000 || days < 1 || days > 36500 ||
            args[1].empty() || args[1].size() > 80)
            return refuse(
                "create-code wants CODE (1 to 80 characters) REWARD (0 to 2147483647) USES (1 to 1000000000) "
                "DAYS (1 to 36500)");
        store.createCode(args[1], reward, uses, static_cast<long long>(std::time(nullptr)) + days * 86400);
        return 0;
    }
    if (cmd == "list-backups" && args.size() <= 2) {
        for (const auto& b : store.backups(args.size() == 2 ? args[1] : ""))
            std::printf("%lld\t%lld\t%s\t%s\n", b.id, b.receivedAt, printable(b.userId).c_str(),
                        printable(b.body).c_str());
        return 0;
    }
    if (cmd == "prune" && args.size() == 1) {
        long long total = 0;
        for (bool more = true; more;) {
            const PruneStep step = store.prune(rule, static_cast<long long>(std::time(nullptr)), 1000);
            total += step.deleted;
            more = step.more;
            // A pause between batches lets a server on the same file write in between.
            if (more) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::printf("pruned %lld backups\n", total);
        return 0;
    }
    return refuse("bad admin command '" + cmd + "'" + kSeeHelp);
}

}  // namespace reefserver
