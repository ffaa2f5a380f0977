#pragma once
// The root of what is shown. A scene covers the visible area: its content size is the visible
// size and its bottom-left corner sits at its position.

#include "engine/core/node.h"

namespace engine {

class Scene : public Node {
  public:
    Scene();
    static Ptr<Scene> create();
};

}  // namespace engine
