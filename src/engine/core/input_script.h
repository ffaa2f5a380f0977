#pragma once
// The --script input driver. A script is a list of lines:
//   wait S        let S seconds of game time pass
//   tap X Y       finger down at (X, Y), up again the next frame
//   down X Y / move X Y / up X Y
//   key NAME      press and release a key: back, space, plus, minus, 1 to 4, g, wheelup,
//                 wheeldown (the wheel's notches)
//   keydown NAME / keyup NAME   press or release a key and leave it so (space held fires)
//   type TEXT     the rest of the line typed into the text field that has the focus
//   pad BUTTON    a game controller's button pressed, released the next frame: a b x y back
//                 start leftshoulder rightshoulder leftstick rightstick dpup dpdown dpleft dpright
//   paddown BUTTON / padup BUTTON   press or release it and leave it so
//   stick X Y     lean the controller's left stick (-1..1 each, y up) and leave it so
//   tapnode NAME S  tap the centre of the shown node named NAME wherever it is, as soon as it is
//                 on the screen; the script fails when none is within S seconds of game time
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
        // A controller input: a button (1 down, 0 up) or "leftx" / "lefty" (-1..1, y down).
        std::function<void(const std::string& control, float value)> pad;
        // A finger went down (tap, down).
        std::function<void()> touched;
        // The script cannot go on ("line N: ..."): the run ends as failed.
        std::function<void(const std::string& why)> fail;
    };

    // The code of a key name of the script, nullopt for an unknown name.
    static std::optional<int> keyCode(std::string_view name);

    // Nullopt and a message "line N: ..." in `error` for a bad script.
    static std::optional<InputScript> parse(std::string_view text, std::string* error = nullptr);

    void setCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }
    // Feeds the input due before the next frame of `dt` seconds.
    void advance(float dt);
    bool finished() const;
    // Whether the script plays with a controller.
    bool usesPad() const;

  private:
    void pad(const std::string& control, float value);

    enum class Op {
        Wait,
        Tap,
        Down,
        Move,
        Up,
        Key,
        KeyDown,
        KeyUp,
        Pad,
        PadDown,
        PadUp,
        Stick,
        Shot,
        Type,
        TapNode,
        Background,
        Foreground,
        Quit
    };
    struct Command {
        Op op = Op::Wait;
        Vec2 point;
        float seconds = 0;
        int key = 0;
        std::string file;  // a shot; a type's text; a controller button; a tapnode's node
        int line = 0;      // in the script, for a failure's message
    };
    // Where the centre of a shown node named `name` is on the screen, if one is.
    static std::optional<Vec2> findOnScreen(std::string_view name);

    std::vector<Command> commands_;
    std::size_t next_ = 0;   // next command to run
    double waitLeft_ = 0;    // of the current wait
    bool waiting_ = false;   // a wait is in progress
    bool seeking_ = false;   // a tapnode looks for its node (time left in waitLeft_)
    bool tapUpDue_ = false;  // a tap's finger lifts this frame
    bool keyUpDue_ = false;  // the key of a `key` command is released this frame
    int keyDue_ = 0;         // that key
    std::string padDue_;     // the button of a `pad` command released this frame, or empty
    Vec2 tapPoint_;
    Callbacks callbacks_;
};

}  // namespace engine
