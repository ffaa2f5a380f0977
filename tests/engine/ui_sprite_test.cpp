// Sprites end up as the right pixels: orientation, flips, tint, opacity, frames from sheets
// (trimmed, turned), missing pictures, shadows and frame animation.
#include <gmock/gmock.h>

#include "engine/backend_pixel_matchers.h"
#include "engine/core/actions.h"
#include "engine/io/log.h"
#include "engine/ui/animate.h"
#include "engine/ui/shader_program.h"
#include "engine/ui/sprite.h"
#include "engine/ui_scene_fixture.h"

namespace engine {
namespace {

class SpriteTest : public UiSceneTest {
  protected:
    Ptr<Sprite> quadrantSprite() {
        TextureCache::get().add("test/quadrants.png", quadrantImage());
        auto s = Sprite::create("test/quadrants.png");
        s->setPosition(200, 300);
        scene->addChild(s);
        return s;
    }
    // Colours at the centres of the four quadrants of a 64-unit sprite at (200, 300).
    void expectQuadrants(Color4B tl, Color4B tr, Color4B bl, Color4B br) {
        EXPECT_THAT(at(184, 316), Rgba(tl));
        EXPECT_THAT(at(216, 316), Rgba(tr));
        EXPECT_THAT(at(184, 284), Rgba(bl));
        EXPECT_THAT(at(216, 284), Rgba(br));
    }
};

TEST_F(SpriteTest, OrientationAndFlips) {
    auto s = quadrantSprite();
    EXPECT_EQ(s->contentSize(), Size(64, 64));
    struct Case {
        float rotation;
        bool flipX, flipY;
        Color4B tl, tr, bl, br;
    } cases[] = {
        {0, false, false, kRed, kGreen, kBlue, kWhite},
        {90, false, false, kBlue, kRed, kWhite, kGreen},
        {0, true, false, kGreen, kRed, kWhite, kBlue},
        {0, false, true, kBlue, kWhite, kRed, kGreen},
        {180, true, true, kRed, kGreen, kBlue, kWhite},  // both flips undo the half turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation << " " << c.flipX << c.flipY);
        s->setRotation(c.rotation);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        render();
        expectQuadrants(c.tl, c.tr, c.bl, c.br);
    }
}

TEST_F(SpriteTest, TintAndOpacityMultiply) {
    auto s = quadrantSprite();
    s->setColor({255, 0, 0});
    render();
    expectQuadrants(kRed, kBlack, kBlack, kRed);
    s->setColor({255, 255, 255});
    s->setOpacity(128);
    render();
    EXPECT_THAT(at(184, 316), NearRgba(Color4B{128, 0, 0, 255}, 1));
    EXPECT_THAT(at(216, 284), NearRgba(Color4B{128, 128, 128, 255}, 1));
    s->setScale(0.5f);  // 32 units wide now: the old sample points are outside
    render();
    EXPECT_THAT(at(180, 320), Rgba(kBlack));
    EXPECT_THAT(at(192, 308), NearRgba(Color4B{128, 0, 0, 255}, 1));
}

TEST_F(SpriteTest, TurnedAndTrimmedFramesDrawTheirPicture) {
    // The picture: 32x16, left half red, right half green. In the texture it is stored turned a
    // quarter clockwise at (8, 4): 16 wide, 32 tall, red on top.
    auto tex = TextureCache::get().add("test/sheet.png", paint(64, 64, [](int x, int y) {
                                           if (x < 8 || x >= 24 || y < 4 || y >= 36) return kBlue;
                                           return y < 20 ? kRed : kGreen;
                                       }));
    auto frame = make<SpriteFrame>(tex, Rect(8, 4, 32, 16), true, Vec2(2, 1), Size(40, 20));
    auto s = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(s->contentSize(), Size(40, 20));
    EXPECT_TRUE(s->isFrameDisplayed(frame.get()));
    // The trimmed rect sits at the centre of the content plus the offset.
    const SpriteQuad q = s->quad();
    EXPECT_EQ(q.position[0], Vec2(6, 3));
    EXPECT_EQ(q.position[2], Vec2(38, 19));
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 100);
    scene->addChild(s);
    render();
    EXPECT_THAT(at(110, 111), Rgba(kRed));    // content x 10: left half of the picture
    EXPECT_THAT(at(130, 111), Rgba(kGreen));  // content x 30
    EXPECT_THAT(at(103, 111), Rgba(kBlack));  // trimmed margin
    s->setFlippedX(true);  // mirrored about the content centre: the offset mirrors too
    EXPECT_EQ(s->quad().position[0], Vec2(34, 3));
    render();
    EXPECT_THAT(at(110, 111), Rgba(kGreen));  // content x 10: now the mirrored right half
    EXPECT_THAT(at(130, 111), Rgba(kRed));
    EXPECT_THAT(at(137, 111), Rgba(kBlack));  // the trimmed margin moved to the right
}

TEST_F(SpriteTest, MissingPictureGivesAnEmptySpriteAndOneLogLine) {
    resetMissingResources();
    auto s = Sprite::create("no/such/picture.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->contentSize(), Size(0, 0));
    EXPECT_EQ(s->texture(), nullptr);
    scene->addChild(s);
    render();
    EXPECT_EQ(missingResourceCount(), 1);
    auto f = Sprite::createWithFrame("no_such_frame.png");
    EXPECT_EQ(f->texture(), nullptr);
    EXPECT_EQ(missingResourceCount(), 2);
}

TEST_F(SpriteTest, ShadowProgramDrawsAHalfDarkSilhouette) {
    auto program = ShaderProgram::shadow();
    EXPECT_TRUE(program->sourcesFound()) << "shadow.vsh / shadow.fsh missing from the package";
    auto s = quadrantSprite();
    s->setShaderProgram(program);
    render({200, 100, 50, 255});
    const Color4B expected{100, 50, 25, 255};
    EXPECT_THAT(at(184, 316), NearRgba(expected, 1));
    EXPECT_THAT(at(216, 284), NearRgba(expected, 1));
    EXPECT_THAT(at(250, 300), Rgba(Color4B{200, 100, 50, 255}));
}

TEST_F(SpriteTest, AnimateStepsThroughFramesAndRepeats) {
    auto tex = TextureCache::get().add("test/strip.png", paint(30, 10, [](int x, int) {
                                           return x < 10 ? kRed : x < 20 ? kGreen : kBlue;
                                       }));
    std::vector<Ptr<SpriteFrame>> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(
            make<SpriteFrame>(tex, Rect(i * 10.0f, 0, 10, 10), false, Vec2(), Size(10, 10)));
    auto s = Sprite::createWithSpriteFrame(frames[0]);
    scene->addChild(s);
    s->runAction(repeatForever(animate(make<Animation>(frames, 0.1f))));
    const auto shown = [&] {
        for (int i = 0; i < 3; ++i) {
            if (s->isFrameDisplayed(frames[i].get())) return i;
        }
        return -1;
    };
    // Frame i shows from i/3 of the 0.3 s cycle; the cycle then starts over.
    const int expected[] = {0, 1, 2, 0, 1, 2};
    for (int step = 0; step < 6; ++step) {
        tick(0.05f);
        SCOPED_TRACE(step);
        EXPECT_EQ(shown(), expected[step]);
        tick(0.05f);
    }
}

TEST_F(SpriteTest, AnimateWithoutAnimationEndsQuietly) {
    auto s = Sprite::create();
    scene->addChild(s);
    s->runAction(animate(Ptr<Animation>()));
    tick(0.016f);
    EXPECT_EQ(s->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine
