#pragma once
// A progress display over a sprite's picture: only a part of the picture shows, by percentage.
//
// Bar: a rectangle grows from the midpoint; the change rate says which axes grow (1) and which
// stay whole (0). Midpoint (0, 0.5) with rate (1, 0) fills left to right; (0.5, 0) with (0, 1)
// fills upward. Reversed, the bar shows what lies outside that rectangle in x.
// Radial: a sweep around the midpoint from twelve o'clock, clockwise (anticlockwise reversed).
//
// Content size: the sprite's. Anchor (0.5, 0.5). Percentage 0..100 (clamped), 0 at first.

#include <vector>

#include "engine/core/actions.h"
#include "engine/core/node.h"
#include "engine/ui/sprite.h"

namespace engine {

class ProgressTimer : public Node, public PercentageTarget {
  public:
    enum class Type { Radial, Bar };

    static Ptr<ProgressTimer> create(Ptr<Sprite> sprite);
    explicit ProgressTimer(Ptr<Sprite> sprite);

    void setType(Type type) { type_ = type; }
    Type type() const { return type_; }
    void setMidpoint(Vec2 midpoint);
    Vec2 midpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate);
    Vec2 barChangeRate() const { return rate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    float percentage() const override { return percentage_; }
    void setPercentage(float percent) override;
    Sprite* sprite() const { return sprite_.get(); }

    // The shown part in picture fractions (0..1 across the sprite's picture, y up) as triangles:
    // three points each.
    std::vector<Vec2> triangles() const;

    void draw(Renderer& renderer, const Affine& world, DrawColor displayed) override;

  private:
    std::vector<Vec2> barTriangles() const;
    std::vector<Vec2> radialTriangles() const;

    Ptr<Sprite> sprite_;
    Type type_ = Type::Radial;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    bool reverse_ = false;
    float percentage_ = 0;
};

}  // namespace engine
