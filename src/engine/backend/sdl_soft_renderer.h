#pragma once
// The window drawn by our own rasteriser: each frame is drawn into a streaming texture in the
// window's own byte order and shown with one copy. Used where SDL has no
// accelerated renderer (its software renderer draws our triangles several times slower) or when
// asked for. Textures are read from their pictures in memory; nothing is uploaded.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backend/soft_renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlSoftRenderer : public SoftRenderer {
  public:
    // Takes ownership of `renderer`, which only shows the frames. `windowFormat` is the window's
    // SDL pixel format: the frame uses it when it is a 32-bit RGB one, so showing it is a copy.
    // nullptr (and a log line, the renderer destroyed) when the streaming texture cannot be made.
    static std::unique_ptr<SdlSoftRenderer> create(SDL_Renderer* renderer,
                                                   std::uint32_t windowFormat);
    ~SdlSoftRenderer() override;

    SDL_Renderer* sdl() const { return renderer_; }
    // Re-reads the output size (after a window resize); false (and a log line) if no frame of
    // the new size can be made, the old one stays.
    bool refreshSize();

  protected:
    void doClear(Color4B color) override;
    void doPresent() override;

  private:
    SdlSoftRenderer(SDL_Renderer* renderer, std::uint32_t format, ByteOrder order, int width,
                    int height, std::vector<std::uint8_t> frame, SDL_Texture* texture);

    SDL_Renderer* renderer_;           // owned
    std::uint32_t format_;             // of the streaming texture
    std::vector<std::uint8_t> frame_;  // what the rasteriser draws into
    SDL_Texture* texture_;             // streaming, output size
    bool locked_ = false;              // the frame is being drawn into the texture's memory
};

}  // namespace engine
