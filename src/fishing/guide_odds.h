#pragma once
// What the fish guide tells of the odds, from the capture table in force (built in, or the one
// the game server sent): for every kind of fish of a room the coins a hit brings back per coin
// the shot cost, averaged over the catch periods as often as their draw picks each, so the
// figure never tells which period runs now; and the room's figure, what firing at everything
// that comes returns. The figures are for a player without newcomer help who has caught a room
// boss before; the guide says so. The arithmetic is CatchOdds', shared with the server's check.

#include <array>
#include <vector>

#include "odds/catch_odds.h"

namespace reef {

class GuideOdds {
  public:
    static std::array<double, 3> periodWeights(int room);

    // The expected coins back per coin spent on a hit on a fish of the type in the room: ordinary
    // fish 0..24, pair and triple plate (over the companions they draw), chain plate (a chain of
    // four plates on screen), a room boss (63 + 2k). At the shot value `value` (it only matters
    // for bosses in the boss-challenge room, whose chance goes by cannon level).
    static double returnOf(int type, int room, int value);

    using Range = CatchOdds::Range;
    static Range multiplierOf(int type, int room) { return CatchOdds::payRange(type, room); }

    using Arrival = CatchOdds::Arrival;
    static std::vector<Arrival> arrivals(int room) { return CatchOdds::arrivals(room); }

    // What firing at everything in the room returns per coin (the boss-challenge room at the
    // lowest cannon level).
    static double roomReturn(int room);

    static constexpr int kChainWave = CatchOdds::kChainWave;
};

}  // namespace reef
