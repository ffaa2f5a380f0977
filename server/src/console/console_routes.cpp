#include "console/console_routes.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "backup_form.h"
#include "console/exports.h"
#include "console/html.h"
#include "console/password.h"
#include "console/player_pages.h"
#include "console/reward.h"
#include "console/sessions.h"
#include "console/svg_chart.h"
#include "console/table_rating.h"
#include "database.h"
#include "printable.h"
#include "routes.h"
#include "store.h"
#include "table_check.h"

namespace reefserver {
namespace {

using httplib::Request;
using httplib::Response;

constexpr const char* kSessionCookie = "rs_console";
constexpr const char* kLoginCookie = "rs_console_login";
constexpr const char* kDeviceCookie = "rs_console_device";
constexpr size_t kMaxTable = 4096;
constexpr size_t kMaxText = 255;  // bytes: what the game's announcement answer carries
constexpr int kCheckWaitMs = 10000;  // a burst of logins queues for the checks this long at most

// What was typed into a form, shown again after an error or a new login.
using Draft = std::map<std::string, std::string>;
// The fields a draft may carry across a login: never a password.
constexpr const char* kDraftFields[] = {"title", "content", "code", "reward_kind", "coins", "uses", "days", "kind", "table", "name"};
// The pages whose forms a draft may be taken back to.
constexpr const char* kDraftPages[] = {"/announcements", "/codes", "/tables", "/operators"};

std::string cookie(const Request& req, const std::string& name) {
    const std::string all = req.get_header_value("Cookie");
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find(';', at);
        if (end == std::string::npos) end = all.size();
        std::string pair = all.substr(at, end - at);
        pair.erase(0, pair.find_first_not_of(' '));
        const size_t eq = pair.find('=');
        if (eq != std::string::npos && pair.substr(0, eq) == name) return pair.substr(eq + 1);
        at = end + 1;
    }
    return "";
}

std::string setCookie(const std::string& name, const std::string& value, long long maxAge) {
    return name + "=" + value + "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" + std::to_string(maxAge);
}

void secureHeaders(Response& res) {
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; style-src 'unsafe-inline'; img-src 'self' data:; form-action 'self'; "
                   "frame-ancestors 'none'; base-uri 'none'");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_header("Cache-Control", "no-store");
}

void send(Response& res, int status, const std::string& body) {
    res.status = status;
    secureHeaders(res);
    res.set_content(body, "text/html; charset=utf-8");
}

void redirect(Response& res, const std::string& to) {
    res.status = 303;
    res.set_header("Location", to);
    res.set_header("Cache-Control", "no-store");
}

std::string field(const Request& req, const std::string& name) {
    std::string v;
    if (req.has_param(name)) return req.get_param_value(name);
    formField(req.body, name, &v);
    return v;
}

// A posted field, when the form had it.
bool posted(const Request& req, const std::string& name, std::string* v) {
    if (req.has_param(name)) {
        *v = req.get_param_value(name);
        return true;
    }
    return formField(req.body, name, v);
}

// The fields of a draft as posted, their names with `prefix`.
Draft postedDraft(const Request& req, const std::string& prefix) {
    Draft d;
    std::string v;
    for (const char* f : kDraftFields)
        if (posted(req, prefix + f, &v)) d[f] = v;
    return d;
}

std::string value(const Draft& d, const std::string& name, const std::string& otherwise = "") {
    const auto it = d.find(name);
    return it == d.end() ? otherwise : it->second;
}


std::string day(long long t) { return html::utcTime(t).substr(5, 5); }

// A form posted from another site: its Origin or Sec-Fetch-Site says so even when the browser
// would send our cookie.
bool crossSite(const Request& req) {
    const std::string site = req.get_header_value("Sec-Fetch-Site");
    if (!site.empty() && site != "same-origin" && site != "none") return true;
    const std::string origin = req.get_header_value("Origin");
    return !origin.empty() && origin != "null" && origin != "http://" + req.get_header_value("Host");
}

// A form the browser says came from one of our own pages.
bool fromOwnPage(const Request& req) {
    return !crossSite(req) && (req.get_header_value("Sec-Fetch-Site") == "same-origin" ||
                               req.get_header_value("Origin") == "http://" + req.get_header_value("Host"));
}

// Spaces around a code are dropped before this; players who copy a code with one inside type it
// with none or two, and it would not pay.
std::string codeProblem(const std::string& code) {
    if (code.empty() || code.size() > 80) return "A code has 1 to 80 characters.";
    for (unsigned char c : code) {
        if (c < 0x20 || c == 0x7f) return "A code cannot hold control characters.";
        if (c == ' ') return "A code cannot hold spaces: players type it without them.";
    }
    return "";
}

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

