/*
 * Turns an action's progress into a frame index and sets that frame on the target sprite, only
 * when the index changes.
 */
#include "engine/ui/animate.h"

#include <algorithm>
#include <cmath>

#include "engine/res/animation_cache.h"
#include "engine/ui/sprite.h"

namespace engine {

Animate::Animate(Ptr<Animation> animation)
    : ActionInterval(animation ? animation->duration() : 0), animation_(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Makes a restarted action set its frame again, even if the index equals the last one shown.
    shown_ = -1;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || !animation_ || animation_->frames().empty()) return;
    const int n = static_cast<int>(animation_->frames().size());
    // With 4 frames, t = 0.5 gives index 2; t = 1 gives 4, which the clamp brings back to 3.
    const int index = std::clamp(static_cast<int>(std::floor(t * static_cast<float>(n))), 0, n - 1);
    if (index == shown_) return;
    shown_ = index;
    sprite->setSpriteFrame(animation_->frames()[static_cast<std::size_t>(index)]);
}

Ptr<Action> animate(Ptr<Animation> animation) { return make<Animate>(std::move(animation)); }

Ptr<Action> animate(std::string_view animationName) {
    return animate(AnimationCache::get().get(animationName));
}

}  // namespace engine
