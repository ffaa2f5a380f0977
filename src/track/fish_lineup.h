#pragma once
// The tide lineups (class-level store, loaded once) and, as an instance, the cursor that runs
// one lineup tick by tick and ends the tide.

#include <map>
#include <vector>

#include "track/lineup_info.h"

namespace reef {

class FishLineup {
  public:
    // Ticks before a lineup's end frame at which the tide is already over.
    static constexpr int kEndLead = 300;

    static inline std::map<int, LineupInfo> m_mapVCFishInLineup;

    // Loads the lineup file unless the store already holds lineups. False when the entry cannot
    // be read (the store stays empty).
    static bool LoadAllFishLieupData();
    // A random stored lineup number (0 when none is stored); also advances "yuzhen_index.txt".
    static int GetOneRandFixedLineupID();

    FishLineup() = default;

    void Reset(int lineupNumber, int frameCounter);
    // One tick of the tide: appends the scripts whose groups start now. Ends the tide
    // (StaticFunc::isYuZhen = false, returns false) 300 ticks before the end frame. Returns
    // whether scripts holds any id.
    bool Update(std::vector<int>& scripts);

    int frameCounter() const { return frameCounter_; }
    int lineupNumber() const { return lineupNumber_; }

  private:
    int frameCounter_ = 0;
    int lineupNumber_ = 0;
};

}  // namespace reef