std::string codeState(const CodeInfo& c, long long now) {
    if (c.usesLeft > 0 && c.expiresAt > now) return "live";
    if (c.retired) return "retired";
    if (c.expiresAt <= now) return "expired";
    return "used up";
}

// A title or text the game's answer can carry: an error text, or empty.
std::string textProblem(const char* what, const std::string& text) {
    if (text.empty()) return std::string("The ") + what + " is empty.";
    if (text.find('-') != std::string::npos)
        return std::string("The ") + what + " holds '-', which the game's answer uses between fields.";
    if (text.size() > kMaxText)
        return std::string("The ") + what + " takes " + std::to_string(text.size()) +
               " bytes; the game carries at most 255 (an accented letter takes 2, most other scripts 3 each).";
    return "";
}

class Console {
public:
    Console(Store& store, Sessions& sessions, std::function<long long()> now)
        : store_(store), sessions_(sessions), now_(std::move(now)) {}

    void install(httplib::Server& server) {
        server.Get("/login", [this](const Request& req, Response& res) {
            std::string note;
            if (field(req, "out") == "1") note = html::notice("You are logged out.");
            else if (field(req, "ended") == "1") note = html::problem(kEnded);
            loginPage(req, res, note);
        });
        server.Post("/login", [this](const Request& req, Response& res) { login(req, res); });
        server.Post("/logout", guardedPost([this](const Request& req, Response& res, const Session&) {
            sessions_.close(cookie(req, kSessionCookie));
            res.set_header("Set-Cookie", setCookie(kSessionCookie, "", 0));
            redirect(res, "/login?out=1");
        }));
        page(server, "/", [this](const Request&, Response& res, const Session& s) { activity(res, s); });
        page(server, "/economy", [this](const Request&, Response& res, const Session& s) {
            show(res, s, "Coins and diamonds in circulation", economyPage(store_));
        });
        page(server, "/players", [this](const Request& req, Response& res, const Session& s) {
            show(res, s, "Players", playersPage(store_, field(req, "q"), field(req, "sort"), field(req, "page")));
        });
        page(server, "/player", [this](const Request& req, Response& res, const Session& s) {
            show(res, s, "Player", playerPage(store_, field(req, "id")));
        });
        page(server, "/tables", [this](const Request&, Response& res, const Session& s) { tables(res, s, "", {}); });
        page(server, "/codes", [this](const Request&, Response& res, const Session& s) { codes(res, s, "", {}); });
        page(server, "/announcements", [this](const Request&, Response& res, const Session& s) { announcements(res, s, "", {}); });
        page(server, "/operators", [this](const Request&, Response& res, const Session& s) { operators(res, s, "", {}); });
        page(server, "/export/players.csv", [this](const Request&, Response& res, const Session&) { sendCsv(res, "players.csv", playersCsv(store_)); });
        page(server, "/export/backups.csv", [this](const Request&, Response& res, const Session&) { sendCsv(res, "backups.csv", backupsCsv(store_)); });
        page(server, "/export/redeems.csv", [this](const Request&, Response& res, const Session&) { sendCsv(res, "redeems.csv", redeemsCsv(store_)); });
        action(server, "/tables/preview", [this](const Request& req, Response& res, const Session& s) { previewTable(req, res, s); });
        action(server, "/tables/publish", [this](const Request& req, Response& res, const Session& s) { publishTable(req, res, s); });
        action(server, "/codes/create", [this](const Request& req, Response& res, const Session& s) { createCode(req, res, s); });
        action(server, "/codes/retire", [this](const Request& req, Response& res, const Session& s) { retireCode(req, res, s); });
        action(server, "/announcements/publish", [this](const Request& req, Response& res, const Session& s) { publish(req, res, s); });
        action(server, "/operators/set", [this](const Request& req, Response& res, const Session& s) { setOperator(req, res, s); });
        action(server, "/operators/remove", [this](const Request& req, Response& res, const Session& s) { removeOperator(req, res, s); });
        server.set_exception_handler([this](const Request& req, Response& res, std::exception_ptr e) { failed(req, res, e); });
        // Answers the server makes by itself (a body over the limit, an unknown page) get a page too.
        server.set_error_handler([this](const Request& req, Response& res) {
            if (!res.body.empty()) return;
            const int status = res.status;
            const bool tooLarge = status == 413;
            errorPage(req, res, status, tooLarge ? "Too large" : status == 404 ? "Not found" : "Refused",
                      tooLarge ? "The form was larger than 16 KB, so nothing was done. A table has at most 4096 characters."
                      : status == 404 ? "There is no such page in the console."
                                      : "The console could not take this request.");
        });
    }

private:
    using Handler = std::function<void(const Request&, Response&, const Session&)>;
    static constexpr const char* kEnded =
        "Your session has ended: sessions last eight hours, and end when your password changes or the server "
        "restarts. Please log in again.";

