#pragma once
// A rectangle of a texture that draws as one picture, as sprite sheets describe them.

#include <string>
#include <utility>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/res/texture.h"

namespace engine {

class SpriteFrame : public Ref {
  public:
    // rect: in texture pixels, origin top-left, size as drawn (unrotated). rotated: the rect is
    // stored turned 90 degrees clockwise in the texture, so it covers rect.size.height x
    // rect.size.width pixels there. offset: centre of the trimmed rect relative to the centre of
    // the untrimmed picture (y up). originalSize: the untrimmed picture.
    SpriteFrame(Ptr<Texture> texture, Rect rect, bool rotated, Vec2 offset, Size originalSize)
        : texture_(std::move(texture)),
          rect_(rect),
          rotated_(rotated),
          offset_(offset),
          originalSize_(originalSize) {}
    // The whole texture as one frame.
    explicit SpriteFrame(Ptr<Texture> texture);

    const Ptr<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    bool rotated() const { return rotated_; }
    Vec2 offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }

  private:
    Ptr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
