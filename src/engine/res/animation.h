#pragma once
// A frame animation: sprite frames shown in order, each for the same delay.

#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/res/sprite_frame.h"

namespace engine {

class Animation : public Ref {
  public:
    Animation(std::vector<Ptr<SpriteFrame>> frames, float delayPerFrame)
        : frames_(std::move(frames)), delay_(delayPerFrame) {}

    const std::vector<Ptr<SpriteFrame>>& frames() const { return frames_; }
    float delayPerFrame() const { return delay_; }
    float duration() const { return delay_ * static_cast<float>(frames_.size()); }

  private:
    std::vector<Ptr<SpriteFrame>> frames_;
    float delay_ = 0;
};

}  // namespace engine
