#pragma once
// One shot in flight: a sprite that moves a fixed step every frame and bounces off the four edges
// of the screen, or (rapid fire) flies straight at the locked fish. Ordinary bullets never expire:
// they bounce until they hit a fish or the scene ends.

#include <string>

#include "engine/core/node.h"
#include "engine/ui/sprite.h"

namespace reef {

class Bullet : public engine::Node {
  public:
    // Units per frame of an ordinary bullet; homing bullets fly 1.5 times as fast.
    static constexpr float kSpeed = 20;
    static constexpr float kHomingSpeed = 1.5f * kSpeed;
    // A homing bullet closer than this to its target hits it.
    static constexpr float kHomingReach = 30;

    // Edge a bullet bounced off last; it cannot bounce on the same edge until it has bounced on
    // another one, so a bullet still beyond an edge is not turned twice.
    enum Wall : unsigned char { kNoWall = 0, kRight = 1, kTop = 2, kLeft = 3, kBottom = 4 };

    // A bullet of a cannon level; target -1 for an ordinary bullet, else the locked fish's index.
    // The freeze and rapid-fire skills give it their own picture.
    static engine::Ptr<Bullet> create(int level, int target);

    // Moves to the point and takes the screen quarter there (the same quarters as fish).
    void setPos(engine::Vec2 p);
    engine::Vec2 pos() const { return {x_, y_}; }
    void setAngel(float angle);
    float angle() const { return angle_; }
    // One step with the current velocity; the begin position remembers where it came from.
    void MoveBullet();
    // New velocity, then one step with it.
    void flyTo(engine::Vec2 velocity);
    // An ordinary bullet's frame: bounce off the edge it is beyond (one per frame), else move.
    // Returns true when it bounced.
    bool step(engine::Size visible);

    unsigned char getWallState() const { return wall_; }
    void setWallState(unsigned char wall) { wall_ = wall; }
    engine::Vec2 getBeginPos() const { return begin_; }
    void setBeginPos(engine::Vec2 p) { begin_ = p; }
    engine::Vec2 velocity() const { return velocity_; }

    int target() const { return target_; }
    bool homing() const { return target_ != -1; }
    // The level it was fired at; the hit picture may change it (skills).
    float kind() const { return kind_; }
    void setKind(float kind) { kind_ = kind; }
    // Coins one shot of its level costs: the value handed to the capture rule.
    int value() const { return value_; }
    int quarter() const { return quarter_; }
    float spriteWidth() const { return width_; }
    float spriteHeight() const { return height_; }
    // Reach of the bullet in the hit test.
    float reach() const { return height_ / 3; }
    const std::string& frameName() const { return frameName_; }

    // Angle in degrees clockwise from straight up of a direction.
    static float angleOf(engine::Vec2 direction);
    // Quarter 1..4 of a point (right-bottom, right-top, left-top, left-bottom), 0 far outside.
    static int quarterOf(engine::Vec2 p);

  protected:
    Bullet(int level, int target);

  private:
    void build();

    unsigned char wall_ = kNoWall;        // edge bounced off last
    engine::Vec2 begin_;                  // position before the latest move
    engine::Vec2 velocity_;               // added on every move
    engine::Ptr<engine::Sprite> sprite_;  // the picture, at (0, 0)
    int target_ = -1;                     // locked fish index, -1 for ordinary bullets
    float kind_ = 1;                      // cannon level (the net and burst follow it)
    float width_ = 0, height_ = 0;        // the sprite's content size
    float angle_ = 0;                     // degrees
    float x_ = 0, y_ = 0;                 // position
    int value_ = 0;                       // coins of one shot of its level
    int quarter_ = 0;                     // screen quarter 0..4
    std::string frameName_;               // "zd%d.png" or a skill picture
    void visibleSizeChanged(engine::Size, engine::Size to) override { visible_ = to; }
    engine::Size visible_;  // visible size at creation
};

}  // namespace reef
