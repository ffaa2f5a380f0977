#include "console/console_routes.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "console/html.h"
#include "console/password.h"
#include "console/sessions.h"
#include "console/svg_chart.h"
#include "routes.h"
#include "store.h"
#include "table_check.h"

namespace reefserver {
namespace {

using httplib::Request;
using httplib::Response;

// Two cookies are needed because a login form is shown before a session exists: this one carries
// the session token, the next one ties the login form to the browser that fetched it.
constexpr const char* kSessionCookie = "rs_console";
constexpr const char* kLoginCookie = "rs_console_login";
// Equal to the maxlength of the upload form's text area and to the limit named in rate's error
// text; change all three together.
constexpr size_t kMaxTable = 4096;

// Finds one cookie in the header, or returns an empty string. For "a=1; rs_console=xyz" the first
// pair is "a=1", the second is " rs_console=xyz", and after trimming the space the result is
// "xyz".
std::string cookie(const Request& req, const std::string& name) {
    const std::string all = req.get_header_value("Cookie");
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find(';', at);
        if (end == std::string::npos) end = all.size();
        std::string pair = all.substr(at, end - at);
        // For an empty or all-blank pair find_first_not_of gives npos, and erase then clears the
        // pair, which has no '=' and is skipped.
        pair.erase(0, pair.find_first_not_of(' '));
        const size_t eq = pair.find('=');
        // The whole name is compared, not a prefix, because rs_console is also the beginning of
        // rs_console_login.
        if (eq != std::string::npos && pair.substr(0, eq) == name) return pair.substr(eq + 1);
        at = end + 1;
    }
    return "";
}

// A maxAge of 0 makes the browser drop the cookie, which logout uses. The value is inserted as it
// is, so it must not contain a semicolon; callers pass tokens or an empty string.
std::string setCookie(const std::string& name, const std::string& value, long long maxAge) {
    return name + "=" + value + "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" + std::to_string(maxAge);
}

// Sends a finished HTML page. The policy starts from 'none' and opens only inline styles, images
// from here or from data: addresses, and forms posting back here, so a page that gains a script
// would not run it without a change to this header.
void send(Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; style-src 'unsafe-inline'; img-src 'self' data:; form-action 'self'; "
                   "frame-ancestors 'none'; base-uri 'none'");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Referrer-Policy", "no-referrer");
    // Pages hold form tokens and player data, so neither the browser nor a proxy should keep a
    // copy.
    res.set_header("Cache-Control", "no-store");
    res.set_content(body, "text/html; charset=utf-8");
}

void redirect(Response& res, const std::string& to) {
    // Status 303 makes the browser fetch the target with GET, also after a POST, so reloading the
    // target does not post the form again.
    res.status = 303;
    res.set_header("Location", to);
    res.set_header("Cache-Control", "no-store");
}

// Looks in the parameters httplib has already parsed, then in the raw body. A missing field and an
// empty one both come back as an empty string, so callers that need a value must test for that.
std::string field(const Request& req, const std::string& name) {
    std::string v;
    if (req.has_param(name)) return req.get_param_value(name);
    formField(req.body, name, &v);
    return v;
}

// Escapes its text, as problem does, so callers pass plain text; text escaped beforehand would
// show its entities on the page.
std::string notice(const std::string& text) { return "<p class=\"notice\">" + html::escape(text) + "</p>"; }
std::string problem(const std::string& text) { return "<p class=\"error\">" + html::escape(text) + "</p>"; }

// Takes a fraction, not a percentage: 0.625 gives "62.5 %".
std::string percent(double r) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f %%", r * 100.0);
    return buf;
}

// Cuts characters 5 to 9 out of utcTime's text as a short bar label, so it depends on the layout
// of that text.
std::string day(long long t) { return html::utcTime(t).substr(5, 5); }

