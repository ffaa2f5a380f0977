#include "rewards/reward_clock.h"

#include <limits>

#include "core/static_func.h"
#include "engine/io/clock.h"
#include "engine/io/log.h"

namespace reef {

namespace {

// Seconds since the last midnight UTC+8; floored, so moments before 1970 work as well, and taken
// modulo first so that no moment overflows.
long long secondsOfDay(long long epoch) {
    const long long r = (epoch % RewardClock::kDay + RewardClock::kOffset) % RewardClock::kDay;
    return r < 0 ? r + RewardClock::kDay : r;
}

}  // namespace

bool RewardClock::believable(long long server, long long device) {
    if (server < kEarliest || server > kLatest) return false;
    // Both within the range of years that fits far inside 64 bits: the difference cannot wrap.
    const long long gap = server > device ? server - device : device - server;
    return device >= kEarliest - kMaxSkew && device <= kLatest + kMaxSkew && gap <= kMaxSkew;
}

long long RewardClock::now() {
    const long long device = engine::nowSeconds();
    const long long server = StaticFunc::nowTime;
    if (server <= kNoServerTime) return device;
    if (believable(server, device)) return server;
    static long long reported = 0;
    if (server != reported) {
        reported = server;
        engine::log(
            "server time %lld is not believable next to the device clock %lld: the "
            "device clock decides",
            server, device);
    }
    return device;
}

DayTime RewardClock::timeOfDay(long long epoch) {
    const long long s = secondsOfDay(epoch);
    return {static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60), static_cast<int>(s % 60)};
}

long long RewardClock::nextMidnight(long long epoch) {
    long long next = 0;
    if (__builtin_add_overflow(epoch, kDay - secondsOfDay(epoch), &next))
        return std::numeric_limits<long long>::max();
    return next;
}

long long RewardClock::periodStart(long long epoch) {
    const long long s = secondsOfDay(epoch);
    long long start = 0;
    if (__builtin_sub_overflow(epoch, s % kSlot, &start)) return epoch;
    return start;
}

RewardClock::Mark RewardClock::judge(long long mark, long long reach, long long claimClock,
                                     long long now) {
    // A claim's trusted clock is at most kMaxSkew past the device's; saturating sums, as every
    // figure here may come from a damaged save.
    auto plus = [](long long a, long long b) {
        long long r = 0;
        return __builtin_add_overflow(a, b, &r) ? std::numeric_limits<long long>::max() : r;
    };
    if (mark <= plus(now, plus(reach, kMaxSkew))) return Mark::Keep;
    if (claimClock > 0 && mark <= plus(claimClock, plus(reach, kMaxSkew))) return Mark::ClaimedNow;
    return Mark::Due;
}

}  // namespace reef