    // The session of the request's cookie; one whose operator was removed or got a new password
    // has ended.
    std::optional<Session> session(const Request& req) {
        const std::string token = cookie(req, kSessionCookie);
        if (token.empty()) return std::nullopt;
        auto s = sessions_.find(token, now_());
        if (s && store_.operatorHash(s->operatorName) != s->passwordHash) {
            sessions_.close(token);
            return std::nullopt;
        }
        return s;
    }

    void page(httplib::Server& server, const char* path, Handler h) {
        server.Get(path, [this, h](const Request& req, Response& res) {
            if (auto s = session(req)) return h(req, res, *s);
            const bool ended = !cookie(req, kSessionCookie).empty();
            if (ended) res.set_header("Set-Cookie", setCookie(kSessionCookie, "", 0));
            redirect(res, ended ? "/login?ended=1" : "/login");
        });
    }

    void action(httplib::Server& server, const char* path, Handler h) { server.Post(path, guardedPost(std::move(h))); }

    httplib::Server::Handler guardedPost(Handler h) {
        return [this, h](const Request& req, Response& res) {
            auto s = session(req);
            if (!s) {
                // The login comes first, and what was typed goes through it unchanged; only a
                // form from our own page, so that another site can neither plant a draft nor
                // drop the cookie.
                if (!fromOwnPage(req) || cookie(req, kSessionCookie).empty())
                    return loginPage(req, res, html::problem("Please log in."), 401);
                const std::string& path = req.path;
                const std::string page = path.substr(0, path.find('/', 1));
                const Draft draft = postedDraft(req, "");
                res.set_header("Set-Cookie", setCookie(kSessionCookie, "", 0));
                return loginPage(req, res,
                                 html::problem(std::string(kEnded) + (draft.empty() ? "" : " What you typed is kept and comes back after the login.")),
                                 401, page, draft);
            }
            if (crossSite(req) || field(req, "csrf") != s->csrf) {
                send(res, 403, html::page("Refused", s->operatorName, s->csrf,
                                          html::problem("This form did not come from this console's own page, so nothing was changed."), ""));
                return;
            }
            h(req, res, *s);
        };
    }

    void show(Response& res, const Session& s, const std::string& title, const std::string& note, const std::string& body,
              int status = 200) {
        send(res, status, html::page(title, s.operatorName, s.csrf, note, body));
    }

    void show(Response& res, const Session& s, const std::string& title, const PageParts& page) {
        show(res, s, title, page.note, page.body);
    }

    void errorPage(const Request& req, Response& res, int status, const std::string& title, const std::string& text) {
        std::optional<Session> s;
        try {
            s = session(req);
        } catch (...) {  // the store itself may be what failed
        }
        const std::string home = s ? "" : "<p><a href=\"/login\">Log in</a></p>";
        send(res, status, html::page(title, s ? s->operatorName : "", s ? s->csrf : "", html::problem(text), home));
    }

    void failed(const Request& req, Response& res, std::exception_ptr e) {
        std::string what = "unknown error";
        bool unavailable = false;
        try {
            std::rethrow_exception(e);
        } catch (const StoreUnavailable& x) {
            what = x.what();
            unavailable = true;
        } catch (const std::exception& x) {
            what = x.what();
        } catch (...) {
        }
        std::printf("console: %s %s failed: %s\n", req.method.c_str(), printable(req.path).c_str(), printable(what).c_str());
        std::fflush(stdout);
        // SQLite says "database is locked" when another process holds its write lock too long.
        if (unavailable || what.find("locked") != std::string::npos)
            return errorPage(req, res, 503, "The database is busy",
                             "The database did not answer in time (another process may hold its write lock), so this "
                             "could not be done. Nothing was changed; try again in a moment.");
        errorPage(req, res, 500, "Something went wrong", "The server could not answer this page; nothing was changed.");
    }

    void logChange(const Session& s, const std::string& what) {
        std::printf("console: operator %s %s\n", s.operatorName.c_str(), what.c_str());
        std::fflush(stdout);
    }

    // --- login -------------------------------------------------------------------------------

