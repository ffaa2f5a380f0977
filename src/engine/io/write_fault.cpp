/*
 * Counts completed writes across threads in one atomic and kills the process at a limit read from
 * the environment on first use.
 */
#include "engine/io/write_fault.h"

#include <signal.h>

#include <atomic>
#include <cstdlib>

namespace engine {

namespace {

long killAfter() {
    static const long n = [] {
        const char* env = std::getenv("REEFSHOT_KILL_AFTER_WRITES");
        return env ? std::atol(env) : 0L;
    }();
    return n;
}

}  // namespace

void noteCompletedWrite() {
    static std::atomic<long> done{0};
    const long limit = killAfter();
    // A limit that is unset, not a number or below 1 skips even the counting.
    if (limit > 0 && ++done == limit) ::raise(SIGKILL);
}

}  // namespace engine
