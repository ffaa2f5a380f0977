// Clipping nodes: the stencil sits in the clipping node's space, its alpha against the threshold
// decides, inverted flips it, no stencil means no clipping.
#include <gmock/gmock.h>

#include "engine/backend_pixel_matchers.h"
#include "engine/ui/clipping_node.h"
#include "engine/ui/layer_color.h"
#include "engine/ui/sprite.h"
#include "engine/ui_scene_fixture.h"

namespace engine {
namespace {

class ClippingNodeTest : public UiSceneTest {
  protected:
    // A 40x40 stencil whose left half is transparent (alpha `leftAlpha`), at the clipping node's
    // origin; the content: a red layer 200x200 around it.
    Ptr<ClippingNode> clipped(std::uint8_t leftAlpha) {
        TextureCache::get().add(
            "test/stencil.png", paint(40, 40, [leftAlpha](int x, int) {
                return Color4B{255, 255, 255, x < 20 ? leftAlpha : std::uint8_t{255}};
            }));
        auto clip = ClippingNode::create(Sprite::create("test/stencil.png"));
        auto content = LayerColor::create({255, 0, 0, 255}, 200, 200);
        content->setPosition(-100, -100);
        clip->addChild(content);
        clip->setPosition(300, 300);
        scene->addChild(clip);
        return clip;
    }
    static constexpr Color4B kBackdrop{0, 0, 80, 255};
};

TEST_F(ClippingNodeTest, ThresholdAndInversion) {
    struct Case {
        float threshold;
        bool inverted;
        Color4B left, right, outside;
    } cases[] = {
        {1.0f, false, kRed, kRed, kBackdrop},  // default: the stencil's whole quad
        {0.0f, false, kBackdrop, kRed, kBackdrop},
        {0.0f, true, kRed, kBackdrop, kRed},
    };
    auto clip = clipped(0);
    EXPECT_EQ(clip->alphaThreshold(), 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threshold << " " << c.inverted);
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        render(kBackdrop);
        EXPECT_THAT(at(290, 300), Rgba(c.left));
        EXPECT_THAT(at(310, 300), Rgba(c.right));
        EXPECT_THAT(at(350, 300), Rgba(c.outside));
    }
}

TEST_F(ClippingNodeTest, StencilMovesAndScalesWithTheNode) {
    auto clip = clipped(255);
    clip->setPosition(600, 400);
    clip->setScale(2);  // stencil now 80x80 around (600, 400)
    render(kBackdrop);
    EXPECT_THAT(at(570, 430), Rgba(kRed));
    EXPECT_THAT(at(300, 300), Rgba(kBackdrop));
    EXPECT_THAT(at(650, 400), Rgba(kBackdrop));
    // The stencil is never shown itself, and a hidden clipping node hides its content.
    clip->setVisible(false);
    render(kBackdrop);
    EXPECT_THAT(at(570, 430), Rgba(kBackdrop));
}

TEST_F(ClippingNodeTest, WithoutStencilContentIsUnclipped) {
    auto clip = clipped(255);
    clip->setStencil(nullptr);
    render(kBackdrop);
    EXPECT_THAT(at(350, 350), Rgba(kRed));
}

}  // namespace
}  // namespace engine
