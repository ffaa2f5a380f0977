#pragma once
// The screens of the game by name. Each screen's folder registers its factory at start-up, and
// any screen changes to another through here, so a lower folder (the hall) can go to a screen
// that a higher one (the app's loading screens) builds without depending on it.

#include <functional>

#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace reef {

enum class Screen {
    LogoLayer,      // splash
    GameBegin,      // title
    GameHallLayer,  // hall
    LoadRes,        // loading screen before the fishing scene
    LoadRes1,       // loading screen before the hall, coming back from fishing
    HelloWorld,     // fishing scene
};

// Panels a lower folder opens that a higher one builds.
enum class Panel {
    FishGuide,  // the fish guide of a room (argument: room number, 0 up or 90)
};

class SceneFlow {
  public:
    using Factory = std::function<engine::Ptr<engine::Scene>()>;

    // Replaces an earlier factory of the same screen.
    static void registerScreen(Screen screen, Factory factory);
    static bool isRegistered(Screen screen);
    // Builds a new scene of the screen and makes it replace the running one at the next frame
    // (or shows it at once when nothing runs yet). False, with a log line, when the screen has
    // no factory or its factory built nothing; the running scene then stays.
    static bool go(Screen screen);
    using PanelFactory = std::function<engine::Ptr<engine::Node>(int argument)>;
    static void registerPanel(Panel panel, PanelFactory factory);
    // A new panel, or nullptr (with a log line) when it has no factory.
    static engine::Ptr<engine::Node> panel(Panel panel, int argument);

    // Forgets every factory.
    static void clear();
};

}  // namespace reef
