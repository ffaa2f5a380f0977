#pragma once
// The SQL engines under the store. A session is one connection taken for a while (and, on an
// engine with one writer, the lock on it); statements are written once with ?1, ?2 ... for their
// parameters, prepared on first use on each connection, and always run with bound parameters.

#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace reefserver {

using SqlParam = std::variant<long long, std::string>;

// Rows of a result, every value as text (integers in decimal).
struct SqlRows {
    std::vector<std::vector<std::string>> rows;
    bool empty() const { return rows.empty(); }
    std::size_t size() const { return rows.size(); }
    const std::string& text(std::size_t row, std::size_t col) const { return rows.at(row).at(col); }
    long long integer(std::size_t row, std::size_t col) const;
};

enum class SqlEngine { Sqlite, Postgres };

// The database did not answer within its bound, or is known to be away: the caller answers at
// once that it cannot serve, rather than waiting.
class StoreUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How long a session's statements may wait for a database server: a request's bound, a health
// probe's shorter one, or none (migrations and the operator's commands, which may be long).
enum class Wait { Request, Probe, Unbounded };

class SqlSession {
public:
    virtual ~SqlSession() = default;
    virtual SqlRows run(const std::string& sql, const std::vector<SqlParam>& params = {}) = 0;
    // A transaction that takes the write lock at once (SQLite), or a plain one.
    virtual void begin() = 0;
    void commit() { run("COMMIT"); }
    void rollback() { run("ROLLBACK"); }
};

class Database {
public:
    virtual ~Database() = default;
    virtual SqlEngine engine() const = 0;
    std::unique_ptr<SqlSession> session() { return session(defaultWait); }
    virtual std::unique_ptr<SqlSession> session(Wait wait) = 0;
    Wait defaultWait = Wait::Request;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL with a pool of `poolSize` connections;
// anything else is a SQLite file. Throws std::runtime_error when it cannot be opened.
std::unique_ptr<Database> openDatabase(const std::string& target, int poolSize);

// Runs `work` in a transaction on `session`, committing when it returns and rolling back when it
// throws.
template <class Work>
auto inTransaction(SqlSession& session, Work&& work) {
    session.begin();
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            session.commit();
        } else {
            auto result = work();
            session.commit();
            return result;
        }
    } catch (...) {
        try {
            session.rollback();
        } catch (...) {
        }
        throw;
    }
}

}  // namespace reefserver
