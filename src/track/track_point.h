#pragma once
// One stored track: the points a fish walks, one per movement tick, and the fish types allowed
// on it.

#include <vector>

#include "engine/core/geometry.h"

namespace reef {

struct TrackPoint {
    engine::Vec2 position;  // design units, whole numbers in the file
    double angle = 0;       // heading in degrees, clockwise from up
};

struct VectorTrackInfo {
    std::vector<int> fishTypes;      // fish types that may be sent along the track
    std::vector<TrackPoint> points;  // in walking order
};

}  // namespace reef
