#include "fishing/fishing_screens.h"

#include "core/scene_flow.h"
#include "fishing/hello_world.h"

namespace reef {

void registerFishingScreens() { SceneFlow::registerScreen(Screen::HelloWorld, &HelloWorld::scene); }

}  // namespace reef
