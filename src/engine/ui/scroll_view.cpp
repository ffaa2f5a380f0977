#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/renderer.h"
#include "engine/core/director.h"

namespace engine {

namespace {
// Per 1/60 s frame, the glide keeps this share of its speed.
constexpr float kDecelerationPerFrame = 0.95f;
// Below this speed (units per second) a glide ends.
constexpr float kStopSpeed = 60;
// A release this long after the last move starts no glide.
constexpr double kGlideWindow = 0.1;
}  // namespace

// The callbacks hold a bare this, so the listener is registered only from onEnter() to onExit().
// The empty container made here, with setContainer() refusing null, lets the other methods use
// container_ unchecked.
ScrollView::ScrollView() {
    listener_ = TouchListener::create();
    listener_->onBegan = [this](const Touch& t) { return began(t); };
    listener_->onMoved = [this](const Touch& t) { moved(t); };
    listener_->onEnded = [this](const Touch& t) { ended(t); };
    listener_->onCancelled = [this](const Touch& t) { ended(t); };
    setContainer(Node::create());
}

Ptr<ScrollView> ScrollView::create(Size viewSize, Ptr<Node> container) {
    auto view = make<ScrollView>();
    view->setViewSize(viewSize);
    if (container) view->setContainer(std::move(container));
    return view;
}

void ScrollView::setContainer(Ptr<Node> container) {
    if (!container) return;
    if (container_) removeChild(container_.get());
    container_ = std::move(container);
    // Its position is the content offset, so it keeps the one it has; its corner is the origin.
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint({0, 0});
    addChild(container_);
}

void ScrollView::setContainerSize(Size size) { container_->setContentSize(size); }
Size ScrollView::containerSize() const { return container_->contentSize(); }

void ScrollView::setSwallowTouches(bool swallow) { listener_->swallow = swallow; }

Vec2 ScrollView::contentOffset() const { return container_->position(); }

// Uses the scaled container size. A view 300 wide over a container 1000 wide gives -700, or -1700
// at scale 2; over one 200 wide it gives 0, and maxContainerOffset() gives 100.
Vec2 ScrollView::minContainerOffset() const {
    const Size v = viewSize(), c = containerSize();
    return {std::min(0.0f, v.width - c.width * container_->scaleX()),
            std::min(0.0f, v.height - c.height * container_->scaleY())};
}

Vec2 ScrollView::maxContainerOffset() const {
    const Size v = viewSize(), c = containerSize();
    return {std::max(0.0f, v.width - c.width * container_->scaleX()),
            std::max(0.0f, v.height - c.height * container_->scaleY())};
}

bool ScrollView::step(Vec2 way) {
    constexpr float kStepShare = 0.6f;  // of the view: what showed at the edge stays in sight
    const Size v = viewSize();
    const Vec2 from = animating_ ? animTo_ : contentOffset();
    const Vec2 to =
        clamp(from - along({way.x * v.width * kStepShare, way.y * v.height * kStepShare}));
    if (std::fabs(to.x - from.x) < 0.5f && std::fabs(to.y - from.y) < 0.5f) return false;
    setContentOffset(to, true);
    return true;
}

Vec2 ScrollView::along(Vec2 v) const {
    switch (direction_) {
        case Direction::Horizontal:
            return {v.x, 0};
        case Direction::Vertical:
            return {0, v.y};
        case Direction::Both:
            break;
    }
    return v;
}

// An axis that does not scroll passes through unchanged. The lower end is at most 0 and the upper
// at least 0, so std::clamp gets ordered bounds.
Vec2 ScrollView::clamp(Vec2 offset) const {
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 out = offset;
    if (direction_ != Direction::Vertical) out.x = std::clamp(offset.x, lo.x, hi.x);
    if (direction_ != Direction::Horizontal) out.y = std::clamp(offset.y, lo.y, hi.y);
    return out;
}

void ScrollView::moveContainer(Vec2 offset) {
    if (offset == container_->position()) return;
    container_->setPosition(offset);
    notify();
}

void ScrollView::notify() {
    if (!onScroll_) return;
    // The handler may drop the last other reference to the view or replace itself through
    // setScrollHandler(); the held reference and the copied function last until the call returns.
    Ptr<ScrollView> hold = share(this);
    ScrollHandler fn = onScroll_;
    fn(*this);
}

void ScrollView::stopMotion() {
    gliding_ = false;
    animating_ = false;
    velocity_ = {};
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    stopMotion();
    moveContainer(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    stopMotion();
    if (seconds <= 0) {
        moveContainer(offset);
        return;
    }
    animating_ = true;
    animFrom_ = contentOffset();
    animTo_ = offset;
    animTime_ = 0;
    animDuration_ = seconds;
}

bool ScrollView::isScrolling() const { return gliding_ || animating_; }

void ScrollView::relocate(bool animated) {
    const Vec2 target = clamp(contentOffset());
    if (target == contentOffset()) return;
    setContentOffset(target, animated);
}

bool ScrollView::inView(Vec2 world) const {
    const Vec2 local = convertToNodeSpace(world);
    const Size s = viewSize();
    return local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height;
}

bool ScrollView::began(const Touch& touch) {
    if (!touchEnabled_ || dragging_) return false;
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    if (!inView(touch.location)) return false;
    // Catches a glide or spring-back under the finger; if the container is then out of range,
    // ended() sends it back.
    stopMotion();
    dragging_ = true;
    touchMoved_ = false;
    touchId_ = touch.id;
    lastMoveTime_ = Director::get().gameTime();
    return true;
}

void ScrollView::moved(const Touch& touch) {
    if (!dragging_ || touch.id != touchId_) return;
    const Vec2 delta =
        along(convertToNodeSpace(touch.location) - convertToNodeSpace(touch.previous));
    // Measured from where the touch began, so slow drags add up. The flag outlives the release,
    // until the next claimed touch.
    if (along(convertToNodeSpace(touch.location) - convertToNodeSpace(touch.start)).length() >
        kDragThreshold)
        touchMoved_ = true;
    const Vec2 now = contentOffset();
    Vec2 next = now + delta;
    // Without bounce the drag stops at the edge. With it, from offset 0 and an upper end of 0, a
    // delta of 20 moves 10.
    if (!bounceable_) {
        next = clamp(next);
    } else if (!(clamp(next) == next)) {
        next = now + delta * 0.5f;  // resistance past the edge
    }
    const double t = Director::get().gameTime();
    // Moves within one frame can carry the same game time; the floor of 1/60 s avoids dividing by
    // zero, so 10 units read as 600 per second.
    const double dt = std::max(t - lastMoveTime_, 1.0 / 60);
    velocity_ = (next - now) / static_cast<float>(dt);
    lastMoveTime_ = t;
    moveContainer(next);
}

void ScrollView::ended(const Touch& touch) {
    if (!dragging_ || touch.id != touchId_) return;
    dragging_ = false;
    touchId_ = -1;
    // A finger that rests before lifting sends no moves, so velocity_ is stale and must not start
    // a glide.
    const bool recent = Director::get().gameTime() - lastMoveTime_ <= kGlideWindow;
    if (touchMoved_ && recent && velocity_.length() >= kStopSpeed &&
        clamp(contentOffset()) == contentOffset()) {
        gliding_ = true;
        return;
    }
    velocity_ = {};
    relocate(true);
}

void ScrollView::update(float dt) {
    if (animating_) {
        animTime_ += dt;
        if (animTime_ + 1e-5f >= animDuration_) {
            // Cleared before the move, so an animation started by the scroll handler is not
            // cancelled here.
            animating_ = false;
            moveContainer(animTo_);
        } else {
            // Linear, so a timed scroll covers equal distances in equal times.
            moveContainer(animFrom_ + (animTo_ - animFrom_) * (animTime_ / animDuration_));
        }
        return;
    }
    if (!gliding_) return;
    Vec2 next = contentOffset() + velocity_ * dt;
    // The exponent makes slowing independent of frame rate: a 1/30 s step keeps 0.95 squared,
    // about 0.90.
    velocity_ = velocity_ * std::pow(kDecelerationPerFrame, dt * 60);
    const bool outside = !(clamp(next) == next);
    if (outside && !bounceable_) next = clamp(next);
    moveContainer(next);
    // With bounce, the step past the edge stands and relocate() animates back; without it, next
    // was clamped and relocate() finds nothing to do.
    if (outside || velocity_.length() < kStopSpeed) {
        gliding_ = false;
        velocity_ = {};
        relocate(true);
    }
}

void ScrollView::onEnter() {
    Node::onEnter();
    Director::get().touches().addListener(listener_, this);
    scheduleUpdate();
}

void ScrollView::onExit() {
    Director::get().touches().removeListener(listener_.get());
    unscheduleUpdate();
    // The removed listener will not hear the release, and a drag left set would make began()
    // refuse later touches.
    dragging_ = false;
    touchId_ = -1;
    Node::onExit();
}

void ScrollView::visit(Renderer& renderer, const Affine& parentWorld, DrawColor parentColor) {
    if (!isVisible()) return;
    if (!clipping_) {
        Node::visit(renderer, parentWorld, parentColor);
        return;
    }
    const Affine world = parentWorld * nodeToParent();
    const Size s = viewSize();
    renderer.pushScissor(world.applyToBox(s));
    Node::visit(renderer, parentWorld, parentColor);
    renderer.popScissor();
}

}  // namespace engine
