#include "engine/io/clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace engine {
namespace {

// Read from worker threads too (log stamps, HTTP), written by the game thread.
std::atomic<bool> fixed{false};
std::atomic<long long> fixedStart{0};
std::atomic<double> gameTime{0};

// Sums of 1/60 s steps drift below whole seconds (59.99999...); a second counts once it is
// reached up to this much.
constexpr double kEpsilon = 1e-6;

}  // namespace

double nowSecondsPrecise() {
    if (fixed.load()) return static_cast<double>(fixedStart.load()) + gameTime.load();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

long long nowSeconds() {
    if (fixed.load()) {
        return fixedStart.load() + static_cast<long long>(std::floor(gameTime.load() + kEpsilon));
    }
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void fixClock(long long start) {
    fixedStart.store(start);
    gameTime.store(0);
    fixed.store(true);
}

void unfixClock() { fixed.store(false); }

bool isClockFixed() { return fixed.load(); }

void advanceGameClock(double dt) {
    if (!fixed.load() || dt <= 0) return;
    gameTime.store(gameTime.load() + dt);
}

}  // namespace engine
