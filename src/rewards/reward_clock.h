#pragma once
// The clock of the daily rewards: day and slot boundaries fall at midnight in UTC+8 wherever the
// device is, so every figure is computed from seconds since 1970, never from the local time zone.
//
// The server's time is trusted over the device's only while the two roughly agree: a device set
// to the right local time in the wrong zone is up to 26 hours off, so within that the server is
// the better clock; beyond it one of them is broken or lying and we cannot tell which, so the game
// goes by the device as it does offline. A hostile answer then pays nothing an offline player
// would not get, and stores no next-reward time far in the future.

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
    // How far a believed server time may be from the device clock: UTC-12 to UTC+14.
    static constexpr long long kMaxSkew = 26 * 3600;
    // Server times outside these are never believed: 2020-01-01 and 2200-01-01 UTC.
    static constexpr long long kEarliest = 1577836800;
    static constexpr long long kLatest = 7258118400;

    // The server time when one is known and believable, else the device clock.
    static long long now();
    // Whether a server time is believed next to the device clock.
    static bool believable(long long server, long long device);
    // The UTC+8 time of day of a moment (any 64-bit moment, also before 1970).
    static DayTime timeOfDay(long long epoch);
    // The first 00:00 UTC+8 after a moment (a moment at midnight gets the next day's); saturates
    // at the largest time rather than wrap.
    static long long nextMidnight(long long epoch);
    // The start of the two-hour free-gold period holding a moment.
    static long long periodStart(long long epoch);

    // What a stored claim mark (a next-claim time, a paid period) that a claim set at most
    // `reach` past its trusted clock means at `now`:
    // - Keep: no further ahead than a claim made now could set it;
    // - ClaimedNow: further, but the device clock stored with the claim (`claimClock`) stood
    //   there too: the player's own clock ran ahead. The claim stands, as one made now, so
    //   setting the clock forward, claiming and setting it back never claims twice;
    // - Due: further, and no clock of the claim vouches for it (`claimClock` 0: a save of a
    //   version that believed any server time, e.g. one in 2100). It is broken and locks
    //   nobody out: the reward is due.
    enum class Mark { Keep, ClaimedNow, Due };
    static Mark judge(long long mark, long long reach, long long claimClock, long long now);
};

}  // namespace reef
