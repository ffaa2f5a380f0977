#pragma once
// The root of what is shown. A scene covers the visible area: its content size is the visible
// size and its bottom-left corner sits at its position.

#include "engine/core/node.h"

namespace engine {

class Scene : public Node {
  public:
    Scene();
    static Ptr<Scene> create();

    // A scene whose play is aiming at a point (a fishing room): a gamepad's stick and d-pad move
    // the aim there instead of a button focus, unless a modal panel is open.
    void setAims(bool aims) { aims_ = aims; }
    bool aims() const { return aims_; }

  private:
    bool aims_ = false;
};

}  // namespace engine
