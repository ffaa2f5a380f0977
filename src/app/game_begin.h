#pragma once
// The title screen: background, side decorations, the logo landing with a flash, bubbles, the
// start button (to the hall) and the more-games button. The back key asks the host (operation
// 99) and never leaves the title by itself.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace reef {

class GameBegin : public engine::Node {
  public:
    // Tags of the parts tests and tools look for.
    static constexpr int kLogoTag = 1;
    static constexpr int kFlashTag = 2;
    static constexpr int kStartMenuTag = 3;
    static constexpr int kMoreGamesMenuTag = 4;

    static engine::Ptr<engine::Scene> scene();
    static engine::Ptr<GameBegin> create();
    // The pictures the title shows, for decoding ahead while the splash runs.
    static std::vector<std::string> pictures();

    GameBegin() = default;

    // The start button: to the hall, with the cannon sheet loaded.
    void startGame();
    // Every key release plays the button sound; the back key then calls the host.
    void keyReleased(int code);

    // Scrambles the file at path into the same path ending in ".zeq" instead of its last four
    // characters (the production tool behind the package's scrambled pictures). False when the
    // file cannot be read, is empty, or the result cannot be written.
    static bool recode_name(std::string_view path);

  private:
    void init();
};

}  // namespace reef
