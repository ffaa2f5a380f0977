#pragma once
// Parser of a track file: tracks, each a header line of fish types ("3,4,5" CR) followed by
// point lines ("(x,y,angle)" CR), ended by a line that begins with "?". Any other line ends the
// reading early, and so does a blank CR LF line.

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "track/track_point.h"

namespace reef {

struct TrackFile {
    // Limits that no stored file comes near: beyond them the file counts as damaged.
    static constexpr std::size_t kMaxFieldLength = 49;
    static constexpr std::size_t kMaxFishTypes = 256;
    static constexpr std::size_t kMaxPoints = 20000;

    std::map<int, VectorTrackInfo> tracks;  // by id; only tracks with at least one point
    bool endMarker = false;                 // reading ended at the "?" line
    std::string damage;                     // why reading stopped early on a limit; else empty
};

// The k-th track (counting header lines from 0) gets ids[k]; tracks beyond the row are ignored.
// Reading stops at the first damage and keeps what was read before it.
TrackFile parseTrackFile(std::string_view text, std::span<const int> ids);

}  // namespace reef
