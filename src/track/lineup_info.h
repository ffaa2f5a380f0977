#pragma once
// Data of the tide lineups: at given ticks a lineup starts the groups of given scripts.

#include <vector>

namespace reef {

struct FishInLineup {
    int scriptId = 0;
    int frame = 0;  // lineup tick at which the group starts
};

struct LineupInfo {
    int startFrame = 0;
    int endFrame = 0;
    std::vector<FishInLineup> entries;  // file order
};

}  // namespace reef
