#include "engine/backend/sdl_window.h"

#include <SDL.h>

#include <cstring>

#include "engine/backend/text_input.h"
#include "engine/core/director.h"
#include "engine/io/log.h"

namespace engine {

namespace {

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

bool accelerated(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0 &&
           !(info.name && softwareGl(info.name));
}

const char* rendererName(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(r, &info) == 0 && info.name ? info.name : "?";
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
    SDL_Renderer* r = nullptr;
    bool gpu = ownDrawing;  // a renderer that draws on a GPU exists (assumed when asked for ours)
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
    return window;
}

SdlWindow::SdlWindow(SDL_Window* window, std::unique_ptr<SdlRenderer> gpu,
                     std::unique_ptr<SdlSoftRenderer> own)
    : window_(window), gpu_(std::move(gpu)), own_(std::move(own)) {}

SdlWindow::~SdlWindow() {
    gpu_.reset();
    own_.reset();
    SDL_DestroyWindow(window_);
}

void SdlWindow::applySize() {
    if (gpu_)
        gpu_->refreshSize();
    else
        own_->refreshSize();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return;
    Director& d = Director::get();
    d.setFrameSize(static_cast<float>(w), static_cast<float>(h));
    renderer().setDesignSize(d.visibleSize());
}

void SdlWindow::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    const bool wanted = TextInput::get().focused() != nullptr;
    if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wanted)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

void SdlWindow::handle(const SDL_Event& e) {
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
            if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                mouseDown_ = true;
                d.queueTouch(TouchPhase::Began, 0,
                             d.windowToDesign(static_cast<float>(e.button.x),
                                              static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) {
                d.queueTouch(TouchPhase::Moved, 0,
                             d.windowToDesign(static_cast<float>(e.motion.x),
                                              static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                d.queueTouch(TouchPhase::Ended, 0,
                             d.windowToDesign(static_cast<float>(e.button.x),
                                              static_cast<float>(e.button.y)));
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
            }
            break;
        }
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE && backDown_) {
                backDown_ = false;
                d.queueKey(kKeyBack, false);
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

void SdlWindow::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        log("fullscreen: %s", SDL_GetError());
    applySize();
}

}  // namespace engine
