#pragma once
// A text label in a TrueType font (the system font "Arail" is DejaVu Sans). The text is drawn in
// the label's colour (setColor), one line per '\n'; with a width set, lines wrap to fit (see
// text_layout.h). Characters the font lacks come from the fallback font (Chinese).
// Anchor (0.5, 0.5) by default. Content size: the dimensions when given, else the text's extent.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/res/texture.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
  public:
    static Ptr<Label> create(std::string_view text, std::string_view font = "Arail",
                             float size = 24, Size dimensions = {},
                             TextHAlignment h = TextHAlignment::Left,
                             TextVAlignment v = TextVAlignment::Top);

    Label(std::string_view text, std::string_view font, float size, Size dimensions,
          TextHAlignment h, TextVAlignment v);

    void setString(std::string_view text);
    const std::string& string() const { return text_; }
    void setFontSize(float size);
    float fontSize() const { return size_; }
    void setFontName(std::string_view font);
    const std::string& fontName() const { return font_; }
    // 0 in either direction: that direction follows the text.
    void setDimensions(float width, float height);
    Size dimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment horizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment a);
    // A box with room for a fixed number of lines: text beyond them is cut, the last line ending
    // in "…". 0 (the default): every line shows.
    void setMaxLines(int lines);
    int maxLines() const { return maxLines_; }

    // The lines as laid out (after wrapping).
    const std::vector<std::string>& lines() const { return lines_; }
    // The rasterised text (white on transparent) at content size (at the size it was last drawn
    // when that was much smaller or larger); nullptr for empty text or no font.
    const Texture* texture() const { return texture_.get(); }

    void draw(Renderer& renderer, const Affine& world, DrawColor displayed) override;

  private:
    void relayout();
    // Draws the laid-out lines into the texture at `scale` times the label's size.
    void rasterize(float scale);

    std::string text_;
    std::string font_;
    float size_;
    Size dimensions_;
    TextHAlignment hAlign_;
    TextVAlignment vAlign_;
    int maxLines_ = 0;
    std::vector<std::string> lines_;  // laid out
    Size box_;                        // the text block's box, in design units
    float rasterScale_ = 1;           // the texture holds the box at this scale
    Ptr<Texture> texture_;            // the whole text block at box size times rasterScale_
};

}  // namespace engine
