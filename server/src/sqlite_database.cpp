#include "sqlite_database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace reefserver {
namespace {

class SqliteDatabase;

class SqliteSession : public SqlSession {
public:
    SqliteSession(SqliteDatabase& db);
    SqlRows run(const std::string& sql, const std::vector<SqlParam>& params) override;
    // Takes the write lock at once, so any wait for another connection happens here and not at a
    // later write, where a transaction that began by reading could fail as busy.
    void begin() override { run("BEGIN IMMEDIATE", {}); }

private:
    SqliteDatabase& db_;
    std::unique_lock<std::mutex> lock_;
};

class SqliteDatabase : public Database {
public:
    explicit SqliteDatabase(const std::string& path) {
        // Created owner-only: the umask covers the database and the WAL and shared-memory files
        // SQLite makes beside it (they take the database's mode).
        const mode_t old = ::umask(077);
        const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        ::umask(old);
        if (rc != SQLITE_OK) {
            const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open database " + path + ": " + msg);
        }
        sqlite3_busy_timeout(db_, kBusyMs);
        // Turning a new file to WAL while other processes open it too can answer "locked" without
        // asking the busy handler: wait for it as for any writer's lock.
        execWaiting("PRAGMA journal_mode=WAL");
        // A process killed after a commit loses nothing in WAL mode with NORMAL; only a power cut
        // can take the last commits.
        execWaiting("PRAGMA synchronous=NORMAL");
    }
    ~SqliteDatabase() override {
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }
    SqlEngine engine() const override { return SqlEngine::Sqlite; }
    // A local file does not stall like a server: the only wait is for the writer's lock.
    std::unique_ptr<SqlSession> session(Wait) override { return std::make_unique<SqliteSession>(*this); }

    // Call with the mutex held. Entries stay until the database closes, so values belong in
    // parameters; in the SQL text they would grow the cache.
    sqlite3_stmt* prepared(const std::string& sql) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db_));
        statements_[sql] = stmt;
        return stmt;
    }
    const char* error() const { return sqlite3_errmsg(db_); }
    std::mutex mutex;

private:
    static constexpr int kBusyMs = 10000;

    void execWaiting(const char* sql) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyMs);
        while (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            if ((sqlite3_errcode(db_) & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= until) {
                exec(sql);  // once more, to report the error
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string msg = err ? err : "unknown error";
            sqlite3_free(err);
            throw std::runtime_error("sqlite: " + msg);
        }
    }
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

SqliteSession::SqliteSession(SqliteDatabase& db) : db_(db), lock_(db.mutex) {}

SqlRows SqliteSession::run(const std::string& sql, const std::vector<SqlParam>& params) {
    sqlite3_stmt* stmt = db_.prepared(sql);
    // Runs on return and on a throw alike. An unreset statement could keep its read lock, and old
    // bindings would carry over to a run that passes fewer values.
    struct Reset {
        sqlite3_stmt* s;
        ~Reset() {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } reset{stmt};
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        if (const auto* n = std::get_if<long long>(&params[i])) sqlite3_bind_int64(stmt, index, *n);
        else {
            const auto& s = std::get<std::string>(params[i]);
            sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
    }
    SqlRows out;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) throw std::runtime_error(std::string("sqlite step: ") + db_.error());
        auto& row = out.rows.emplace_back();
        for (int col = 0; col < sqlite3_column_count(stmt); ++col) {
            // NULL becomes an empty string. The byte count is asked after the text, so it measures
            // the converted text, embedded zero bytes included.
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
            row.emplace_back(p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col))) : "");
        }
    }
    return out;
}

}  // namespace

std::unique_ptr<Database> openSqlite(const std::string& path) { return std::make_unique<SqliteDatabase>(path); }

}  // namespace reefserver
