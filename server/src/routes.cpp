#include "routes.h"

#include <cstdio>
#include <ctime>
#include <random>
#include <utility>
#include <vector>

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

// A % without two hex digits after it stays as it is, and decoded bytes are not decoded again:
// a%2Bb+c gives 'a+b c'.
std::string decode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

// The first pair with the name wins, and names are compared after decoding; value is left alone
// when none matches. Splitting comes before decoding, so an encoded & or = stays inside its value.
bool formField(const std::string& body, const std::string& name, std::string* value) {
    size_t start = 0;
    // The <= lets an empty body or a trailing & yield one empty pair, which has no = and is
    // skipped.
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
    // Only the first 8 of the 16 digits are kept, so two different secrets can, rarely, show the
    // same text.
    return std::string(buf, 8);
}

GameRoutes::GameRoutes(Store& store, ClockFn now, Allowances allowances)
    : store_(store), now_(std::move(now)), allowances_(allowances), localCounts_(allowances.window) {}

GameRoutes::~GameRoutes() {
    try {
        flushRefusals(now_() + 60);  // the minute in progress too
    } catch (const std::exception& e) {
        std::printf("throttled guesses not counted: %s\n", e.what());
    }
}

namespace {

struct Route {
    const char* path;
    const char* method;
};

constexpr Route kRoutes[] = {
    {"/wopa/jidi/v1.0.0/gailv.php", "GET"},
    {"/wopa/jidi/v1.0.0/boss_para.php", "GET"},
    {"/time.php", "GET"},
    {"/wopa/jidi/v1.0.0/gonggao.php", "GET"},
    {"/wopa/jidi/v1.0.0/update_acount.php", "POST"},
    {"/google/v1/gift.php", "POST"},
    {"/google/v1/gift_hand.php", "POST"},
    {"/health", "GET"},
};

}  // namespace

std::optional<HttpResponse> GameRoutes::withoutStore(const HttpRequest& r) const {
    for (const Route& route : kRoutes)
        if (r.path == route.path) {
            // An answer to HEAD carries no body: a client would not read one off the connection.
            if (r.method != route.method) return HttpResponse{405, r.method == "HEAD" ? "" : "error", route.method};
            if (r.path == "/time.php") return HttpResponse{200, std::to_string(now_())};
            return std::nullopt;
        }
    return HttpResponse{404, ""};
}

HttpResponse GameRoutes::operator()(const HttpRequest& r) {
    if (auto answer = withoutStore(r)) return *answer;
    try {
        return withStore(r);
    } catch (const StoreUnavailable& e) {
        // At most one line a second however many requests meet the outage, with the count.
        const long long now = now_();
        const long long skipped = ++unavailableUnlogged_;
        if (long long last = unavailableLoggedAt_; last != now && unavailableLoggedAt_.compare_exchange_strong(last, now)) {
            unavailableUnlogged_ -= skipped;
            std::printf("store unavailable: %s (%lld answered 503 since the last such line)\n", e.what(), skipped);
        }
        return {503, "store unavailable"};
    }
}

HttpResponse GameRoutes::withStore(const HttpRequest& r) {
    auto servedTable = [&](const char* name) -> HttpResponse {
        if (auto body = store_.table(name)) return {200, *body};
        return {404, ""};
    };
    if (r.path == "/wopa/jidi/v1.0.0/gailv.php") return servedTable("gailv");
    if (r.path == "/wopa/jidi/v1.0.0/boss_para.php") return servedTable("boss");
    if (r.path == "/wopa/jidi/v1.0.0/gonggao.php") {
        if (auto a = store_.latestAnnouncement())
            return {200, a->title + "-" + a->content + "-" + std::to_string(a->version)};
        return {404, ""};
    }
    if (r.path == "/wopa/jidi/v1.0.0/update_acount.php") return backup(r);
    if (r.path == "/google/v1/gift.php") return redeem(r);
    if (r.path == "/google/v1/gift_hand.php") return acknowledge(r);
    // The balancer's question: this instance is alive; whether its store answers.
    if (store_.answers()) return {200, "ok"};
    return {503, "store unavailable"};
}

