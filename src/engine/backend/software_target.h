#pragma once
// An off-screen RGBA picture drawn by SDL's software renderer: screenshots and pixel tests without
// a display. It draws through the same SdlRenderer code as the window.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/backend/sdl_renderer.h"

struct SDL_Surface;

namespace engine {

class SoftwareTarget {
  public:
    // nullptr (and a log line) if the surface or renderer cannot be made.
    static std::unique_ptr<SoftwareTarget> create(int width, int height);
    ~SoftwareTarget();
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    SdlRenderer& renderer() { return *renderer_; }
    int width() const;
    int height() const;
    // The pixel at (x, y), y down from the top row.
    Color4B pixel(int x, int y) const;
    // Writes the picture as PNG; false and a log line on failure.
    bool savePng(const std::filesystem::path& path) const;

  private:
    SoftwareTarget(SDL_Surface* surface, std::unique_ptr<SdlRenderer> renderer);

    SDL_Surface* surface_;  // owned; the renderer draws into it and goes first
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace engine
