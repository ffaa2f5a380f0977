#pragma once
// A renderer that draws nothing: logic-only tests and benchmarks. It still batches and counts, so
// draw-order and batching behaviour can be checked without pixels.

#include "engine/backend/renderer.h"

namespace engine {

class NullRenderer : public Renderer {
  public:
    NullRenderer(int width = 1024, int height = 768) : width_(width), height_(height) {}

    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }
    void resize(int width, int height);

    // Textures of the submissions of the current frame, in order (null = untextured).
    const std::vector<const Texture*>& submittedTextures() const { return submitted_; }

  protected:
    void doClear(Color4B) override { submitted_.clear(); }
    void doSubmit(const Batch& batch) override { submitted_.push_back(batch.texture); }
    void doScissor(bool, PixelRect) override {}
    void doPresent() override {}
    void doClipStencil(int) override {}
    void doClipContent(int, float, bool, PixelRect) override {}
    void doClipEnd(int) override {}

  private:
    int width_, height_;
    std::vector<const Texture*> submitted_;
};

}  // namespace engine