bool GameRoutes::takePlaces(const std::vector<Place>& places, long long now, bool readFirst) {
    const long long window = allowances_.window;
    auto count = [&](const Place& p, long long delta) {
        return p.inStore ? store_.countEvent(p.key, window, now, delta) : localCounts_.count(p.key, now, delta);
    };
    // One already used up: refused without writing anything, however fast the client sends.
    if (readFirst)
        for (const Place& p : places)
            if ((p.inStore ? store_.events(p.key, window, now) : localCounts_.peek(p.key, now)) >= p.limit) return false;
    // Each place is taken in one statement, so requests sent at once cannot all pass one check;
    // the loser of a race gives back what it took.
    std::size_t taken = 0;
    bool over = false;
    for (; taken < places.size() && !over; ++taken) over = count(places[taken], 1) > places[taken].limit;
    if (over)
        for (std::size_t i = 0; i < taken; ++i) count(places[i], -1);
    return !over;
}

HttpResponse GameRoutes::backup(const HttpRequest& r) {
    std::string user, money;
    if (!formField(r.body, "userid", &user) || user.size() > kMaxUserId || !formField(r.body, "gamemoney", &money))
        return {400, "bad backup"};
    const long long now = now_();
    const Allowances& a = allowances_;
    // A user's allowance holds across the instances sharing a store, counted in the statement
    // that stores the backup. An address's is each instance's own: behind a balancer every client
    // has one address, and one shared count would be a row every backup of every player writes.
    const Place address{"backup-address:" + r.remoteAddr, a.backupsPerAddress, false};
    if (!store_.shared()) {
        if (!takePlaces({{"backup-user:" + user, a.backupsPerUser, false}, address}, now, false))
            return {429, "slow down"};
        store_.addBackup(user, r.body, now);
    } else if (!takePlaces({address}, now, false)) {
        return {429, "slow down"};
    } else if (!store_.addBackupWithin(user, r.body, now, {"backup-user:" + user, a.backupsPerUser, a.window})) {
        localCounts_.count(address.key, now, -1);
        return {429, "slow down"};
    }
    std::printf("backup from user %s\n", digest(user).c_str());
    return {200, "ok"};
}

void GameRoutes::flushRefusals(long long now) {
    for (const auto& f : refusals_.ended(now)) {
        const std::time_t at = f.minute;
        std::tm utc{};
        ::gmtime_r(&at, &utc);
        char minute[32];
        std::strftime(minute, sizeof minute, "%Y-%m-%d %H:%M", &utc);
        std::printf("throttled %lld gift code guesses from %s in the minute from %s UTC\n", f.count, f.address.c_str(),
                    minute);
        store_.noteThrottled(f.minute, f.count);
    }
}

HttpResponse GameRoutes::redeem(const HttpRequest& r) {
    std::string code, user;
    if (!formField(r.body, "code", &code) || code.size() > kMaxCode) return {400, "error"};
    // The game sends the code alone; a client that names its player gets its own allowance.
    const bool named = formField(r.body, "userid", &user) && !user.empty() && user.size() <= kMaxUserId;
    const long long now = now_();
    const Allowances& a = allowances_;
    std::vector<Place> places{{"guess-address:" + r.remoteAddr, a.wrongGuessesPerAddress, true},
                              {"guess-all", a.wrongGuessesServerWide, true}};
    if (named) places.insert(places.begin(), {"guess-user:" + user, a.wrongGuessesPerUser, true});
    if (!takePlaces(places, now, true)) {
        // Counted, not stored one by one: one line and one count per address and minute.
        refusals_.note(r.remoteAddr, now);
        return {429, "error"};
    }
    const RedeemResult result = store_.redeem(code, r.remoteAddr, now);
    // A right guess gives its places back.
    if (result.outcome == RedeemOutcome::Redeemed)
        for (const Place& p : places) store_.countEvent(p.key, a.window, now, -1);
    store_.noteRedeem(result.outcome, now);
    std::printf("gift code %s from %s: %s\n", digest(code).c_str(), r.remoteAddr.c_str(),
                result.outcome == RedeemOutcome::Redeemed ? "redeemed" : "refused");
    if (result.outcome == RedeemOutcome::Redeemed) return {200, std::to_string(result.reward)};
    return {200, "error"};
}

HttpResponse GameRoutes::acknowledge(const HttpRequest& r) {
    std::string code;
    if (!formField(r.body, "code", &code) || code.size() > kMaxCode) return {400, "error"};
    return {200, store_.acknowledge(code, r.remoteAddr, now_()) ? "ok" : "error"};
}

}  // namespace reefserver
