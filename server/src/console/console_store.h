#pragma once
// What the operator console reads and writes beyond the game's own requests: operator accounts,
// the redeem-attempt log, per-day activity, each player's latest figures, the code list and the
// announcement history. An interface, so each database engine answers it in its own SQL.

#include <optional>
#include <string>
#include <vector>

#include "routes.h"

namespace reefserver {

// One day (UTC) of activity.
struct DayActivity {
    long long dayStart = 0;  // seconds since 1970 at 00:00 UTC
    long long players = 0;   // distinct user ids that backed up
    long long backups = 0;
    long long redeemPaid = 0;
    long long redeemRefused = 0;    // wrong, used up or expired codes
    long long redeemThrottled = 0;  // guesses turned away by the throttle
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

struct AnnouncementEntry {
    long long version = 0;
    std::string title;
    std::string content;
};

class ConsoleStore {
public:
    virtual ~ConsoleStore() = default;

    // Operator accounts: the stored text is a salted memory-hard hash, never the password.
    virtual void setOperatorHash(const std::string& name, const std::string& hash) = 0;
    virtual std::optional<std::string> operatorHash(const std::string& name) = 0;

    virtual void noteRedeem(RedeemSeen outcome, long long at) = 0;

    // `days` days ending with the one holding `now`, oldest first, every day present.
    virtual std::vector<DayActivity> activity(long long now, int days) = 0;
    virtual std::vector<Holding> latestHoldings() = 0;

    virtual std::vector<CodeInfo> codes() = 0;
    // A retired code pays no more; false when there is no such code.
    virtual bool retireCode(const std::string& code) = 0;

    // Newest first, at most `limit`.
    virtual std::vector<AnnouncementEntry> announcements(int limit) = 0;
};

}  // namespace reefserver
