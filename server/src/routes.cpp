#include "routes.h"

#include <httplib.h>

#include <cstdio>
#include <random>

#include "store.h"

namespace reefserver {
namespace {

constexpr size_t kMaxCode = 80;     // the game never sends more
constexpr size_t kMaxUserId = 128;  // device numbers are short

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() &&
                   hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

void answer(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "text/plain");
}

}  // namespace

bool formField(const std::string& body, const std::string& name, std::string* value) {
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string_view pair(body.data() + start, end - start);
        const size_t eq = pair.find('=');
        if (eq != std::string_view::npos && decode(pair.substr(0, eq)) == name) {
            *value = decode(pair.substr(eq + 1));
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::string digest(const std::string& secret) {
    // Keyed with a number drawn at start-up: a log line cannot be turned back into a short code
    // by trying every code, and lines of one run still match each other.
    static const std::uint64_t key = [] {
        std::random_device rd;
        return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    }();
    std::uint64_t h = 1469598103934665603ull ^ key;  // FNV-1a over the key and the secret
    for (int i = 0; i < 8; ++i) h = (h ^ ((key >> (8 * i)) & 0xff)) * 1099511628211ull;
    for (unsigned char c : secret) h = (h ^ c) * 1099511628211ull;
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return std::string(buf, 8);
}

void installRoutes(httplib::Server& server, Store& store, ClockFn now, RedeemObserver onRedeem) {
    auto servedTable = [&store](const char* name) {
        return [&store, name](const httplib::Request&, httplib::Response& res) {
            if (auto body = store.table(name)) answer(res, 200, *body);
            else answer(res, 404, "");
        };
    };
    server.Get("/wopa/jidi/v1.0.0/gailv.php", servedTable("gailv"));
    server.Get("/wopa/jidi/v1.0.0/boss_para.php", servedTable("boss"));

    server.Get("/time.php", [now](const httplib::Request&, httplib::Response& res) {
        answer(res, 200, std::to_string(now()));
    });

    server.Get("/wopa/jidi/v1.0.0/gonggao.php", [&store](const httplib::Request&, httplib::Response& res) {
        if (auto a = store.latestAnnouncement())
            answer(res, 200, a->title + "-" + a->content + "-" + std::to_string(a->version));
        else
            answer(res, 404, "");
    });

    server.Post("/wopa/jidi/v1.0.0/update_acount.php",
                [&store, now](const httplib::Request& req, httplib::Response& res) {
                    std::string user, money;
                    if (!formField(req.body, "userid", &user) || user.size() > kMaxUserId ||
                        !formField(req.body, "gamemoney", &money)) {
                        answer(res, 400, "bad backup");
                        return;
                    }
                    store.addBackup(user, req.body, now());
                    std::printf("backup from user %s\n", digest(user).c_str());
                    answer(res, 200, "ok");
                });

    server.Post("/google/v1/gift.php", [&store, now, onRedeem](const httplib::Request& req, httplib::Response& res) {
        std::string code;
        if (!formField(req.body, "code", &code) || code.size() > kMaxCode) {
            answer(res, 400, "error");
            return;
        }
        const RedeemResult r = store.reserve(code, req.remote_addr, now());
        switch (r.outcome) {
            case RedeemOutcome::Reserved: answer(res, 200, std::to_string(r.reward)); break;
            case RedeemOutcome::Invalid: answer(res, 200, "error"); break;
            case RedeemOutcome::Throttled: answer(res, 429, "error"); break;
        }
        if (onRedeem)
            onRedeem(r.outcome == RedeemOutcome::Reserved  ? RedeemSeen::Paid
                     : r.outcome == RedeemOutcome::Invalid ? RedeemSeen::Refused
                                                           : RedeemSeen::Throttled);
        std::printf("gift code %s from %s: %s\n", digest(code).c_str(), req.remote_addr.c_str(),
                    r.outcome == RedeemOutcome::Reserved ? "reserved" : "refused");
    });

    server.Post("/google/v1/gift_hand.php", [&store, now](const httplib::Request& req, httplib::Response& res) {
        std::string code;
        if (!formField(req.body, "code", &code) || code.size() > kMaxCode) {
            answer(res, 400, "error");
            return;
        }
        const bool done = store.acknowledge(code, req.remote_addr, now());
        answer(res, 200, done ? "ok" : "error");
    });

    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        answer(res, 500, "error");
    });
}

}  // namespace reefserver
