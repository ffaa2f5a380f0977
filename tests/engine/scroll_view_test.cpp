/*
 * Drives a ScrollView inside a scene with simulated fingers and frames, then checks where its
 * container ends up. Most tests queue touches on the Director and then advance frames, because
 * dragging, gliding, springing back and animated offsets are all observed frame by frame; one test
 * hands touches straight to the touch dispatcher instead. The offset is the container's position
 * within the view, so scrolling towards the far end makes x negative, and the fixture's range runs
 * from -600 to 0. The last test draws the scene with a renderer that records clip rectangles.
 */
#include "engine/ui/scroll_view.h"

#include <vector>

#include "core_fixture.h"
#include "engine/backend/null_renderer.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class ScrollViewTest : public EngineTest {
  protected:
    // A 400 x 200 horizontal view at (100, 100) over a 1000 x 200 container.
    void SetUp() override {
        EngineTest::SetUp();
        view = ScrollView::create({400, 200});
        view->setContainerSize({1000, 200});
        view->setDirection(ScrollView::Direction::Horizontal);
        view->setPosition({100, 100});
        scene->addChild(view);
    }
    // A drag of `steps` moves of `step` each, one per frame; released `hold` frames later.
    void drag(Vec2 from, Vec2 step, int steps, int hold = 0) {
        Director& d = Director::get();
        d.queueTouch(TouchPhase::Began, 0, from);
        ticks(1);
        Vec2 at = from;
        for (int i = 0; i < steps; ++i) {
            at += step;
            d.queueTouch(TouchPhase::Moved, 0, at);
            ticks(1);
        }
        // The finger rests at its last position here, so a long hold leaves no speed to glide on;
        // with `hold` at 0 the view is let go while moving.
        ticks(hold);
        d.queueTouch(TouchPhase::Ended, 0, at);
        ticks(1);
    }
    Ptr<ScrollView> view;
};

TEST_F(ScrollViewTest, OffsetRangeFollowsViewAndContainer) {
    // View size minus container size: 400 - 1000 = -600 across and 200 - 200 = 0 upwards.
    EXPECT_EQ(view->minContainerOffset(), Vec2(-600, 0));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    view->setContainerSize({300, 100});  // smaller than the view
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, 0));
    // The spare room in the view, 400 - 300 and 200 - 100, becomes the maximum, and the minimum
    // stays at zero.
    EXPECT_EQ(view->maxContainerOffset(), Vec2(100, 100));
}

TEST_F(ScrollViewTest, AGivenContainerKeepsItsPositionAsTheOffset) {
    auto strip = Node::create();
    strip->setContentSize({5018, 334});
    strip->setPosition({-726, 0});
    auto v = ScrollView::create({1024, 344}, strip);
    EXPECT_EQ(v->container(), strip.get());
    EXPECT_EQ(v->contentOffset(), Vec2(-726, 0));
    EXPECT_EQ(v->minContainerOffset(), Vec2(1024 - 5018, 0));
}

TEST_F(ScrollViewTest, DragMovesTheContainerAlongItsDirectionOnly) {
    int calls = 0;
    view->setScrollHandler([&](ScrollView&) { ++calls; });
    view->setContentOffset({-100, 0});
    drag({300, 200}, {-10, 7}, 10, 30);  // held still before release: no glide
    EXPECT_EQ(view->contentOffset(), Vec2(-200, 0));
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_FALSE(view->isScrolling());
    // One call for setContentOffset and one for each of the ten moves; the still frames and the
    // release add none.
    EXPECT_EQ(calls, 11);
}

TEST_F(ScrollViewTest, PastTheEdgeItResistsAndSpringsBackExactly) {
    Director& d = Director::get();
    d.queueTouch(TouchPhase::Began, 0, {300, 200});
    d.queueTouch(TouchPhase::Moved, 0, {400, 200});
    ticks(30);
    // 100 units of finger travel past the start edge move the container half as far.
    EXPECT_NEAR(view->contentOffset().x, 50, 1e-3);
    d.queueTouch(TouchPhase::Ended, 0, {400, 200});
    ticks(1);
    EXPECT_TRUE(view->isScrolling());
    EXPECT_GT(view->contentOffset().x, 0);
    EXPECT_LT(view->contentOffset().x, 50);
    ticks(8);  // 0.15 s at 60 frames per second since the release
    EXPECT_EQ(view->contentOffset(), Vec2(0, 0));
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, WithoutBounceTheDragStopsAtTheEdge) {
    view->setBounceable(false);
    // The finger travels 1000 units, well past the 600 the container can move.
    drag({300, 200}, {-100, 0}, 10, 30);
    EXPECT_EQ(view->contentOffset(), Vec2(-600, 0));
}

