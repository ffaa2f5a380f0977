#pragma once
// The action that plays a frame animation on a sprite: frame i of n shows from i/n of the duration
// on; the last step shows the last frame. On a node that is not a sprite, or with no animation (a
// missing one is logged by the cache), it does nothing and ends at once.

#include "engine/core/action.h"
#include "engine/res/animation.h"

namespace engine {

class Animate : public ActionInterval {
  public:
    explicit Animate(Ptr<Animation> animation);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    const Animation* animation() const { return animation_.get(); }

  private:
    Ptr<Animation> animation_;
    int shown_ = -1;  // frame index last set, -1 before the first
};

Ptr<Action> animate(Ptr<Animation> animation);
// By name through the animation cache.
Ptr<Action> animate(std::string_view animationName);

}  // namespace engine