    void loginPage(const Request& req, Response& res, const std::string& note, int status = 200,
                   const std::string& then = "", const Draft& draft = {}) {
        if (draft.empty() && session(req)) return redirect(res, "/");
        const std::string token = randomToken(16);
        res.set_header("Set-Cookie", setCookie(kLoginCookie, token, 600));
        std::string carried;
        if (!draft.empty()) {
            carried = "<input type=\"hidden\" name=\"then\" value=\"" + html::escape(then) + "\">";
            for (const auto& [name, v] : draft)
                carried += "<input type=\"hidden\" name=\"draft_" + html::escape(name) + "\" value=\"" + html::escape(v) + "\">";
        }
        send(res, status, html::page("Log in", "", "", note,
             "<form class=\"card\" method=\"post\" action=\"/login\">" + html::csrfField(token) + carried +
             "<p><label>Operator <input type=\"text\" name=\"name\" maxlength=\"32\" autocomplete=\"username\" required autofocus></label></p>"
             "<p><label>Password <input type=\"password\" name=\"password\" maxlength=\"256\" autocomplete=\"current-password\" required></label></p>"
             "<p><button type=\"submit\">Log in</button></p></form>"));
    }

    // Checks a password with one of the few checks allowed at once; nullopt when none came free.
    std::optional<bool> checkPassword(const std::string& name, const std::string& password, std::string* hash) {
        std::optional<std::string> stored;
        if (operatorNameProblem(name).empty() && passwordProblem(password).empty()) stored = store_.operatorHash(name);
        if (!stored) return false;
        if (!sessions_.takeCheck(kCheckWaitMs)) return std::nullopt;
        const bool ok = passwordMatches(*stored, password);
        sessions_.giveCheck();
        if (hash) *hash = *stored;
        return ok;
    }

    void login(const Request& req, Response& res) {
        const Draft draft = postedDraft(req, "draft_");
        std::string then = field(req, "then");
        if (std::find(std::begin(kDraftPages), std::end(kDraftPages), then) == std::end(kDraftPages)) then.clear();
        auto again = [&](const std::string& note, int status) { loginPage(req, res, note, status, then, draft); };

        const std::string expected = cookie(req, kLoginCookie);
        if (crossSite(req) || expected.empty() || field(req, "csrf") != expected)
            return again(html::problem("The login form had expired; please try again."), 403);
        const std::string name = field(req, "name"), password = field(req, "password"), device = cookie(req, kDeviceCookie);
        const long long now = now_();
        if (const long long wait = sessions_.startLogin(req.remote_addr, name, device, now); wait > 0) {
            std::printf("console: login refused from %s while locked (%lld s left)\n", req.remote_addr.c_str(), wait);
            std::fflush(stdout);
            return again(html::problem("Too many failed logins. Try again in " + std::to_string(wait) + " s."), 429);
        }
        std::string hash;
        const std::optional<bool> ok = checkPassword(name, password, &hash);
        if (!ok) {
            sessions_.giveBackLogin(req.remote_addr, name, device, now);
            return again(html::problem("The console is busy checking other logins; please try again in a moment."), 503);
        }
        if (!*ok) {
            std::printf("console: failed login from %s\n", req.remote_addr.c_str());
            std::fflush(stdout);
            return again(html::problem("Wrong operator name or password."), 401);
        }
        sessions_.giveBackLogin(req.remote_addr, name, device, now);
        const std::string token = sessions_.open(name, hash, now);
        // The cookie outlives the session by a day, so that a page opened after it can say the
        // session ended rather than just ask for a login.
        res.set_header("Set-Cookie", setCookie(kSessionCookie, token, Sessions::lifetime + 86400));
        res.set_header("Set-Cookie", setCookie(kDeviceCookie, sessions_.rememberDevice(name, device, now), Sessions::deviceLifetime));
        std::printf("console: operator %s logged in\n", name.c_str());
        std::fflush(stdout);
        if (then.empty() || draft.empty()) return redirect(res, "/");
        const Session s = *sessions_.find(token, now);
        const std::string back = html::notice("Logged in again. What you typed is back below; nothing was sent yet.");
        if (then == "/announcements") return announcements(res, s, back, draft);
        if (then == "/codes") return codes(res, s, back, draft);
        if (then == "/tables") return tables(res, s, back, draft);
        operators(res, s, back, draft);
    }

    // --- activity and coins ------------------------------------------------------------------

