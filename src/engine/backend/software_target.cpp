/*
 * Makes an in-memory picture as an SDL surface and binds the chosen renderer to it, so that the
 * result can be read back pixel by pixel or saved as PNG. Either renderer writes into the
 * surface's own memory, so the surface has to outlive it. create() hands out a complete target or
 * nullptr, and frees the surface if the renderer cannot be made.
 */
#include "engine/backend/software_target.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cassert>

#include "engine/backend/sdl_renderer.h"
#include "engine/backend/soft_renderer.h"
#include "engine/io/log.h"

namespace engine {

std::unique_ptr<SoftwareTarget> SoftwareTarget::create(int width, int height,
                                                       Rasterizer rasterizer) {
    assert(width > 0 && height > 0);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log("software target: %s", SDL_GetError());
        return nullptr;
    }
    if (rasterizer == Rasterizer::Own) {
        auto r = std::make_unique<SoftRenderer>(static_cast<std::uint8_t*>(s->pixels), width,
                                                height, s->pitch);
        return std::unique_ptr<SoftwareTarget>(new SoftwareTarget(s, std::move(r), nullptr));
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        log("software renderer: %s", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    auto sdl = std::make_unique<SdlRenderer>(r, false);
    // Taken before the move below empties sdl.
    SdlRenderer* raw = sdl.get();
    return std::unique_ptr<SoftwareTarget>(new SoftwareTarget(s, std::move(sdl), raw));
}

SoftwareTarget::SoftwareTarget(SDL_Surface* surface, std::unique_ptr<Renderer> renderer,
                               SdlRenderer* sdl)
    : surface_(surface), renderer_(std::move(renderer)), sdl_(sdl) {}

SoftwareTarget::~SoftwareTarget() {
    // Members are destroyed only after this body has run, so the renderer is dropped by hand ahead
    // of the surface.
    renderer_.reset();
    SDL_FreeSurface(surface_);
}

int SoftwareTarget::width() const { return surface_->w; }
int SoftwareTarget::height() const { return surface_->h; }

Color4B SoftwareTarget::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    // Rows are stepped by pitch because SDL may pad them beyond width * 4 bytes.
    const auto* p =
        static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool SoftwareTarget::savePng(const std::filesystem::path& path) const {
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        log("screenshot %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
