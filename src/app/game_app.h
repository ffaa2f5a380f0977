#pragma once
// What the program around the game needs from it: every screen registered, the game server's
// requests installed, and the first scene.

#include "core/scene_flow.h"

namespace reef {

// Registers every screen with the scene flow (the splash, the title, the two loading screens, the
// hall and the fishing scene), installs the server requests into StaticFunc, and returns the
// factory of the first scene (the splash).
SceneFlow::Factory installGame();

}  // namespace reef
