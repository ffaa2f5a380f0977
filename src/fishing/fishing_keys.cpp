/*
 * Maps key codes to actions on the scene. A press starts firing, while cannon steps, skills and
 * the guide act on release, so holding their keys down does not repeat them. Both functions return
 * false without a control layer or for a key they do not handle.
 */
#include "fishing/fishing_keys.h"

#include <algorithm>

#include "core/static_func.h"
#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "fishing/control_layer.h"
#include "fishing/gun.h"
#include "fishing/hello_world.h"
#include "fishing/skill_bar.h"

namespace reef {

namespace {

// Steps the cannon one level up or down, stopping at the room's ends and, upward, at the
// highest unlocked level.
void stepCannon(Gun& gun, bool up) {
    // The gun's own step functions wrap round at the room's ends, so the level is checked first.
    // With a room top of 9 and level 7 unlocked, stepping up ends at 7.
    const int top = std::min(StaticFunc::sceneHighPao, StaticFunc::getFileData("maxpao.txt"));
    if (up && gun.level() < top) gun.jia_pao_fun();
    if (!up && gun.level() > StaticFunc::sceneLowPao) gun.jian_pao_fun();
}

}  // namespace

bool fishingKeyPressed(HelloWorld& scene, int code) {
    ControlLayer* control = scene.controlLayer();
    if (!control) return false;
    if (code == engine::kKeySpace) {
        if (!engine::Director::get().touches().modalOpen()) control->keyFire(true);
        return true;
    }
    return false;
}

bool fishingKeyReleased(HelloWorld& scene, int code) {
    ControlLayer* control = scene.controlLayer();
    if (!control) return false;
    if (code == engine::kKeySpace) {
        // Passed on even under a panel, so fire that was held when the panel opened still ends.
        control->keyFire(false);
        return true;
    }
    const bool known = code == engine::kKeyPlus || code == engine::kKeyMinus ||
                       code == engine::kKeyWheelUp || code == engine::kKeyWheelDown ||
                       code == engine::kKeyG || (code >= engine::kKey1 && code < engine::kKey1 + 4);
    if (!known) return false;
    if (engine::Director::get().touches().modalOpen()) return true;
    if (code == engine::kKeyG) {
        scene.guideFunc();
    } else if (code >= engine::kKey1 && code < engine::kKey1 + 4) {
        if (SkillBar* skills = scene.skills()) {
            // kKey1 maps to button 1 and kKey1 + 3 to button 4; a hidden or absent button does
            // nothing.
            if (engine::MenuItem* button = skills->button(code - engine::kKey1 + 1);
                button && button->isVisible())
                button->activate();
        }
    } else if (Gun* gun = control->gun()) {
        stepCannon(*gun, code == engine::kKeyPlus || code == engine::kKeyWheelUp);
    }
    return true;
}

}  // namespace reef
