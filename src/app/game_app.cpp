/*
 * Fills the scene flow's table and the server hooks before any scene exists, so the first scene
 * can already move on to the others.
 */
#include "app/game_app.h"

#include "app/app_delegate.h"
#include "app/game_begin.h"
#include "app/load_res.h"
#include "app/load_res1.h"
#include "app/logo_layer.h"
#include "fishing/fishing_screens.h"
#include "hall/hall_screens.h"
#include "online/game_server.h"

namespace reef {

SceneFlow::Factory installGame() {
    SceneFlow::registerScreen(Screen::LogoLayer, &LogoLayer::scene);
    SceneFlow::registerScreen(Screen::GameBegin, &GameBegin::scene);
    SceneFlow::registerScreen(Screen::LoadRes, &LoadRes::scene);
    SceneFlow::registerScreen(Screen::LoadRes1, &LoadRes1::scene);
    // GameBegin::startGame() asks for the hall; unregistered, the title would stay.
    registerHallScreens();
    registerFishingScreens();
    GameServer::install();
    return &AppDelegate::applicationDidFinishLaunching;
}

}  // namespace reef
