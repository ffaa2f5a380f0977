#pragma once
// The desktop window: SDL2 window with a GPU renderer, resizable. Where SDL has no accelerated
// renderer, or when asked for, our own rasteriser draws it instead (see SdlSoftRenderer). The whole
// design width (1024) always fits the window; the visible height follows the window's aspect ratio.
// Input goes to the director: the mouse is touch 0 in design space, Escape is the back key (or
// dismisses the keyboard while a text field has the focus), typed text goes to the focused text
// field, and game controllers play as Gamepad says. Using the mouse hides the gamepad's button
// focus.

#include <functional>
#include <memory>

#include "engine/backend/gamepad.h"
#include "engine/backend/sdl_renderer.h"
#include "engine/core/geometry.h"
#include "engine/res/image.h"
#include "engine/backend/sdl_soft_renderer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlWindow {
  public:
    struct Handlers {
        std::function<void()> quit;        // the window was closed
        std::function<void()> background;  // minimised or lost the focus
        std::function<void()> foreground;  // restored or focused again
    };

    // nullptr and a log line when no window can be opened (no display). ownDrawing: draw with our
    // rasteriser even if a GPU renderer exists.
    static std::unique_ptr<SdlWindow> open(const char* title, int width, int height,
                                           bool ownDrawing = false);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    Renderer& renderer() { return gpu_ ? static_cast<Renderer&>(*gpu_) : *own_; }
    // Whether our rasteriser draws the window (no GPU renderer, or asked for).
    bool ownDrawing() const { return own_ != nullptr; }
    // The GPU renderer when one draws the window: its pictures keep no pixels, so a screenshot
    // is its shown frame read back. nullptr when our rasteriser draws.
    SdlRenderer* gpu() const { return gpu_.get(); }
    SDL_Window* sdl() const { return window_; }
    Gamepad& gamepad() { return *gamepad_; }
    // The picture the desktop shows for the window (task bar, title bar, Alt+Tab).
    void setIcon(const Image& icon);
    void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
    // Handles every pending event; keeps text input on while a text field has the focus.
    void pumpEvents();
    // The renderer's output size changed: design size and director follow it.
    void applySize();
    bool isFullscreen() const;
    // F11 and Alt+Enter: desktop fullscreen, and back to the window as it was (size, place).
    void toggleFullscreen();

  private:
    SdlWindow(SDL_Window* window, std::unique_ptr<SdlRenderer> gpu,
              std::unique_ptr<SdlSoftRenderer> own);
    void handle(const SDL_Event& e);
    void setBackground(bool background);
    // A mouse position (window points) in design space, and back.
    Vec2 toDesign(int x, int y) const;
    void warpMouse(Vec2 design);

    SDL_Window* window_;  // owned; goes after the renderer
    std::unique_ptr<SdlRenderer> gpu_;      // one of the two draws
    std::unique_ptr<SdlSoftRenderer> own_;
    Handlers handlers_;
    std::unique_ptr<Gamepad> gamepad_;
    struct Point {
        int x = -100, y = -100;
    };
    Point warpedTo_;           // where the gamepad last put the cursor, in window points
    Point mouseAt_;            // where the last mouse motion went, in window points
    bool mouseDown_ = false;   // the left button is held: touch 0 is down
    bool backDown_ = false;    // Escape went to the game as the back key
    bool background_ = false;  // the game was told it is in the background
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;  // the window before fullscreen, in points
    bool windowedMaximized_ = false;
};

}  // namespace engine
