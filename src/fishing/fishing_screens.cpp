/*
 * Registers the functions that create the fishing scene and the fish guide with SceneFlow, handing
 * the guide its room.
 */
#include "fishing/fishing_screens.h"

#include "core/scene_flow.h"
#include "fishing/fish_guide.h"
#include "fishing/hello_world.h"

namespace reef {

void registerFishingScreens() {
    SceneFlow::registerScreen(Screen::HelloWorld, &HelloWorld::scene);
    SceneFlow::registerPanel(Panel::FishGuide, [](int room) { return FishGuide::create(room); });
}

}  // namespace reef