    void activity(Response& res, const Session& s) {
        const auto days = store_.activity(now_(), 30);
        const DayActivity& today = days.back();
        std::vector<svg::Bar> players, backups, redeems;
        long long paid = 0, refused = 0, throttled = 0;
        for (const DayActivity& d : days) {
            players.push_back({day(d.dayStart), d.players});
            backups.push_back({day(d.dayStart), d.backups});
            redeems.push_back({day(d.dayStart), d.redeemed + d.refused + d.throttled});
            paid += d.redeemed;
            refused += d.refused;
            throttled += d.throttled;
        }
        auto figure = [](const std::string& label, long long v) {
            return "<div class=\"figure\">" + html::escape(label) + "<b>" + html::grouped(v) + "</b></div>";
        };
        show(res, s, "Activity", "",
             "<div class=\"figures\">" + figure("Players today", today.players) + figure("Backups today", today.backups) +
                 figure("Redeems paid today", today.redeemed) +
                 figure("Redeems refused today", today.refused + today.throttled) + "</div>"
                 "<h2>Players backing up, last 30 days (UTC)</h2>" + svg::barChart(players, "#7fe0ff", "players a day", 5) +
                 "<h2>Backups, last 30 days</h2>" + svg::barChart(backups, "#ffd45a", "backups a day", 5) +
                 "<h2>Redeem attempts, last 30 days</h2>" + svg::barChart(redeems, "#9be57a", "attempts a day", 5) +
                 "<table><tr><th class=\"text\">Outcome (30 days)</th><th>Attempts</th></tr>"
                 "<tr><td class=\"text\">Paid</td><td>" + html::grouped(paid) + "</td></tr>"
                 "<tr><td class=\"text\">Wrong, used up or expired</td><td>" + html::grouped(refused) + "</td></tr>"
                 "<tr><td class=\"text\">Throttled</td><td>" + html::grouped(throttled) + "</td></tr></table>");
    }

    // --- exports -----------------------------------------------------------------------------

    static void sendCsv(Response& res, const std::string& name, const std::string& body) {
        res.status = 200;
        secureHeaders(res);
        res.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
        res.set_content(body, "text/csv; charset=utf-8");
    }

    // --- tables ------------------------------------------------------------------------------

    std::string uploadForm(const Session& s, const std::string& kind, const std::string& text) {
        return "<form class=\"card\" method=\"post\" action=\"/tables/preview\">" + html::csrfField(s.csrf) +
               "<p><label><input type=\"radio\" name=\"kind\" value=\"gailv\"" + (kind != "boss" ? " checked" : "") +
               "> Capture table</label><label><input type=\"radio\" name=\"kind\" value=\"boss\"" + (kind == "boss" ? " checked" : "") +
               "> Boss-challenge table</label></p><p><textarea name=\"table\" rows=\"4\" cols=\"90\" maxlength=\"4096\">" +
               html::escape(text) + "</textarea></p><p><button type=\"submit\">Show its returns</button></p></form>";
    }

    void tables(Response& res, const Session& s, const std::string& note, const Draft& draft) {
        std::string body = "<h2>Upload a new table</h2><p>Its returns are shown before anything is published.</p>" +
                           uploadForm(s, value(draft, "kind", "gailv"), value(draft, "table"));
        std::string error;
        body += "<h2>Live capture table</h2>";
        const auto liveGailv = store_.table("gailv");
        if (!liveGailv) body += "<p>None published: the game plays its built-in table.</p>" + ratingTable(GailvTable::builtIn());
        else if (auto t = parseGailv(*liveGailv, &error)) body += ratingTable(*t);
        else body += html::problem("The live table cannot be rated: " + error);
        body += "<h2>Live boss-challenge table</h2>";
        double highest = 0;
        const auto liveBoss = store_.table("boss");
        if (!liveBoss) body += "<p>None published: the game plays its built-in table (0.25 % at every level).</p>";
        else if (auto t = parseBoss(*liveBoss, &error)) body += bossTable(*t, &highest);
        else body += html::problem("The live table cannot be rated: " + error);
        show(res, s, "Tables", note, body);
    }

    // The rating of a posted table, its highest return, or an error text.
    static std::string rate(const std::string& kind, const std::string& text, double* highest, std::string* markup) {
        std::string error;
        if (text.size() > kMaxTable) return "A table has at most 4096 characters.";
        if (text.empty()) return "The table is empty.";
        if (kind == "gailv") {
            auto t = parseGailv(text, &error);
            if (!t) return error;
            for (int k = 0; k < 3; ++k) *highest = std::max(*highest, periodReturn(*t, k));
            *markup = ratingTable(*t);
        } else if (kind == "boss") {
            auto t = parseBoss(text, &error);
            if (!t) return error;
            *markup = bossTable(*t, highest);
        } else {
            return "Choose the capture table or the boss-challenge table.";
        }
        return "";
    }

    // A pasted table keeps no line ends at its end, as a file given to set-table does not.
    static std::string postedTable(const Request& req) {
        std::string text = field(req, "table");
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text;
    }

