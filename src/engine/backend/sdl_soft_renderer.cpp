#include "engine/backend/sdl_soft_renderer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/backend/worker_pool.h"
#include "engine/io/log.h"

namespace engine {

namespace {

// The frame's format: the window's own when our rasteriser can write it, else the one every SDL
// renderer takes.
std::uint32_t frameFormat(std::uint32_t window, SoftRenderer::ByteOrder& order) {
    switch (window) {
        case SDL_PIXELFORMAT_RGB888:
        case SDL_PIXELFORMAT_ARGB8888:
            order = SoftRenderer::ByteOrder::Bgra;
            return window;
        case SDL_PIXELFORMAT_BGR888:
        case SDL_PIXELFORMAT_ABGR8888:
            order = SoftRenderer::ByteOrder::Rgba;
            return window;
        default:
            order = SoftRenderer::ByteOrder::Bgra;
            return SDL_PIXELFORMAT_ARGB8888;
    }
}

// The window is the one thing the player runs: it may draw on every core (up to 16).
int windowThreads() { return std::min(WorkerPool::usableCores(), 16); }

SDL_Texture* makeTexture(SDL_Renderer* renderer, std::uint32_t format, int width, int height) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!t) {
        log("window frame %dx%d: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    return t;
}

}  // namespace

std::unique_ptr<SdlSoftRenderer> SdlSoftRenderer::create(SDL_Renderer* renderer,
                                                         std::uint32_t windowFormat) {
    ByteOrder order;
    const std::uint32_t format = frameFormat(windowFormat, order);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    w = std::max(w, 1), h = std::max(h, 1);
    SDL_Texture* t = makeTexture(renderer, format, w, h);
    if (!t) {
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    return std::unique_ptr<SdlSoftRenderer>(
        new SdlSoftRenderer(renderer, format, order, w, h, std::move(frame), t));
}

SdlSoftRenderer::SdlSoftRenderer(SDL_Renderer* renderer, std::uint32_t format, ByteOrder order,
                                 int width, int height, std::vector<std::uint8_t> frame,
                                 SDL_Texture* texture)
    : SoftRenderer(frame.data(), width, height, width * 4, {windowThreads(), order}),
      renderer_(renderer),
      format_(format),
      frame_(std::move(frame)),
      texture_(texture) {}

SdlSoftRenderer::~SdlSoftRenderer() {
    // Destroys the texture with it.
    SDL_DestroyRenderer(renderer_);
}

bool SdlSoftRenderer::refreshSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    if (w == pixelWidth() && h == pixelHeight()) return true;
    SDL_Texture* t = makeTexture(renderer_, format_, w, h);
    if (!t) return false;
    if (locked_) SDL_UnlockTexture(texture_);
    locked_ = false;
    SDL_DestroyTexture(texture_);
    texture_ = t;
    frame_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    retarget(frame_.data(), w, h, w * 4);
    return true;
}

void SdlSoftRenderer::doClear(Color4B color) {
    // The frame is drawn straight into the texture's memory when SDL lends it; else into our own
    // buffer, handed over at the end.
    void* pixels = nullptr;
    int pitch = 0;
    locked_ = SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0 && pixels &&
              pitch >= pixelWidth() * 4;
    if (locked_)
        retarget(static_cast<std::uint8_t*>(pixels), pixelWidth(), pixelHeight(), pitch);
    else
        retarget(frame_.data(), pixelWidth(), pixelHeight(), pixelWidth() * 4);
    SoftRenderer::doClear(color);
}

void SdlSoftRenderer::doPresent() {
    if (locked_)
        SDL_UnlockTexture(texture_);
    else
        SDL_UpdateTexture(texture_, nullptr, frame_.data(), pixelWidth() * 4);
    locked_ = false;
    // Until the next frame starts, drawing goes to our buffer: the texture's memory is SDL's again.
    retarget(frame_.data(), pixelWidth(), pixelHeight(), pixelWidth() * 4);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

}  // namespace engine
