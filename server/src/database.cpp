/*
 * Chooses the SQL engine by the target's prefix and reads integers from text results.
 */
#include "database.h"

#include <stdexcept>

#include "postgres_database.h"
#include "sqlite_database.h"

namespace reefserver {

long long SqlRows::integer(std::size_t row, std::size_t col) const {
    const std::string& v = text(row, col);
    // Empty text counts as 0; text that starts with no number makes stoll throw.
    return v.empty() ? 0 : std::stoll(v);
}

std::unique_ptr<Database> openDatabase(const std::string& target, int poolSize) {
    if (target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0)
        return openPostgres(target, poolSize);
    return openSqlite(target);
}

}  // namespace reefserver
