#pragma once
// The fish tides of the track archive: each lineup starts scripts at given ticks between its
// start and end frames. The game ends a tide 300 ticks before the end frame.

#include <string>
#include <vector>

namespace assetgen::data {

inline constexpr int kTideTailTicks = 300;

struct LineupEntry {
    int script_id = 0;
    int frame = 0;  // tick at which the group starts
};

struct Lineup {
    int start = 1, end = 1;
    std::vector<LineupEntry> entries;
};

// Seconds a lineup's tide runs in the game.
double tide_seconds(const Lineup& l);

const std::vector<Lineup>& lineups();

// "{start-end}" lines opening a lineup, "(script id,frame)" entries, "?" at the end; CR LF.
std::string lineup_file_text(const std::vector<Lineup>& lineups);

}  // namespace assetgen::data