    void previewTable(const Request& req, Response& res, const Session& s) {
        const std::string kind = field(req, "kind"), text = postedTable(req);
        double highest = 0;
        std::string markup;
        if (const std::string error = rate(kind, text, &highest, &markup); !error.empty())
            return tables(res, s, html::problem("Not published: " + error), {{"kind", kind}, {"table", text}});
        std::string body = "<p>This is what the uploaded table pays back. Nothing is published yet.</p>" + markup +
                           "<form class=\"card\" method=\"post\" action=\"/tables/publish\">" + html::csrfField(s.csrf) +
                           "<input type=\"hidden\" name=\"kind\" value=\"" + html::escape(kind) + "\">"
                           "<input type=\"hidden\" name=\"table\" value=\"" + html::escape(text) + "\">";
        if (highest > 1.0)
            body += html::problem("This table pays back more than it takes (" + returnText(highest) + ").") +
                    "<p><label><input type=\"checkbox\" name=\"confirm\" value=\"yes\"> Publish it all the same</label></p>";
        body += "<button type=\"submit\">Publish to players</button></form>";
        show(res, s, std::string("Returns of the uploaded ") + (kind == "boss" ? "boss-challenge" : "capture") + " table", "", body);
    }

    void publishTable(const Request& req, Response& res, const Session& s) {
        const std::string kind = field(req, "kind"), text = postedTable(req);
        const Draft draft{{"kind", kind}, {"table", text}};
        double highest = 0;
        std::string markup;
        if (const std::string error = rate(kind, text, &highest, &markup); !error.empty())
            return tables(res, s, html::problem("Not published: " + error), draft);
        if (highest > 1.0 && field(req, "confirm") != "yes")
            return tables(res, s, html::problem("Not published: it pays back " + returnText(highest) + "; tick the confirmation to publish it."), draft);
        store_.setTable(kind, text);
        logChange(s, "published a new " + kind + " table (highest return " + returnText(highest) + ")");
        tables(res, s, html::notice("Published: the game reads it at its next start or hall visit."), {});
    }

    // --- codes -------------------------------------------------------------------------------

    void codes(Response& res, const Session& s, const std::string& note, const Draft& d) {
        std::string rows;
        const long long now = now_();
        for (const CodeInfo& c : store_.codes()) {
            const std::string state = codeState(c, now);
            rows += "<tr><td class=\"text\">" + html::escape(c.code) + "</td><td class=\"text\">" + html::escape(rewardName(c.reward)) +
                    "</td><td>" + html::grouped(c.usesLeft) + "</td><td>" + html::utcTime(c.expiresAt) + "</td><td class=\"text\">" +
                    state + "</td><td>";
            if (state == "live")
                rows += "<form method=\"post\" action=\"/codes/retire\">" + html::csrfField(s.csrf) +
                        "<input type=\"hidden\" name=\"code\" value=\"" + html::escape(c.code) +
                        "\"><button class=\"quiet\" type=\"submit\">Retire</button></form>";
            rows += "</td></tr>";
        }
        const std::string kind = value(d, "reward_kind", "coins");
        std::string options;
        for (const auto& [v, label] : std::vector<std::pair<std::string, std::string>>{
                 {"coins", "Coins (the amount beside)"}, {"item0", rewardName(0)}, {"item1", rewardName(1)},
                 {"item2", rewardName(2)}, {"item3", rewardName(3)}, {"vip", rewardName(4)}})
            options += "<option value=\"" + v + "\"" + (kind == v ? " selected" : "") + ">" + html::escape(label) + "</option>";
        show(res, s, "Redeem codes", note,
             "<form class=\"card\" method=\"post\" action=\"/codes/create\">" + html::csrfField(s.csrf) +
                 "<p><label>Code <input type=\"text\" name=\"code\" maxlength=\"80\" required value=\"" + html::escape(value(d, "code")) +
                 "\"></label><label>Reward <select name=\"reward_kind\">" + options + "</select></label>"
                 "<label>Coins <input type=\"number\" name=\"coins\" min=\"5\" max=\"100000000\" value=\"" +
                 html::escape(value(d, "coins", "2000")) + "\"></label></p>"
                 "<p><label>Uses <input type=\"number\" name=\"uses\" min=\"1\" max=\"1000000\" required value=\"" +
                 html::escape(value(d, "uses", "1")) + "\"></label>"
                 "<label>Days <input type=\"number\" name=\"days\" min=\"1\" max=\"3650\" required value=\"" +
                 html::escape(value(d, "days", "7")) + "\"></label>"
                 "<button type=\"submit\">Create</button></p>"
                 "<p>A code has no spaces. The coin amount counts only when the reward is coins; the game pays 0 to 4 "
                 "as the items of the list.</p></form>"
                 "<p>Export: " + html::link("/export/redeems.csv", "every redemption (CSV)") + "</p>"
                 "<table><tr><th class=\"text\">Code</th><th class=\"text\">Reward</th><th>Uses left</th><th>Expires</th>"
                 "<th class=\"text\">State</th><th></th></tr>" + rows + "</table>");
    }

