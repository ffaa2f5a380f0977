/*
 * Keeps two tables of factories, one for screens and one for panels, and builds from them on
 * request. Registration fills the tables, go builds a scene and hands it to the director, and
 * panel returns its node to the caller, who must place it. Factories have to be registered before
 * the first go or panel that needs them, and clear empties both tables.
 */
#include "core/scene_flow.h"

#include <map>

#include "engine/core/director.h"
#include "engine/io/log.h"

namespace reef {

namespace {

const char* screenName(Screen screen) {
    switch (screen) {
        case Screen::LogoLayer:
            return "LogoLayer";
        case Screen::GameBegin:
            return "GameBegin";
        case Screen::GameHallLayer:
            return "GameHallLayer";
        case Screen::LoadRes:
            return "LoadRes";
        case Screen::LoadRes1:
            return "LoadRes1";
        case Screen::HelloWorld:
            return "HelloWorld";
    }
    // Reached only by a value outside the enum, since the switch has no default.
    return "";
}

std::map<Screen, SceneFlow::Factory>& factories() {
    static std::map<Screen, SceneFlow::Factory> all;
    return all;
}

std::map<Panel, SceneFlow::PanelFactory>& panelFactories() {
    static std::map<Panel, SceneFlow::PanelFactory> all;
    return all;
}

}  // namespace

void SceneFlow::registerPanel(Panel panel, PanelFactory factory) {
    panelFactories()[panel] = std::move(factory);
}

engine::Ptr<engine::Node> SceneFlow::panel(Panel panel, int argument) {
    const auto it = panelFactories().find(panel);
    if (it == panelFactories().end() || !it->second) {
        engine::log("scene flow: panel %d has no factory", static_cast<int>(panel));
        return nullptr;
    }
    // The factory's own result is passed on unchecked, so a null from it arrives without a log
    // line.
    return it->second(argument);
}

void SceneFlow::registerScreen(Screen screen, Factory factory) {
    factories()[screen] = std::move(factory);
}

bool SceneFlow::isRegistered(Screen screen) { return factories().contains(screen); }

bool SceneFlow::go(Screen screen) {
    const auto it = factories().find(screen);
    if (it == factories().end() || !it->second) {
        engine::log("scene flow: screen %d has no factory", static_cast<int>(screen));
        return false;
    }
    // The new scene is built before the director is asked for a change, so a failing factory
    // leaves the running scene untouched.
    auto scene = it->second();
    if (!scene) {
        engine::log("scene flow: screen %d could not be built", static_cast<int>(screen));
        return false;
    }
    // The runtime's frame figures say which screen a slow frame was on.
    if (scene->name().empty()) scene->setName(screenName(screen));
    engine::Director::get().runWithScene(std::move(scene));
    return true;
}

void SceneFlow::clear() {
    factories().clear();
    panelFactories().clear();
}

}  // namespace reef
