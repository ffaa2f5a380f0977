#pragma once
// The server's store: operator tables, announcements, account backups with their history, redeem
// codes with their redemptions, and event counters for throttling. It sits on SQLite (a file) or
// PostgreSQL (a libpq URI); several server processes on one PostgreSQL database share all of it,
// throttle counts included. The schema carries its version and is migrated forward on open.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database.h"

namespace reefserver {

struct Announcement {
    std::string title;
    std::string content;
    long long version = 0;
};

struct Backup {
    long long id = 0;
    std::string userId;
    std::string body;  // the form as the game sent it
    long long receivedAt = 0;
};

enum class RedeemOutcome { Redeemed, Invalid, Throttled };

struct RedeemResult {
    RedeemOutcome outcome = RedeemOutcome::Invalid;
    long long reward = 0;  // the n the game credits, when redeemed
};

// Which backups are kept: all of the last `keepAllDays`, then the last of each day per player up to
// `dailyDays`, and beyond that only each player's latest.
// Redeem log rows are kept `redeemLogDays`.
struct RetentionRule {
    long long keepAllDays = 7;
    long long dailyDays = 90;
    long long redeemLogDays = 90;
};

// One batch of retention: backups deleted, and whether more is due.
struct PruneStep {
    long long deleted = 0;
    bool more = false;
};

// For the operator console: one day (UTC) of activity.
struct DayActivity {
    long long dayStart = 0;  // seconds since 1970 at 00:00 UTC
    long long players = 0;   // distinct user ids that backed up
    long long backups = 0;
    long long redeemed = 0;
    long long refused = 0;    // wrong, used up or expired codes
    long long throttled = 0;  // guesses turned away by the allowances
};

// A player's figures from their latest backup.
struct Holding {
    std::string userId;
    long long coins = 0;
    long long diamonds = 0;
    long long at = 0;
};

struct CodeInfo {
    std::string code;
    long long reward = 0;
    long long usesLeft = 0;
    long long expiresAt = 0;
};

class Store {
public:
    // A SQLite file, or "postgresql://..." with a pool of `poolSize` connections whose waits are
    // held to `wait`'s bound (StoreUnavailable past it). Throws std::runtime_error when it cannot
    // be opened or migrated.
    explicit Store(const std::string& target, int poolSize = 4, Wait wait = Wait::Request);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    static constexpr int schemaVersion = 4;
    int storedSchemaVersion() const;
    // Whether other instances may share this store (PostgreSQL), and with it every count.
    bool shared() const;
    // Whether the database answers a trivial statement within a health probe's bound.
    bool answers() const;

    // Operator tables: the exact answer texts of the probability and boss requests.
    void setTable(const std::string& name, const std::string& text);
    std::optional<std::string> table(const std::string& name) const;

    // Publishes an announcement with the next version (the one it took in `version`); false when
    // a title or body holds "-", which the answer format cannot carry, or is longer than 255 bytes.
    bool publish(const std::string& title, const std::string& content, std::string* error, long long* version = nullptr);
    std::optional<Announcement> latestAnnouncement() const;

    // Backups are appended, never overwritten: the history of a user is every row in order.
    void addBackup(const std::string& userId, const std::string& body, long long now);
    // Counts one event for `allowance` and stores the backup only while the count stays within
    // its limit, in one statement (a shared store only); false when refused.
    struct Allowance {
        std::string key;
        long long limit = 0, window = 60;
    };
    bool addBackupWithin(const std::string& userId, const std::string& body, long long now, const Allowance& allowance);
    std::vector<Backup> backups(const std::string& userId) const;  // empty id: all users
    long long backupCount() const;
    // One batch of retention, its work proportional to `batch` whatever the history's length.
    PruneStep prune(const RetentionRule& rule, long long now, long long batch);

    // Redeem codes. A use is spent when the reward is answered, in one statement, so a code pays
    // at most its uses whatever clients send; the acknowledgement only records the delivery.
    void createCode(const std::string& code, long long reward, long long uses, long long expiresAt);
    RedeemResult redeem(const std::string& code, const std::string& client, long long now);
    bool acknowledge(const std::string& code, const std::string& client, long long now);
    long long usesLeft(const std::string& code) const;
    long long redemptions(const std::string& code) const;  // rewards answered for the code

    // Counters of events over a sliding window of `window` seconds (see slidingCount): count
    // `delta` (one, or minus one to take one back) and get the new count, or read the count.
    long long countEvent(const std::string& key, long long window, long long now, long long delta = 1);
    long long events(const std::string& key, long long window, long long now) const;

    // The operator console. Operator accounts hold a salted password hash, never the password.
    void setOperatorHash(const std::string& name, const std::string& hash);
    std::optional<std::string> operatorHash(const std::string& name) const;
    void noteRedeem(RedeemOutcome outcome, long long at);
    // Throttled guesses are counted by the day, not logged one by one.
    void noteThrottled(long long at, long long count);
    // `days` days ending with the one holding `now`, oldest first, every day present.
    std::vector<DayActivity> activity(long long now, int days) const;
    std::vector<Holding> latestHoldings() const;
    std::vector<CodeInfo> codes() const;
    // A retired code pays no more; false when there is no such code.
    bool retireCode(const std::string& code);
    std::vector<Announcement> announcements(int limit) const;  // newest first

private:
    void migrate();
    std::unique_ptr<Database> db_;
};

}  // namespace reefserver
