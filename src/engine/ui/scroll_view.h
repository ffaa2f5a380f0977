#pragma once
// A window onto a larger container. The view's own content size is the visible window (the view
// size); the container is a child holding the scrolled nodes, and the content offset is the
// container's position relative to the view's bottom-left corner. Dragging moves the container
// along the allowed direction; after a release it glides on and slows down (inertia), and when it
// has left its range it springs back (bounce). Drawing is clipped to the view rectangle.
//
// Offsets range from (viewSize - containerSize) to 0 on each scrolled axis (for a container
// smaller than the view: from 0 to viewSize - containerSize).

#include <functional>

#include "engine/core/node.h"
#include "engine/core/touch.h"

namespace engine {

class ScrollView : public Node {
  public:
    enum class Direction { Horizontal, Vertical, Both };
    using ScrollHandler = std::function<void(ScrollView&)>;

    // Seconds of a springing-back or animated offset change.
    static constexpr float kBounceDuration = 0.15f;
    // Movement (design units) after which a touch counts as a drag rather than a tap.
    static constexpr float kDragThreshold = 8;

    // A new container (an empty node) when none is given. A given container keeps its position
    // as the content offset and is anchored at its bottom-left corner.
    static Ptr<ScrollView> create(Size viewSize, Ptr<Node> container = nullptr);

    ScrollView();

    void setViewSize(Size size) { setContentSize(size); }
    Size viewSize() const { return contentSize(); }
    void setContainer(Ptr<Node> container);
    Node* container() const { return container_.get(); }
    void setContainerSize(Size size);
    Size containerSize() const;

    void setDirection(Direction d) { direction_ = d; }
    Direction direction() const { return direction_; }
    void setBounceable(bool on) { bounceable_ = on; }
    bool isBounceable() const { return bounceable_; }
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // Whether the touches the view claims go no further (off by default, so buttons inside still
    // hear them; they can ask isTouchMoved() to tell a drag from a tap).
    void setSwallowTouches(bool swallow);
    void setClippingToBounds(bool on) { clipping_ = on; }
    bool isClippingToBounds() const { return clipping_; }

    // The container's position. Animated: glides there over kBounceDuration; otherwise at once.
    // Not clamped: callers may place the container anywhere.
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 contentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // A gamepad's focus walk scrolls the view a step when no button lies further that way (off by
    // default: a view that pages or snaps by itself keeps to its own motion).
    void setFocusScrolling(bool on) { focusScrolling_ = on; }
    bool isFocusScrolling() const { return focusScrolling_; }
    // Glides most of a view further toward `way` (x > 0 shows what lies right, y > 0 what lies
    // above), within the range; false when already at that end or not scrolled that way.
    bool step(Vec2 way);

    // Called whenever the offset changes (drag, glide, bounce, set).
    void setScrollHandler(ScrollHandler fn) { onScroll_ = std::move(fn); }

    bool isDragging() const { return dragging_; }
    // The current (or last) touch has moved past kDragThreshold.
    bool isTouchMoved() const { return touchMoved_; }
    // Gliding after a release or springing back.
    bool isScrolling() const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const Affine& parentWorld, DrawColor parentColor) override;

  private:
    bool began(const Touch& touch);
    void moved(const Touch& touch);
    void ended(const Touch& touch);
    void stopMotion();
    void relocate(bool animated);
    Vec2 clamp(Vec2 offset) const;
    Vec2 along(Vec2 v) const;  // keeps the components of the allowed direction
    void moveContainer(Vec2 offset);
    void notify();
    bool inView(Vec2 world) const;

    Ptr<Node> container_;          // child at the bottom of the draw order
    Ptr<TouchListener> listener_;  // registered while running
    ScrollHandler onScroll_;
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    bool touchEnabled_ = true;
    bool clipping_ = true;
    bool focusScrolling_ = false;
    bool dragging_ = false;  // a claimed touch is down
    bool touchMoved_ = false;
    bool gliding_ = false;    // inertia running
    bool animating_ = false;  // an offset animation running
    Vec2 animFrom_, animTo_;  // of the animation
    float animTime_ = 0, animDuration_ = 0;
    int touchId_ = -1;         // the claimed touch
    Vec2 velocity_;            // units per second while gliding
    double lastMoveTime_ = 0;  // game time of the last move
};

}  // namespace engine