    void createCode(const Request& req, Response& res, const Session& s) {
        const std::string code = trimmed(field(req, "code"));
        Draft d;
        for (const char* f : {"reward_kind", "coins", "uses", "days"}) d[f] = field(req, f);
        d["code"] = code;
        auto refuse = [&](const std::string& why) { codes(res, s, html::problem("Not created: " + why), d); };
        if (const std::string p = codeProblem(code); !p.empty()) return refuse(p);
        std::string error;
        const long long reward = rewardFromChoice(d["reward_kind"], d["coins"], &error);
        if (!error.empty()) return refuse(error);
        long long uses = 0, days = 0;
        if (!html::wholeNumber(d["uses"], 1, 1000000, &uses)) return refuse("Uses must be a whole number from 1 to 1,000,000.");
        if (!html::wholeNumber(d["days"], 1, 3650, &days)) return refuse("Days must be a whole number from 1 to 3,650.");
        if (!store_.addCode(code, reward, uses, now_() + days * 86400)) {
            for (const CodeInfo& c : store_.codes())
                if (c.code == code)
                    return refuse("Code " + code + " exists already (" + codeState(c, now_()) +
                                  "); a code is made once, so choose another.");
            return refuse("Code " + code + " exists already.");
        }
        logChange(s, "created code " + digest(code) + " paying " + rewardName(reward) + " for " + std::to_string(uses) + " uses");
        codes(res, s, html::notice("Code " + code + " created: it pays " + rewardName(reward) + "."), {});
    }

    void retireCode(const Request& req, Response& res, const Session& s) {
        const std::string code = field(req, "code");
        if (code.size() > 80 || !store_.retireCode(code)) return codes(res, s, html::problem("There is no such code."), {});
        logChange(s, "retired code " + digest(code));
        codes(res, s, html::notice("Code " + code + " retired: it pays no more."), {});
    }

    // --- announcements -----------------------------------------------------------------------

    void announcements(Response& res, const Session& s, const std::string& note, const Draft& d) {
        std::string rows;
        for (const Announcement& a : store_.announcements(50))
            rows += "<tr><td>" + html::grouped(a.version) + "</td><td>" +
                    (a.publishedAt ? html::utcTime(a.publishedAt) : std::string("—")) + "</td><td class=\"text\">" +
                    (a.publishedBy.empty() ? std::string("command line") : html::escape(a.publishedBy)) +
                    "</td><td class=\"text\">" + html::escape(a.title) + "</td><td class=\"text\">" + html::escape(a.content) +
                    "</td></tr>";
        show(res, s, "Announcements", note,
             "<form class=\"card\" method=\"post\" action=\"/announcements/publish\">" + html::csrfField(s.csrf) +
                 "<p><label>Title <input type=\"text\" name=\"title\" maxlength=\"255\" size=\"50\" required value=\"" +
                 html::escape(value(d, "title")) + "\"></label></p>"
                 "<p><label>Text <textarea name=\"content\" rows=\"3\" cols=\"70\" maxlength=\"255\" required>" +
                 html::escape(value(d, "content")) + "</textarea></label></p>"
                 "<p>At most 255 bytes each (an accented letter takes 2, most other scripts 3), without '-' (the game's "
                 "answer uses it between fields).</p>"
                 "<button type=\"submit\">Publish</button></form>"
                 "<h2>History</h2><table><tr><th>Version</th><th>Published</th><th class=\"text\">By</th>"
                 "<th class=\"text\">Title</th><th class=\"text\">Text</th></tr>" + rows + "</table>");
    }

    void publish(const Request& req, Response& res, const Session& s) {
        const std::string title = field(req, "title"), content = field(req, "content");
        const Draft d{{"title", title}, {"content", content}};
        std::string error = textProblem("title", title);
        if (error.empty()) error = textProblem("text", content);
        long long version = 0;
        if (error.empty() && !store_.publish(title, content, &error, &version)) error = "Could not publish: " + error;
        if (!error.empty()) return announcements(res, s, html::problem("Not published: " + error), d);
        store_.notePublisher(version, s.operatorName, now_());
        logChange(s, "published announcement version " + std::to_string(version));
        announcements(res, s, html::notice("Published as version " + std::to_string(version) + "."), {});
    }

    // --- operators ---------------------------------------------------------------------------

