/*
 * Sets a scene up so that its centred anchor steers only rotation and scale.
 */
#include "engine/core/scene.h"

#include "engine/core/director.h"

namespace engine {

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    fillVisibleArea();
}

Ptr<Scene> Scene::create() { return make<Scene>(); }

}  // namespace engine
