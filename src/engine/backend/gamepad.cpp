#include "engine/backend/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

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
    if (virtual_) {
        SDL_JoystickClose(virtual_);
        SDL_JoystickDetachVirtual(virtualIndex_);
    }
}

bool Gamepad::drive(std::string_view control, float value) {
    if (!virtual_) {
        // A window without the focus would not hear it otherwise.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        virtualIndex_ =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        if (virtualIndex_ >= 0) virtual_ = SDL_JoystickOpen(virtualIndex_);
        if (!virtual_) {
            log("gamepad: no virtual controller: %s", SDL_GetError());
            return false;
        }
        // Opened now, not at its "added" event: what the script sets next is a change it hears.
        if (SDL_GameController* c = SDL_GameControllerOpen(virtualIndex_))
            open_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
    }
    // The virtual controller's buttons and axes are numbered as the game controller's.
    const std::string name(control);
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    if (b != SDL_CONTROLLER_BUTTON_INVALID)
        return SDL_JoystickSetVirtualButton(virtual_, b, value > 0.5f ? 1 : 0) == 0;
    const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
    if (a == SDL_CONTROLLER_AXIS_INVALID) return false;
    const auto raw = static_cast<Sint16>(std::clamp(value, -1.0f, 1.0f) * 32767);
    return SDL_JoystickSetVirtualAxis(virtual_, a, raw) == 0;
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
                pad_.reset();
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
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: {
            using D = FocusWalk::Direction;
            const D dir = b == SDL_CONTROLLER_BUTTON_DPAD_LEFT    ? D::Left
                          : b == SDL_CONTROLLER_BUTTON_DPAD_RIGHT ? D::Right
                          : b == SDL_CONTROLLER_BUTTON_DPAD_UP    ? D::Up
                                                                  : D::Down;
            if (!down) {
                if (pad_ == dir) pad_.reset();
                return;
            }
            pad_ = dir;
            // Walking steps in step(), where holding repeats; aiming moves at each press.
            if (FocusWalk::get().active()) return;
            const float x = dir == D::Left ? -kPadStep : dir == D::Right ? kPadStep : 0;
            const float y = dir == D::Down ? -kPadStep : dir == D::Up ? kPadStep : 0;
            moveAim({x, y});
            return;
        }
        default:
            if (const int key = keyOf(b)) d.queueKey(key, down);
    }
}

void Gamepad::press(bool down) {
    if (down == touching_) return;
    if (down && !touchFree_()) return;
    Director& d = Director::get();
    if (down && FocusWalk::get().active()) {
        // On the focused button, where a finger would press it (a held press holds it).
        if (const std::optional<Vec2> at = FocusWalk::get().pressPoint()) {
            displaced_ = true;
            d.setPointer(*at);
        }
    }
    touching_ = down;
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

std::optional<FocusWalk::Direction> Gamepad::walkDirection() const {
    using D = FocusWalk::Direction;
    if (pad_) return pad_;
    const float ax = std::fabs(stickX_), ay = std::fabs(stickY_);
    if (std::max(ax, ay) < kStickStep) return std::nullopt;
    // Stick up is negative.
    if (ax >= ay) return stickX_ < 0 ? D::Left : D::Right;
    return stickY_ < 0 ? D::Up : D::Down;
}

void Gamepad::walk() {
    const std::optional<FocusWalk::Direction> dir = walkDirection();
    // A held press stays on its button.
    if (touching_) return;
    if (dir != walking_) {
        walking_ = dir;
        repeatIn_ = kRepeatDelayFrames;
        if (dir) FocusWalk::get().move(*dir);
        return;
    }
    if (dir && --repeatIn_ <= 0) {
        repeatIn_ = kRepeatFrames;
        FocusWalk::get().move(*dir);
    }
}

void Gamepad::step() {
    Director& d = Director::get();
    const bool walking = FocusWalk::get().active();
    if (walking != walked_) {
        walked_ = walking;
        walking_.reset();
        if (walking) {
            aim_ = d.pointer();
            displaced_ = false;
        } else if (displaced_ && !touching_) {
            // Back to aiming (the panel closed): the aim is where it was, not on the last button.
            d.setPointer(aim_);
            warp_(aim_);
        }
    }
    if (walking) {
        walk();
        return;
    }
    // Stick up is negative; design y runs up.
    constexpr float kPerFrame = kStickSpeed / 60;
    if (stickX_ != 0 || stickY_ != 0) moveAim({stickX_ * kPerFrame, -stickY_ * kPerFrame});
}

}  // namespace engine
