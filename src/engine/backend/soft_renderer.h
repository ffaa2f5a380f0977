#pragma once
// Our own rasteriser for the off-screen target: draws the renderer's triangles straight into an
// RGBA pixel buffer. Texture-mapped (nearest texel at the pixel centre), colour-modulated, blended
// like the window renderer (normal, additive, opaque), with exact integer edge tests so that
// triangles sharing an edge never double-cover or leave a gap. Large batches are split across
// threads by rows; every pixel comes out the same whatever the split.

#include <cstdint>
#include <vector>

#include "engine/backend/renderer.h"

namespace engine {

class SoftRenderer : public Renderer {
  public:
    // Draws into `pixels`: width x height RGBA bytes, rows `pitch` bytes apart (not owned).
    SoftRenderer(std::uint8_t* pixels, int width, int height, int pitch);

    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }

  protected:
    void doClear(Color4B color) override;
    void doSubmit(const Batch& batch) override;
    void doScissor(bool active, PixelRect rect) override;
    void doPresent() override {}
    void doClipStencil(int depth) override;
    void doClipContent(int depth, float alphaThreshold, bool inverted, PixelRect region) override;
    void doClipEnd(int depth) override;

  private:
    struct Surface {
        std::uint8_t* pixels;
        int pitch;
    };
    struct ClipState {
        std::vector<std::uint8_t> mask;  // the stencil, full target size RGBA
        Surface previous{};              // where drawing went before the stencil
        PixelRect region;
        std::vector<std::uint8_t> covered;   // per region pixel: content shows there
        std::vector<std::uint8_t> backdrop;  // region pixels before the content
    };

    void rasterise(const Batch& batch, int rowBegin, int rowEnd) const;
    PixelRect bounds() const;

    std::uint8_t* pixels_;
    int width_, height_, pitch_;
    Surface target_;  // where drawing goes now: the picture, or a clip's stencil mask
    bool scissorActive_ = false;
    PixelRect scissor_;
    std::vector<ClipState> clips_;
};

}  // namespace engine
