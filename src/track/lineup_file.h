#pragma once
// Parser of the lineup file: "{start-end}" lines open lineups numbered from 1, "(script id,frame)"
// lines add entries to the open one, a line beginning with "?" ends the file, and every other line
// is ignored. Entries count only while the open lineup has start > 0 and end >= start.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "track/lineup_info.h"

namespace reef {

struct LineupFile {
    // No stored file comes near it; beyond it the file counts as damaged.
    static constexpr std::size_t kMaxEntries = 1 << 16;

    std::map<int, LineupInfo> lineups;  // by number; lineups without entries are left out
    bool endMarker = false;             // reading ended at the "?" line
    std::string damage;                 // why reading stopped early on a limit; else empty
};

LineupFile parseLineupFile(std::string_view text);

}  // namespace reef
