#pragma once
// A stretchable picture: the cap insets cut it into nine pieces; corners keep their size, edges
// stretch along one axis and the centre along both, to fill the content size. When the content is
// smaller than two caps, the caps shrink in proportion. Anchor (0.5, 0.5).
//
// Cap insets: the centre rectangle in picture pixels, from the picture's top-left corner. An empty
// rectangle means the middle third in both directions.

#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/res/sprite_frame.h"

namespace engine {

class NineSlice : public Node {
  public:
    // A named sprite frame, or else the picture file of that name. A missing picture gives an
    // empty node (logged).
    static Ptr<NineSlice> create(std::string_view picture, Rect capInsets = {});
    static Ptr<NineSlice> createWithSpriteFrame(Ptr<SpriteFrame> frame, Rect capInsets = {});

    NineSlice(Ptr<SpriteFrame> frame, Rect capInsets);

    void setCapInsets(Rect insets) { insets_ = insets; }
    Rect capInsets() const { return insets_; }
    void setPreferredSize(Size size) { setContentSize(size); }
    // The picture's own size.
    Size originalSize() const;

    struct Piece {
        Rect area;    // in content space (y up)
        Rect source;  // in picture pixels (top-left origin)
    };
    // The pieces drawn at the current size (empty ones left out), bottom row first.
    std::vector<Piece> pieces() const;

    void draw(Renderer& renderer, const Affine& world, DrawColor displayed) override;

  private:
    Ptr<SpriteFrame> frame_;
    Rect insets_;
};

}  // namespace engine
