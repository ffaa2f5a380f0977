#pragma once
// Our own rasteriser for the off-screen target: draws the renderer's triangles straight into an
// RGBA pixel buffer. Texture-mapped (nearest texel at the pixel centre), colour-modulated, blended
// like the window renderer (normal, additive, opaque), with exact integer edge tests so that
// triangles sharing an edge never double-cover or leave a gap. Large batches are split by rows
// across a pool of workers the renderer keeps for its life; every pixel comes out the same
// whatever the split. The target's bytes are RGBA, or BGRA (what SDL calls ARGB8888) for a window.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backend/renderer.h"

namespace engine {

class WorkerPool;

class SoftRenderer : public Renderer {
  public:
    enum class ByteOrder : std::uint8_t { Rgba, Bgra };
    struct Options {
        int threads = 0;  // threads that draw a large batch, the caller included; 0: the usable
                          // cores, up to 8
        ByteOrder order = ByteOrder::Rgba;
    };

    // Draws into `pixels`: width x height 4-byte pixels, rows `pitch` bytes apart (not owned).
    SoftRenderer(std::uint8_t* pixels, int width, int height, int pitch, Options options);
    SoftRenderer(std::uint8_t* pixels, int width, int height, int pitch)
        : SoftRenderer(pixels, width, height, pitch, Options{}) {}
    ~SoftRenderer() override;
    SoftRenderer(const SoftRenderer&) = delete;
    SoftRenderer& operator=(const SoftRenderer&) = delete;

    // Draws into other pixels from now on (a window's buffer moves and changes size); not while
    // a clip is open.
    void retarget(std::uint8_t* pixels, int width, int height, int pitch);
    int threads() const { return options_.threads; }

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

    int width_, height_;
    Options options_;
    std::unique_ptr<WorkerPool> pool_;    // made on the first batch large enough to share out
    std::vector<std::uint8_t> clearRow_;  // one row of the clear colour
    Surface target_;  // where drawing goes now: the picture, or a clip's stencil mask
    bool scissorActive_ = false;
    PixelRect scissor_;
    std::vector<ClipState> clips_;
};

}  // namespace engine
