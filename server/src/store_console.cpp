// The store's queries for the operator console, in SQL that both engines speak.
#include <algorithm>

#include "database.h"
#include "routes.h"
#include "store.h"

namespace reefserver {
namespace {

// The SQL in activity writes the same number out, and its day numbers must match those computed
// from this constant.
constexpr long long kDay = 86400;

// Reads a whole decimal number from one form field. An absent or empty field, or one with trailing
// characters such as "12a", gives 0. The limit of 12 characters keeps the value far inside long
// long, so strtoll cannot overflow.
long long figure(const std::string& body, const char* field) {
    std::string text;
    if (!formField(body, field, &text) || text.empty() || text.size() > 12) return 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    return end && *end == '\0' ? v : 0;
}

}  // namespace

void Store::setOperatorHash(const std::string& name, const std::string& hash) {
    db_->session()->run("INSERT INTO operators(name, hash) VALUES(?1, ?2) ON CONFLICT(name) DO UPDATE SET hash = excluded.hash",
                        {name, hash});
}

std::optional<std::string> Store::operatorHash(const std::string& name) const {
    const SqlRows rows = db_->session()->run("SELECT hash FROM operators WHERE name = ?1", {name});
    if (rows.empty()) return std::nullopt;
    return rows.text(0, 0);
}

void Store::noteRedeem(RedeemOutcome outcome, long long at) {
    if (outcome == RedeemOutcome::Throttled) return noteThrottled(at, 1);
    db_->session()->run("INSERT INTO redeem_log(at, outcome) VALUES(?1, ?2)", {at, static_cast<long long>(outcome)});
}

void Store::noteThrottled(long long at, long long count) {
    db_->session()->run("INSERT INTO throttled_days(day, n) VALUES(?1, ?2) ON CONFLICT(day) DO UPDATE SET n = throttled_days.n + ?2",
                        {at / kDay, count});
}

std::vector<DayActivity> Store::activity(long long now, int days) const {
    const long long first = (now / kDay - (days - 1)) * kDay;
    std::vector<DayActivity> out(static_cast<size_t>(std::max(0, days)));
    for (size_t i = 0; i < out.size(); ++i) out[i].dayStart = first + static_cast<long long>(i) * kDay;
    auto slot = [&](long long day) -> DayActivity* {
        const long long i = day - first / kDay;
        return i >= 0 && i < static_cast<long long>(out.size()) ? &out[static_cast<size_t>(i)] : nullptr;
    };
    auto s = db_->session();
    const SqlRows b = s->run("SELECT received_at / 86400, COUNT(DISTINCT user_id), COUNT(*) FROM backups "
                             "WHERE received_at >= ?1 GROUP BY received_at / 86400",
                             {first});
    for (size_t i = 0; i < b.size(); ++i)
        if (DayActivity* d = slot(b.integer(i, 0))) {
            d->players = b.integer(i, 1);
            d->backups = b.integer(i, 2);
        }
    const SqlRows r = s->run("SELECT at / 86400, outcome, COUNT(*) FROM redeem_log WHERE at >= ?1 GROUP BY at / 86400, outcome",
                             {first});
    for (size_t i = 0; i < r.size(); ++i) {
        DayActivity* d = slot(r.integer(i, 0));
        if (!d) continue;
        switch (static_cast<RedeemOutcome>(r.integer(i, 1))) {
            case RedeemOutcome::Redeemed: d->redeemed = r.integer(i, 2); break;
            case RedeemOutcome::Invalid: d->refused = r.integer(i, 2); break;
            case RedeemOutcome::Throttled: d->throttled += r.integer(i, 2); break;  // logged before they were counted
        }
    }
    const SqlRows t = s->run("SELECT day, n FROM throttled_days WHERE day >= ?1", {first / kDay});
    for (size_t i = 0; i < t.size(); ++i)
        if (DayActivity* d = slot(t.integer(i, 0))) d->throttled += t.integer(i, 1);
    return out;
}

std::vector<Holding> Store::latestHoldings() const {
    // The highest id picks the latest backup, giving exactly one row per user even when two
    // arrived in the same second.
    const SqlRows rows = db_->session()->run(
        "SELECT b.user_id, b.body, b.received_at FROM backups b JOIN (SELECT user_id, MAX(id) AS id FROM backups "
        "GROUP BY user_id) l ON b.id = l.id ORDER BY b.user_id");
    std::vector<Holding> out;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string& body = rows.text(i, 1);
        out.push_back({rows.text(i, 0), figure(body, "gamemoney"), figure(body, "gamezuanshi"), rows.integer(i, 2)});
    }
    return out;
}

std::vector<CodeInfo> Store::codes() const {
    const SqlRows rows = db_->session()->run("SELECT code, reward, uses_left, expires_at FROM codes ORDER BY code");
    std::vector<CodeInfo> out;
    for (size_t i = 0; i < rows.size(); ++i)
        out.push_back({rows.text(i, 0), rows.integer(i, 1), rows.integer(i, 2), rows.integer(i, 3)});
    return out;
}

bool Store::retireCode(const std::string& code) {
    // RETURNING yields a row for a matched code, so an already retired code still answers true.
    // The row stays and codes keeps listing it with no uses left.
    return !db_->session()->run("UPDATE codes SET uses_left = 0 WHERE code = ?1 RETURNING code", {code}).empty();
}

std::vector<Announcement> Store::announcements(int limit) const {
    const SqlRows rows = db_->session()->run(
        "SELECT title, content, version FROM announcements ORDER BY version DESC LIMIT ?1", {static_cast<long long>(limit)});
    std::vector<Announcement> out;
    for (size_t i = 0; i < rows.size(); ++i) out.push_back({rows.text(i, 0), rows.text(i, 1), rows.integer(i, 2)});
    return out;
}

}  // namespace reefserver
