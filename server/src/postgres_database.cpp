/*
 * Runs the store's statements on a fixed pool of libpq connections. session() takes an idle
 * connection, waiting if none is free, and the session's destructor rolls back what is still open
 * and returns the connection. run() prepares a statement the first time a connection meets it,
 * then executes it with the parameters and copies the result into strings. A connection belongs to
 * one session at a time, so threads share the idle list, under its mutex, but not a connection.
 */
#include "postgres_database.h"

#include <libpq-fe.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace reefserver {
namespace {

constexpr Oid kByteaOid = 17;

// Prepared statements live in one server session, so each connection keeps a map of its own.
struct Connection {
    PGconn* conn = nullptr;
    std::unordered_map<std::string, std::string> prepared;  // statement text -> its name
};

// ?1, ?2 ... become $1, $2 ...: the statements are shared with SQLite.
std::string toDollars(const std::string& sql) {
    // Every question mark is replaced, so a statement may use one only to mark a parameter.
    std::string out = sql;
    for (char& c : out)
        if (c == '?') c = '$';
    return out;
}

// Text results show bytea as \x and two hex digits a byte: \x4a6f becomes the two bytes Jo.
// Anything without that prefix is returned as it is.
std::string unhex(const char* v, std::size_t len) {
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string out;
    if (len < 2 || v[0] != '\\' || v[1] != 'x') return std::string(v, len);
    out.reserve((len - 2) / 2);
    for (std::size_t i = 2; i + 1 < len; i += 2) out += static_cast<char>(nibble(v[i]) * 16 + nibble(v[i + 1]));
    return out;
}

class PostgresDatabase;

class PostgresSession : public SqlSession {
public:
    PostgresSession(PostgresDatabase& db, Connection* c) : db_(db), c_(c) {}
    ~PostgresSession() override;
    SqlRows run(const std::string& sql, const std::vector<SqlParam>& params) override;
    void begin() override { run("BEGIN", {}); }

private:
    PostgresDatabase& db_;
    Connection* c_;
};

class PostgresDatabase : public Database {
public:
    PostgresDatabase(const std::string& uri, int poolSize) : uri_(uri) {
        // At least one connection is opened, or session() would wait for ever.
        for (int i = 0; i < std::max(1, poolSize); ++i) {
            auto c = std::make_unique<Connection>();
            c->conn = connect();
            idle_.push_back(c.get());
            all_.push_back(std::move(c));
        }
    }
    ~PostgresDatabase() override {
        for (auto& c : all_) PQfinish(c->conn);
    }
    SqlEngine engine() const override { return SqlEngine::Postgres; }
    std::unique_ptr<SqlSession> session() override {
        std::unique_lock lock(mutex_);
        // There is no timeout: a thread that holds a session must not wait here for another, as
        // with a pool of one it would wait for itself.
        available_.wait(lock, [this] { return !idle_.empty(); });
        Connection* c = idle_.back();
        idle_.pop_back();
        // A reconnect can take long, and other threads must not be kept from the idle list
        // meanwhile.
        lock.unlock();
        if (PQstatus(c->conn) != CONNECTION_OK) {
            // The server went away and came back: start afresh, statements included.
            PQreset(c->conn);
            c->prepared.clear();
        }
        return std::make_unique<PostgresSession>(*this, c);
    }
    void give(Connection* c) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(c);
        }
        available_.notify_one();
    }

private:
    PGconn* connect() {
        PGconn* conn = PQconnectdb(uri_.c_str());
        if (PQstatus(conn) != CONNECTION_OK) {
            const std::string msg = PQerrorMessage(conn);
            PQfinish(conn);
            throw std::runtime_error("cannot connect to PostgreSQL: " + msg);
        }
        PQclear(PQexec(conn, "SET client_min_messages = warning"));
        return conn;
    }
    std::string uri_;
    std::mutex mutex_;
    std::condition_variable available_;
    // all_ owns the connections for the pool's whole life; idle_ only points at those no session
    // holds.
    std::vector<std::unique_ptr<Connection>> all_;
    std::vector<Connection*> idle_;
};

PostgresSession::~PostgresSession() {
    // A session left inside a failed or open transaction is put back clean.
    if (PQtransactionStatus(c_->conn) != PQTRANS_IDLE) PQclear(PQexec(c_->conn, "ROLLBACK"));
    db_.give(c_);
}

SqlRows PostgresSession::run(const std::string& sql, const std::vector<SqlParam>& params) {
    auto it = c_->prepared.find(sql);
    if (it == c_->prepared.end()) {
        // Names run s0, s1 and so on. The map only grows until a reset clears it along with the
        // server's own statements, so no name is taken twice.
        const std::string name = "s" + std::to_string(c_->prepared.size());
        PGresult* r = PQprepare(c_->conn, name.c_str(), toDollars(sql).c_str(), 0, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok) throw std::runtime_error(std::string("postgres prepare: ") + PQerrorMessage(c_->conn));
        it = c_->prepared.emplace(sql, name).first;
    }
    // values points into numbers and params, so both must stay unchanged until the call returns;
    // numbers has its full size from the start and never reallocates.
    std::vector<std::string> numbers(params.size());
    std::vector<const char*> values(params.size());
    std::vector<int> lengths(params.size()), formats(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (const auto* n = std::get_if<long long>(&params[i])) {
            numbers[i] = std::to_string(*n);
            values[i] = numbers[i].c_str();
        } else {
            const auto& s = std::get<std::string>(params[i]);
            values[i] = s.data();
            lengths[i] = static_cast<int>(s.size());
            formats[i] = 1;  // raw bytes into a bytea column
        }
    }
    PGresult* r = PQexecPrepared(c_->conn, it->second.c_str(), static_cast<int>(params.size()), values.data(),
                                 lengths.data(), formats.data(), 0);
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        // Copied before PQclear, which frees the text.
        const std::string msg = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error("postgres: " + msg);
    }
    SqlRows out;
    const int cols = PQnfields(r);
    for (int row = 0; row < PQntuples(r); ++row) {
        auto& cells = out.rows.emplace_back();
        for (int col = 0; col < cols; ++col) {
            // A NULL comes as an empty value of length 0, so the caller cannot tell it from an
            // empty string.
            const char* v = PQgetvalue(r, row, col);
            const auto len = static_cast<std::size_t>(PQgetlength(r, row, col));
            cells.push_back(PQftype(r, col) == kByteaOid ? unhex(v, len) : std::string(v, len));
        }
    }
    PQclear(r);
    return out;
}

}  // namespace

std::unique_ptr<Database> openPostgres(const std::string& uri, int poolSize) {
    return std::make_unique<PostgresDatabase>(uri, poolSize);
}

}  // namespace reefserver
