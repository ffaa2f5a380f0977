#pragma once
// An off-screen RGBA picture: screenshots and pixel tests without a display. By default our own
// rasteriser draws into it; it can also be drawn by SDL's software renderer through the same
// SdlRenderer code the window uses (the two agree pixel for pixel on what the tests pin).

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/backend/renderer.h"

struct SDL_Surface;

namespace engine {

class SdlRenderer;

class SoftwareTarget {
  public:
    enum class Rasterizer { Own, Sdl };

    // nullptr (and a log line) if the picture or renderer cannot be made.
    static std::unique_ptr<SoftwareTarget> create(int width, int height,
                                                  Rasterizer rasterizer = Rasterizer::Own);
    ~SoftwareTarget();
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    Renderer& renderer() { return *renderer_; }
    // The SDL renderer when drawn by SDL, else nullptr.
    SdlRenderer* sdlRenderer() const { return sdl_; }
    // The picture itself (RGBA bytes in memory order).
    SDL_Surface* surface() const { return surface_; }
    int width() const;
    int height() const;
    // The pixel at (x, y), y down from the top row.
    Color4B pixel(int x, int y) const;
    // Writes the picture as PNG; false and a log line on failure.
    bool savePng(const std::filesystem::path& path) const;

  private:
    SoftwareTarget(SDL_Surface* surface, std::unique_ptr<Renderer> renderer, SdlRenderer* sdl);

    SDL_Surface* surface_;  // owned; the renderer draws into it and goes first
    std::unique_ptr<Renderer> renderer_;
    SdlRenderer* sdl_;  // renderer_ when it is an SdlRenderer
};

}  // namespace engine
