#include "engine/backend/sdl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/backend/text_input.h"
#include "engine/core/director.h"
#include "engine/core/window_mode.h"
#include "engine/io/log.h"
#include "engine/ui/focus_walk.h"

namespace engine {

namespace {

// The game's code of a key the game plays with, 0 for any other.
int gameKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_SPACE:
            return kKeySpace;
        case SDLK_PLUS:
        case SDLK_EQUALS:  // + without Shift on most layouts
        case SDLK_KP_PLUS:
            return kKeyPlus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return kKeyMinus;
        case SDLK_1:
        case SDLK_KP_1:
            return kKey1;
        case SDLK_2:
        case SDLK_KP_2:
            return kKey1 + 1;
        case SDLK_3:
        case SDLK_KP_3:
            return kKey1 + 2;
        case SDLK_4:
        case SDLK_KP_4:
            return kKey1 + 3;
        case SDLK_g:
            return kKeyG;
        default:
            return 0;
    }
}

// Mesa's rasterising GL drivers say they are accelerated; they draw our frames at about half the
// speed of our own rasteriser, so they count as none.
bool softwareGl(const char* rendererName) {
    if (std::strncmp(rendererName, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast"}) {
        if (std::strstr(name, soft)) {
            log("GL renderer %s draws in software: the window uses our rasteriser", name);
            return true;
        }
    }
    return false;
}

// An X server that offers no direct rendering (neither DRI2 nor DRI3, nor NVIDIA's own GLX) leaves
// GL nothing but software: Xvfb, most remote displays, machines without a GPU driver. Asking GL
// itself would load Mesa's driver, which stays in the process for the whole run (over 50 MB with
// libLLVM, which is never unloaded), only to hear the same.
bool xServerHasOnlySoftwareGl(SDL_Window* w) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(w, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
    for (const char* direct : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(wm.info.x11.display, direct, &opcode, &event, &error)) return false;
    }
    log("the X server offers no direct rendering: the window uses our rasteriser");
    return true;
#else
    (void)w;
    return false;
#endif
}

// Fullscreen under X is a request to the window manager; with none running nobody grants it and
// the window keeps its size while SDL draws for the whole screen. Then the window is laid over
// the screen directly, as a window manager would.
void coverScreenWithoutWindowManager(SDL_Window* w) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(w, &wm) || wm.subsystem != SDL_SYSWM_X11) return;
    Display* display = wm.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool managed =
        check != 0 &&
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                           &type, &format, &items, &after, &data) == Success &&
        items > 0;
    if (data) XFree(data);
    if (managed) return;
    SDL_Rect screen{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w), &screen) != 0) return;
    XMoveResizeWindow(display, wm.info.x11.window, screen.x, screen.y,
                      static_cast<unsigned>(screen.w), static_cast<unsigned>(screen.h));
    XSync(display, False);
#else
    (void)w;
#endif
}

bool accelerated(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0 &&
           !(info.name && softwareGl(info.name));
}

const char* rendererName(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(r, &info) == 0 && info.name ? info.name : "?";
}

