#pragma once
// PostgreSQL under the store, through libpq: a pool of connections, each session taking one for
// its statements, so requests run side by side. Texts travel as bytes (bytea), so any byte a
// client sends is stored as sent.

#include <memory>
#include <string>

#include "database.h"

namespace reefserver {

std::unique_ptr<Database> openPostgres(const std::string& uri, int poolSize);

}  // namespace reefserver
