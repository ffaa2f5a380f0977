#include "postgres_database.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace reefserver {
namespace {

constexpr Oid kByteaOid = 17;

// Every wait on the database server is bounded. The server ends a statement after 5 s and a lock
// wait after 2 s; a session (a request's statements) waits 6 s in all for a free connection and
// its answers (a stopped or unreachable server enforces nothing), a new connection may take 3 s,
// and the kernel gives up on a peer that takes nothing for 5 s. A health probe waits 2 s.
constexpr const char* kServerTimeouts =
    "-c statement_timeout=5s -c lock_timeout=2s -c idle_in_transaction_session_timeout=10s "
    "-c client_min_messages=warning";
constexpr int kRequestWaitMs = 6000;
constexpr int kProbeWaitMs = 2000;
// After a failure to answer, requests are refused at once for this long, then one tries again.
constexpr double kRetrySeconds = 1.0;

double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Connection {
    PGconn* conn = nullptr;  // null once dropped: made again on its next use
    std::unordered_map<std::string, std::string> prepared;  // statement text -> its name
    void drop() {
        PQfinish(conn);
        conn = nullptr;
        prepared.clear();
    }
};

// ?1, ?2 ... become $1, $2 ...: the statements are shared with SQLite.
std::string toDollars(const std::string& sql) {
    // Every question mark is replaced, so a statement may use one only to mark a parameter.
    std::string out = sql;
    for (char& c : out)
        if (c == '?') c = '$';
    return out;
}

std::string unhex(const char* v, std::size_t len) {
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string out;
    if (len < 2 || v[0] != '\\' || v[1] != 'x') return std::string(v, len);
    out.reserve((len - 2) / 2);
    for (std::size_t i = 2; i + 1 < len; i += 2)
        out += static_cast<char>(nibble(v[i]) * 16 + nibble(v[i + 1]));
    return out;
}

class PostgresDatabase;

class PostgresSession : public SqlSession {
  public:
    PostgresSession(PostgresDatabase& db, Connection* c, Wait wait, bool probe, double deadline)
        : db_(db), c_(c), wait_(wait), probe_(probe), deadline_(deadline) {}
    ~PostgresSession() override;
    SqlRows run(const std::string& sql, const std::vector<SqlParam>& params) override;
    void begin() override { run("BEGIN", {}); }
    void start();

  private:
    // The next result, waiting at most the session's bound; null when the statement is done.
    PGresult* result();
    [[noreturn]] void lost(const std::string& why);
    PostgresDatabase& db_;
    Connection* c_;
    Wait wait_;
    bool probe_;
    double deadline_;  // for every answer of the session, unless unbounded
};

class PostgresDatabase : public Database {
  public:
    PostgresDatabase(const std::string& uri, int poolSize) : uri_(uri) {
        for (int i = 0; i < std::max(1, poolSize); ++i) {
            auto c = std::make_unique<Connection>();
            if (i == 0 && !connect(*c))
                throw std::runtime_error("cannot connect to PostgreSQL: " + lastError_);
            idle_.push_back(c.get());
            all_.push_back(std::move(c));
        }
    }
    ~PostgresDatabase() override {
        for (auto& c : all_) PQfinish(c->conn);
    }
    SqlEngine engine() const override { return SqlEngine::Postgres; }
    std::unique_ptr<SqlSession> session(Wait wait) override {
        const bool probe = admit(wait);
        // One bound for all of a session's waits: for a connection, and for every answer.
        const double deadline =
            monotonicSeconds() + (wait == Wait::Probe ? kProbeWaitMs : kRequestWaitMs) / 1000.0;
        std::unique_lock lock(mutex_);
        const auto ready = [&] { return !idle_.empty() || (down_ && !probe); };
        if (wait == Wait::Unbounded)
            available_.wait(lock, ready);
        else if (!available_.wait_for(
                     lock, std::chrono::duration<double>(deadline - monotonicSeconds()), ready)) {
            lock.unlock();
            if (probe) failed();
            throw StoreUnavailable("no database connection came free");
        }
        // Found away while this one waited: refused now, not after a connection attempt.
        if (down_ && !probe) throw StoreUnavailable("the database is not answering");
        Connection* c = idle_.back();
        idle_.pop_back();
        lock.unlock();
        if (!c->conn || PQstatus(c->conn) != CONNECTION_OK) {
            // Made again, statements included, within the connection bound.
            if (c->conn) c->drop();
            if (!connect(*c)) {
                give(c);
                failed();
                throw StoreUnavailable("cannot connect to the database: " + lastError());
            }
        }
        auto s = std::make_unique<PostgresSession>(*this, c, wait, probe, deadline);
        s->start();
        return s;
    }
    void give(Connection* c) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(c);
        }
        available_.notify_one();
    }
    // The database answered, or did not: requests while it is away are refused at once, and
    // one of them at a time tries again every kRetrySeconds.
    void answered() {
        std::lock_guard lock(mutex_);
        down_ = false;
        probing_ = false;
    }
    void failed() {
        {
            std::lock_guard lock(mutex_);
            down_ = true;
            probing_ = false;
            retryAt_ = monotonicSeconds() + kRetrySeconds;
        }
        available_.notify_all();
    }

  private:
    // True when this session is the one trying the database again.
    bool admit(Wait wait) {
        std::lock_guard lock(mutex_);
        if (!down_) return false;
        if (wait != Wait::Unbounded && (probing_ || monotonicSeconds() < retryAt_))
            throw StoreUnavailable("the database is not answering");
        probing_ = true;
        return true;
    }
    bool connect(Connection& c) {
        const char* keys[] = {"connect_timeout",
                              "keepalives",
                              "keepalives_idle",
                              "keepalives_interval",
                              "keepalives_count",
                              "tcp_user_timeout",
                              "options",
                              "dbname",
                              nullptr};
        // The operator's URI comes last, so a setting it names wins over these.
        const char* values[] = {"3",          "1",    "10", "3", "3", "5000", kServerTimeouts,
                                uri_.c_str(), nullptr};
        PGconn* conn = PQconnectdbParams(keys, values, 1);
        if (PQstatus(conn) != CONNECTION_OK) {
            std::lock_guard lock(mutex_);
            lastError_ = PQerrorMessage(conn);
            while (!lastError_.empty() && lastError_.back() == '\n') lastError_.pop_back();
            PQfinish(conn);
            return false;
        }
        c.conn = conn;
        return true;
    }
    std::string lastError() {
        std::lock_guard lock(mutex_);
        return lastError_;
    }
    std::string uri_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> all_;
    std::vector<Connection*> idle_;
    std::string lastError_;
    bool down_ = false, probing_ = false;
    double retryAt_ = 0;
};

