/*
 * Builds a frame that spans its whole texture, untrimmed and unrotated; a null texture leaves the
 * members at their defaults.
 */
#include "engine/res/sprite_frame.h"

namespace engine {

SpriteFrame::SpriteFrame(Ptr<Texture> texture) : texture_(std::move(texture)) {
    if (texture_) {
        const Size size(static_cast<float>(texture_->width()),
                        static_cast<float>(texture_->height()));
        rect_ = Rect(0, 0, size.width, size.height);
        originalSize_ = size;
    }
}

}  // namespace engine
