/*
 * Draws one filled rectangle. The constructor splits the Color4B into the node's colour and
 * opacity, and draw() fills the content size with the displayed colour it is handed.
 */
#include "engine/ui/layer_color.h"

#include "engine/core/director.h"

namespace engine {

LayerColor::LayerColor(Color4B color, Size size) {
    setIgnoreAnchorPointForPosition(true);
    setContentSize(size);
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

Ptr<LayerColor> LayerColor::create(Color4B color) {
    auto layer = make<LayerColor>(color, Director::get().visibleSize());
    layer->fillVisibleArea();
    return layer;
}

Ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    return make<LayerColor>(color, Size(width, height));
}

void LayerColor::draw(Renderer& renderer, const Affine& world, DrawColor displayed) {
    const Size s = contentSize();
    // A zero or negative side leaves nothing to fill.
    if (s.width <= 0 || s.height <= 0) return;
    renderer.fillRect(world, s,
                      {displayed.color.r, displayed.color.g, displayed.color.b, displayed.opacity},
                      blend_);
}

}  // namespace engine
