/*
 * Connects the hall's scene factory to its screen identifier in SceneFlow.
 */
#include "hall/hall_screens.h"

#include "core/scene_flow.h"
#include "hall/game_hall_layer.h"

namespace reef {

void registerHallScreens() {
    SceneFlow::registerScreen(Screen::GameHallLayer, &GameHallLayer::scene);
}

}  // namespace reef
