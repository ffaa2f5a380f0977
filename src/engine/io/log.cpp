/*
 * Formats log lines and hands them to stderr, a size-limited file and a hook, and keeps the set of
 * resource names reported missing. log() and debugLog() both format first and then go through
 * emit(), which decides where a line goes. One LogState with one mutex serves every function here,
 * so nothing may log while holding that mutex.
 */
#include "engine/io/log.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    // Bytes written since setLogFile() last ran, newlines included.
    std::size_t fileBytes = 0;
    std::function<void(const std::string&)> hook;
    bool quiet = false;
    bool verbose = false;
    std::set<std::string, std::less<>> missing;
};

LogState& state() {
    // Created on first use, so logging works even from the constructors of other static objects.
    static LogState s;
    return s;
}

void emit(const std::string& line, bool debug) {
    LogState& s = state();
    std::function<void(const std::string&)> hook;
    {
        std::lock_guard lock(s.mutex);
        // quiet wins over verbose; neither affects the file or the hook.
        if (!s.quiet && (!debug || s.verbose)) std::fprintf(stderr, "%s\n", line.c_str());
        if (s.file.is_open()) {
            // A run that goes on for days must not fill the disk with its log.
            if (s.fileBytes + line.size() + 1 <= kMaxLogFile) {
                s.file << line << '\n';
                s.file.flush();
                s.fileBytes += line.size() + 1;
            } else {
                s.file << "log file full: later lines are not kept\n";
                s.file.close();
            }
        }
        hook = s.hook;
    }
    // Outside the lock, so a hook may log or count without deadlocking.
    if (hook) hook(line);
}

std::string format(const char* fmt, va_list args) {
    // The first pass only measures and uses up its argument list, so it gets a copy and the second
    // pass the original.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        // One more for the terminating zero that vsnprintf writes, cut off again afterwards: "abc"
        // measures 3, is written into 4 and ends as 3. An empty or failed format gives an empty
        // line.
        line.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), fmt, args);
        line.resize(static_cast<std::size_t>(n));
    }
    while (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = format(fmt, args);
    va_end(args);
    emit(line, false);
}

void debugLog(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = format(fmt, args);
    va_end(args);
    emit(line, true);
}

void setLogVerbose(bool verbose) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.verbose = verbose;
}

bool setLogFile(const std::filesystem::path& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.fileBytes = 0;
    // The old file is already closed here, so an empty path counts as success.
    if (path.empty()) return true;
    s.file.open(path, std::ios::app | std::ios::binary);
    return s.file.is_open();
}

void setLogHook(std::function<void(const std::string&)> hook) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.hook = std::move(hook);
}

void setLogQuiet(bool quiet) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

void missingResource(std::string_view name) {
    LogState& s = state();
    {
        std::lock_guard lock(s.mutex);
        // Only the first report of a name gets past this, until resetMissingResources(). The block
        // ends before log(), which takes the same mutex.
        if (!s.missing.emplace(name).second) return;
    }
    log("missing resource: %.*s", static_cast<int>(name.size()), name.data());
}

int missingResourceCount() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(s.missing.size());
}

void resetMissingResources() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.missing.clear();
}

}  // namespace engine
