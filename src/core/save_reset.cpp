#include "core/save_reset.h"

#include <map>
#include <string>

#include "core/coin_journal.h"
#include "core/first_run.h"
#include "engine/io/log.h"
#include "engine/res/files.h"
#include "engine/res/settings.h"

namespace reef {

namespace {

// Settings that are not the player's progress.
constexpr const char* kKept[] = {"DeviceNo", "music_volume", "effect_volume"};

using Kept = std::map<std::string, std::string, std::less<>>;

std::filesystem::path markerPath() {
    const auto& dir = engine::Files::get().writableDir();
    return dir.empty() ? std::filesystem::path() : std::filesystem::absolute(dir / kResetMarker);
}

// Every step of a reset; run again whole from the marker after a kill, so each step writes its
// value whatever an earlier, interrupted run left.
bool runReset(const Kept& kept) {
    auto& settings = engine::Settings::get();
    // The journal first: from here on no old claim comes back into the new player.
    CoinJournal::get().startOver();
    settings.clear();
    // Every rung writes its figures again, the record files included; the journal takes them as
    // the new player's first figures.
    runStartupLadder(Ladder::NewPlayer);
    for (const auto& [key, value] : kept) settings.setString(key, value);
    // The marker goes only once every write of the reset is on disk.
    const bool saved = settings.flushAndWait();
    if (saved) engine::Files::get().removeAfterSaves(markerPath());
    return saved;
}

}  // namespace

bool resetSave() {
    auto& settings = engine::Settings::get();
    Kept kept;
    for (const char* key : kKept)
        if (settings.has(key)) kept[key] = settings.getString(key);
    const auto marker = markerPath();
    // Without the marker on disk nothing of the reset may start: a kill would leave half of it.
    if (!marker.empty() &&
        !engine::Files::get().writeAtomic(marker, engine::Settings::serialize(kept))) {
        engine::log("save reset: cannot write %s, the save stays as it was", marker.c_str());
        return false;
    }
    const bool saved = runReset(kept);
    engine::log("save reset: a new player record");
    return saved;
}

bool finishInterruptedReset() {
    const auto marker = markerPath();
    if (marker.empty()) return false;
    const auto text = engine::Files::get().read(marker.string());
    if (!text) return false;
    Kept kept;
    // A marker that does not read is still a reset begun: it keeps nothing but is done whole.
    if (!engine::Settings::parse(*text, kept)) {
        engine::log("save reset: the marker does not read; the settings it kept are lost");
        kept.clear();
    }
    runReset(kept);
    engine::log("save reset: an interrupted reset finished");
    return true;
}

}  // namespace reef
