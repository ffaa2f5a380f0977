#pragma once
// Game controllers (SDL's game controller interface, plugged in and out at any time) as the
// game's input: the left stick or the d-pad moves an aim point, which is the pointer (the mouse
// cursor follows it); A or the right trigger is touch 0 at the aim point (a tap in a menu, held
// fire in a room); the shoulder buttons are - and +, X, Y and the stick clicks the skill keys 1
// to 4, B the back key, Back the guide key (G), Start the menu key.

#include <functional>
#include <map>

#include "engine/core/geometry.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Gamepad {
  public:
    // How far the aim moves: a full stick in a second, a d-pad press.
    static constexpr float kStickSpeed = 900, kPadStep = 48;

    // `warp` puts the mouse cursor on a design point; `touchFree` tells whether touch 0 is free
    // (the mouse holds it while its button is down).
    Gamepad(std::function<void(Vec2)> warp, std::function<bool()> touchFree);
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // True when the event was a controller's.
    bool handle(const SDL_Event& e);
    // Once a frame (60 a second): the stick moves the aim.
    void step();
    int connected() const { return static_cast<int>(open_.size()); }

  private:
    void button(int button, bool down);
    void press(bool down);
    void moveAim(Vec2 by);

    std::function<void(Vec2)> warp_;
    std::function<bool()> touchFree_;
    std::map<int, _SDL_GameController*> open_;  // by joystick instance id
    float stickX_ = 0, stickY_ = 0;             // -1..1, outside the dead zone
    bool triggerDown_ = false, aDown_ = false, touching_ = false;
};

}  // namespace engine
