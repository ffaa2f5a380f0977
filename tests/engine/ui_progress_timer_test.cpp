// Progress display geometry: bars grow from their midpoint along the changing axes; radial sweeps
// run clockwise from twelve o'clock (anticlockwise reversed); drawn pixels follow.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/backend_pixel_matchers.h"
#include "engine/core/actions.h"
#include "engine/ui/progress_timer.h"
#include "engine/ui_scene_fixture.h"

namespace engine {
namespace {

// Checks a progress display first through the triangles it hands out, then through pixels. The bar
// and radial tests set up a timer, pass its triangle list to measure(), and compare the resulting
// area, bounds and centroid with values worked out by hand in the unit square. The drawing test
// puts a textured timer into the scene, renders it, samples points around its centre, and finally
// lets an action drive the percentage.
struct Shape {
    float area = 0;
    Rect bounds;
    Vec2 centroid;
};

// The centroid is the mean of the triangle centroids weighted by area, so it does not depend on
// how the shape is cut up. Taking the absolute cross product makes winding irrelevant, but
// overlapping triangles count twice.
Shape measure(const std::vector<Vec2>& tris) {
    Shape s;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    Vec2 weighted;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vec2 a = tris[i], b = tris[i + 1], c = tris[i + 2];
        const float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        s.area += area;
        weighted += (a + b + c) * (area / 3);
        for (Vec2 p : {a, b, c}) {
            minX = std::min(minX, p.x), minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
        }
    }
    // An empty or flat shape has no centroid; it keeps the default value instead of dividing by
    // zero.
    if (s.area > 0) s.centroid = weighted / s.area;
    s.bounds = tris.empty() ? Rect() : Rect(minX, minY, maxX - minX, maxY - minY);
    return s;
}

// The expected values lie in 0..1 whatever the picture's size, so an empty sprite is enough and no
// texture or scene is needed.
Ptr<ProgressTimer> timer() { return ProgressTimer::create(Sprite::create()); }

TEST(ProgressBar, GrowsFromTheMidpointAlongTheChangingAxes) {
    struct Case {
        Vec2 midpoint, rate;
        float percent;
        Rect shown;
    } cases[] = {
        {{0, 0.5f}, {1, 0}, 30, {0, 0, 0.3f, 1}},                // left to right
        {{1, 0.5f}, {1, 0}, 30, {0.7f, 0, 0.3f, 1}},             // right to left
        {{0.5f, 0}, {0, 1}, 40, {0, 0, 1, 0.4f}},                // upward
        {{0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}},  // from the middle, both ways
        {{0.9f, 0.5f}, {1, 0}, 40, {0.6f, 0, 0.4f, 1}},          // slid back inside the picture
        {{0, 0.5f}, {1, 0}, 100, {0, 0, 1, 1}},
        {{0, 0.5f}, {1, 0}, 250, {0, 0, 1, 1}},  // clamped to 100
    };
    // The bar is centred on the midpoint and then shifted to fit: 40% around x = 0.9 would span
    // 0.7 to 1.1, so it moves to 0.6 to 1. The same shift makes a midpoint of 0 grow rightwards.
    for (const Case& c : cases) {
        auto t = timer();
        t->setType(ProgressTimer::Type::Bar);
        t->setMidpoint(c.midpoint);
        t->setBarChangeRate(c.rate);
        t->setPercentage(c.percent);
        const Shape s = measure(t->triangles());
        SCOPED_TRACE(testing::Message()
                     << c.percent << "% at " << c.midpoint.x << "," << c.midpoint.y);
        EXPECT_NEAR(s.bounds.minX(), c.shown.minX(), 1e-5);
        EXPECT_NEAR(s.bounds.minY(), c.shown.minY(), 1e-5);
        EXPECT_NEAR(s.bounds.maxX(), c.shown.maxX(), 1e-5);
        EXPECT_NEAR(s.bounds.maxY(), c.shown.maxY(), 1e-5);
        // Bounds alone would accept a bar with holes; the area shows that the rectangle is filled.
        EXPECT_NEAR(s.area, c.shown.size.width * c.shown.size.height, 1e-5);
    }
    // With no percentage set the timer stands at zero, which must give no triangles at all.
    auto empty = timer();
    empty->setType(ProgressTimer::Type::Bar);
    empty->setBarChangeRate({1, 0});
    EXPECT_TRUE(empty->triangles().empty());
}

TEST(ProgressBar, ReversedShowsWhatLiesOutsideInX) {
    auto t = timer();
    t->setType(ProgressTimer::Type::Bar);
    t->setMidpoint({0.5f, 0.5f});
    t->setBarChangeRate({1, 0});
    t->setReverseDirection(true);
    t->setPercentage(40);
    const Shape s = measure(t->triangles());
    // The 40% strip around 0.5 covers 0.3 to 0.7 and is left out, so 1 - 0.4 = 0.6 remains.
    EXPECT_NEAR(s.area, 0.6f, 1e-5);
    EXPECT_NEAR(s.centroid.x, 0.5f, 1e-5);  // two strips, 0..0.3 and 0.7..1
}

TEST(ProgressRadial, SweepsClockwiseFromTwelve) {
    // With the midpoint at the centre, the square's symmetry makes these areas exact.
    struct Case {
        float percent;
        float area;
        Vec2 centroid;  // side of the sweep: x > 0.5 means the right half
    } cases[] = {
        {0, 0, {0, 0}},
        {12.5f, 0.125f, {0.6667f, 0.8333f}},
        {25, 0.25f, {0.75f, 0.75f}},
        {50, 0.5f, {0.75f, 0.5f}},
        {75, 0.75f, {0.5833f, 0.4167f}},
        {100, 1, {0.5f, 0.5f}},
    };
    // No type is set, so this relies on a new timer being radial. At 12.5% the sweep is the
    // triangle (0.5, 0.5), (0.5, 1), (1, 1), with area 0.125 and centroid (0.667, 0.833).
    for (bool reverse : {false, true}) {
        for (const Case& c : cases) {
            auto t = timer();
            t->setReverseDirection(reverse);
            t->setPercentage(c.percent);
            const Shape s = measure(t->triangles());
            SCOPED_TRACE(testing::Message() << c.percent << "% reverse " << reverse);
            EXPECT_NEAR(s.area, c.area, 1e-4);
            if (c.area > 0) {
                // Anticlockwise is the mirror image.
                EXPECT_NEAR(s.centroid.x, reverse ? 1 - c.centroid.x : c.centroid.x, 1e-3);
                EXPECT_NEAR(s.centroid.y, c.centroid.y, 1e-3);
            }
        }
    }
}

TEST(ProgressRadial, OffCentreMidpointStillCoversTheWholePictureAtFull) {
    auto t = timer();
    t->setMidpoint({0.2f, 0.7f});
    t->setPercentage(100);
    EXPECT_NEAR(measure(t->triangles()).area, 1, 1e-4);
    // The percentage measures the angle, not the area: half a turn from straight up ends straight
    // down, which here uncovers 0.8 of the picture.
    t->setPercentage(50);
    const Shape half = measure(t->triangles());
    EXPECT_GT(half.centroid.x, 0.2f);    // the right-hand side of the midpoint
    EXPECT_NEAR(half.area, 0.8f, 1e-4);  // everything right of x = 0.2
}

class ProgressDrawTest : public UiSceneTest {};

TEST_F(ProgressDrawTest, DrawsOnlyTheShownPartAndFollowsProgressTo) {
    TextureCache::get().add("test/white.png", paint(64, 64, [](int, int) { return kWhite; }));
    auto t = ProgressTimer::create(Sprite::create("test/white.png"));
    EXPECT_EQ(t->contentSize(), Size(64, 64));
    t->setPosition(200, 300);
    scene->addChild(t);
    // The picture spans x 168..232 and y 268..332, so points 16 units from the centre on both axes
    // lie mid-quarter.
    t->setPercentage(25);
    render();
    EXPECT_THAT(at(216, 316), Rgba(kWhite));  // top-right quarter
    EXPECT_THAT(at(184, 316), Rgba(kBlack));
    EXPECT_THAT(at(216, 284), Rgba(kBlack));
    // The percentage stays at 25; the change of direction alone must alter the next drawing.
    t->setReverseDirection(true);
    render();
    EXPECT_THAT(at(184, 316), Rgba(kWhite));
    EXPECT_THAT(at(216, 316), Rgba(kBlack));

    t->setReverseDirection(false);
    t->runAction(progressFromTo(1, 100, 0));
    tick(0.5f);
    EXPECT_NEAR(t->percentage(), 50, 1e-3);
    tick(0.5f);
    // Compared exactly: the action has to finish on its end value, not merely near it.
    EXPECT_EQ(t->percentage(), 0);
}

}  // namespace
}  // namespace engine
