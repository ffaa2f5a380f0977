#pragma once
// Touch and key input. Touches are dispatched one by one: a listener claims a touch by returning
// true from onBegan and then receives its moves and its end (or cancel). A swallowing listener that
// claims a touch hides it from the listeners after it.

#include <functional>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {

struct Touch {
    int id = 0;     // finger (the mouse is 0)
    Vec2 location;  // design space, now
    Vec2 previous;  // design space, at the last event
    Vec2 start;     // design space, where it began
    Vec2 delta() const { return location - previous; }
};

class TouchListener : public Ref {
  public:
    static Ptr<TouchListener> create() { return make<TouchListener>(); }

    std::function<bool(const Touch&)> onBegan;  // true claims the touch
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;
    bool swallow = false;  // a claimed touch goes no further
    bool enabled = true;   // a disabled listener is skipped
    bool modal = false;    // claims every touch: a panel over the screen below it
};

// Key codes the game reacts to. The wheel arrives as a press and release of its own two codes.
inline constexpr int kKeyBack = 6;  // Escape on desktop
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyPlus = 43;
inline constexpr int kKeyMinus = 45;
inline constexpr int kKey1 = 49;  // kKey1 + n - 1 is the digit n, 1 to 9
inline constexpr int kKeyG = 103;
inline constexpr int kKeyWheelUp = 1001;
inline constexpr int kKeyWheelDown = 1002;
inline constexpr int kKeyMenu = 1003;  // a gamepad's Start: the side menu

class KeyListener : public Ref {
  public:
    static Ptr<KeyListener> create() { return make<KeyListener>(); }

    std::function<void(int code)> onPressed;
    std::function<void(int code)> onReleased;
    bool swallow = false;  // handled keys go no further
    bool enabled = true;
};

}  // namespace engine
