#include "core/save_reset.h"

#include <map>
#include <string>

#include "core/coin_journal.h"
#include "core/first_run.h"
#include "engine/io/log.h"
#include "engine/res/settings.h"

namespace reef {

namespace {

// Settings that are not the player's progress.
constexpr const char* kKept[] = {"DeviceNo", "music_volume", "effect_volume"};

}  // namespace

bool resetSave() {
    auto& settings = engine::Settings::get();
    std::map<std::string, std::string> kept;
    for (const char* key : kKept)
        if (settings.has(key)) kept[key] = settings.getString(key);
    // The journal first: a kill from here on never brings an old claim back into the new player.
    CoinJournal::get().startOver();
    settings.clear();
    // Every rung writes its figures again, the record files included; the journal takes them as
    // the new player's first figures.
    runStartupLadder(Ladder::NewPlayer);
    for (const auto& [key, value] : kept) settings.setString(key, value);
    engine::log("save reset: a new player record");
    return settings.flush();
}

}  // namespace reef