TEST_F(ScrollViewTest, AFlickGlidesOnSlowsDownAndStaysInRange) {
    drag({450, 200}, {-15, 0}, 6);  // released while moving
    const float atRelease = view->contentOffset().x;
    EXPECT_NEAR(atRelease, -90 - 15, 1e-3);  // the release frame already glides one step
    ticks(10);
    const float later = view->contentOffset().x;
    EXPECT_LT(later, atRelease - 50);
    ticks(10);
    EXPECT_LT(view->contentOffset().x - later, 0);
    // Both differences are negative, so the greater one is the shorter glide.
    EXPECT_GT(view->contentOffset().x - later, later - atRelease);  // slower than before
    ticks(300);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_GE(view->contentOffset().x, -600);
    EXPECT_LE(view->contentOffset().x, 0);
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesExactlyAfterTheBounceDuration) {
    std::vector<float> seen;
    view->setScrollHandler([&](ScrollView& v) { seen.push_back(v.contentOffset().x); });
    view->setContentOffset({-363, 0}, true);
    ticks(3);
    EXPECT_NEAR(view->contentOffset().x, -121, 1e-2);  // a third of the way
    ticks(5);
    EXPECT_GT(view->contentOffset().x, -363);
    ticks(1);
    EXPECT_EQ(view->contentOffset(), Vec2(-363, 0));
    // Nine frames make 0.15 s, with one call per frame; starting the animation adds no call of its
    // own.
    EXPECT_EQ(seen.size(), 9u);
    view->setContentOffset({-10, 0});
    EXPECT_EQ(view->contentOffset(), Vec2(-10, 0));
    // The target lies beyond the minimum of -600, so an offset set from code is not clamped to the
    // range. 0.45 s is 27 frames.
    view->setContentOffsetInDuration({-1452, 0}, 0.45f);
    ticks(27);
    EXPECT_EQ(view->contentOffset(), Vec2(-1452, 0));
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrWhileDisabledAreNotClaimed) {
    auto& t = Director::get().touches();
    // Left of and below the view, whose lower left corner is at (100, 100).
    t.began(0, {50, 50});
    t.moved(0, {10, 50});
    t.ended(0, {10, 50});
    view->setTouchEnabled(false);
    // Inside the view this time, so only the disabled state can keep the touch from scrolling it.
    t.began(1, {300, 200});
    t.moved(1, {200, 200});
    t.ended(1, {200, 200});
    EXPECT_EQ(view->contentOffset(), Vec2(0, 0));
    // Short travel is a tap, not a drag.
    view->setTouchEnabled(true);
    t.began(2, {300, 200});
    t.moved(2, {295, 200});
    EXPECT_FALSE(view->isTouchMoved());
    EXPECT_TRUE(view->isDragging());
    t.ended(2, {295, 200});
    EXPECT_FALSE(view->isDragging());
}

class ScissorLog : public NullRenderer {
  public:
    std::vector<PixelRect> rects;

  protected:
    void doScissor(bool active, PixelRect rect) override {
        // Calls that switch clipping off are left out, so the list holds one entry per clip that
        // was set.
        if (active) rects.push_back(rect);
    }
};

TEST_F(ScrollViewTest, DrawingIsClippedToTheViewRectangle) {
    ScissorLog r;
    r.beginFrame({});
    scene->visit(r, Affine::identity(), DrawColor{});
    r.endFrame();
    ASSERT_EQ(r.rects.size(), 1u);
    // Scene y grows upwards while pixel rows count from the top: the view's upper edge at 100 +
    // 200 = 300 becomes row 768 - 300 = 468.
    EXPECT_EQ(r.rects[0], (PixelRect{100, 768 - 300, 400, 200}));
}

}  // namespace
