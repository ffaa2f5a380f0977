#pragma once
// Shows its children only where its stencil (any node, drawn in this node's space but not shown)
// covers: with an alpha threshold below 1, where the stencil's alpha exceeds the threshold; at 1
// (the default), wherever the stencil draws at all. Inverted: only where it does not cover.
// Without a stencil the children draw unclipped.

#include "engine/core/node.h"

namespace engine {

class ClippingNode : public Node {
  public:
    static Ptr<ClippingNode> create(Ptr<Node> stencil = nullptr);
    explicit ClippingNode(Ptr<Node> stencil);

    void setStencil(Ptr<Node> stencil);
    Node* stencil() const { return stencil_.get(); }
    void setAlphaThreshold(float threshold) { threshold_ = threshold; }
    float alphaThreshold() const { return threshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    void visit(Renderer& renderer, const Affine& parentWorld, DrawColor parentColor) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

  private:
    Ptr<Node> stencil_;
    float threshold_ = 1.0f;
    bool inverted_ = false;
};

}  // namespace engine
