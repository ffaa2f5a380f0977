/*
 * Serves the console from a SQLite database: operator hashes, a log of redeem outcomes, daily
 * activity, latest holdings, codes and announcements. The constructor opens the connection and
 * creates the operator and redeem tables; backups, codes and announcements are used but not
 * created here. The methods share that one connection under a mutex, so calls from several threads
 * take turns.
 */
#include "console/sqlite_console_store.h"

#include <sqlite3.h>

#include "routes.h"
#include "sqlite_statement.h"

namespace reefserver {
namespace {

// The last index needs the backups table to exist already; without it this script fails and the
// constructor throws.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS operators(name TEXT PRIMARY KEY, hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS redeem_log(at INTEGER NOT NULL, outcome INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS redeem_log_at ON redeem_log(at);
CREATE INDEX IF NOT EXISTS backups_received ON backups(received_at);
)SQL";

constexpr long long kDay = 86400;

// Reads a number from a stored form body. A missing field, text that starts with no number, or a
// value too large gives 0, so one bad backup does not stop latestHoldings(); "12abc" gives 12.
long long figure(const std::string& body, const char* field) {
    std::string text;
    if (!formField(body, field, &text)) return 0;
    try {
        return std::stoll(text);
    } catch (...) {
        return 0;
    }
}

}  // namespace

SqliteConsoleStore::SqliteConsoleStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // A failed open can still leave a handle, which owns the message: copy first, then close.
        // The destructor does not run when the constructor throws.
        const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open database " + path + ": " + msg);
    }
    // Wait up to 5 seconds for a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(db_, 5000);
    char* err = nullptr;
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        sqlite3_close(db_);
        throw std::runtime_error("sqlite: " + msg);
    }
}

SqliteConsoleStore::~SqliteConsoleStore() { sqlite3_close(db_); }

void SqliteConsoleStore::setOperatorHash(const std::string& name, const std::string& hash) {
    std::lock_guard lock(mutex_);
    Statement(db_, "INSERT INTO operators(name, hash) VALUES(?1, ?2) "
                   "ON CONFLICT(name) DO UPDATE SET hash = excluded.hash")
        .bind(1, name)
        .bind(2, hash)
        .step();
}

std::optional<std::string> SqliteConsoleStore::operatorHash(const std::string& name) {
    std::lock_guard lock(mutex_);
    Statement q(db_, "SELECT hash FROM operators WHERE name = ?1");
    q.bind(1, name);
    if (!q.step()) return std::nullopt;
    return q.text(0);
}

void SqliteConsoleStore::noteRedeem(RedeemSeen outcome, long long at) {
    std::lock_guard lock(mutex_);
    Statement(db_, "INSERT INTO redeem_log(at, outcome) VALUES(?1, ?2)")
        .bind(1, at)
        .bind(2, static_cast<long long>(outcome))
        .step();
}

std::vector<DayActivity> SqliteConsoleStore::activity(long long now, int days) {
    std::lock_guard lock(mutex_);
    // Start of the first day shown, today being the last. With now = 1000000 and days = 7, today
    // is day 11, so first = (11 - 6) * 86400 = 432000.
    const long long first = (now / kDay - (days - 1)) * kDay;
    std::vector<DayActivity> out(static_cast<size_t>(days));
    for (int i = 0; i < days; ++i) out[static_cast<size_t>(i)].dayStart = first + i * kDay;
    // Gives null outside the window; the queries have no upper bound, so rows later than today are
    // dropped here.
    auto slot = [&](long long day) -> DayActivity* {
        const long long i = (day - first) / kDay;
        return i >= 0 && i < days ? &out[static_cast<size_t>(i)] : nullptr;
    };
    // The 86400 in the SQL must match kDay, which turns the day number back into a time. A user
    // with three backups in one day adds 1 to players and 3 to backups.
    Statement b(db_, "SELECT received_at / 86400, COUNT(DISTINCT user_id), COUNT(*) FROM backups "
                     "WHERE received_at >= ?1 GROUP BY received_at / 86400");
    b.bind(1, first);
    while (b.step()) {
        if (DayActivity* d = slot(b.integer(0) * kDay)) {
            d->players = b.integer(1);
            d->backups = b.integer(2);
        }
    }
    Statement r(db_, "SELECT at / 86400, outcome, COUNT(*) FROM redeem_log WHERE at >= ?1 "
                     "GROUP BY at / 86400, outcome");
    r.bind(1, first);
    while (r.step()) {
        DayActivity* d = slot(r.integer(0) * kDay);
        if (!d) continue;
        switch (static_cast<RedeemSeen>(r.integer(1))) {
            case RedeemSeen::Paid: d->redeemPaid = r.integer(2); break;
            case RedeemSeen::Refused: d->redeemRefused = r.integer(2); break;
            case RedeemSeen::Throttled: d->redeemThrottled = r.integer(2); break;
        }
    }
    return out;
}

std::vector<Holding> SqliteConsoleStore::latestHoldings() {
    std::lock_guard lock(mutex_);
    // The newest backup is the one with the highest id, whatever its received_at says.
    Statement q(db_, "SELECT b.user_id, b.body, b.received_at FROM backups b "
                     "JOIN (SELECT user_id, MAX(id) AS id FROM backups GROUP BY user_id) l "
                     "ON b.id = l.id ORDER BY b.user_id");
    std::vector<Holding> out;
    while (q.step()) {
        const std::string body = q.text(1);
        out.push_back({q.text(0), figure(body, "gamemoney"), figure(body, "gamezuanshi"), q.integer(2)});
    }
    return out;
}

std::vector<CodeInfo> SqliteConsoleStore::codes() {
    std::lock_guard lock(mutex_);
    Statement q(db_, "SELECT code, reward, uses_left, expires_at FROM codes ORDER BY code");
    std::vector<CodeInfo> out;
    while (q.step()) out.push_back({q.text(0), q.integer(1), q.integer(2), q.integer(3)});
    return out;
}

bool SqliteConsoleStore::retireCode(const std::string& code) {
    std::lock_guard lock(mutex_);
    Statement(db_, "UPDATE codes SET uses_left = 0 WHERE code = ?1").bind(1, code).step();
    // Counts the rows the update matched: a code already at 0 still gives true, an unknown one
    // false. The lock keeps other calls on this connection from changing the count first.
    return sqlite3_changes(db_) > 0;
}

std::vector<AnnouncementEntry> SqliteConsoleStore::announcements(int limit) {
    std::lock_guard lock(mutex_);
    Statement q(db_, "SELECT version, title, content FROM announcements ORDER BY version DESC LIMIT ?1");
    q.bind(1, static_cast<long long>(limit));
    std::vector<AnnouncementEntry> out;
    while (q.step()) out.push_back({q.integer(0), q.text(1), q.text(2)});
    return out;
}

}  // namespace reefserver
