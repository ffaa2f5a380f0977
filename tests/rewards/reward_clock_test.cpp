// The reward clock on its own: which server times are believed, and days and midnights for every
// 64-bit moment (before 1970, and at both ends of the range, where nothing may wrap).

#include "rewards/reward_clock.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/static_func.h"
#include "engine/io/clock.h"

namespace reef::test {
namespace {

constexpr long long kMax = std::numeric_limits<long long>::max();
constexpr long long kMin = std::numeric_limits<long long>::min();
constexpr long long kDevice = 1797955200;  // 2026-12-23 00:00 UTC+8

TEST(RewardClock, BelievesAServerTimeOnlyInRangeAndNearTheDevice) {
    struct Case {
        const char* what;
        long long server, device;
        bool believed;
    };
    const Case cases[] = {
        {"the same second", kDevice, kDevice, true},
        {"26 hours ahead", kDevice + 26 * 3600, kDevice, true},
        {"26 hours behind", kDevice - 26 * 3600, kDevice, true},
        {"a second more ahead", kDevice + 26 * 3600 + 1, kDevice, false},
        {"a second more behind", kDevice - 26 * 3600 - 1, kDevice, false},
        {"2100", 4102444800LL, kDevice, false},
        {"2100 on a device in 2100", 4102444800LL, 4102444800LL + 60, true},
        {"the largest time", kMax, kDevice, false},
        {"the largest time on a device there too", kMax, kMax, false},
        {"the smallest time", kMin, kDevice, false},
        {"before 2020", 1500000000, 1500000000, false},
        {"a device clock at the end of the range", kDevice, kMax, false},
        {"a device clock before 1970", kDevice, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RewardClock::believable(c.server, c.device), c.believed) << c.what;

    // now() goes by the device whenever the server is not believed.
    engine::fixClock(kDevice);
    for (const Case& c : cases) {
        if (c.device != kDevice) continue;
        StaticFunc::nowTime = c.server;
        EXPECT_EQ(RewardClock::now(), c.believed ? c.server : kDevice) << c.what;
    }
    StaticFunc::nowTime = 0;
    engine::unfixClock();
}

TEST(RewardClock, DaysAndMidnightsHoldForEveryMoment) {
    struct Case {
        long long epoch;
        DayTime time;
        long long next;
    };
    const Case cases[] = {
        {kDevice - 1, {23, 59, 59}, kDevice},
        {kDevice, {0, 0, 0}, kDevice + 86400},
        {0, {8, 0, 0}, 57600},     // 1970-01-01 08:00 UTC+8
        {-1, {7, 59, 59}, 57600},  // the last second of 1969 (UTC)
        {-28800, {0, 0, 0}, 57600},
        {-28801, {23, 59, 59}, -28800},
        {-86400LL * 365 * 30 + 5, {8, 0, 5}, -86400LL * 365 * 30 + 57600},
    };
    for (const Case& c : cases) {
        const DayTime t = RewardClock::timeOfDay(c.epoch);
        EXPECT_EQ(t.hour, c.time.hour) << c.epoch;
        EXPECT_EQ(t.minute, c.time.minute) << c.epoch;
        EXPECT_EQ(t.second, c.time.second) << c.epoch;
        EXPECT_EQ(RewardClock::nextMidnight(c.epoch), c.next) << c.epoch;
    }
    // At the ends of the range: a real time of day, and a next midnight that never wraps.
    for (const long long epoch : {kMin, kMin + 1, kMax - 86400, kMax - 1, kMax}) {
        const DayTime t = RewardClock::timeOfDay(epoch);
        EXPECT_TRUE(t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.second >= 0) << epoch;
        const long long next = RewardClock::nextMidnight(epoch);
        EXPECT_GT(next, epoch == kMax ? kMax - 1 : epoch) << epoch;
        EXPECT_LE(next - epoch, 86400) << epoch;
    }
}

// Stored claim marks: a day of reach plus the clock skew is the furthest a claim made now sets
// them; beyond it the claim's own device clock decides between a clock set ahead and a broken
// save. Damaged figures at the ends of the range never wrap into "keep".
TEST(RewardClock, JudgesStoredClaimMarks) {
    using Mark = RewardClock::Mark;
    constexpr long long kReach = RewardClock::kDay + RewardClock::kMaxSkew;
    struct Case {
        const char* what;
        long long mark, reach, claimClock;
        Mark judged;
    };
    const Case cases[] = {
        {"tonight", RewardClock::nextMidnight(kDevice), RewardClock::kDay, 0, Mark::Keep},
        {"at the furthest reach", kDevice + kReach, RewardClock::kDay, 0, Mark::Keep},
        {"a second beyond, no claim clock", kDevice + kReach + 1, RewardClock::kDay, 0, Mark::Due},
        {"2100 from a device clock of today", 4102416000LL, RewardClock::kDay, kDevice, Mark::Due},
        {"a month ahead, claimed on a clock a month ahead", kDevice + 31 * RewardClock::kDay,
         RewardClock::kDay, kDevice + 30 * RewardClock::kDay, Mark::ClaimedNow},
        {"a paid period two days ahead", kDevice + 2 * RewardClock::kDay, 0,
         kDevice + 2 * RewardClock::kDay, Mark::ClaimedNow},
        {"a paid period within the skew", kDevice + RewardClock::kMaxSkew, 0, 0, Mark::Keep},
        {"the largest time", kMax, RewardClock::kDay, 0, Mark::Due},
        {"the largest time and claim clock", kMax, RewardClock::kDay, kMax, Mark::ClaimedNow},
        {"the smallest time", kMin, RewardClock::kDay, 0, Mark::Keep},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RewardClock::judge(c.mark, c.reach, c.claimClock, kDevice), c.judged) << c.what;
    EXPECT_EQ(RewardClock::judge(kMax, kMax, 0, kMax), Mark::Keep) << "a sum at the largest time";
    EXPECT_EQ(RewardClock::periodStart(kDevice + 3 * 3600 + 33 * 60), kDevice + 7200);
    EXPECT_EQ(RewardClock::periodStart(kDevice - 1), kDevice - 7200);
}

}  // namespace
}  // namespace reef::test