// Accepts a number only if it fills the whole text and lies within lo and hi. The limit of 12
// characters keeps strtoll far from overflow. On failure out is left alone, so the caller's
// starting value stands.
bool wholeNumber(const std::string& s, long long lo, long long hi, long long* out) {
    if (s.empty() || s.size() > 12) return false;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (!end || *end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// A form posted from another site: its Origin or Sec-Fetch-Site says so even when the browser
// would send our cookie.
bool crossSite(const Request& req) {
    // "none" means the user opened the address directly. "same-site" is refused too, since another
    // host of the same site is not this console. Browsers that do not send the header are judged
    // by Origin below.
    const std::string site = req.get_header_value("Sec-Fetch-Site");
    if (!site.empty() && site != "same-origin" && site != "none") return true;
    const std::string origin = req.get_header_value("Origin");
    return !origin.empty() && origin != "null" && origin != "http://" + req.get_header_value("Host");
}

class Console {
public:
    Console(Store& store, Sessions& sessions, std::function<long long()> now)
        : store_(store), sessions_(sessions), now_(std::move(now)) {}

    // The handlers capture this, so the object must not move or go away while the server can call
    // them. The two /login routes are the ones registered without a guard, because no session
    // exists yet; a new page belongs behind guardedGet, and a new form behind guardedPost.
    void install(httplib::Server& server) {
        server.Get("/login", [this](const Request& req, Response& res) { loginPage(req, res, ""); });
        server.Post("/login", [this](const Request& req, Response& res) { login(req, res); });
        server.Post("/logout", guardedPost([this](const Request& req, Response& res, const Session&) {
            // The session is closed on the server before the cookie is cleared; clearing the
            // cookie alone would leave the token usable until it runs out.
            sessions_.close(cookie(req, kSessionCookie));
            res.set_header("Set-Cookie", setCookie(kSessionCookie, "", 0));
            redirect(res, "/login");
        }));
        server.Get("/", guardedGet([this](const Request&, Response& res, const Session& s) { activity(res, s, ""); }));
        server.Get("/economy", guardedGet([this](const Request&, Response& res, const Session& s) { economy(res, s); }));
        server.Get("/player", guardedGet([this](const Request& req, Response& res, const Session& s) { player(req, res, s); }));
        server.Get("/tables", guardedGet([this](const Request&, Response& res, const Session& s) { tables(res, s, "", ""); }));
        server.Post("/tables/preview", guardedPost([this](const Request& req, Response& res, const Session& s) { previewTable(req, res, s); }));
        server.Post("/tables/publish", guardedPost([this](const Request& req, Response& res, const Session& s) { publishTable(req, res, s); }));
        server.Get("/codes", guardedGet([this](const Request&, Response& res, const Session& s) { codes(res, s, ""); }));
        server.Post("/codes/create", guardedPost([this](const Request& req, Response& res, const Session& s) { createCode(req, res, s); }));
        server.Post("/codes/retire", guardedPost([this](const Request& req, Response& res, const Session& s) { retireCode(req, res, s); }));
        server.Get("/announcements", guardedGet([this](const Request&, Response& res, const Session& s) { announcements(res, s, ""); }));
        server.Post("/announcements/publish", guardedPost([this](const Request& req, Response& res, const Session& s) { publish(req, res, s); }));
        // Catches what a page method throws, such as an error from the store. The answer gives no
        // details of the exception, and the page carries no operator name or token because the
        // session is not known here.
        server.set_exception_handler([](const Request&, Response& res, std::exception_ptr) {
            send(res, 500, html::page("Something went wrong", "", "", problem("The server could not answer this page."), ""));
        });
    }

private:
    using Handler = std::function<void(const Request&, Response&, const Session&)>;

    // Without a cookie the session table is not asked at all. The time is passed in, so that
    // expiry is judged by the same clock as the rest of the console.
    std::optional<Session> session(const Request& req) {
        const std::string token = cookie(req, kSessionCookie);
        return token.empty() ? std::nullopt : sessions_.find(token, now_());
    }

    // The wrapped handler is captured by value because the returned function is stored in the
    // server long after h is gone.
    httplib::Server::Handler guardedGet(Handler h) {
        return [this, h](const Request& req, Response& res) {
            if (auto s = session(req)) h(req, res, *s);
            else redirect(res, "/login");
        };
    }

    // The session comes first because the expected token is stored in it. Only a request that
    // passes both the origin check and the token comparison reaches the handler, so page methods
    // that change data need not repeat either.
    httplib::Server::Handler guardedPost(Handler h) {
        return [this, h](const Request& req, Response& res) {
            auto s = session(req);
            if (!s) return redirect(res, "/login");
            if (crossSite(req) || field(req, "csrf") != s->csrf) {
                send(res, 403, html::page("Refused", s->operatorName, s->csrf,
                                          problem("This form did not come from this console's own page, so nothing was changed."), ""));
                return;
            }
            h(req, res, *s);
        };
    }

    // Answers 200 even when the note reports a refused form. Title is plain text here, while note
    // and body are inserted as ready markup: build note with notice or problem, and escape what
    // goes into body.
    void show(Response& res, const Session& s, const std::string& title, const std::string& note, const std::string& body) {
        send(res, 200, html::page(title, s.operatorName, s.csrf, note, body));
    }

    void logChange(const Session& s, const std::string& what) {
        std::printf("console: operator %s %s\n", s.operatorName.c_str(), what.c_str());
        // Output to a pipe or file is buffered, so without the flush an entry could appear much
        // later or be lost if the process dies.
        std::fflush(stdout);
    }

    // Each showing makes a new token and puts it both in the form and in a cookie that lasts 600
    // seconds. Opening the form in a second tab replaces the cookie, so the first tab's form is
    // then refused and answered with a fresh one.
    void loginPage(const Request& req, Response& res, const std::string& note, int status = 200) {
        if (session(req)) return redirect(res, "/");
        const std::string token = randomToken(16);
        res.set_header("Set-Cookie", setCookie(kLoginCookie, token, 600));
        send(res, status, html::page("Log in", "", "", note,
             "<form class=\"card\" method=\"post\" action=\"/login\">" + html::csrfField(token) +
             "<p><label>Operator <input type=\"text\" name=\"name\" maxlength=\"32\" autocomplete=\"username\" required autofocus></label></p>"
             "<p><label>Password <input type=\"password\" name=\"password\" maxlength=\"256\" autocomplete=\"current-password\" required></label></p>"
             "<p><button type=\"submit\">Log in</button></p></form>"));
    }

    // The order matters: the form's token, then the waiting time, then the password, and only then
    // a session. Each failing step ends in loginPage, which issues a new token for the next try.
    void login(const Request& req, Response& res) {
        const std::string expected = cookie(req, kLoginCookie);
        // The test for an empty cookie is needed: with neither cookie nor field, both sides would
        // be empty strings and would compare equal.
        if (crossSite(req) || expected.empty() || field(req, "csrf") != expected)
            return loginPage(req, res, problem("The login form had expired; please try again."), 403);
        const std::string name = field(req, "name"), password = field(req, "password");
        const long long now = now_();
        // Asked before the password is checked, so an attempt made during the wait costs no
        // password hashing and is not noted as another failure.
        if (const long long wait = sessions_.loginWait(req.remote_addr, name, now); wait > 0)
            return loginPage(req, res, problem("Too many failed logins. Try again in " + std::to_string(wait) + " s."), 429);
        std::optional<std::string> hash;
        // The store is asked only for a well-formed name and password. Otherwise hash stays empty
        // and the attempt ends like a wrong password, with the same text, so the page does not
        // tell which part was wrong.
        if (operatorNameProblem(name).empty() && passwordProblem(password).empty()) hash = store_.operatorHash(name);
        if (!hash || !passwordMatches(*hash, password)) {
            sessions_.noteFailedLogin(req.remote_addr, name, now);
            // The entry gives the address but not the name, which at this point may be any text a
            // client sent.
            std::printf("console: failed login from %s\n", req.remote_addr.c_str());
            std::fflush(stdout);
            return loginPage(req, res, problem("Wrong operator name or password."), 401);
        }
        const std::string token = sessions_.open(name, now);
        // The browser keeps the cookie for Sessions::lifetime seconds. The name may be printed
        // below because it passed operatorNameProblem on the way here.
        res.set_header("Set-Cookie", setCookie(kSessionCookie, token, Sessions::lifetime));
        std::printf("console: operator %s logged in\n", name.c_str());
        std::fflush(stdout);
        redirect(res, "/");
    }

    void activity(Response& res, const Session& s, const std::string& note) {
        const auto days = store_.activity(now_(), 30);
        // Takes the last entry as today, so the store has to return at least one day, with the
        // newest at the end; back() on an empty list is undefined.
        const DayActivity& today = days.back();
        std::vector<svg::Bar> players, backups, redeems;
        for (const DayActivity& d : days) {
            players.push_back({day(d.dayStart), d.players});
            backups.push_back({day(d.dayStart), d.backups});
            // One bar counts every attempt whatever its outcome: 5 paid, 2 refused and 1 throttled
            // give 8.
            redeems.push_back({day(d.dayStart), d.redeemed + d.refused + d.throttled});
        }
        long long paid = 0, refused = 0, throttled = 0;
        for (const DayActivity& d : days) {
            paid += d.redeemed;
            refused += d.refused;
            throttled += d.throttled;
        }
        auto figure = [](const std::string& label, long long v) {
            return "<div class=\"figure\">" + html::escape(label) + "<b>" + html::grouped(v) + "</b></div>";
        };
        // The figure for refused redeems adds the throttled ones, while the table at the bottom
        // lists the two apart, so the two places do not show the same split.
        show(res, s, "Activity", note,
             "<div class=\"figures\">" + figure("Players today", today.players) + figure("Backups today", today.backups) +
                 figure("Redeems paid today", today.redeemed) +
                 figure("Redeems refused today", today.refused + today.throttled) + "</div>"
                 "<h2>Players backing up, last 30 days (UTC)</h2>" + svg::barChart(players, "#7fe0ff", 5) +
                 "<h2>Backups, last 30 days</h2>" + svg::barChart(backups, "#ffd45a", 5) +
                 "<h2>Redeem attempts, last 30 days</h2>" + svg::barChart(redeems, "#9be57a", 5) +
                 "<table><tr><th class=\"text\">Outcome (30 days)</th><th>Attempts</th></tr>"
                 "<tr><td class=\"text\">Paid</td><td>" + html::grouped(paid) + "</td></tr>"
                 "<tr><td class=\"text\">Wrong, used up or expired</td><td>" + html::grouped(refused) + "</td></tr>"
                 "<tr><td class=\"text\">Throttled</td><td>" + html::grouped(throttled) + "</td></tr></table>");
    }

    // Sums and groups the holdings in one pass, then sorts a copy for the list of the ten with
    // most coins.
    void economy(Response& res, const Session& s) {
        const auto holdings = store_.latestHoldings();
        long long coins = 0, diamonds = 0;
        // Each edge is the lowest amount of its group and shares its index with a label. Add or
        // remove them in pairs: a group without a label would index past the end of spread.
        static constexpr long long kEdges[] = {0, 1000, 10000, 100000, 1000000, 10000000};
        static const char* kLabels[] = {"under 1k", "1k–10k", "10k–100k", "100k–1M", "1M–10M", "10M and more"};
        std::vector<svg::Bar> spread;
        for (const char* l : kLabels) spread.push_back({l, 0});
        for (const Holding& h : holdings) {
            coins += h.coins;
            diamonds += h.diamonds;
            // Climbs while the next edge is reached: 25000 coins pass 1000 and 10000 but not
            // 100000, so bucket is 2, "10k–100k". Exactly 1000 belongs to "1k–10k", and a negative
            // amount stays in the first group.
            size_t bucket = 0;
            while (bucket + 1 < std::size(kEdges) && h.coins >= kEdges[bucket + 1]) ++bucket;
            ++spread[bucket].value;
        }
        std::string richest;
        auto top = holdings;
        std::sort(top.begin(), top.end(), [](const Holding& a, const Holding& b) { return a.coins > b.coins; });
        // The user id comes from a client and appears twice, so it is encoded for the link's query
        // and escaped for the visible text.
        for (size_t i = 0; i < top.size() && i < 10; ++i)
            richest += "<tr><td class=\"text\"><a href=\"/player?id=" + httplib::detail::encode_query_param(top[i].userId) + "\">" +
                       html::escape(top[i].userId) + "</a></td><td>" + html::grouped(top[i].coins) + "</td><td>" +
                       html::grouped(top[i].diamonds) + "</td><td>" + html::utcTime(top[i].at) + "</td></tr>";
        show(res, s, "Coins and diamonds in circulation", "",
             "<div class=\"figures\"><div class=\"figure\">Players<b>" + html::grouped(static_cast<long long>(holdings.size())) +
                 "</b></div><div class=\"figure\">Coins held<b>" + html::grouped(coins) +
                 "</b></div><div class=\"figure\">Diamonds held<b>" + html::grouped(diamonds) + "</b></div></div>"
                 "<p>From each player's latest backup.</p><h2>Players by coins held</h2>" + svg::barChart(spread, "#ffd45a") +
                 "<h2>Most coins</h2><table><tr><th class=\"text\">User id</th><th>Coins</th><th>Diamonds</th><th>Latest backup</th></tr>" +
                 richest + "</table>");
    }

    // Without an id it shows the search form alone. With one it adds a chart over all backups of
    // that user and a table of the latest 50, newest first.
    void player(const Request& req, Response& res, const Session& s) {
        const std::string id = req.has_param("id") ? req.get_param_value("id") : "";
        std::string body = "<form class=\"card\" method=\"get\" action=\"/player\"><label>User id "
                           "<input type=\"text\" name=\"id\" maxlength=\"128\" value=\"" + html::escape(id) +
                           "\"></label> <button type=\"submit\">Show</button></form>";
        // Checked before the store is asked, since maxlength in the form does not bind a request
        // made by hand.
        if (id.size() > 128) return show(res, s, "Player", problem("A user id has at most 128 characters."), body);
        if (!id.empty()) {
            const auto rows = store_.backups(id);
            if (rows.empty()) return show(res, s, "Player", problem("No backups from user id " + id + "."), body);
            std::vector<svg::Point> points;
            std::string table;
            for (const Backup& b : rows) {
                std::string money, gems;
                formField(b.body, "gamemoney", &money);
                formField(b.body, "gamezuanshi", &gems);
                long long coins = 0;
                // An amount that cannot be read leaves coins at 0 and is drawn as a point at zero.
                // The 12-character limit in wholeNumber is reached before the upper bound, so the
                // highest amount plotted is 999999999999.
                wholeNumber(money, -(1LL << 40), 1LL << 40, &coins);
                points.push_back({b.receivedAt, coins});
            }
            // Walks backwards from the newest row. With 60 rows i runs from 59, where the
            // difference is 1, to 10, where it is 50. The comparison with 0 comes before the
            // decrement, so the unsigned index is not used after wrapping.
            for (size_t i = rows.size(); i-- > 0 && rows.size() - i <= 50;) {
                std::string money, gems;
                formField(rows[i].body, "gamemoney", &money);
                formField(rows[i].body, "gamezuanshi", &gems);
                // Shows the amounts as the client sent them, escaped and not parsed, so a value
                // drawn as zero in the chart can still be read here.
                table += "<tr><td>" + html::utcTime(rows[i].receivedAt) + "</td><td>" + html::escape(money) +
                         "</td><td>" + html::escape(gems) + "</td></tr>";
            }
            body += "<h2>Coins of " + html::escape(id) + " over " + std::to_string(rows.size()) + " backups</h2>" +
                    svg::lineChart(points, html::utcTime(rows.front().receivedAt), html::utcTime(rows.back().receivedAt), "#ffd45a") +
                    "<h2>Latest backups</h2><table><tr><th>Received</th><th>Coins</th><th>Diamonds</th></tr>" + table + "</table>";
        }
        show(res, s, "Player", "", body);
    }

    // Marks a return above break-even; exactly 1.0 is not marked. The bound is the one that makes
    // publishTable ask for a confirmation.
    static std::string hot(double v) { return v > 1.0 ? " class=\"hot\"" : ""; }

    static std::string ratingTable(const GailvTable& t) {
        static const char* kRooms[] = {"First room", "Second room", "Other rooms", "Boss challenge"};
        std::string out = "<table><tr><th class=\"text\">Fish type</th><th>Period 1</th><th>Period 2</th><th>Period 3</th></tr>";
        for (int type = 0; type < 26; ++type) {
            out += "<tr><td class=\"text\">" + (type < 25 ? std::to_string(type) : std::string("room boss")) + "</td>";
            for (int k = 0; k < 3; ++k) out += "<td" + hot(fishReturn(t, k, type)) + ">" + percent(fishReturn(t, k, type)) + "</td>";
            out += "</tr>";
        }
        out += "<tr><th class=\"text\">Best fish</th>";
        for (int k = 0; k < 3; ++k) out += "<th" + hot(periodReturn(t, k)) + ">" + percent(periodReturn(t, k)) + "</th>";
        out += "</tr></table><table><tr><th class=\"text\">Room</th><th>Periods drawn</th><th>Firing at everything</th></tr>";
        for (int g = 0; g < 4; ++g) {
            const int a = t.odds.periods[static_cast<size_t>(2 * g)], b = t.odds.periods[static_cast<size_t>(2 * g + 1)];
            out += "<tr><td class=\"text\">" + std::string(kRooms[g]) + "</td><td>" + std::to_string(a) + " / " +
                   std::to_string(b - a) + " / " + std::to_string(100 - b) + " %</td><td>" + percent(roomReturn(t, g)) + "</td></tr>";
        }
        return out + "</table>";
    }

    // Chances by cannon level; a boss caught in the boss-challenge room pays 250 shots.
    static std::string bossTable(const BossTable& t, double* highest) {
        std::string out = "<table><tr><th>Cannon level</th><th>Chance</th><th>Return</th></tr>";
        for (int level = 1; level <= 15; ++level) {
            const double ret = bossReturn(t, level);
            *highest = std::max(*highest, ret);
            char figure[32];
            std::snprintf(figure, sizeof figure, "%.3f %%", static_cast<double>(t[static_cast<size_t>(level - 1)]));
            out += "<tr><td>" + std::to_string(level) + "</td><td>" + figure + "</td><td" + hot(ret) + ">" + percent(ret) + "</td></tr>";
        }
        return out + "</table>";
    }

    // Anything but "boss" ticks the capture table, so one of the two is selected whatever kind
    // holds. The form leads to the preview, not straight to publishing.
    std::string uploadForm(const Session& s, const std::string& kind, const std::string& text) {
        return "<form class=\"card\" method=\"post\" action=\"/tables/preview\">" + html::csrfField(s.csrf) +
               "<p><label><input type=\"radio\" name=\"kind\" value=\"gailv\"" + (kind != "boss" ? " checked" : "") +
               "> Capture table</label><label><input type=\"radio\" name=\"kind\" value=\"boss\"" + (kind == "boss" ? " checked" : "") +
               "> Boss-challenge table</label></p><p><textarea name=\"table\" rows=\"4\" cols=\"90\" maxlength=\"4096\">" +
               html::escape(text) + "</textarea></p><p><button type=\"submit\">Show its returns</button></p></form>";
    }

    void tables(Response& res, const Session& s, const std::string& note, const std::string& draft) {
        std::string body = "<h2>Upload a new table</h2><p>Its returns are shown before anything is published.</p>" +
                           uploadForm(s, "gailv", draft);
        std::string error;
        body += "<h2>Live capture table</h2>";
        const auto liveGailv = store_.table("gailv");
        if (!liveGailv) body += "<p>None published: the game plays its built-in table.</p>" + ratingTable(GailvTable::builtIn());
        else if (auto t = parseGailv(*liveGailv, &error)) body += ratingTable(*t);
        else body += problem("The live table cannot be rated: " + error);
        body += "<h2>Live boss-challenge table</h2>";
        double highest = 0;
        const auto liveBoss = store_.table("boss");
        if (!liveBoss) body += "<p>None published: the game plays its built-in table (0.25 % at every level).</p>";
        else if (auto t = parseBoss(*liveBoss, &error)) body += bossTable(*t, &highest);
        else body += problem("The live table cannot be rated: " + error);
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

    // Stores nothing. The checked text travels to the publish step in hidden fields, escaped so
    // that quotes in it cannot end the attribute.
    void previewTable(const Request& req, Response& res, const Session& s) {
        const std::string kind = field(req, "kind"), text = field(req, "table");
        double highest = 0;
        std::string markup;
        if (const std::string error = rate(kind, text, &highest, &markup); !error.empty())
            return tables(res, s, problem("Not published: " + error), text);
        std::string body = "<p>This is what the uploaded table pays back. Nothing is published yet.</p>" + markup +
                           "<form class=\"card\" method=\"post\" action=\"/tables/publish\">" + html::csrfField(s.csrf) +
                           "<input type=\"hidden\" name=\"kind\" value=\"" + html::escape(kind) + "\">"
                           "<input type=\"hidden\" name=\"table\" value=\"" + html::escape(text) + "\">";
        // The box appears under the same condition that publishTable tests; if the two differed, a
        // table could be refused with no way to confirm it.
        if (highest > 1.0)
            body += problem("This table pays back more than it takes (" + percent(highest) + ").") +
                    "<p><label><input type=\"checkbox\" name=\"confirm\" value=\"yes\"> Publish it all the same</label></p>";
        body += "<button type=\"submit\">Publish to players</button></form>";
        show(res, s, std::string("Returns of the uploaded ") + (kind == "boss" ? "boss-challenge" : "capture") + " table", "", body);
    }

    // Rates the table again instead of relying on the preview, because the fields come back from
    // the browser and may differ from what was shown.
    void publishTable(const Request& req, Response& res, const Session& s) {
        const std::string kind = field(req, "kind"), text = field(req, "table");
        double highest = 0;
        std::string markup;
        if (const std::string error = rate(kind, text, &highest, &markup); !error.empty())
            return tables(res, s, problem("Not published: " + error), text);
        // Applies to both kinds of table, whereas the set-table command holds only the capture
        // table to this limit.
        if (highest > 1.0 && field(req, "confirm") != "yes")
            return tables(res, s, problem("Not published: it pays back " + percent(highest) + "; tick the confirmation to publish it."), text);
        // The change is logged after the store call returns, so a call that throws leaves no entry
        // claiming success.
        store_.setTable(kind, text);
        logChange(s, "published a new " + kind + " table (highest return " + percent(highest) + ")");
        tables(res, s, notice("Published: the game reads it at its next start or hall visit."), "");
    }

    void codes(Response& res, const Session& s, const std::string& note) {
        std::string rows;
        const long long now = now_();
        for (const CodeInfo& c : store_.codes()) {
            // A code needs both uses left and time left; at the very second of its expiry it
            // already counts as spent. "spent" therefore covers codes that were used up and codes
            // that ran out, and such rows get no Retire button.
            const bool live = c.usesLeft > 0 && c.expiresAt > now;
            rows += "<tr><td class=\"text\">" + html::escape(c.code) + "</td><td>" + html::grouped(c.reward) + "</td><td>" +
                    html::grouped(c.usesLeft) + "</td><td>" + html::utcTime(c.expiresAt) + "</td><td>" +
                    (live ? std::string("live") : std::string("spent")) + "</td><td>";
            if (live)
                rows += "<form method=\"post\" action=\"/codes/retire\">" + html::csrfField(s.csrf) +
                        "<input type=\"hidden\" name=\"code\" value=\"" + html::escape(c.code) +
                        "\"><button class=\"quiet\" type=\"submit\">Retire</button></form>";
            rows += "</td></tr>";
        }
        show(res, s, "Redeem codes", note,
             "<form class=\"card\" method=\"post\" action=\"/codes/create\">" + html::csrfField(s.csrf) +
                 "<label>Code <input type=\"text\" name=\"code\" maxlength=\"80\" required></label>"
                 "<label>Coins <input type=\"number\" name=\"reward\" min=\"1\" max=\"100000000\" value=\"2000\" required></label>"
                 "<label>Uses <input type=\"number\" name=\"uses\" min=\"1\" max=\"1000000\" value=\"1\" required></label>"
                 "<label>Days <input type=\"number\" name=\"days\" min=\"1\" max=\"3650\" value=\"7\" required></label>"
                 "<button type=\"submit\">Create</button></form>"
                 "<table><tr><th class=\"text\">Code</th><th>Coins</th><th>Uses left</th><th>Expires</th><th>State</th><th></th></tr>" +
                 rows + "</table>");
    }

    // Repeats the limits given in the form, since those are enforced by the browser alone. The
    // first field that fails decides the message, and nothing is stored before all have passed.
    void createCode(const Request& req, Response& res, const Session& s) {
        const std::string code = field(req, "code");
        long long reward = 0, uses = 0, days = 0;
        if (code.empty() || code.size() > 80) return codes(res, s, problem("A code has 1 to 80 characters."));
        // Read as unsigned char so that the bytes of UTF-8 text, 0x80 and above, are allowed; as
        // signed values they would be negative and fall below 0x20.
        for (unsigned char c : code)
            if (c < 0x20 || c == 0x7f) return codes(res, s, problem("A code cannot hold control characters."));
        if (!wholeNumber(field(req, "reward"), 1, 100000000, &reward))
            return codes(res, s, problem("Coins must be a whole number from 1 to 100,000,000."));
        if (!wholeNumber(field(req, "uses"), 1, 1000000, &uses))
            return codes(res, s, problem("Uses must be a whole number from 1 to 1,000,000."));
        if (!wholeNumber(field(req, "days"), 1, 3650, &days))
            return codes(res, s, problem("Days must be a whole number from 1 to 3650."));
        // Days become an absolute expiry in seconds: 7 days add 604800. The 3650-day limit adds at
        // most 315360000, so the sum cannot overflow for a normal clock.
        store_.createCode(code, reward, uses, now_() + days * 86400);
        // The log gets a digest, because the code itself is worth coins to whoever reads it;
        // retireCode does the same.
        logChange(s, "created code " + digest(code) + " worth " + std::to_string(reward) + " for " + std::to_string(uses) + " uses");
        codes(res, s, notice("Code " + code + " created."));
    }

    void retireCode(const Request& req, Response& res, const Session& s) {
        const std::string code = field(req, "code");
        // An overlong code is answered without asking the store, as createCode could not have made
        // it. A false result from the store gets the same message.
        if (code.size() > 80 || !store_.retireCode(code)) return codes(res, s, problem("There is no such code."));
        logChange(s, "retired code " + digest(code));
        codes(res, s, notice("Code " + code + " retired: it pays no more."));
    }

    void announcements(Response& res, const Session& s, const std::string& note) {
        std::string rows;
        for (const Announcement& a : store_.announcements(50))
            rows += "<tr><td>" + std::to_string(a.version) + "</td><td class=\"text\">" + html::escape(a.title) +
                    "</td><td class=\"text\">" + html::escape(a.content) + "</td></tr>";
        // maxlength counts characters while the stated limit is in bytes: 200 characters of two
        // bytes each fit the field but make 400 bytes. The text can therefore pass the browser and
        // still come back with an error from the store.
        show(res, s, "Announcements", note,
             "<form class=\"card\" method=\"post\" action=\"/announcements/publish\">" + html::csrfField(s.csrf) +
                 "<p><label>Title <input type=\"text\" name=\"title\" maxlength=\"255\" size=\"50\" required></label></p>"
                 "<p><label>Text <textarea name=\"content\" rows=\"3\" cols=\"70\" maxlength=\"255\" required></textarea></label></p>"
                 "<p>At most 255 bytes each, without '-' (the game's answer uses it between fields).</p>"
                 "<button type=\"submit\">Publish</button></form>"
                 "<h2>History</h2><table><tr><th>Version</th><th class=\"text\">Title</th><th class=\"text\">Text</th></tr>" +
                 rows + "</table>");
    }

    void publish(const Request& req, Response& res, const Session& s) {
        const std::string title = field(req, "title"), content = field(req, "content");
        if (title.empty() || content.empty()) return announcements(res, s, problem("Both the title and the text are needed."));
        std::string error;
        if (!store_.publish(title, content, &error)) return announcements(res, s, problem("Not published: " + error));
        // The store's publish reports only success, so the version is read back. The result is
        // dereferenced without a test because an announcement has just been stored.
        const long long version = store_.latestAnnouncement()->version;
        logChange(s, "published announcement version " + std::to_string(version));
        announcements(res, s, notice("Published as version " + std::to_string(version) + "."));
    }

    Store& store_;
    Sessions& sessions_;
    // Gives the current time in seconds, the unit that createCode's expiry and the login waiting
    // time are reckoned in.
    std::function<long long()> now_;
};

}  // namespace

// The caller has to keep the returned pointer while the server can still call the handlers,
// because they hold a bare this. The void type hides Console from callers, and the pointer still
// destroys it correctly because it was made as a Console.
std::shared_ptr<void> installConsole(httplib::Server& server, Store& store, Sessions& sessions,
                                     std::function<long long()> now) {
    auto c = std::make_shared<Console>(store, sessions, std::move(now));
    c->install(server);
    return c;
}

}  // namespace reefserver
