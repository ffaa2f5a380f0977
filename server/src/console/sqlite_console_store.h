#pragma once
// The console's store on the server's SQLite database (its own connection to the same file).

#include <mutex>
#include <string>

#include "console/console_store.h"

struct sqlite3;

namespace reefserver {

class SqliteConsoleStore final : public ConsoleStore {
public:
    // Opens the database file the game store uses; throws std::runtime_error on failure.
    explicit SqliteConsoleStore(const std::string& path);
    ~SqliteConsoleStore() override;
    SqliteConsoleStore(const SqliteConsoleStore&) = delete;
    SqliteConsoleStore& operator=(const SqliteConsoleStore&) = delete;

    void setOperatorHash(const std::string& name, const std::string& hash) override;
    std::optional<std::string> operatorHash(const std::string& name) override;
    void noteRedeem(RedeemSeen outcome, long long at) override;
    std::vector<DayActivity> activity(long long now, int days) override;
    std::vector<Holding> latestHoldings() override;
    std::vector<CodeInfo> codes() override;
    bool retireCode(const std::string& code) override;
    std::vector<AnnouncementEntry> announcements(int limit) override;

private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace reefserver
