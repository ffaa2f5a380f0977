/*
 * Creates the one text table on first access and keeps it until purge, which invalidates
 * references handed out earlier.
 */
#include "core/game_data.h"

namespace reef {

std::unique_ptr<GameData>& GameData::instance() {
    static std::unique_ptr<GameData> table;
    return table;
}

GameData& GameData::sharedGameData() {
    auto& table = instance();
    if (!table) table.reset(new GameData());
    return *table;
}

void GameData::purge() { instance().reset(); }

}  // namespace reef
