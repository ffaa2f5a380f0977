/*
 * Moves a bullet by its velocity on each step and reflects it at the edges of the visible area.
 * The reflection is worked out from begin_, the position before the latest move, so begin_ has to
 * be set before the position changes. setPos() keeps the node's position, the x_ and y_ that pos()
 * reads, and the screen quarter in agreement.
 */
#include "fishing/bullet.h"

#include <cmath>

#include "core/static_func.h"
#include "engine/core/director.h"
#include "fishing/gun.h"

namespace reef {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
}

// The arguments are swapped so that up is 0: (1, 0) gives 90 and (-1, 0) gives -90.
float Bullet::angleOf(engine::Vec2 d) { return std::atan2(d.x, d.y) * kDegreesPerRadian; }

// Only x decides far outside. (600, 100) gives 1 and (100, 300) gives 3.
int Bullet::quarterOf(engine::Vec2 p) {
    if (p.x < -50 || p.x > 1074) return 0;
    if (p.x >= 512) return p.y < 300 ? 1 : 2;
    return p.y >= 300 ? 3 : 4;
}

Bullet::Bullet(int level, int target)
    : target_(target), kind_(static_cast<float>(level)), value_(Gun::costOf(level)) {}

engine::Ptr<Bullet> Bullet::create(int level, int target) {
    auto bullet = engine::Ptr<Bullet>(new Bullet(level, target));
    bullet->build();
    return bullet;
}

void Bullet::build() {
    visible_ = engine::Director::get().visibleSize();
    if (StaticFunc::isJSing)
        frameName_ = "bullet_fever_3_1.png";
    else if (StaticFunc::isBFing)
        frameName_ = "bullet_fever_2_2.png";
    else
        frameName_ = "zd" + std::to_string(static_cast<int>(kind_)) + ".png";
    sprite_ = engine::Sprite::createWithFrame(frameName_);
    addChild(sprite_);
    width_ = sprite_->contentSize().width;
    height_ = sprite_->contentSize().height;
    setPos({0, 0});
}

void Bullet::setPos(engine::Vec2 p) {
    setPosition(p);
    x_ = p.x;
    y_ = p.y;
    quarter_ = quarterOf(p);
}

void Bullet::setAngel(float angle) {
    angle_ = angle;
    setRotation(angle);
}

void Bullet::MoveBullet() {
    setBeginPos(pos());
    setPos(pos() + velocity_);
}

// Leaves begin_ alone, so step() sets it just before calling.
void Bullet::flyTo(engine::Vec2 velocity) {
    velocity_ = velocity;
    setPos(pos() + velocity_);
}

bool Bullet::step(engine::Size visible) {
    const engine::Vec2 p = pos();
    engine::Vec2 b = begin_;
    // Mirroring the begin position about p in one coordinate and flying from p toward it
    // reverses the velocity across that edge.
    bool bounced = true;
    if (p.x > visible.width && wall_ != kRight) {
        wall_ = kRight;
        b.y = 2 * p.y - b.y;
    } else if (p.y > visible.height && wall_ != kTop) {
        wall_ = kTop;
        b.x = 2 * p.x - b.x;
    } else if (p.x < 0 && wall_ != kLeft) {
        wall_ = kLeft;
        b.y = 2 * p.y - b.y;
    } else if (p.y < 0 && wall_ != kBottom) {
        wall_ = kBottom;
        b.x = 2 * p.x - b.x;
    } else {
        bounced = false;
    }
    if (bounced) {
        // At width 1024, from (1010, 100) to (1026, 112), b becomes (1010, 124) and d (-16, 12).
        // Its length is 20, so the velocity turns from (16, 12) to (-16, 12).
        const engine::Vec2 d = b - p;
        const float len = d.length();
        const engine::Vec2 u = len > 0 ? d / len : engine::Vec2{};
        setAngel(angleOf(d));
        setBeginPos(p);
        flyTo(u * kSpeed);
        return true;
    }
    if (isRunning()) MoveBullet();
    return false;
}

}  // namespace reef
