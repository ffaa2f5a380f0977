#pragma once
// The debug log: printf-style lines to stderr and, when set, to a log file. Safe from any thread.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Appends every later line to this file too; an empty path stops that.
bool setLogFile(const std::filesystem::path& path);
// Sees every line (without its newline) as it is logged; empty to stop. For tests and tools.
void setLogHook(std::function<void(const std::string& line)> hook);
// Keeps lines off stderr (the file and the hook still get them).
void setLogQuiet(bool quiet);

// Logs "missing resource: <name>" the first time a name is reported; counts distinct names.
void missingResource(std::string_view name);
int missingResourceCount();
void resetMissingResources();

}  // namespace engine
