#pragma once
// The debug log: printf-style lines to stderr and, when set, to a log file. Safe from any thread.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A line for whoever debugs the game (one per room entry, shot or backup): it goes to the log
// file and the hook, and to stderr only when verbose.
void debugLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void setLogVerbose(bool verbose);

// Appends every later line to this file too, up to kMaxLogFile bytes; an empty path stops that.
inline constexpr std::size_t kMaxLogFile = 16u << 20;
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
