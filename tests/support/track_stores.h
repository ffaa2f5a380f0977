#pragma once
// The class-level stores the track loaders fill, emptied so that a test loads its own.

#include "track/fish_lineup.h"
#include "track/fish_script.h"
#include "track/fish_track.h"

namespace reef::test {

inline void clearTrackStores() {
    FishTrack::m_mapVcSmallTrackPoint.clear();
    FishTrack::m_mapVcBigTrackPoint.clear();
    FishTrack::m_mapVcTaskTrackPoint.clear();
    FishScript::m_mapVcScriptFrame.clear();
    FishScript::m_vecRandScriptID.clear();
    FishScript::m_vecRandScriptID2.clear();
    FishLineup::m_mapVCFishInLineup.clear();
}

}  // namespace reef::test
