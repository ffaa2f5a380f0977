/*
 * Keeps the server's data in one SQLite file, over one connection that the public methods share by
 * locking mutex_. A code is redeemed in two calls: reserve holds one use for a client and answers
 * the reward, then acknowledge turns that hold into a spent use. A hold that is not acknowledged
 * within reservationSeconds lapses and the use is free again. Failed attempts are recorded per
 * client and, once there are enough of them inside the window, reserve turns that client away
 * before looking at the code.
 */
#include "store.h"

#include <sqlite3.h>

#include <stdexcept>

#include "sqlite_statement.h"

namespace reefserver {
namespace {

// Run at every open, so each statement must be harmless when its table or index already exists.
// AUTOINCREMENT never reuses an id, which lets id order stand for order of arrival.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS tables(name TEXT PRIMARY KEY, body TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS announcements(version INTEGER PRIMARY KEY, title TEXT NOT NULL,
    content TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS backups(id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL,
    body TEXT NOT NULL, received_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS backups_user ON backups(user_id, id);
CREATE TABLE IF NOT EXISTS codes(code TEXT PRIMARY KEY, reward INTEGER NOT NULL,
    uses_left INTEGER NOT NULL, expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS reservations(id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT NOT NULL,
    client TEXT NOT NULL, reserved_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS failures(client TEXT NOT NULL, at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS failures_client ON failures(client, at);
)SQL";

// The limit counts bytes, not characters: of characters that take three bytes in UTF-8, 85 fit.
bool carriable(const std::string& s) { return s.find('-') == std::string::npos && s.size() <= 255; }

}  // namespace

Store::Store(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open database " + path + ": " + msg);
    }
    // Waits up to five seconds for a lock held by another connection. Set before the statements
    // below, which may need locks themselves.
    sqlite3_busy_timeout(db_, 5000);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    exec(kSchema);
}

Store::~Store() { sqlite3_close(db_); }

void Store::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error("sqlite: " + msg);
    }
}

void Store::setTable(const std::string& name, const std::string& text) {
    std::lock_guard lock(mutex_);
    // The temporary statement lives to the end of this whole expression, so it is finalised before
    // the lock is released.
    Statement(db_, "INSERT INTO tables(name, body) VALUES(?1, ?2) "
                   "ON CONFLICT(name) DO UPDATE SET body = excluded.body")
        .bind(1, name)
        .bind(2, text)
        .step();
}

std::optional<std::string> Store::table(const std::string& name) const {
    std::lock_guard lock(mutex_);
    Statement q(db_, "SELECT body FROM tables WHERE name = ?1");
    q.bind(1, name);
    if (!q.step()) return std::nullopt;
    return q.text(0);
}

bool Store::publish(const std::string& title, const std::string& content, std::string* error) {
    if (!carriable(title) || !carriable(content)) {
        if (error) *error = "title and content must not contain '-' and must be at most 255 bytes";
        return false;
    }
    std::lock_guard lock(mutex_);
    // The version is worked out inside the insert: 1 for an empty table, otherwise one above the
    // highest, so 4 is followed by 5.
    Statement(db_, "INSERT INTO announcements(version, title, content) "
                   "VALUES((SELECT COALESCE(MAX(version), 0) + 1 FROM announcements), ?1, ?2)")
        .bind(1, title)
        .bind(2, content)
        .step();
    return true;
}

std::optional<Announcement> Store::latestAnnouncement() const {
    std::lock_guard lock(mutex_);
    Statement q(db_, "SELECT title, content, version FROM announcements ORDER BY version DESC LIMIT 1");
    if (!q.step()) return std::nullopt;
    return Announcement{q.text(0), q.text(1), q.integer(2)};
}

void Store::addBackup(const std::string& userId, const std::string& body, long long now) {
    std::lock_guard lock(mutex_);
    Statement(db_, "INSERT INTO backups(user_id, body, received_at) VALUES(?1, ?2, ?3)")
        .bind(1, userId)
        .bind(2, body)
        .bind(3, now)
        .step();
}

std::vector<Backup> Store::backups(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    // The query for all users has no parameter, which is why the bind below is skipped for an
    // empty id.
    Statement q(db_, userId.empty()
                         ? "SELECT id, user_id, body, received_at FROM backups ORDER BY id"
                         : "SELECT id, user_id, body, received_at FROM backups WHERE user_id = ?1 ORDER BY id");
    if (!userId.empty()) q.bind(1, userId);
    std::vector<Backup> out;
    while (q.step()) out.push_back({q.integer(0), q.text(1), q.text(2), q.integer(3)});
    return out;
}

long long Store::backupCount() const {
    std::lock_guard lock(mutex_);
    Statement q(db_, "SELECT COUNT(*) FROM backups");
    q.step();
    return q.integer(0);
}

void Store::createCode(const std::string& code, long long reward, long long uses, long long expiresAt) {
    std::lock_guard lock(mutex_);
    // Creating a code again replaces its reward, uses and expiry. Reservations are tied to the
    // code's text, so open ones count against the new uses.
    Statement(db_, "INSERT INTO codes(code, reward, uses_left, expires_at) VALUES(?1, ?2, ?3, ?4) "
                   "ON CONFLICT(code) DO UPDATE SET reward = excluded.reward, "
                   "uses_left = excluded.uses_left, expires_at = excluded.expires_at")
        .bind(1, code)
        .bind(2, reward)
        .bind(3, uses)
        .bind(4, expiresAt)
        .step();
}

// The caller must hold mutex_. The window excludes its oldest second: with a window of 60 at time
// 1000, a failure at 940 no longer counts and one at 941 does.
bool Store::throttled(const std::string& client, long long now) {
    Statement q(db_, "SELECT COUNT(*) FROM failures WHERE client = ?1 AND at > ?2");
    q.bind(1, client).bind(2, now - throttleWindow);
    q.step();
    return q.integer(0) >= throttleFailures;
}

void Store::noteFailure(const std::string& client, long long now) {
    // Clears old failures of every client, using the same boundary as throttled, so no row that
    // could still count is lost.
    Statement(db_, "DELETE FROM failures WHERE at <= ?1").bind(1, now - throttleWindow).step();
    Statement(db_, "INSERT INTO failures(client, at) VALUES(?1, ?2)").bind(1, client).bind(2, now).step();
}

RedeemResult Store::reserve(const std::string& code, const std::string& client, long long now) {
    std::lock_guard lock(mutex_);
    // Throttled attempts are not recorded as failures, so the block ends by itself as the earlier
    // ones age out.
    if (throttled(client, now)) return {RedeemOutcome::Throttled, 0};
    // Must come before the count below, or lapsed reservations would still take up uses.
    Statement(db_, "DELETE FROM reservations WHERE reserved_at <= ?1")
        .bind(1, now - reservationSeconds)
        .step();
    // Free uses are those left minus those on hold. With uses_left 3 and two reservations the
    // answer is 1; the next reservation brings it to 0 and the one after is refused.
    Statement q(db_, "SELECT reward, uses_left - (SELECT COUNT(*) FROM reservations r WHERE r.code = c.code) "
                     "FROM codes c WHERE code = ?1 AND expires_at > ?2");
    q.bind(1, code).bind(2, now);
    // Unknown, expired and fully held codes get the same answer, and each counts as a failure. The
    // row test comes first because the column is only readable when there is a row.
    if (!q.step() || q.integer(1) <= 0) {
        noteFailure(client, now);
        return {RedeemOutcome::Invalid, 0};
    }
    const long long reward = q.integer(0);
    Statement(db_, "INSERT INTO reservations(code, client, reserved_at) VALUES(?1, ?2, ?3)")
        .bind(1, code)
        .bind(2, client)
        .bind(3, now)
        .step();
    return {RedeemOutcome::Reserved, reward};
}

bool Store::acknowledge(const std::string& code, const std::string& client, long long now) {
    std::lock_guard lock(mutex_);
    // A client may hold several reservations for one code; each acknowledgement settles the
    // oldest. The age is tested again because lapsed rows are only deleted by reserve.
    Statement q(db_, "SELECT id FROM reservations WHERE code = ?1 AND client = ?2 AND reserved_at > ?3 "
                     "ORDER BY id LIMIT 1");
    q.bind(1, code).bind(2, client).bind(3, now - reservationSeconds);
    if (!q.step()) return false;
    const long long id = q.integer(0);
    // Both changes land together: dropping the hold without spending the use would make that use
    // available again.
    exec("BEGIN IMMEDIATE");
    try {
        Statement(db_, "DELETE FROM reservations WHERE id = ?1").bind(1, id).step();
        // The condition keeps the count from going below zero if createCode lowered it while
        // reservations were open.
        Statement(db_, "UPDATE codes SET uses_left = uses_left - 1 WHERE code = ?1 AND uses_left > 0")
            .bind(1, code)
            .step();
        exec("COMMIT");
    } catch (...) {
        // Ends the transaction before passing the error on; left open, it would make the next
        // BEGIN fail.
        exec("ROLLBACK");
        throw;
    }
    return true;
}

// Reservations are not subtracted here, and an unknown code reads as 0, just like a used-up one.
long long Store::usesLeft(const std::string& code) const {
    std::lock_guard lock(mutex_);
    Statement q(db_, "SELECT uses_left FROM codes WHERE code = ?1");
    q.bind(1, code);
    return q.step() ? q.integer(0) : 0;
}

}  // namespace reefserver
