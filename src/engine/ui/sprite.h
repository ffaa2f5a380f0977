#pragma once
// A picture node: a texture, or a rectangle of one (a sprite frame), drawn over its content size
// with its colour, opacity, flips, blend mode and shader program. Anchor (0.5, 0.5) by default.
//
// A missing picture gives an empty sprite (nothing drawn, content size 0) and a log line; the game
// goes on.

#include <string_view>
#include <utility>
#include <vector>

#include "engine/backend/renderer.h"
#include "engine/core/node.h"
#include "engine/res/sprite_frame.h"
#include "engine/res/texture.h"
#include "engine/ui/shader_program.h"

namespace engine {

// The picture of a sprite in its content space: corners bottom-left, bottom-right, top-right,
// top-left, with their texture coordinates (flips already applied).
struct SpriteQuad {
    Vec2 position[4];
    Vec2 uv[4];
    // Content point of the quad at (fx, fy) in 0..1 across it, and its texture coordinate.
    Vec2 positionAt(Vec2 f) const;
    Vec2 uvAt(Vec2 f) const;
};

class Sprite : public Node {
  public:
    // An empty sprite (draws nothing until it gets a picture).
    static Ptr<Sprite> create();
    // The picture file, through the texture cache.
    static Ptr<Sprite> create(std::string_view file);
    // A named frame, through the sprite-frame cache.
    static Ptr<Sprite> createWithFrame(std::string_view frameName);
    static Ptr<Sprite> createWithSpriteFrame(Ptr<SpriteFrame> frame);
    static Ptr<Sprite> createWithTexture(Ptr<Texture> texture);

    Sprite();

    // Whole texture; content size becomes the texture's size.
    void setTexture(Ptr<Texture> texture);
    const Texture* texture() const { return texture_.get(); }
    const Ptr<Texture>& texturePtr() const { return texture_; }
    // A rectangle of the texture in pixels (top-left origin); `rotated` as in sprite sheets;
    // `untrimmed` is the content size (the rectangle sits at its centre plus `offset`).
    void setTextureRect(Rect rect);
    void setTextureRect(Rect rect, bool rotated, Size untrimmed, Vec2 offset = {});
    Rect textureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    void setSpriteFrame(Ptr<SpriteFrame> frame);
    // By name through the sprite-frame cache; unchanged (and logged) when absent.
    void setSpriteFrame(std::string_view frameName);
    const Ptr<SpriteFrame>& spriteFrame() const { return frame_; }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame && frame; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode blendMode() const { return blend_; }
    void setShaderProgram(Ptr<ShaderProgram> program) { program_ = std::move(program); }
    const Ptr<ShaderProgram>& shaderProgram() const { return program_; }

    // The picture's corners in content space.
    SpriteQuad quad() const;

    void draw(Renderer& renderer, const Affine& world, DrawColor displayed) override;

  private:
    Ptr<Texture> texture_;    // nullptr: nothing to draw
    Ptr<SpriteFrame> frame_;  // the frame shown, when set from one
    Rect rect_;               // texture pixels, top-left origin, size as drawn
    bool rotated_ = false;    // rect stored turned 90° clockwise in the texture
    Vec2 offset_;             // centre of rect relative to the centre of the content (y up)
    BlendMode blend_ = BlendMode::Normal;
    Ptr<ShaderProgram> program_;  // the draw effect (shadow), or none
};

// Pictures replaced by others (another language's): each old frame or texture with its new one.
struct PictureSwaps {
    std::vector<std::pair<Ptr<SpriteFrame>, Ptr<SpriteFrame>>> frames;
    std::vector<std::pair<Ptr<Texture>, Ptr<Texture>>> textures;
};
// Every sprite in the tree of `root` that shows an old picture shows its new one, at the size it
// has. A texture is swapped only for one of the same size.
void swapPictures(Node& root, const PictureSwaps& swaps);

// Draws `quad` of `texture` through `world` in the displayed colour, honouring the program.
void drawQuad(Renderer& renderer, const Texture* texture, BlendMode blend,
              const ShaderProgram* program, const Affine& world, const SpriteQuad& quad,
              DrawColor displayed);

}  // namespace engine
