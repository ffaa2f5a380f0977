#pragma once
// The text table: every sentence shown to the player by key ("#" breaks lines, "%d" marks
// numbers), plus boss sizes and circles, boss frame counts, room cannon ranges and skill timings.
// Loaded from the package on first use.

#include <memory>
#include <string>

#include "core/key_table.h"

namespace reef {

class GameData : public KeyTable {
  public:
    static constexpr const char* kFile = "gameinfo.plist";

    // The instance, loading the file on the first call.
    static GameData& sharedGameData();
    // Drops the instance; the next access loads the file again.
    static void purge();

    const std::string& getGameDataPath() const { return path(); }

  private:
    GameData() : KeyTable(kFile) {}
    static std::unique_ptr<GameData>& instance();
};

}  // namespace reef
