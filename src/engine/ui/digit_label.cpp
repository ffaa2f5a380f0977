/*
 * Draws a string as one textured quad per character, cut from a grid of equal cells. setString
 * stores the text and sizes the node, glyphRect finds a character's cell in pixels, and draw
 * scales that cell to texture coordinates.
 */
#include "engine/ui/digit_label.h"

#include "engine/backend/renderer.h"
#include "engine/res/texture_cache.h"

namespace engine {

Ptr<DigitLabel> DigitLabel::create(std::string_view text, std::string_view glyphFile,
                                   int glyphWidth, int glyphHeight, char firstChar) {
    auto label =
        make<DigitLabel>(TextureCache::get().load(glyphFile), glyphWidth, glyphHeight, firstChar);
    label->setString(text);
    return label;
}

// A glyph size of 0 or less becomes 1, because glyphRect divides by both.
DigitLabel::DigitLabel(Ptr<Texture> glyphs, int glyphWidth, int glyphHeight, char firstChar)
    : glyphs_(std::move(glyphs)),
      glyphWidth_(glyphWidth > 0 ? glyphWidth : 1),
      glyphHeight_(glyphHeight > 0 ? glyphHeight : 1),
      firstChar_(firstChar) {
    setContentSize({0, static_cast<float>(glyphHeight_)});
}

void DigitLabel::setString(std::string_view text) {
    text_ = text;
    setContentSize({static_cast<float>(text_.size()) * static_cast<float>(glyphWidth_),
                    static_cast<float>(glyphHeight_)});
}

bool DigitLabel::glyphRect(char c, Rect& out) const {
    if (!glyphs_) return false;
    // Going through unsigned char keeps bytes above 127 from turning negative. With 16 x 20 glyphs
    // from '0' in an 80 x 40 texture, '7' has index 7 at 5 per row: column 2, row 1, so the
    // rectangle starts at (32, 20).
    const int index = static_cast<unsigned char>(c) - static_cast<unsigned char>(firstChar_);
    const int perRow = glyphs_->width() / glyphWidth_;
    const int rows = glyphs_->height() / glyphHeight_;
    // perRow is 0 when the texture is narrower than one glyph; returning here keeps the % and /
    // below from dividing by zero.
    if (index < 0 || perRow <= 0 || index >= perRow * rows) return false;
    out = Rect(static_cast<float>(index % perRow * glyphWidth_),
               static_cast<float>(index / perRow * glyphHeight_), static_cast<float>(glyphWidth_),
               static_cast<float>(glyphHeight_));
    return true;
}

void DigitLabel::draw(Renderer& renderer, const Affine& world, DrawColor displayed) {
    if (!glyphs_ || text_.empty()) return;
    const Color4B color{displayed.color.r, displayed.color.g, displayed.color.b, displayed.opacity};
    const float tw = static_cast<float>(glyphs_->width()),
                th = static_cast<float>(glyphs_->height());
    const float gw = static_cast<float>(glyphWidth_), gh = static_cast<float>(glyphHeight_);
    for (std::size_t i = 0; i < text_.size(); ++i) {
        Rect r;
        if (!glyphRect(text_[i], r)) continue;
        const float x = static_cast<float>(i) * gw;
        const float u0 = r.minX() / tw, u1 = r.maxX() / tw, v0 = r.minY() / th, v1 = r.maxY() / th;
        // Node y runs up while texture rows run down, so the bottom corners take v1, the cell's
        // lower edge.
        const Vertex q[4] = {
            {world.apply({x, 0}), {u0, v1}, color},
            {world.apply({x + gw, 0}), {u1, v1}, color},
            {world.apply({x + gw, gh}), {u1, v0}, color},
            {world.apply({x, gh}), {u0, v0}, color},
        };
        renderer.drawQuad(glyphs_.get(), BlendMode::Normal, q);
    }
}

}  // namespace engine
