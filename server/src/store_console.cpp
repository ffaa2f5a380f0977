// The store's queries for the operator console, in SQL that both engines speak.
#include <algorithm>

#include "backup_form.h"
#include "database.h"
#include "store.h"

namespace reefserver {
namespace {

constexpr long long kDay = 86400;
constexpr long long kCountedDays = 35;  // the console's charts show the last 30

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

bool Store::removeOperator(const std::string& name) {
    return !db_->session()->run("DELETE FROM operators WHERE name = ?1 RETURNING name", {name}).empty();
}

std::vector<std::string> Store::operatorNames() const {
    const SqlRows rows = db_->session()->run("SELECT name FROM operators ORDER BY name");
    std::vector<std::string> out;
    for (size_t i = 0; i < rows.size(); ++i) out.push_back(rows.text(i, 0));
    return out;
}

void Store::noteRedeem(RedeemOutcome outcome, long long at) {
    if (outcome == RedeemOutcome::Throttled) return noteThrottled(at, 1);
    db_->session()->run("INSERT INTO redeem_log(at, outcome) VALUES(?1, ?2)", {at, static_cast<long long>(outcome)});
}

void Store::noteThrottled(long long at, long long count) {
    db_->session()->run("INSERT INTO throttled_days(day, n) VALUES(?1, ?2) ON CONFLICT(day) DO UPDATE SET n = throttled_days.n + ?2",
                        {at / kDay, count});
}

bool Store::keepDailyCounts(SqlSession& s, long long cut, long long now) {
    // Only finished days: today's backups are still arriving.
    const long long lastDay = std::min(cut / kDay, now / kDay - 1);
    // Days are kept in order, one a call so that a call's work is one day's rows, and none older
    // than the console shows.
    const long long day = std::max(s.run("SELECT COALESCE(MAX(day) + 1, 0) FROM daily_activity").integer(0, 0),
                                   now / kDay - kCountedDays);
    if (day > lastDay) return true;
    s.run("INSERT INTO daily_activity(day, players, backups) VALUES(?1, "
          "(SELECT COUNT(DISTINCT user_id) FROM backups WHERE received_at >= ?2 AND received_at < ?3), "
          "(SELECT COUNT(*) FROM backups WHERE received_at >= ?2 AND received_at < ?3)) ON CONFLICT(day) DO NOTHING",
          {day, day * kDay, (day + 1) * kDay});
    return day == lastDay;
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
    // Days with kept counts take those; the others are counted from their backups, all still there.
    const SqlRows b = s->run(
        "SELECT day, players, backups FROM daily_activity WHERE day >= ?1 UNION ALL "
        "SELECT received_at / 86400, COUNT(DISTINCT user_id), COUNT(*) FROM backups WHERE received_at >= ?2 AND "
        "received_at / 86400 NOT IN (SELECT day FROM daily_activity WHERE day >= ?1) GROUP BY received_at / 86400",
        {first / kDay, first});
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
    const SqlRows rows = db_->session()->run(
        "SELECT b.user_id, b.body, b.received_at, l.n FROM backups b JOIN (SELECT user_id, MAX(id) AS id, COUNT(*) AS n "
        "FROM backups GROUP BY user_id) l ON b.id = l.id ORDER BY b.user_id");
    std::vector<Holding> out;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string& body = rows.text(i, 1);
        out.push_back({rows.text(i, 0), backupHolding(body, "gamemoney"), backupHolding(body, "gamezuanshi"),
                       backupHolding(body, "leijichongzhi"), backupHolding(body, "viplevel"),
                       backupHolding(body, "unlockRoomNum"), rows.integer(i, 2), rows.integer(i, 3)});
    }
    return out;
}

std::vector<CodeInfo> Store::codes() const {
    const SqlRows rows = db_->session()->run("SELECT code, reward, uses_left, expires_at, retired FROM codes ORDER BY code");
    std::vector<CodeInfo> out;
    for (size_t i = 0; i < rows.size(); ++i)
        out.push_back({rows.text(i, 0), rows.integer(i, 1), rows.integer(i, 2), rows.integer(i, 3), rows.integer(i, 4) != 0});
    return out;
}

bool Store::addCode(const std::string& code, long long reward, long long uses, long long expiresAt) {
    return !db_->session()
                ->run("INSERT INTO codes(code, reward, uses_left, expires_at) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(code) "
                      "DO NOTHING RETURNING code",
                      {code, reward, uses, expiresAt})
                .empty();
}

bool Store::retireCode(const std::string& code) {
    return !db_->session()->run("UPDATE codes SET uses_left = 0, retired = 1 WHERE code = ?1 RETURNING code", {code}).empty();
}

std::vector<Redemption> Store::redemptionLog() const {
    const SqlRows rows = db_->session()->run(
        "SELECT code, client, redeemed_at, COALESCE(delivered_at, 0) FROM redemptions ORDER BY id");
    std::vector<Redemption> out;
    for (size_t i = 0; i < rows.size(); ++i)
        out.push_back({rows.text(i, 0), rows.text(i, 1), rows.integer(i, 2), rows.integer(i, 3)});
    return out;
}

std::vector<Announcement> Store::announcements(int limit) const {
    const SqlRows rows = db_->session()->run(
        "SELECT a.title, a.content, a.version, COALESCE(l.published_at, 0), COALESCE(l.operator, '') FROM announcements a "
        "LEFT JOIN announcement_log l ON l.version = a.version ORDER BY a.version DESC LIMIT ?1",
        {static_cast<long long>(limit)});
    std::vector<Announcement> out;
    for (size_t i = 0; i < rows.size(); ++i)
        out.push_back({rows.text(i, 0), rows.text(i, 1), rows.integer(i, 2), rows.integer(i, 3), rows.text(i, 4)});
    return out;
}

void Store::notePublisher(long long version, const std::string& operatorName, long long at) {
    db_->session()->run("INSERT INTO announcement_log(version, published_at, operator) VALUES(?1, ?2, ?3)",
                        {version, at, operatorName});
}

}  // namespace reefserver
