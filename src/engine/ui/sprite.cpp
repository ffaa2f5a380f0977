#include "engine/ui/sprite.h"

#include <utility>

#include "engine/io/log.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"

namespace engine {

// Corner 0 plus shares of the edges to corners 1 and 3. Corner 2 is not read, so the quad must be
// a parallelogram; the fraction (1, 1) then lands on corner 2. Flipped corners need no special
// case.
Vec2 SpriteQuad::positionAt(Vec2 f) const {
    return position[0] + (position[1] - position[0]) * f.x + (position[3] - position[0]) * f.y;
}

Vec2 SpriteQuad::uvAt(Vec2 f) const {
    return uv[0] + (uv[1] - uv[0]) * f.x + (uv[3] - uv[0]) * f.y;
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Ptr<Sprite> Sprite::create() { return make<Sprite>(); }

Ptr<Sprite> Sprite::create(std::string_view file) {
    auto s = make<Sprite>();
    if (auto t = TextureCache::get().load(file)) s->setTexture(std::move(t));
    return s;
}

Ptr<Sprite> Sprite::createWithFrame(std::string_view frameName) {
    return createWithSpriteFrame(SpriteFrameCache::get().frame(frameName));
}

Ptr<Sprite> Sprite::createWithSpriteFrame(Ptr<SpriteFrame> frame) {
    auto s = make<Sprite>();
    if (frame) s->setSpriteFrame(std::move(frame));
    return s;
}

Ptr<Sprite> Sprite::createWithTexture(Ptr<Texture> texture) {
    auto s = make<Sprite>();
    if (texture) s->setTexture(std::move(texture));
    return s;
}

// Null empties the sprite: rectangle and content size become 0 and draw() returns early. The frame
// is dropped because the whole texture now shows.
void Sprite::setTexture(Ptr<Texture> texture) {
    texture_ = std::move(texture);
    frame_ = nullptr;
    const Size size = texture_ ? Size(static_cast<float>(texture_->width()),
                                      static_cast<float>(texture_->height()))
                               : Size();
    setTextureRect(Rect(0, 0, size.width, size.height), false, size);
}

void Sprite::setTextureRect(Rect rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(Rect rect, bool rotated, Size untrimmed, Vec2 offset) {
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    setContentSize(untrimmed);
}

void Sprite::setSpriteFrame(Ptr<SpriteFrame> frame) {
    if (!frame) return;
    texture_ = frame->texture();
    setTextureRect(frame->rect(), frame->rotated(), frame->originalSize(), frame->offset());
    // Moved last, since the lines above still read through frame.
    frame_ = std::move(frame);
}

void Sprite::setSpriteFrame(std::string_view frameName) {
    setSpriteFrame(SpriteFrameCache::get().frame(frameName));
}

void swapPictures(Node& root, const PictureSwaps& swaps) {
    if (auto* sprite = dynamic_cast<Sprite*>(&root)) {
        const Size size = sprite->contentSize();
        bool swapped = false;
        for (const auto& [old, now] : swaps.frames) {
            if (!sprite->isFrameDisplayed(old.get())) continue;
            sprite->setSpriteFrame(now);
            swapped = true;
            break;
        }
        if (!swapped && !sprite->spriteFrame()) {
            for (const auto& [old, now] : swaps.textures) {
                if (sprite->texture() != old.get() || now->width() != old->width() ||
                    now->height() != old->height())
                    continue;
                const Rect rect = sprite->textureRect();
                sprite->setTexture(now);
                sprite->setTextureRect(rect);
                swapped = true;
                break;
            }
        }
        if (swapped) sprite->setContentSize(size);
    }
    for (const auto& child : root.children()) swapPictures(*child, swaps);
}

// With content 100 wide, a rectangle 60 wide and offset 5, the picture spans x 25 to 85. Flipped
// in x, l becomes 75 and r 15: left and right swap while the texture coordinates stay, which
// mirrors the picture.
SpriteQuad Sprite::quad() const {
    SpriteQuad q;
    const Size content = contentSize();
    const float x0 = (content.width - rect_.size.width) / 2 + offset_.x;
    const float y0 = (content.height - rect_.size.height) / 2 + offset_.y;
    float l = x0, r = x0 + rect_.size.width, b = y0, t = y0 + rect_.size.height;
    // Mirroring about the content's centre keeps a trimmed picture where its untrimmed one was.
    if (isFlippedX()) {
        l = content.width - l;
        r = content.width - r;
    }
    if (isFlippedY()) {
        b = content.height - b;
        t = content.height - t;
    }
    q.position[0] = {l, b};
    q.position[1] = {r, b};
    q.position[2] = {r, t};
    q.position[3] = {l, t};

    const float tw = texture_ ? static_cast<float>(texture_->width()) : 1.0f;
    const float th = texture_ ? static_cast<float>(texture_->height()) : 1.0f;
    const float x = rect_.origin.x / tw, y = rect_.origin.y / th;
    // rect_ holds the size as drawn, so a rotated 60 by 40 picture covers 40 by 60 texels and
    // width and height trade places below.
    if (rotated_) {
        // Stored turned clockwise: the picture's left column is the stored top row.
        const float w = rect_.size.height / tw, h = rect_.size.width / th;
        q.uv[0] = {x, y};
        q.uv[1] = {x, y + h};
        q.uv[2] = {x + w, y + h};
        q.uv[3] = {x + w, y};
    } else {
        const float w = rect_.size.width / tw, h = rect_.size.height / th;
        // Texture rows count downward while content y goes up, so the bottom corners take y + h.
        q.uv[0] = {x, y + h};
        q.uv[1] = {x + w, y + h};
        q.uv[2] = {x + w, y};
        q.uv[3] = {x, y};
    }
    return q;
}

void drawQuad(Renderer& renderer, const Texture* texture, BlendMode blend,
              const ShaderProgram* program, const Affine& world, const SpriteQuad& quad,
              DrawColor displayed) {
    const Color4B color{displayed.color.r, displayed.color.g, displayed.color.b, displayed.opacity};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {world.apply(quad.position[i]), quad.uv[i], color};
    // The mode is pushed only for a program with an effect, and the pop tests the same flag to
    // keep the renderer's stack balanced.
    const bool special = program && program->drawMode() != DrawMode::Normal;
    if (special) renderer.pushDrawMode(program->drawMode());
    renderer.drawQuad(texture, blend, v);
    if (special) renderer.popDrawMode();
}

void Sprite::draw(Renderer& renderer, const Affine& world, DrawColor displayed) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    drawQuad(renderer, texture_.get(), blend_, program_.get(), world, quad(), displayed);
}

}  // namespace engine
