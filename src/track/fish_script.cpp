/*
 * Fills the class-level script store and class lists from one archive entry, then lets each
 * instance step through one script by frame number. Loading parses the text, redraws the fish
 * types and only then moves the results into the stores; an unusable result goes through fail.
 * Load before Reset, which sets the class from the lists at that moment.
 */
#include "track/fish_script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/io/log.h"
#include "engine/io/random.h"
#include "track/id_rows.h"
#include "track/script_file.h"
#include "track/track_archive.h"

namespace reef {
namespace {

constexpr const char* kScriptEntry = "script/script.dat";

std::string& lastError() {
    static std::string error;
    return error;
}

bool inList(const std::vector<RandScriptInfo>& list, int scriptId) {
    return std::any_of(list.begin(), list.end(),
                       [&](const RandScriptInfo& info) { return info.scriptId == scriptId; });
}

// Returns false so that the loader can log, keep the reason and leave in one statement.
bool fail(const std::string& what) {
    lastError() = "script store \"" + std::string(kScriptEntry) + "\" of \"" +
                  TrackArchive::path().string() + "\" " + what;
    engine::log("%s", lastError().c_str());
    return false;
}

}  // namespace

bool FishScript::LoadAllScriptData() {
    // Only the reading is skipped for a filled store; the checks below run on every call.
    if (m_mapVcScriptFrame.empty()) {
        const auto text = TrackArchive::read(kScriptEntry);
        if (!text) return fail("cannot be read");
        auto parsed = parseScriptFile(*text, scriptIds());
        // A missing end line does not fail the load: the scripts read before the stop are used.
        if (!parsed.endMarker) {
            engine::log("track archive: %s: reading stopped before the \"?\" line", kScriptEntry);
        }
        // One draw per script and process: a script keeps its type until the next start.
        for (auto& [id, frames] : parsed.scripts) replaceFishTypes(frames, engine::random01);
        m_mapVcScriptFrame = std::move(parsed.scripts);
        m_vecRandScriptID = std::move(parsed.class1);
        m_vecRandScriptID2 = std::move(parsed.class2);
    }
    if (m_mapVcScriptFrame.empty()) return fail("holds no scripts");
    if (m_vecRandScriptID.empty()) return fail("holds no script of class 1");
    // Removes the reason left by an earlier failed attempt.
    lastError().clear();
    return true;
}

const std::string& FishScript::loadError() { return lastError(); }

bool FishScript::GetScriptInfoByID(int scriptId, std::vector<ScriptFrame>& frames) {
    const auto it = m_mapVcScriptFrame.find(scriptId);
    if (it == m_mapVcScriptFrame.end()) return false;
    frames = it->second;
    return true;
}

void FishScript::Reset(int scriptId, int frameIndex) {
    scriptId_ = scriptId;
    frameIndex_ = frameIndex;
    startIndex_ = 0;
    if (scriptId <= 0) {
        class_ = -1;
    } else if (inList(m_vecRandScriptID, scriptId)) {
        // The first list wins, so an id in both lists is class 1.
        class_ = 1;
    } else if (inList(m_vecRandScriptID2, scriptId)) {
        class_ = 2;
    } else {
        class_ = 0;
    }
}

void FishScript::GetNextFrame(std::vector<ScriptFrame>& frames) {
    const auto it = m_mapVcScriptFrame.find(scriptId_);
    if (it == m_mapVcScriptFrame.end()) return;
    // The index moves before the comparison, so after Reset(id, 0) the first call looks for frame
    // 1.
    ++frameIndex_;
    const auto& script = it->second;
    // The scan does not stop at a later frame, so the script need not be sorted: with frames 5, 9,
    // 5 the tick at 5 gives the first and the third.
    for (auto f = script.begin() + startIndex_; f != script.end(); ++f) {
        if (f->frame == frameIndex_) frames.push_back(*f);
    }
}

void requireScriptStore() {
    if (FishScript::LoadAllScriptData()) return;
    std::fprintf(stderr, "reefshot: cannot start a fish tide: %s\n",
                 FishScript::loadError().c_str());
    std::exit(EXIT_FAILURE);
}

}  // namespace reef
