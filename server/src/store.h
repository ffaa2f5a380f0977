#pragma once
// The server's SQLite store: operator tables, announcements, account backups with their history,
// and redeem codes with reservations and a per-client guess throttle. Every statement is prepared;
// no outside text is ever spliced into SQL.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace reefserver {

struct Announcement {
    std::string title;
    std::string content;
    long long version = 0;
};

struct Backup {
    long long id = 0;
    std::string userId;
    std::string body;       // the form as the game sent it, decoded field by field
    long long receivedAt = 0;
};

// What a redeem attempt came to.
enum class RedeemOutcome { Reserved, Invalid, Throttled };

struct RedeemResult {
    RedeemOutcome outcome = RedeemOutcome::Invalid;
    long long reward = 0;  // the n the game credits, when reserved
};

class Store {
public:
    // Opens (creating if needed) the database in WAL mode. Throws std::runtime_error on failure.
    explicit Store(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Operator tables: the exact answer texts of the probability and boss requests.
    void setTable(const std::string& name, const std::string& text);
    std::optional<std::string> table(const std::string& name) const;

    // Publishes an announcement with the next version; false when a title or body holds "-",
    // which the answer format cannot carry, or is longer than 255 bytes.
    bool publish(const std::string& title, const std::string& content, std::string* error);
    std::optional<Announcement> latestAnnouncement() const;

    // Backups are appended, never overwritten: the history of a user is every row in order.
    void addBackup(const std::string& userId, const std::string& body, long long now);
    std::vector<Backup> backups(const std::string& userId) const;  // empty id: all users
    long long backupCount() const;

    // Redeem codes. A code is reserved by an attempt and consumed by its acknowledgement; a
    // reservation that is never acknowledged lapses after `reservationSeconds`.
    void createCode(const std::string& code, long long reward, long long uses, long long expiresAt);
    RedeemResult reserve(const std::string& code, const std::string& client, long long now);
    bool acknowledge(const std::string& code, const std::string& client, long long now);
    long long usesLeft(const std::string& code) const;

    static constexpr long long reservationSeconds = 600;
    static constexpr long long throttleWindow = 60;   // seconds
    static constexpr long long throttleFailures = 10;  // failed guesses per window and client

private:
    void exec(const char* sql);
    bool throttled(const std::string& client, long long now);
    void noteFailure(const std::string& client, long long now);

    mutable std::mutex mutex_;  // one writer at a time; requests arrive on many threads
    sqlite3* db_ = nullptr;
};

}  // namespace reefserver
