#pragma once
// What the fruit table returns: the coins a bet brings back on average per coin staked, worked
// out from the rules' own tables and thresholds (lamp weights, luck kinds, the extra lamps), so
// the help page and --print-odds show what the draw does. The figures are for the normal state:
// past the novice welcome and with the house balance at 0, where the house neither protects
// itself nor gives back. A mixed bet returns the stake-weighted average of its single bets.

#include <array>

namespace reef {

class FruitOdds {
  public:
    // Return per coin of a bet on fruit 1..8 at the VIP level.
    static double returnOf(int fruit, int vip);
    // Return per coin of the same stake on all eight fruits.
    static double allEightReturn(int vip);

    // The chance that a play pays the lamp (it stops there, or a luck outcome lights it).
    static std::array<double, 24> lampPayChance(int vip);
};

}  // namespace reef
