#pragma once
// What of the screen a node's children can show on: a scroll view that clips to its window and a
// clipping node with a stencil cut the area down; other nodes pass it on as it is.

#include "engine/core/geometry.h"
#include "engine/core/node.h"

namespace engine {

// `world` is the node's transform to the scene; `clip` what its parent lets show (scene units).
Rect clipForChildren(const Node& node, const Affine& world, const Rect& clip);

}  // namespace engine
