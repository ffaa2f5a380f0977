// Nine-slice geometry: cap insets cut the picture, corners keep their size, edges and centre
// stretch, caps shrink in proportion when the box is too small.
#include <gmock/gmock.h>

#include "engine/backend_pixel_matchers.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui_scene_fixture.h"

namespace engine {
namespace {

class NineSliceTest : public UiSceneTest {
  protected:
    // 40x40: corners red (top-left), green (top-right), blue (bottom-left), white (bottom-right)
    // within 15 px; the rest grey.
    Ptr<NineSlice> box(Rect insets) {
        TextureCache::get().add("test/box.png", paint(40, 40, [](int x, int y) {
                                    const bool l = x < 15, r = x >= 25, t = y < 15, b = y >= 25;
                                    if (t && l) return kRed;
                                    if (t && r) return kGreen;
                                    if (b && l) return kBlue;
                                    if (b && r) return kWhite;
                                    return Color4B{128, 128, 128, 255};
                                }));
        return NineSlice::create("test/box.png", insets);
    }
};

TEST_F(NineSliceTest, PiecesStretchBetweenFixedCorners) {
    auto n = box(Rect(15, 15, 10, 10));
    EXPECT_EQ(n->contentSize(), Size(40, 40));
    n->setPreferredSize({200, 60});
    const auto pieces = n->pieces();
    ASSERT_EQ(pieces.size(), 9u);
    // Bottom row first, left to right. Content y is up; picture y is down.
    const Rect areas[9] = {{0, 0, 15, 15},  {15, 0, 170, 15},  {185, 0, 15, 15},
                           {0, 15, 15, 30}, {15, 15, 170, 30}, {185, 15, 15, 30},
                           {0, 45, 15, 15}, {15, 45, 170, 15}, {185, 45, 15, 15}};
    const Rect sources[9] = {{0, 25, 15, 15}, {15, 25, 10, 15}, {25, 25, 15, 15},
                             {0, 15, 15, 10}, {15, 15, 10, 10}, {25, 15, 15, 10},
                             {0, 0, 15, 15},  {15, 0, 10, 15},  {25, 0, 15, 15}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(pieces[i].area, areas[i]) << i;
        EXPECT_EQ(pieces[i].source, sources[i]) << i;
    }
}

TEST_F(NineSliceTest, CapsShrinkWhenTheBoxIsSmallerThanThem) {
    auto n = box(Rect(15, 15, 10, 10));
    n->setPreferredSize({20, 60});  // 30 units of caps in 20
    const auto pieces = n->pieces();
    ASSERT_EQ(pieces.size(), 6u);  // the centre column has no width
    EXPECT_EQ(pieces[0].area, Rect(0, 0, 10, 15));
    EXPECT_EQ(pieces[1].area, Rect(10, 0, 10, 15));
    EXPECT_EQ(pieces[1].source, Rect(25, 25, 15, 15));
}

TEST_F(NineSliceTest, EmptyInsetsMeanTheMiddleThird) {
    auto n = box(Rect());
    n->setPreferredSize({90, 90});
    const auto pieces = n->pieces();
    ASSERT_EQ(pieces.size(), 9u);
    const float third = 40.0f / 3;
    EXPECT_FLOAT_EQ(pieces[4].source.origin.x, third);
    EXPECT_FLOAT_EQ(pieces[4].source.size.width, third);
    EXPECT_FLOAT_EQ(pieces[4].area.origin.x, third);
    EXPECT_FLOAT_EQ(pieces[4].area.size.width, 90 - 2 * third);
}

TEST_F(NineSliceTest, DrawsCornersAtTheBoxCorners) {
    auto n = box(Rect(15, 15, 10, 10));
    n->setPreferredSize({200, 60});
    n->setPosition(300, 300);  // anchor at the centre: x 200..400, y 270..330
    scene->addChild(n);
    render();
    EXPECT_THAT(at(205, 325), Rgba(kRed));
    EXPECT_THAT(at(395, 325), Rgba(kGreen));
    EXPECT_THAT(at(205, 275), Rgba(kBlue));
    EXPECT_THAT(at(395, 275), Rgba(kWhite));
    EXPECT_THAT(at(300, 300), Rgba(Color4B{128, 128, 128, 255}));
    EXPECT_THAT(at(300, 335), Rgba(kBlack));
}

}  // namespace
}  // namespace engine
