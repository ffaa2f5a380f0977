#pragma once
// Game controllers (SDL's game controller interface, plugged in and out at any time) as the
// game's input. Where the screen aims (a fishing room with no panel open) the left stick or the
// d-pad moves an aim point, which is the pointer (the mouse cursor follows it). Everywhere else
// they walk the button focus (FocusWalk): a press steps once, a held direction repeats. A or the
// right trigger is touch 0: at the aim point (a tap, or held fire in a room), or on the focused
// button. The shoulder buttons are - and +, X, Y and the stick clicks the skill keys 1 to 4, B
// the back key, Back the guide key (G), Start the menu key.

#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "engine/core/geometry.h"
#include "engine/ui/focus_walk.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace engine {

class Gamepad {
  public:
    // How far the aim moves: a full stick in a second, a d-pad press.
    static constexpr float kStickSpeed = 900, kPadStep = 48;
    // Walking the focus: the stick steps once leaned this far; a held direction steps again after
    // the first delay, then every repeat (frames at 60 a second).
    static constexpr float kStickStep = 0.5f;
    static constexpr int kRepeatDelayFrames = 24, kRepeatFrames = 9;

    // `warp` puts the mouse cursor on a design point; `touchFree` tells whether touch 0 is free
    // (the mouse holds it while its button is down).
    Gamepad(std::function<void(Vec2)> warp, std::function<bool()> touchFree);
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // True when the event was a controller's.
    bool handle(const SDL_Event& e);
    // Once a frame (60 a second): the stick moves the aim, or a held direction walks the focus.
    void step();
    int connected() const { return static_cast<int>(open_.size()); }

    // A script plays with a controller: SDL's virtual one, plugged in at the first call. `control`
    // is a button by SDL's name ("a", "dpup", "start", ...; value 1 down, 0 up) or the left stick's
    // "leftx" / "lefty" (-1..1, y down as SDL has it). False when SDL refuses.
    bool drive(std::string_view control, float value);

  private:
    void button(int button, bool down);
    void press(bool down);
    void moveAim(Vec2 by);
    // The way the d-pad or the stick points for walking, if any.
    std::optional<FocusWalk::Direction> walkDirection() const;
    void walk();

    std::function<void(Vec2)> warp_;
    std::function<bool()> touchFree_;
    std::map<int, _SDL_GameController*> open_;  // by joystick instance id
    _SDL_Joystick* virtual_ = nullptr;          // a script's controller, once plugged in
    int virtualIndex_ = -1;
    float stickX_ = 0, stickY_ = 0;  // -1..1, outside the dead zone
    bool triggerDown_ = false, aDown_ = false, touching_ = false;
    std::optional<FocusWalk::Direction> pad_;      // the d-pad direction held
    std::optional<FocusWalk::Direction> walking_;  // the direction the focus last stepped
    int repeatIn_ = 0;                             // frames to the next repeated step
    bool walked_ = false;     // the last frame walked the focus rather than aimed
    bool displaced_ = false;  // a press on a button moved the pointer off the aim
    Vec2 aim_;                // the aim point when the walk took over
};

}  // namespace engine
