#pragma once
// Text drawn from a picture font: glyphs of a fixed size side by side in a texture (row after row
// when the texture is taller than one glyph), the first glyph being `firstChar` (usually '0'). The
// text runs left to right, one glyph width per character; a character without a glyph leaves its
// slot empty. Content size: (characters x glyph width, glyph height). Anchor (0, 0) by default.

#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/res/texture.h"

namespace engine {

class DigitLabel : public Node {
  public:
    // The glyph texture comes through the texture cache; a missing one is logged and the label
    // draws nothing (its content size still follows the text).
    static Ptr<DigitLabel> create(std::string_view text, std::string_view glyphFile, int glyphWidth,
                                  int glyphHeight, char firstChar = '0');

    DigitLabel(Ptr<Texture> glyphs, int glyphWidth, int glyphHeight, char firstChar);

    void setString(std::string_view text);
    const std::string& string() const { return text_; }
    int glyphWidth() const { return glyphWidth_; }
    int glyphHeight() const { return glyphHeight_; }

    // Texture pixel rectangle (top-left origin) of the glyph for `c`; false when there is none.
    bool glyphRect(char c, Rect& out) const;

    void draw(Renderer& renderer, const Affine& world, DrawColor displayed) override;

  private:
    Ptr<Texture> glyphs_;
    int glyphWidth_, glyphHeight_;
    char firstChar_;
    std::string text_;
};

}  // namespace engine
