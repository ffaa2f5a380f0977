#include "engine/backend/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "engine/io/log.h"

namespace engine {
namespace {

constexpr float kDeadZone = 0.25f;  // a resting stick never reads exactly 0
constexpr int kTriggerDown = 16000, kTriggerUp = 8000;

float stickValue(Sint16 raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    return std::fabs(v) < kDeadZone ? 0 : v;
}

// The key a button gives; 0 for the buttons that aim or touch.
int keyOf(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return kKeyMinus;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return kKeyPlus;
        case SDL_CONTROLLER_BUTTON_X:
            return kKey1;
        case SDL_CONTROLLER_BUTTON_Y:
            return kKey1 + 1;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return kKey1 + 2;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return kKey1 + 3;
        case SDL_CONTROLLER_BUTTON_B:
            return kKeyBack;
        case SDL_CONTROLLER_BUTTON_BACK:
            return kKeyG;
        case SDL_CONTROLLER_BUTTON_START:
            return kKeyMenu;
        default:
            return 0;
    }
}

}  // namespace

Gamepad::Gamepad(std::function<void(Vec2)> warp, std::function<bool()> touchFree)
    : warp_(std::move(warp)), touchFree_(std::move(touchFree)) {
    // Controllers already plugged in arrive as "added" events too.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) log("gamepad: %s", SDL_GetError());
}

Gamepad::~Gamepad() {
    for (auto& [id, c] : open_) SDL_GameControllerClose(c);
}

bool Gamepad::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                if (open_.count(id))
                    SDL_GameControllerClose(c);
                else
                    open_[id] = c;
                log("gamepad: %s connected",
                    SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = open_.find(e.cdevice.which); it != open_.end()) {
                SDL_GameControllerClose(it->second);
                open_.erase(it);
                // A controller pulled out mid-shot lets go of everything it held.
                stickX_ = stickY_ = 0;
                aDown_ = triggerDown_ = false;
                press(false);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = stickValue(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY_ = stickValue(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                if (!triggerDown_ && e.caxis.value >= kTriggerDown) triggerDown_ = true;
                if (triggerDown_ && e.caxis.value <= kTriggerUp) triggerDown_ = false;
                press(aDown_ || triggerDown_);
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        default:
            return false;
    }
}

void Gamepad::button(int b, bool down) {
    Director& d = Director::get();
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            aDown_ = down;
            press(aDown_ || triggerDown_);
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            if (down) moveAim({-kPadStep, 0});
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            if (down) moveAim({kPadStep, 0});
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            if (down) moveAim({0, kPadStep});
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            if (down) moveAim({0, -kPadStep});
            return;
        default:
            if (const int key = keyOf(b)) d.queueKey(key, down);
    }
}

void Gamepad::press(bool down) {
    if (down == touching_) return;
    if (down && !touchFree_()) return;
    touching_ = down;
    Director& d = Director::get();
    d.queueTouch(down ? TouchPhase::Began : TouchPhase::Ended, 0, d.pointer());
}

void Gamepad::moveAim(Vec2 by) {
    Director& d = Director::get();
    const Size v = d.visibleSize();
    const Vec2 at{std::clamp(d.pointer().x + by.x, 0.0f, v.width),
                  std::clamp(d.pointer().y + by.y, 0.0f, v.height)};
    d.setPointer(at);
    if (touching_) d.queueTouch(TouchPhase::Moved, 0, at);
    warp_(at);
}

void Gamepad::step() {
    // Stick up is negative; design y runs up.
    constexpr float kPerFrame = kStickSpeed / 60;
    if (stickX_ != 0 || stickY_ != 0) moveAim({stickX_ * kPerFrame, -stickY_ * kPerFrame});
}

}  // namespace engine
