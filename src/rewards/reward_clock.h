#pragma once
// The clock of the daily rewards: day and slot boundaries fall at midnight in UTC+8 wherever the
// device is, so every figure is computed from seconds since 1970, never from the local time zone.

namespace reef {

// A time of day in UTC+8.
struct DayTime {
    int hour = 0;    // 0 to 23
    int minute = 0;  // 0 to 59
    int second = 0;  // 0 to 59
};

class RewardClock {
  public:
    static constexpr long long kDay = 86400;
    static constexpr long long kOffset = 8 * 3600;  // UTC+8
    // Server times up to this value mean "no answer yet".
    static constexpr int kNoServerTime = 9999;
    static constexpr long long kSlot = 7200;  // a free-gold chest period

    // The server time when one is known, else the device clock.
    static long long now();
    // The UTC+8 time of day of a moment.
    static DayTime timeOfDay(long long epoch);
    // The first 00:00 UTC+8 after a moment (a moment at midnight gets the next day's).
    static long long nextMidnight(long long epoch);
};

}  // namespace reef
