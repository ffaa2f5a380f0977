#include "rewards/reward_clock.h"

#include "core/static_func.h"
#include "engine/io/clock.h"

namespace reef {

namespace {

// Seconds since the last midnight UTC+8; floored, so moments before 1970 work as well.
long long secondsOfDay(long long epoch) {
    const long long r = (epoch + RewardClock::kOffset) % RewardClock::kDay;
    return r < 0 ? r + RewardClock::kDay : r;
}

}  // namespace

long long RewardClock::now() {
    if (StaticFunc::nowTime > kNoServerTime) return StaticFunc::nowTime;
    return engine::nowSeconds();
}

DayTime RewardClock::timeOfDay(long long epoch) {
    const long long s = secondsOfDay(epoch);
    return {static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60), static_cast<int>(s % 60)};
}

long long RewardClock::nextMidnight(long long epoch) { return epoch + kDay - secondsOfDay(epoch); }

}  // namespace reef
