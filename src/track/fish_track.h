#pragma once
// The three track stores (class-level, filled once from the archive) and, as an instance, the
// cursor with which one fish walks one track point by point.
//
// Kinds choose a store and an id range: 0 none, 1 small 1000..<3000, 2 big 4000..<4521,
// 3 task 7000..end, 4 small 1000..<3517. Kinds 1 and 4 skip the excluded small tracks.

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "track/track_point.h"

namespace reef {

class FishTrack {
  public:
    static inline std::map<int, VectorTrackInfo> m_mapVcSmallTrackPoint;
    static inline std::map<int, VectorTrackInfo> m_mapVcBigTrackPoint;
    static inline std::map<int, VectorTrackInfo> m_mapVcTaskTrackPoint;

    // Fills each empty store from the archive; stores already filled are left alone.
    static void LoadAllTrackData();
    // Reads the store "small", "big" or "task" from the archive. Ids already stored keep their
    // track. False when the entry cannot be read or the name is unknown (the store is unchanged).
    static bool initMap(std::string_view name);

    // Clears ids, then the ids of the kind's range, ascending, whose track allows the fish type.
    static void GetTrackIDByFishType(int fishType, int kind, std::vector<int>& ids);
    // A random candidate of GetTrackIDByFishType that is not in excluded; -1 when none is left.
    static int GetRandTrackID(int fishType, int kind, const std::vector<int>& excluded);

    FishTrack() = default;
    FishTrack(int trackId, bool forward, int kind) { Reset(trackId, forward, kind); }

    // The kind falls back to 0 unless it is 1 to 4 and its store holds the id. A forward cursor
    // starts before point 1, a backward one after the last point.
    void Reset(int trackId, bool forward, int kind);
    // Number of points of the track; -1 for kind 0.
    int GetTrackPointSize() const;
    // Steps 1 point (10 while StaticFunc::isJiaSu) and returns the point there; point 0 is never
    // returned. The index moves even when no point is returned.
    std::optional<TrackPoint> getNextTrackPoint();

    int trackId() const { return trackId_; }
    int pointIndex() const { return pointIndex_; }
    bool forward() const { return forward_; }
    int kind() const { return kind_; }

  private:
    const VectorTrackInfo* track() const;

    int trackId_ = 0;
    int pointIndex_ = 0;
    bool forward_ = true;
    int kind_ = 0;
};

}  // namespace reef
