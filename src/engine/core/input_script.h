#pragma once
// The --script input driver. A script is a list of lines:
//   wait S        let S seconds of game time pass
//   tap X Y       finger down at (X, Y), up again the next frame
//   down X Y / move X Y / up X Y
//   key NAME      press and release a key: back, space, plus, minus, 1 to 4, g, wheelup,
//                 wheeldown (the wheel's notches)
//   keydown NAME / keyup NAME   press or release a key and leave it so (space held fires)
//   type TEXT     the rest of the line typed into the text field that has the focus
//   shot FILE.png / background / foreground / quit   handed to the runtime's callbacks
// Coordinates are in design space. Blank lines and lines starting with '#' are skipped.
// advance(dt) runs before each frame and queues that frame's input into the director: each input
// command takes one frame; shot, background, foreground and quit take none and call their callback
// right away (before the frame is ticked: a shot sees the picture of the frame before); so does
// type.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

class InputScript {
  public:
    struct Callbacks {
        std::function<void(const std::string& file)> shot;
        std::function<void()> background;
        std::function<void()> foreground;
        std::function<void()> quit;
        std::function<void(const std::string& text)> type;
    };

    // The code of a key name of the script, nullopt for an unknown name.
    static std::optional<int> keyCode(std::string_view name);

    // Nullopt and a message "line N: ..." in `error` for a bad script.
    static std::optional<InputScript> parse(std::string_view text, std::string* error = nullptr);

    void setCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }
    // Feeds the input due before the next frame of `dt` seconds.
    void advance(float dt);
    bool finished() const;

  private:
    enum class Op {
        Wait,
        Tap,
        Down,
        Move,
        Up,
        Key,
        KeyDown,
        KeyUp,
        Shot,
        Type,
        Background,
        Foreground,
        Quit
    };
    struct Command {
        Op op = Op::Wait;
        Vec2 point;
        float seconds = 0;
        int key = 0;
        std::string file;  // of a shot; the text of a type
    };

    std::vector<Command> commands_;
    std::size_t next_ = 0;   // next command to run
    double waitLeft_ = 0;    // of the current wait
    bool waiting_ = false;   // a wait is in progress
    bool tapUpDue_ = false;  // a tap's finger lifts this frame
    bool keyUpDue_ = false;  // the key of a `key` command is released this frame
    int keyDue_ = 0;         // that key
    Vec2 tapPoint_;
    Callbacks callbacks_;
};

}  // namespace engine
