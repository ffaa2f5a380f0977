#pragma once
// What the fish guide tells of the odds: for every kind of fish of a room, the coins a hit brings
// back on average per coin the shot cost, from the capture table in force (built in, or the one
// the game server sent) and averaged over the three catch periods as often as the period draw
// picks each, so the figure never tells which period runs now. The room's figure averages those
// over the fish as often as the spawner sends each in. The figures are for a player without
// newcomer help who has caught a room boss before; the guide says so.

#include <array>
#include <vector>

namespace reef {

class GuideOdds {
  public:
    // The share of time each period 1..3 holds in a room (0 up, or 90), by its draw thresholds.
    static std::array<double, 3> periodWeights(int room);

    // The expected coins back per coin spent on a hit on a fish of the type in the room: ordinary
    // fish 0..24, pair and triple plate (over the companions they draw), chain plate (a chain of
    // four plates on screen), a room boss (63 + 2k). At the shot value `value` (it only matters
    // for bosses in the boss-challenge room, whose chance goes by cannon level).
    static double returnOf(int type, int room, int value);

    // The lowest and highest multiplier a caught fish of the type pays (plates per plate, the
    // chain plate per plate; a room boss after the first).
    struct Range {
        int low, high;
    };
    static Range multiplierOf(int type, int room);

    // How many fish of each kind the spawner sends in a minute, in a room (a tide aside).
    struct Arrival {
        int type;
        double perMinute;
    };
    static std::vector<Arrival> arrivals(int room);

    // The room's average: returnOf over arrivals (bosses in the boss-challenge room at the mean
    // over the fifteen cannon levels).
    static double roomReturn(int room);

    // The plates a chain wave brings at once.
    static constexpr int kChainWave = 4;
};

}  // namespace reef