// A first window larger than the screen's usable area (less panels, docks and its own title
// bar) would open with its top cut off: it shrinks at the same shape and sits in the middle.
void fitUsableArea(SDL_Window* w, int width, int height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(w), &usable) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right);
    const int roomW = usable.w - left - right, roomH = usable.h - top - bottom;
    if (roomW <= 0 || roomH <= 0 || (width <= roomW && height <= roomH)) return;
    const double k =
        std::min(static_cast<double>(roomW) / width, static_cast<double>(roomH) / height);
    const int fitW = static_cast<int>(width * k), fitH = static_cast<int>(height * k);
    SDL_SetWindowSize(w, fitW, fitH);
    SDL_SetWindowPosition(w, usable.x + left + (roomW - fitW) / 2,
                          usable.y + top + (roomH - fitH) / 2);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const char* title, int width, int height,
                                           bool ownDrawing) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("video: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Window* w = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        log("window: %s", SDL_GetError());
        return nullptr;
    }
    fitUsableArea(w, width, height);
    SDL_Renderer* r = nullptr;
    bool gpu = ownDrawing;  // a renderer that draws on a GPU exists (assumed when asked for ours)
    if (!ownDrawing && xServerHasOnlySoftwareGl(w)) ownDrawing = true;
    if (!ownDrawing) {
        r = SDL_CreateRenderer(
            w, -1,
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
        // A render-driver hint can hand back SDL's software renderer all the same.
        if (r && !accelerated(r)) {
            SDL_DestroyRenderer(r);
            r = nullptr;
        }
        if (!r) ownDrawing = true;
    }
    std::unique_ptr<SdlRenderer> gpuRenderer;
    std::unique_ptr<SdlSoftRenderer> own;
    if (!ownDrawing) {
        gpuRenderer = std::make_unique<SdlRenderer>(r, true);
        // Pictures on the GPU keep no copy; our rasteriser (below) reads them from memory.
        gpuRenderer->setReleasePixelsOnUpload(true);
    } else {
        // The renderer only shows finished frames. With a GPU, any will do (one that waits for
        // the screen is best); without, SDL's software one straight onto the window, not through
        // a GL driver that rasterises in software.
        if (gpu) {
            r = SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC);
            if (!r) r = SDL_CreateRenderer(w, -1, 0);
        } else {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
        }
        if (r) own = SdlSoftRenderer::create(r, SDL_GetWindowPixelFormat(w));
        if (!own) {
            log("renderer: %s", SDL_GetError());
            SDL_DestroyWindow(w);
            return nullptr;
        }
        log("window drawn by our rasteriser on %d thread(s), shown through %s", own->threads(),
            rendererName(own->sdl()));
    }
    auto window =
        std::unique_ptr<SdlWindow>(new SdlWindow(w, std::move(gpuRenderer), std::move(own)));
    window->applySize();
    SDL_StopTextInput();
    SdlWindow* self = window.get();
    WindowMode::get().install({[self] { return self->isFullscreen(); },
                               [self](bool on) {
                                   if (on != self->isFullscreen()) self->toggleFullscreen();
                               }});
    return window;
}

void SdlWindow::setIcon(const Image& icon) {
    // SDL copies the pixels: the surface may wrap the image for the call only.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.width,
                                           icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log("window icon: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
}

SdlWindow::SdlWindow(SDL_Window* window, std::unique_ptr<SdlRenderer> gpu,
                     std::unique_ptr<SdlSoftRenderer> own)
    : window_(window),
      gpu_(std::move(gpu)),
      own_(std::move(own)),
      gamepad_(std::make_unique<Gamepad>([this](Vec2 at) { warpMouse(at); },
                                         [this] { return !mouseDown_; })) {}

SdlWindow::~SdlWindow() {
    WindowMode::get().install({});
    gpu_.reset();
    own_.reset();
    SDL_DestroyWindow(window_);
}

void SdlWindow::applySize() {
    // The picture is as big as the renderer's output, which is not the window's size in points
    // on a high-density screen, nor, for a moment after a fullscreen switch, the size the window
    // reports: the output is what is drawn, so layout follows it.
    if (gpu_)
        gpu_->refreshSize();
    else
        own_->refreshSize();
    Renderer& out = renderer();
    const int w = out.pixelWidth(), h = out.pixelHeight();
    if (w <= 0 || h <= 0) return;
    Director& d = Director::get();
    d.setFrameSize(static_cast<float>(w), static_cast<float>(h));
    renderer().setDesignSize(d.visibleSize());
}

Vec2 SdlWindow::toDesign(int x, int y) const {
    // Mouse positions come in window points; the frame is in output pixels.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Size frame = Director::get().frameSize();
    const float sx = ww > 0 ? frame.width / static_cast<float>(ww) : 1;
    const float sy = wh > 0 ? frame.height / static_cast<float>(wh) : 1;
    return Director::get().windowToDesign(static_cast<float>(x) * sx, static_cast<float>(y) * sy);
}

void SdlWindow::warpMouse(Vec2 design) {
    // toDesign turned around: design units to output pixels to window points.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Size frame = Director::get().frameSize();
    if (ww <= 0 || wh <= 0 || frame.width <= 0) return;
    const float scale = frame.width / Director::kDesignWidth;
    const float px = design.x * scale, py = frame.height - design.y * scale;
    warpedTo_ = {static_cast<int>(px * static_cast<float>(ww) / frame.width),
                 static_cast<int>(py * static_cast<float>(wh) / frame.height)};
    SDL_WarpMouseInWindow(window_, warpedTo_.x, warpedTo_.y);
}

void SdlWindow::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    gamepad_->step();
    const bool wanted = TextInput::get().focused() != nullptr;
    if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wanted)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