void PostgresSession::start() {
    if (wait_ == Wait::Unbounded) run("SELECT set_config('statement_timeout', '0', false)", {});
}

PostgresSession::~PostgresSession() {
    if (c_->conn) {
        try {
            // A session left inside a failed or open transaction is put back clean.
            if (PQtransactionStatus(c_->conn) != PQTRANS_IDLE) run("ROLLBACK", {});
            if (wait_ == Wait::Unbounded) run("RESET statement_timeout", {});
        } catch (const std::exception&) {
        }
    }
    if (probe_) db_.failed();  // a probe that never ran a statement settles nothing
    db_.give(c_);
}

void PostgresSession::lost(const std::string& why) {
    c_->drop();
    db_.failed();
    probe_ = false;
    throw StoreUnavailable("the database " + why);
}

PGresult* PostgresSession::result() {
    const double deadline =
        monotonicSeconds() + (wait_ == Wait::Probe ? kProbeWaitMs : kRequestWaitMs) / 1000.0;
    while (PQisBusy(c_->conn)) {
        const int left = static_cast<int>((deadline - monotonicSeconds()) * 1000);
        if (wait_ != Wait::Unbounded && left <= 0) lost("did not answer in time");
        pollfd p{PQsocket(c_->conn), POLLIN, 0};
        const int n = ::poll(&p, 1, wait_ == Wait::Unbounded ? -1 : left);
        if (n < 0 && errno != EINTR) lost("connection failed");
        if (n > 0 && !PQconsumeInput(c_->conn)) lost("connection was lost");
    }
    return PQgetResult(c_->conn);
}

SqlRows PostgresSession::run(const std::string& sql, const std::vector<SqlParam>& params) {
    if (!c_->conn) throw StoreUnavailable("the database connection was lost");
    auto it = c_->prepared.find(sql);
    if (it == c_->prepared.end()) {
        const std::string name = "s" + std::to_string(c_->prepared.size());
        if (!PQsendPrepare(c_->conn, name.c_str(), toDollars(sql).c_str(), 0, nullptr))
            lost("connection was lost");
        bool ok = true;
        std::string msg;
        for (PGresult* r; (r = result());) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK) {
                ok = false;
                msg = PQresultErrorMessage(r);
            }
            PQclear(r);
        }
        if (!ok) throw std::runtime_error("postgres prepare: " + msg);
        it = c_->prepared.emplace(sql, name).first;
    }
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
    if (!PQsendQueryPrepared(c_->conn, it->second.c_str(), static_cast<int>(params.size()),
                             values.data(), lengths.data(), formats.data(), 0))
        lost("connection was lost");
    SqlRows out;
    std::string error, state;
    for (PGresult* r; (r = result());) {
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            error = PQresultErrorMessage(r);
            const char* code = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            state = code ? code : "";
        } else {
            const int cols = PQnfields(r);
            for (int row = 0; row < PQntuples(r); ++row) {
                auto& cells = out.rows.emplace_back();
                for (int col = 0; col < cols; ++col) {
                    const char* v = PQgetvalue(r, row, col);
                    const auto len = static_cast<std::size_t>(PQgetlength(r, row, col));
                    cells.push_back(PQftype(r, col) == kByteaOid ? unhex(v, len)
                                                                 : std::string(v, len));
                }
            }
        }
        PQclear(r);
    }
    if (PQstatus(c_->conn) != CONNECTION_OK) lost("connection was lost");
    if (probe_) {
        db_.answered();
        probe_ = false;
    }
    // Cancelled by the statement or lock bound: busy, not broken.
    if (state == "57014" || state == "55P03")
        throw StoreUnavailable("the database is busy: " + error);
    if (!error.empty()) throw std::runtime_error("postgres: " + error);
    return out;
}

}  // namespace

std::unique_ptr<Database> openPostgres(const std::string& uri, int poolSize) {
    return std::make_unique<PostgresDatabase>(uri, poolSize);
}

}  // namespace reefserver
