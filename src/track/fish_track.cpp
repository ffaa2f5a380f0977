/*
 * Loads three stores of tracks, finds the tracks a fish type may use and walks the points of one
 * track. Loading takes a prefetched parse if there is one and otherwise reads the archive. A kind
 * number selects the store both for the search and for the walking cursor, so the same kind should
 * go to GetRandTrackID and Reset. The stores must be filled first, since both look tracks up in
 * them.
 */
#include "track/fish_track.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "core/static_func.h"
#include "engine/io/log.h"
#include "engine/io/random.h"
#include "track/id_rows.h"
#include "track/track_archive.h"
#include "track/track_file.h"
#include "track/track_prefetch.h"

namespace reef {
namespace {

using Store = std::map<int, VectorTrackInfo>;

// A null store marks an unknown kind. The track named by endId is itself outside the range.
struct KindRange {
    Store* store = nullptr;
    int firstId = 0;
    int endId = 0;  // 0: to the end of the store
    bool excludes = false;
};

// Kinds 1 and 4 start at the same track of the small store, but 4 names a later end, 3517 instead
// of 3000.
KindRange kindRange(int kind) {
    switch (kind) {
        case 1:
            return {&FishTrack::m_mapVcSmallTrackPoint, 1000, 3000, true};
        case 2:
            return {&FishTrack::m_mapVcBigTrackPoint, 4000, 4521, false};
        case 3:
            return {&FishTrack::m_mapVcTaskTrackPoint, 7000, 0, false};
        case 4:
            return {&FishTrack::m_mapVcSmallTrackPoint, 1000, 3517, true};
        default:
            return {};
    }
}

struct StoreFile {
    Store* store;
    std::span<const int> (*ids)();
};

std::optional<StoreFile> storeFile(std::string_view name) {
    if (name == "small") return StoreFile{&FishTrack::m_mapVcSmallTrackPoint, smallTrackIds};
    if (name == "big") return StoreFile{&FishTrack::m_mapVcBigTrackPoint, bigTrackIds};
    if (name == "task") return StoreFile{&FishTrack::m_mapVcTaskTrackPoint, taskTrackIds};
    return std::nullopt;
}

}  // namespace

void FishTrack::LoadAllTrackData() {
    for (const std::string_view name : {"small", "big", "task"}) {
        // The dereference relies on storeFile knowing all three names. A failed load leaves its
        // store empty, so the next call tries it again, and the other stores still load.
        if (storeFile(name)->store->empty()) initMap(name);
    }
}

bool FishTrack::initMap(std::string_view name) {
    const auto file = storeFile(name);
    if (!file) return false;
    const std::string entry = "track/" + std::string(name) + "/" + std::string(name) + ".dat";
    // The prefetched result is used up first; the damage and end line checks below apply to either
    // source.
    auto parsed = TrackPrefetch::take(name);
    if (!parsed) {
        const auto text = TrackArchive::read(entry);
        if (!text) return false;
        parsed = parseTrackFile(*text, file->ids());
    }
    if (!parsed->damage.empty()) {
        engine::log("track archive: %s: %s", entry.c_str(), parsed->damage.c_str());
    } else if (!parsed->endMarker) {
        engine::log("track archive: %s: ended before its \"?\" line", entry.c_str());
    }
    // merge keeps the track already stored when an id occurs in both.
    file->store->merge(parsed->tracks);
    return true;
}

void FishTrack::GetTrackIDByFishType(int fishType, int kind, std::vector<int>& ids) {
    ids.clear();
    const KindRange range = kindRange(kind);
    if (!range.store) return;
    // The range is bounded by the stored tracks named by its ends, not by id values: an unknown
    // first id gives nothing, an unknown end id runs to the end of the store.
    const auto first = range.store->find(range.firstId);
    const auto last = range.endId ? range.store->find(range.endId) : range.store->end();
    // Needed before the loop: starting at the end of the store with a real track as last, the
    // iterator would run past the end.
    if (first == range.store->end()) return;
    for (auto it = first; it != last; ++it) {
        if (range.excludes && isExcludedTrack(it->first)) continue;
        const auto& types = it->second.fishTypes;
        if (std::find(types.begin(), types.end(), fishType) != types.end()) {
            ids.push_back(it->first);
        }
    }
}

int FishTrack::GetRandTrackID(int fishType, int kind, const std::vector<int>& excluded) {
    std::vector<int> ids;
    GetTrackIDByFishType(fishType, kind, ids);
    std::erase_if(ids, [&](int id) {
        return std::find(excluded.begin(), excluded.end(), id) != excluded.end();
    });
    if (ids.empty()) return -1;
    const float r = static_cast<float>(engine::rand48()) / 2147483648.0f;
    // With 4 ids, r 0.5 gives 2.0, less the bias 1.999, so index 1; r 1 gives 3.999 and index 3.
    // The lower bound of 0 covers an r near 0.
    const float scaled = r * static_cast<float>(ids.size());
    // r may round up to 1 in single precision; the small bias keeps the index below n.
    const auto index = static_cast<std::size_t>(std::max(0.0, scaled - 0.001));
    assert(index < ids.size());
    return ids[index];
}

void FishTrack::Reset(int trackId, bool forward, int kind) {
    trackId_ = trackId;
    const KindRange range = kindRange(kind);
    // A track that is not in the kind's store sets the kind to 0, for which track() finds nothing
    // and the walk ends at once. Only the store is checked, not the kind's id range.
    kind_ = range.store && range.store->contains(trackId) ? kind : 0;
    forward_ = forward;
    // Going backward starts one past the last index, so the first single step lands on the last
    // point. The size is looked up through trackId_ and kind_, so both must be set before this.
    pointIndex_ = forward ? 0 : GetTrackPointSize();
}

int FishTrack::GetTrackPointSize() const {
    const VectorTrackInfo* info = track();
    return info ? static_cast<int>(info->points.size()) : -1;
}

std::optional<TrackPoint> FishTrack::getNextTrackPoint() {
    // In steps of 10, a forward walk over 25 points gives 10 and 20, then ends at 30.
    const int step = StaticFunc::isJiaSu ? 10 : 1;
    pointIndex_ += forward_ ? step : -step;
    const VectorTrackInfo* info = track();
    if (!info) return std::nullopt;
    // Point 0 is not handed out in either direction: 5 points give 1 to 4 forward and 4 to 1
    // backward.
    if (pointIndex_ < 1 || pointIndex_ >= static_cast<int>(info->points.size())) {
        return std::nullopt;
    }
    return info->points[static_cast<std::size_t>(pointIndex_)];
}

// Looks the track up on each call instead of keeping a pointer; null means an unknown kind or id.
const VectorTrackInfo* FishTrack::track() const {
    const KindRange range = kindRange(kind_);
    if (!range.store) return nullptr;
    const auto it = range.store->find(trackId_);
    return it == range.store->end() ? nullptr : &it->second;
}

}  // namespace reef