void SdlWindow::handle(const SDL_Event& e) {
    if (gamepad_->handle(e)) return;
    Director& d = Director::get();
    switch (e.type) {
        case SDL_QUIT:
            if (handlers_.quit) handlers_.quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    applySize();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    setBackground(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    setBackground(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            FocusWalk::get().hide();
            if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                mouseDown_ = true;
                d.queueTouch(TouchPhase::Began, 0, toDesign(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // The cursor following the gamepad's aim, or a motion that goes nowhere (the window
            // appearing under it), is no use of the mouse.
            if ((std::abs(e.motion.x - warpedTo_.x) > 1 ||
                 std::abs(e.motion.y - warpedTo_.y) > 1) &&
                (e.motion.x != mouseAt_.x || e.motion.y != mouseAt_.y))
                FocusWalk::get().hide();
            mouseAt_ = {e.motion.x, e.motion.y};
            d.setPointer(toDesign(e.motion.x, e.motion.y));
            if (mouseDown_) {
                d.queueTouch(TouchPhase::Moved, 0, toDesign(e.motion.x, e.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                d.queueTouch(TouchPhase::Ended, 0, toDesign(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.y != 0) {
                const int code = e.wheel.y > 0 ? kKeyWheelUp : kKeyWheelDown;
                d.queueKey(code, true);
                d.queueKey(code, false);
            }
            break;
        case SDL_TEXTINPUT:
            if (auto* sink = TextInput::get().focused()) sink->insertText(e.text.text);
            break;
        case SDL_KEYDOWN: {
            TextInputSink* sink = TextInput::get().focused();
            const SDL_Keycode k = e.key.keysym.sym;
            if (sink && k == SDLK_BACKSPACE)
                sink->deleteBackward();
            else if (sink && (k == SDLK_RETURN || k == SDLK_KP_ENTER))
                sink->submit();
            else if (sink && k == SDLK_ESCAPE)
                TextInput::get().dismiss();
            else if (!e.key.repeat && (k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) &&
                                                         (e.key.keysym.mod & KMOD_ALT))))
                toggleFullscreen();
            else if (k == SDLK_ESCAPE && !e.key.repeat) {
                backDown_ = true;
                d.queueKey(kKeyBack, true);
            } else if (!sink && !e.key.repeat && gameKey(k) != 0 &&
                       !(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
                d.queueKey(gameKey(k), true);
            }
            break;
        }
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE && backDown_) {
                backDown_ = false;
                d.queueKey(kKeyBack, false);
            } else if (gameKey(e.key.keysym.sym) != 0) {
                // Released even while typing: a key held into a text field is not left down.
                d.queueKey(gameKey(e.key.keysym.sym), false);
            }
            break;
        default:
            break;
    }
}

void SdlWindow::setBackground(bool background) {
    // Minimising also takes the focus away: the game hears each change once.
    if (background == background_) return;
    background_ = background;
    if (background) {
        mouseDown_ = false;
        if (handlers_.background) handlers_.background();
    } else if (handlers_.foreground) {
        handlers_.foreground();
    }
}

bool SdlWindow::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::toggleFullscreen() {
    if (!isFullscreen()) {
        // Kept to come back to exactly this window; the window manager may not restore it.
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        windowedMaximized_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            log("fullscreen: %s", SDL_GetError());
            return;
        }
        coverScreenWithoutWindowManager(window_);
    } else {
        if (SDL_SetWindowFullscreen(window_, 0) != 0) log("fullscreen: %s", SDL_GetError());
        if (windowedMaximized_) {
            SDL_MaximizeWindow(window_);
        } else {
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        }
    }
    applySize();
}

}  // namespace engine
