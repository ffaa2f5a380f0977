/*
 * Loads the lineup store from one archive entry, draws a lineup number from it and steps a frame
 * counter through one lineup. The store has to be filled before a draw or an Update, as both look
 * lineups up in it.
 */
#include "track/fish_lineup.h"

#include <iterator>

#include "core/static_func.h"
#include "engine/io/log.h"
#include "engine/io/random.h"
#include "track/lineup_file.h"
#include "track/track_archive.h"

namespace reef {

bool FishLineup::LoadAllFishLieupData() {
    if (!m_mapVCFishInLineup.empty()) return true;
    constexpr const char* kEntry = "LineUp/LineUp.dat";
    const auto text = TrackArchive::read(kEntry);
    if (!text) return false;
    auto parsed = parseLineupFile(*text);
    // Damage or a missing end line is only logged; the lineups that were parsed are still stored.
    if (!parsed.damage.empty()) {
        engine::log("track archive: %s: %s", kEntry, parsed.damage.c_str());
    } else if (!parsed.endMarker) {
        engine::log("track archive: %s: ended before its \"?\" line", kEntry);
    }
    m_mapVCFishInLineup = std::move(parsed.lineups);
    return true;
}

int FishLineup::GetOneRandFixedLineupID() {
    const int count = static_cast<int>(m_mapVCFishInLineup.size());
    if (count == 0) return 0;
    // The stored index goes round by one per call, with 7 lineups from 6 back to 0, while the
    // returned number comes from the draw below.
    StaticFunc::setFileData("yuzhen_index.txt",
                            (StaticFunc::getFileData("yuzhen_index.txt") + 1) % count);
    const float r = static_cast<float>(engine::rand48()) / 2147483648.0f;
    // With r 0.5 and 7 lineups, 2500 % 7 is 1, the second number in map order. The remainder stays
    // in range even if r rounds up to 1.
    const auto i = static_cast<unsigned>(r * 5000.0f) % static_cast<unsigned>(count);
    return std::next(m_mapVCFishInLineup.begin(), i)->first;
}

void FishLineup::Reset(int lineupNumber, int frameCounter) {
    lineupNumber_ = lineupNumber;
    frameCounter_ = frameCounter;
}

bool FishLineup::Update(std::vector<int>& scripts) {
    ++frameCounter_;
    const auto it = m_mapVCFishInLineup.find(lineupNumber_);
    if (it == m_mapVCFishInLineup.end()) return !scripts.empty();
    const LineupInfo& lineup = it->second;
    // Tested before the entries, so none starts from this point on: an end frame of 2000 ends the
    // tide at 1700.
    if (frameCounter_ >= lineup.endFrame - kEndLead) {
        frameCounter_ = 0;
        lineupNumber_ = 0;
        StaticFunc::isYuZhen = false;
        return false;
    }
    if (frameCounter_ >= lineup.startFrame && frameCounter_ <= lineup.endFrame) {
        for (const FishInLineup& entry : lineup.entries) {
            if (entry.frame == frameCounter_) scripts.push_back(entry.scriptId);
        }
    }
    return !scripts.empty();
}

}  // namespace reef
