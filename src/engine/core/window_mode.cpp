/*
 * Keeps the last fullscreen choice and passes it on to the installed switch, whose own answer wins
 * when it has one.
 */
#include "engine/core/window_mode.h"

namespace engine {

WindowMode& WindowMode::get() {
    static WindowMode mode;
    return mode;
}

bool WindowMode::fullscreen() const {
    return switch_.isFullscreen ? switch_.isFullscreen() : wished_;
}

void WindowMode::setFullscreen(bool on) {
    wished_ = on;
    if (switch_.setFullscreen) switch_.setFullscreen(on);
}

}  // namespace engine
