/*
 * Finds the sprite frame for a picture name and converts picture pixels to texture coordinates. A
 * picture loaded from a file is wrapped in a frame too, so callers deal with one type.
 */
#include "engine/ui/picture_source.h"

#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"

namespace engine {

Ptr<SpriteFrame> pictureByName(std::string_view name) {
    auto& frames = SpriteFrameCache::get();
    if (frames.has(name)) return frames.frame(name);
    auto texture = TextureCache::get().load(name);
    return texture ? make<SpriteFrame>(std::move(texture)) : nullptr;
}

Vec2 frameUv(const SpriteFrame& frame, Vec2 p) {
    const Texture* t = frame.texture().get();
    const float tw = t ? static_cast<float>(t->width()) : 1.0f;
    const float th = t ? static_cast<float>(t->height()) : 1.0f;
    const Rect& r = frame.rect();
    // For a 20 by 10 picture stored at (0, 0), pixel (0, 10) maps to texel (0, 0) and pixel (0, 0)
    // to texel (10, 0).
    if (frame.rotated()) {
        // Stored turned clockwise: the picture's bottom-left is the stored top-left.
        return {(r.origin.x + (r.size.height - p.y)) / tw, (r.origin.y + p.x) / th};
    }
    return {(r.origin.x + p.x) / tw, (r.origin.y + p.y) / th};
}

}  // namespace engine
