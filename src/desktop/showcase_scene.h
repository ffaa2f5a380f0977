#pragma once
// A small scene that shows the engine at work until the game's own screens take over: swimming
// fish with shadows, labels, a button with a sound and a burst of coins, bubbles, a stretchable
// box and a radial timer.

#include "engine/core/scene.h"

namespace reef {

engine::Ptr<engine::Scene> createShowcaseScene();

}  // namespace reef
