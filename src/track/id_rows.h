#pragma once
// The fixed id rows of the archive files: the k-th track or script of a file gets the k-th id of
// its row. Also the small tracks that random fish never take.

#include <span>

namespace reef {

std::span<const int> smallTrackIds();  // 75 ids, file order
std::span<const int> bigTrackIds();    // 44 ids
std::span<const int> taskTrackIds();   // 16 ids
std::span<const int> scriptIds();      // 285 ids, ascending

// Small tracks kept for the tide formations: never drawn for random fish.
std::span<const int> excludedTrackIds();
bool isExcludedTrack(int trackId);

}  // namespace reef
