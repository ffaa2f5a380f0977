#pragma once
// The desktop window: SDL2 window with a GPU renderer, resizable. The whole design width (1024)
// always fits the window; the visible height follows the window's aspect ratio. Input goes to the
// director: the mouse is touch 0 in design space, Escape is the back key (or dismisses the
// keyboard while a text field has the focus), typed text goes to the focused text field.

#include <functional>
#include <memory>

#include "engine/backend/sdl_renderer.h"
#include "engine/core/geometry.h"
#include "engine/res/image.h"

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

    // nullptr and a log line when no window can be opened (no display).
    static std::unique_ptr<SdlWindow> open(const char* title, int width, int height);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SdlRenderer& renderer() { return *renderer_; }
    SDL_Window* sdl() const { return window_; }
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
    SdlWindow(SDL_Window* window, std::unique_ptr<SdlRenderer> renderer);
    void handle(const SDL_Event& e);
    void setBackground(bool background);
    // A mouse position (window points) in design space.
    Vec2 toDesign(int x, int y) const;

    SDL_Window* window_;  // owned; goes after the renderer
    std::unique_ptr<SdlRenderer> renderer_;
    Handlers handlers_;
    bool mouseDown_ = false;   // the left button is held: touch 0 is down
    bool backDown_ = false;    // Escape went to the game as the back key
    bool background_ = false;  // the game was told it is in the background
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;  // the window before fullscreen, in points
    bool windowedMaximized_ = false;
};

}  // namespace engine
