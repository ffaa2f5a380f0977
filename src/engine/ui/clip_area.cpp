#include "engine/ui/clip_area.h"

#include "engine/ui/clipping_node.h"
#include "engine/ui/scroll_view.h"

namespace engine {

Rect clipForChildren(const Node& node, const Affine& world, const Rect& clip) {
    Rect out = clip;
    if (auto* view = dynamic_cast<const ScrollView*>(&node); view && view->isClippingToBounds())
        out = out.intersection(world.applyToBox(view->viewSize()));
    // An inverted stencil cuts a hole: what is left is no rectangle, so it keeps the whole.
    if (auto* clipper = dynamic_cast<const ClippingNode*>(&node);
        clipper && clipper->stencil() && !clipper->isInverted()) {
        const Node& s = *clipper->stencil();
        out = out.intersection((world * s.nodeToParent()).applyToBox(s.contentSize()));
    }
    return out;
}

}  // namespace engine