    void operators(Response& res, const Session& s, const std::string& note, const Draft& d) {
        std::string rows;
        for (const std::string& name : store_.operatorNames()) {
            rows += "<tr><td class=\"text\">" + html::escape(name) + "</td><td>";
            if (name == s.operatorName) rows += "you";
            else
                rows += "<form method=\"post\" action=\"/operators/remove\">" + html::csrfField(s.csrf) +
                        "<input type=\"hidden\" name=\"name\" value=\"" + html::escape(name) +
                        "\"><input type=\"password\" name=\"your_password\" placeholder=\"your password\" maxlength=\"256\" "
                        "autocomplete=\"current-password\" required> <button class=\"quiet\" type=\"submit\">Remove</button></form>";
            rows += "</td></tr>";
        }
        show(res, s, "Operators", note,
             "<form class=\"card\" method=\"post\" action=\"/operators/set\">" + html::csrfField(s.csrf) +
                 "<p><label>Operator <input type=\"text\" name=\"name\" maxlength=\"32\" required value=\"" +
                 html::escape(value(d, "name")) + "\"></label>"
                 "<label>New password <input type=\"password\" name=\"new_password\" maxlength=\"256\" autocomplete=\"new-password\" required></label></p>"
                 "<p><label>Your own password <input type=\"password\" name=\"your_password\" maxlength=\"256\" "
                 "autocomplete=\"current-password\" required></label><button type=\"submit\">Add or set password</button></p>"
                 "<p>A new password, or a removal, ends every session of that operator.</p></form>"
                 "<table><tr><th class=\"text\">Operator</th><th></th></tr>" + rows + "</table>");
    }

    // Changes to operators need the acting operator's password again: an open session alone
    // cannot make itself a lasting account.
    bool confirmed(const Request& req, Response& res, const Session& s, const Draft& d) {
        const std::optional<bool> ok = checkPassword(s.operatorName, field(req, "your_password"), nullptr);
        if (ok && *ok) return true;
        operators(res, s, html::problem(ok ? "Nothing changed: your own password was not right."
                                     : "Nothing changed: the console is busy checking passwords; try again in a moment."),
                  d);
        return false;
    }

    void setOperator(const Request& req, Response& res, const Session& s) {
        const std::string name = field(req, "name"), password = field(req, "new_password");
        const Draft d{{"name", name}};
        std::string p = operatorNameProblem(name);
        if (p.empty()) p = passwordProblem(password);
        if (!p.empty()) return operators(res, s, html::problem("Nothing changed: " + p + "."), d);
        if (!confirmed(req, res, s, d)) return;
        const bool existed = store_.operatorHash(name).has_value();
        // Hashing takes as much memory as a check, so it waits for one of the same places.
        if (!sessions_.takeCheck(kCheckWaitMs))
            return operators(res, s, html::problem("Nothing changed: the console is busy checking passwords; try again in a moment."), d);
        std::string hash;
        try {
            hash = hashPassword(password);
        } catch (...) {
            sessions_.giveCheck();
            throw;
        }
        sessions_.giveCheck();
        store_.setOperatorHash(name, hash);
        logChange(s, (existed ? "set a new password for operator " : "added operator ") + name);
        if (name == s.operatorName) {
            // The new password ends every session of its owner but this one, which goes on anew.
            sessions_.close(cookie(req, kSessionCookie));
            const std::string token = sessions_.open(name, hash, now_());
            res.set_header("Set-Cookie", setCookie(kSessionCookie, token, Sessions::lifetime + 86400));
            return operators(res, *sessions_.find(token, now_()),
                             html::notice("Your password is changed; your other sessions have ended."), {});
        }
        operators(res, s, html::notice(existed ? "Operator " + name + " has a new password; their sessions have ended."
                                         : "Operator " + name + " can log in now."),
                  {});
    }

    void removeOperator(const Request& req, Response& res, const Session& s) {
        const std::string name = field(req, "name");
        if (name == s.operatorName)
            return operators(res, s, html::problem("You cannot remove yourself; another operator can."), {});
        if (!confirmed(req, res, s, {})) return;
        if (!store_.removeOperator(name)) return operators(res, s, html::problem("There is no such operator."), {});
        logChange(s, "removed operator " + name);
        operators(res, s, html::notice("Operator " + name + " is removed; their sessions have ended."), {});
    }

    Store& store_;
    Sessions& sessions_;
    std::function<long long()> now_;
};

}  // namespace

std::shared_ptr<void> installConsole(httplib::Server& server, Store& store, Sessions& sessions,
                                     std::function<long long()> now) {
    auto c = std::make_shared<Console>(store, sessions, std::move(now));
    c->install(server);
    return c;
}

}  // namespace reefserver
