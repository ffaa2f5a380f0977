/*
 * Stretches one sprite frame over the content size as a grid of up to nine quads. pieces() pairs
 * each area of the content with the picture pixels that fill it, and draw() sends the areas
 * through the world transform and the pixels through frameUv(). The grid is worked out afresh on
 * each draw, so a new size or new insets need no further call.
 */
#include "engine/ui/nine_slice.h"

#include "engine/backend/renderer.h"
#include "engine/ui/picture_source.h"

namespace engine {

Ptr<NineSlice> NineSlice::create(std::string_view picture, Rect capInsets) {
    return createWithSpriteFrame(pictureByName(picture), capInsets);
}

Ptr<NineSlice> NineSlice::createWithSpriteFrame(Ptr<SpriteFrame> frame, Rect capInsets) {
    return make<NineSlice>(std::move(frame), capInsets);
}

NineSlice::NineSlice(Ptr<SpriteFrame> frame, Rect capInsets)
    : frame_(std::move(frame)), insets_(capInsets) {
    setAnchorPoint({0.5f, 0.5f});
    // Starts unstretched. A null frame gives size zero, for which pieces() is empty.
    setContentSize(originalSize());
}

Size NineSlice::originalSize() const { return frame_ ? frame_->rect().size : Size(); }

std::vector<NineSlice::Piece> NineSlice::pieces() const {
    std::vector<Piece> out;
    const Size pic = originalSize();
    const Size size = contentSize();
    if (pic.width <= 0 || pic.height <= 0 || size.width <= 0 || size.height <= 0) return out;
    Rect centre = insets_;
    // Catches the default insets: a 90 by 60 picture gets the centre (30, 20, 30, 20).
    if (centre.size.width <= 0 || centre.size.height <= 0) {
        centre = Rect(pic.width / 3, pic.height / 3, pic.width / 3, pic.height / 3);
    }
    // Picture cuts (x right, y down) and the matching content cuts (x right, y up).
    const float left = centre.minX(), right = pic.width - centre.maxX();
    const float top = centre.minY(), bottom = pic.height - centre.maxY();
    // Caps that do not fit share the space in proportion. With caps of 30 and 30 in a width of 40,
    // kx is 2/3, both shrink to 20 and the middle column has no width left, so the loop drops it.
    const float kx = left + right > size.width ? size.width / (left + right) : 1.0f;
    const float ky = top + bottom > size.height ? size.height / (top + bottom) : 1.0f;
    const float px[4] = {0, left, pic.width - right, pic.width};
    const float py[4] = {pic.height, pic.height - bottom, top, 0};  // bottom row first
    const float cx[4] = {0, left * kx, size.width - right * kx, size.width};
    const float cy[4] = {0, bottom * ky, size.height - top * ky, size.height};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect area(cx[col], cy[row], cx[col + 1] - cx[col], cy[row + 1] - cy[row]);
            // py falls while cy rises, so the source's top edge is py[row + 1] and its height
            // stays positive.
            const Rect source(px[col], py[row + 1], px[col + 1] - px[col], py[row] - py[row + 1]);
            if (area.size.width <= 0 || area.size.height <= 0 || source.size.width <= 0 ||
                source.size.height <= 0) {
                continue;
            }
            out.push_back({area, source});
        }
    }
    return out;
}

void NineSlice::draw(Renderer& renderer, const Affine& world, DrawColor displayed) {
    if (!frame_ || !frame_->texture()) return;
    const Color4B color{displayed.color.r, displayed.color.g, displayed.color.b, displayed.opacity};
    for (const Piece& p : pieces()) {
        const Rect& a = p.area;
        const Rect& s = p.source;
        // Corners run from bottom-left counter-clockwise. The area's minY goes with the source's
        // maxY because the two y axes point opposite ways.
        const Vertex q[4] = {
            {world.apply({a.minX(), a.minY()}), frameUv(*frame_, {s.minX(), s.maxY()}), color},
            {world.apply({a.maxX(), a.minY()}), frameUv(*frame_, {s.maxX(), s.maxY()}), color},
            {world.apply({a.maxX(), a.maxY()}), frameUv(*frame_, {s.maxX(), s.minY()}), color},
            {world.apply({a.minX(), a.maxY()}), frameUv(*frame_, {s.minX(), s.minY()}), color},
        };
        renderer.drawQuad(frame_->texture().get(), BlendMode::Normal, q);
    }
}

}  // namespace engine
