#pragma once
// SQLite under the store: one connection in WAL mode, taken by one session at a time (SQLite has
// one writer anyway). The file and its journals are created readable by their owner only.

#include <memory>
#include <string>

#include "database.h"

namespace reefserver {

std::unique_ptr<Database> openSqlite(const std::string& path);

}  // namespace reefserver
