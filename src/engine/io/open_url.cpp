/*
 * Hands a web or mail link to the desktop through xdg-open, after checking its characters and
 * scheme. openUrl() remembers each accepted link for lastOpenedUrl(); in headless mode it stops
 * there and reports success. Otherwise it starts the program without waiting for it.
 */
#include "engine/io/open_url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/io/log.h"

extern char** environ;

namespace engine {
namespace {

std::atomic<bool> headlessMode{false};
std::mutex lastMutex;
std::string last;

bool allowedScheme(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "mailto") return !rest.empty();
    return (scheme == "http" || scheme == "https") && rest.starts_with("//") && rest.size() > 2;
}

bool printable(std::string_view url) {
    // Refuses spaces, control characters and everything outside ASCII; such characters must arrive
    // percent-encoded.
    return std::all_of(url.begin(), url.end(),
                       [](unsigned char c) { return c > 0x20 && c < 0x7f; });
}

}  // namespace

void setOpenUrlHeadless(bool headless) { headlessMode = headless; }

std::string lastOpenedUrl() {
    std::lock_guard lock(lastMutex);
    return last;
}

bool openUrl(std::string_view url) {
    const std::string text(url);
    if (!printable(url) || !allowedScheme(url)) {
        log("open url refused: %s", printable(url) ? text.c_str() : "(unprintable)");
        return false;
    }
    {
        std::lock_guard lock(lastMutex);
        // Set before the launch, so the link is remembered even when starting the program fails.
        last = text;
    }
    if (headlessMode) {
        log("open url: %s", text.c_str());
        return true;
    }
    // The link is one argument of its own: no shell ever sees it.
    char program[] = "xdg-open";
    // argv wants writable characters, and arg must outlive the spawn call.
    std::string arg = text;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (err != 0) {
        log("open url failed: %s: %s", text.c_str(), std::strerror(err));
        return false;
    }
    // Reap the child without holding up the game thread.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait, which is then repeated.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    log("open url: %s", text.c_str());
    // True means the program was started, not that a page opened.
    return true;
}

}  // namespace engine
