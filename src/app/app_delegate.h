#pragma once
// The application's entry points as the frame around the game calls them: start, going to the
// background and coming back.

#include "engine/core/scene.h"

namespace reef {

class AppDelegate {
  public:
    // The scene the application starts with: the splash.
    static engine::Ptr<engine::Scene> applicationDidFinishLaunching();
    // Game time stops; held firing is cancelled and the account backup is sent.
    static void applicationDidEnterBackground();
    // Game time goes on; a store offer waiting to be paid asks the hall to pay it.
    static void applicationWillEnterForeground();
};

}  // namespace reef
