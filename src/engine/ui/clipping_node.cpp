/*
 * Draws the stencil and then the node with its children, between renderer calls that must keep
 * their order: beginClip, beginClipContent, endClip. The stencil is not added as a child, so its
 * enter, exit and cleanup calls are passed on by hand.
 */
#include "engine/ui/clipping_node.h"

#include "engine/backend/renderer.h"

namespace engine {

Ptr<ClippingNode> ClippingNode::create(Ptr<Node> stencil) {
    return make<ClippingNode>(std::move(stencil));
}

ClippingNode::ClippingNode(Ptr<Node> stencil) : stencil_(std::move(stencil)) {}

void ClippingNode::setStencil(Ptr<Node> stencil) {
    // The stencil runs (its actions and timers) while this node does.
    if (stencil_ && isRunning()) stencil_->onExit();
    stencil_ = std::move(stencil);
    if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::visit(Renderer& renderer, const Affine& parentWorld, DrawColor parentColor) {
    if (!isVisible()) return;
    if (!stencil_) {
        Node::visit(renderer, parentWorld, parentColor);
        return;
    }
    renderer.beginClip(threshold_, inverted_);
    // visit expects the parent's world transform. For the stencil that parent is this node, so its
    // own transform is multiplied in; Node::visit below gets parentWorld as it came.
    stencil_->visit(renderer, parentWorld * nodeToParent(), parentColor);
    renderer.beginClipContent();
    Node::visit(renderer, parentWorld, parentColor);
    renderer.endClip();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

}  // namespace engine
