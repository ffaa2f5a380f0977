#pragma once
// Fullscreen on and off for game code, which never sees the window. The window installs the
// switch it has; without a window (headless) the wish is only kept, so a settings switch still
// shows what was chosen.

#include <functional>

namespace engine {

class WindowMode {
  public:
    struct Switch {
        std::function<bool()> isFullscreen;
        std::function<void(bool)> setFullscreen;
    };

    static WindowMode& get();

    // The window's switch; an empty one (the window closed) falls back to the kept wish.
    void install(Switch windowSwitch) { switch_ = std::move(windowSwitch); }
    bool fullscreen() const;
    void setFullscreen(bool on);

  private:
    Switch switch_;
    bool wished_ = false;  // headless: the last choice
};

}  // namespace engine
