#pragma once
// The operator's command line: tables, announcements, codes, backups and their retention.
// Everything that came from a client is printed through printable().

#include <string>
#include <vector>

namespace reefserver {

class Store;
struct RetentionRule;

extern const char* const kAdminUsage;
// The tail of a refusal's one line: where the usage is.
extern const char* const kSeeHelp;

// Prints "reefshot-server: MESSAGE" (made printable) on stderr; returns the refusal status 2.
int refuse(const std::string& message);
// A whole decimal integer that fits, or false.
bool parseInteger(const std::string& text, long long* out);

// The exit status: 0 done, 2 refused (with the reason on stderr).
int runAdmin(Store& store, const std::vector<std::string>& args, const RetentionRule& rule);

// check-table needs no database.
int checkTable(const std::vector<std::string>& args);

}  // namespace reefserver
