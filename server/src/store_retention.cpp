// The store's retention: which backups, redeem log rows and allowance counts go, in batches whose
// work is proportional to what they delete. A backup is marked once, when the player's next one
// has been stored: 2 when that next one is of the same day (the backup goes after keep-all
// days), 1 when it is of a later day (it goes after the daily days). A cursor walks the backups
// in order of arrival to set the marks, so no batch looks at the history it keeps.
#include <string>
#include <utility>

#include "database.h"
#include "store.h"

namespace reefserver {
namespace {

// A backup younger than this is not yet marked from: on PostgreSQL rows become visible in the
// order their transactions commit, and a row stored a minute ago has committed long since.
constexpr long long kSettleSeconds = 60;

// Sets the marks from at most `batch` backups stored since the cursor; true when more are waiting.
bool markSuperseded(SqlSession& s, SqlEngine engine, long long now, long long batch) {
    return inTransaction(s, [&] {
        const SqlRows cursor =
            s.run(engine == SqlEngine::Postgres ? "SELECT position FROM retention_cursor FOR UPDATE"
                                                : "SELECT position FROM retention_cursor");
        const long long from = cursor.integer(0, 0);
        // Each backup since the cursor with the one before it of the same player, which it marks.
        const SqlRows next = s.run(
            "SELECT n.id, n.received_at, (SELECT MAX(p.id) FROM backups p WHERE p.user_id = "
            "n.user_id AND p.id < n.id) "
            "FROM backups n WHERE n.id > ?1 ORDER BY n.id LIMIT ?2",
            {from, batch});
        long long to = from;
        for (std::size_t i = 0; i < next.size() && next.integer(i, 1) < now - kSettleSeconds; ++i) {
            to = next.integer(i, 0);
            if (next.text(i, 2).empty()) continue;  // the player's first
            s.run(
                "UPDATE backups SET superseded = CASE WHEN received_at / 86400 = ?2 THEN 2 ELSE 1 "
                "END "
                "WHERE id = ?1 AND superseded = 0",
                {next.integer(i, 2), next.integer(i, 1) / 86400});
        }
        if (to == from) return false;
        s.run("UPDATE retention_cursor SET position = ?1", {to});
        return static_cast<long long>(next.size()) == batch;
    });
}

long long deleteDueBackups(SqlSession& s, SqlEngine engine, const RetentionRule& rule,
                           long long now, long long batch) {
    const long long allCut = now - rule.keepAllDays * 86400;
    const long long dailyCut = now - rule.dailyDays * 86400;
    // SQLite, without statistics, would take the index on received_at and walk the kept history.
    const std::string due =
        engine == SqlEngine::Sqlite ? "backups INDEXED BY backups_due" : "backups";
    long long gone = 0;
    for (const auto& [mark, cut] : {std::pair{2LL, allCut}, std::pair{1LL, dailyCut}}) {
        if (gone >= batch) break;
        gone +=
            static_cast<long long>(s.run("DELETE FROM backups WHERE id IN (SELECT id FROM " + due +
                                             " WHERE superseded = ?1 AND received_at < ?2 ORDER BY "
                                             "received_at LIMIT ?3) RETURNING id",
                                         {mark, cut, batch - gone})
                                       .size());
    }
    return gone;
}

// Deletes the rows of `table` whose `column` is below `cut`, the oldest first, about `batch` at a
// time (rows sharing the last value go together); true when more are due. Table and column are
// this file's own names, never input.
bool deleteOldest(SqlSession& s, const std::string& table, const std::string& column, long long cut,
                  long long batch) {
    const SqlRows past = s.run("SELECT " + column + " FROM " + table + " WHERE " + column +
                                   " < ?1 ORDER BY " + column + " LIMIT 1 OFFSET ?2",
                               {cut, batch});
    if (past.empty())
        s.run("DELETE FROM " + table + " WHERE " + column + " < ?1", {cut});
    else
        s.run("DELETE FROM " + table + " WHERE " + column + " <= ?1", {past.integer(0, 0)});
    return !past.empty();
}

}  // namespace

PruneStep Store::prune(const RetentionRule& rule, long long now, long long batch) {
    // Each step in a session of its own: on SQLite a session holds the one connection, and
    // requests get it between the steps.
    const SqlEngine engine = db_->engine();
    PruneStep step;
    step.more = markSuperseded(*db_->session(), engine, now, batch);
    step.deleted = deleteDueBackups(*db_->session(), engine, rule, now, batch);
    step.more = step.more || step.deleted == batch;
    step.more = deleteOldest(*db_->session(), "redeem_log", "at", now - rule.redeemLogDays * 86400, batch) || step.more;
    // Allowance counts older than a day count for nothing.
    step.more = deleteOldest(*db_->session(), "hits", "window_start", now - 86400, batch) || step.more;
    return step;
}

}  // namespace reefserver
