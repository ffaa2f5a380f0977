#pragma once
// The renderer over an SDL_Renderer: a window's GPU renderer or the software renderer of an
// off-screen surface. Both go through SDL_RenderGeometry, so what a screenshot shows is what the
// window shows.

#include <memory>
#include <optional>
#include <vector>

#include "engine/backend/renderer.h"
#include "engine/res/image.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct SdlRendererLife;

class SdlRenderer : public Renderer {
  public:
    // Takes ownership of `renderer`. smooth: linear filtering of scaled textures (the window);
    // the software target samples the nearest texel so its pixels are predictable.
    SdlRenderer(SDL_Renderer* renderer, bool smooth);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }
    // Re-reads the output size (after a window resize).
    void refreshSize();

    SDL_Renderer* sdl() const { return renderer_; }
    // A window renderer lives as long as the textures are drawn and never needs their pixels
    // again once uploaded: it frees them (the game's pictures would otherwise sit in memory
    // twice). Off by default: an off-screen renderer is short-lived and others draw after it.
    void setReleasePixelsOnUpload(bool release) { releasePixels_ = release; }
    // The next frame is also read back as a picture when it is shown (a window's screenshot:
    // exactly what the player sees, with no need for the pixels the uploads released).
    void captureNextFrame() { capture_ = true; }
    // The captured frame, or nullopt when none was captured or it could not be read.
    std::optional<Image> takeCapture();
    // The SDL texture for `texture`, uploaded on first use; nullptr if it cannot be made.
    SDL_Texture* textureFor(const Texture& texture);

  protected:
    void doClear(Color4B color) override;
    void doSubmit(const Batch& batch) override;
    void doScissor(bool active, PixelRect rect) override;
    void doPresent() override;
    void doClipStencil(int depth) override;
    void doClipContent(int depth, float alphaThreshold, bool inverted, PixelRect region) override;
    void doClipEnd(int depth) override;

  private:
    struct ClipState {
        SDL_Texture* mask = nullptr;  // the stencil drawn at target size
        SDL_Texture* previousTarget = nullptr;
        PixelRect region;
        std::vector<std::uint8_t> covered;   // one byte per region pixel: content shows there
        std::vector<std::uint8_t> backdrop;  // region pixels before the content (RGBA)
    };

    SDL_Texture* maskFor(int depth);
    bool readPixels(PixelRect rect, std::vector<std::uint8_t>& out);

    SDL_Renderer* renderer_;
    bool smooth_;
    int width_ = 0, height_ = 0;
    std::shared_ptr<SdlRendererLife> life_;  // shared with the texture handles
    std::vector<ClipState> clips_;
    std::vector<SDL_Texture*> masks_;   // one per clip depth, at target size
    SDL_Texture* composite_ = nullptr;  // streaming, target size: the composed clip region
    bool releasePixels_ = false;
    bool capture_ = false;           // read the next frame back when it is shown
    std::optional<Image> captured_;  // the frame read back
    bool scissorActive_ = false;
    PixelRect scissor_;
};

}  // namespace engine
