#pragma once
// A plain coloured rectangle: full-screen (the visible size) or of a given size. Its bottom-left
// corner sits at its position, like every layer.

#include "engine/backend/renderer.h"
#include "engine/core/node.h"

namespace engine {

class LayerColor : public Node {
  public:
    // Covers the visible area.
    static Ptr<LayerColor> create(Color4B color);
    static Ptr<LayerColor> create(Color4B color, float width, float height);

    LayerColor(Color4B color, Size size);

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode blendMode() const { return blend_; }

    void draw(Renderer& renderer, const Affine& world, DrawColor displayed) override;

  private:
    BlendMode blend_ = BlendMode::Normal;
};

}  // namespace engine
