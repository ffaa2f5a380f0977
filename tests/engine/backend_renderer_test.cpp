// The software target draws through the same SDL renderer code as the window; these tests pin its
// pixels: orientation, colour, blending, shadow, scissor and stencil clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/backend/null_renderer.h"
#include "engine/backend/soft_renderer.h"
#include "engine/backend/software_target.h"
#include "engine/backend_pixel_matchers.h"
#include "engine/core/ref.h"
#include "engine/res/image.h"
#include "engine/res/texture.h"

namespace engine {
namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kClear{0, 0, 0, 0};

// A 64x64 picture in four 32x32 quadrants: red, green on top; blue, white below.
Ptr<Texture> quadrants() {
    // Pixels are appended row by row from the top, so y < 32 is the upper half of the picture.
    Image img{64, 64, {}};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const Color4B c = y < 32 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite);
            img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return make<Texture>("quadrants", std::move(img));
}

Ptr<Texture> solid(int w, int h, Color4B c) {
    Image img{w, h, {}};
    for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, c.a});
    return make<Texture>("solid", std::move(img));
}

// Square of `side` design units centred at `centre`, turned `degrees` clockwise, uv over the
// texture (mirrored when flipped).
void square(Renderer& r, const Texture* t, Vec2 centre, float side, float degrees, Color4B color,
            bool flipX = false, BlendMode blend = BlendMode::Normal) {
    // With y up, 90 degrees gives c = 0 and s = 1, which sends the top-left corner (-h, h) to (h,
    // h), the top right: a clockwise turn.
    const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    const Affine world{c, -s, s, c, centre.x, centre.y};
    const float h = side / 2;
    // Flipping swaps only the u of the left and right edges and leaves the corners in place, so
    // the picture is mirrored in its own frame before the turn applies.
    const float l = flipX ? 1.0f : 0.0f, rt = flipX ? 0.0f : 1.0f;
    // Corners run bottom-left, bottom-right, top-right, top-left. The bottom edge takes v = 1
    // because v counts down from the image's first row while design y counts up.
    const Vertex q[4] = {{world.apply({-h, -h}), {l, 1}, color},
                         {world.apply({h, -h}), {rt, 1}, color},
                         {world.apply({h, h}), {rt, 0}, color},
                         {world.apply({-h, h}), {l, 0}, color}};
    r.drawQuad(t, blend, q);
}

// Every pixel test runs on our rasteriser and on SDL's software renderer: they must agree.
class SoftwareTargetTest : public ::testing::TestWithParam<SoftwareTarget::Rasterizer> {
  protected:
    // A failed ASSERT here also keeps the test body from running, so the tests can use target
    // without checking it again.
    void SetUp() override {
        target = SoftwareTarget::create(1024, 768, GetParam());
        ASSERT_TRUE(target);
        // The design size equals the pixel size, so one design unit is one pixel and expected
        // positions can be read straight from the drawing calls.
        target->renderer().setDesignSize({1024, 768});
    }
    // Design point -> pixel (y flips).
    Color4B at(float x, float y) const {
        // Design y = 300 reads row 468. Fractions are cut off, and y must stay above 0, since y =
        // 0 would give row 768, one past the last.
        return target->pixel(static_cast<int>(x), static_cast<int>(768 - y));
    }
    std::unique_ptr<SoftwareTarget> target;
};

TEST_P(SoftwareTargetTest, QuadrantsLandWhereOrientationPutsThem) {
    auto tex = quadrants();
    // Each row names the colours as seen on screen after the flip and the turn, not by their place
    // in the texture.
    struct Case {
        float degrees;
        bool flip;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {0, false, kRed, kGreen, kBlue, kWhite},
        {90, false, kBlue, kRed, kWhite, kGreen},  // clockwise quarter turn
        {180, false, kWhite, kBlue, kGreen, kRed},
        {0, true, kGreen, kRed, kWhite, kBlue},  // mirrored left-right
        {-90, false, kGreen, kWhite, kRed, kBlue},
        {90, true, kWhite, kGreen, kBlue, kRed},  // mirrored, then turned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " deg, flip " << c.flip);
        auto& r = target->renderer();
        r.beginFrame(kBlack);
        // A side of 64 draws the 64-pixel texture at its own size; the side of 160 below enlarges
        // it 2.5 times.
        square(r, tex.get(), {200, 300}, 64, c.degrees, kWhite, c.flip);
        square(r, tex.get(), {500, 300}, 160, c.degrees, kWhite, c.flip);  // magnified
        r.endFrame();
        // k is the scale of the square being probed. Offsets of 16 * k hit the middle of each
        // quadrant, away from the seams, and 34 * k lies just past the half side of 32 * k.
        for (float k : {1.0f, 2.5f}) {
            const Vec2 o = k == 1.0f ? Vec2(200, 300) : Vec2(500, 300);
            EXPECT_THAT(at(o.x - 16 * k, o.y + 16 * k), Rgba(c.topLeft));
            EXPECT_THAT(at(o.x + 16 * k, o.y + 16 * k), Rgba(c.topRight));
            EXPECT_THAT(at(o.x - 16 * k, o.y - 16 * k), Rgba(c.bottomLeft));
            EXPECT_THAT(at(o.x + 16 * k, o.y - 16 * k), Rgba(c.bottomRight));
            EXPECT_THAT(at(o.x - 34 * k, o.y), Rgba(kBlack));  // outside the square
        }
    }
}

TEST_P(SoftwareTargetTest, TintOpacityAndBlendModes) {
    auto white = solid(4, 4, kWhite);
    auto& r = target->renderer();
    r.beginFrame({40, 40, 40, 255});
    square(r, white.get(), {100, 100}, 20, 0, {255, 128, 0, 255});    // tint
    square(r, white.get(), {200, 100}, 20, 0, {255, 255, 255, 128});  // half opacity
    // Additive adds the source to the 40-grey backdrop: red becomes 40 + 100 = 140, while green
    // and blue stay 40.
    square(r, white.get(), {300, 100}, 20, 0, {100, 0, 0, 255}, false, BlendMode::Additive);
    square(r, nullptr, {400, 100}, 20, 0, {0, 0, 200, 255});  // untextured fill
    // With alpha 0 any blending by alpha would leave the backdrop unchanged, so a red result shows
    // that Opaque copies the colour as it is.
    square(r, white.get(), {500, 100}, 20, 0, {255, 0, 0, 0}, false, BlendMode::Opaque);
    r.endFrame();
    EXPECT_THAT(at(100, 100), NearRgba(Color4B{255, 128, 0, 255}, 1));
    EXPECT_THAT(at(200, 100), NearRgba(Color4B{148, 148, 148, 255}, 2));  // 40 + (255-40)/2
    EXPECT_THAT(at(300, 100), NearRgba(Color4B{140, 40, 40, 255}, 1));
    EXPECT_THAT(at(400, 100), Rgba(Color4B{0, 0, 200, 255}));
    EXPECT_THAT(at(500, 100), NearRgba(Color4B{255, 0, 0, 0}, 0));  // replaces, alpha included
}

TEST_P(SoftwareTargetTest, ShadowIsADarkHalfTransparentSilhouette) {
    // Opaque left column, transparent right column: only the covered part darkens.
    Image img{2, 1, {255, 255, 0, 255, 255, 255, 0, 0}};
    auto tex = make<Texture>("half", std::move(img));
    auto& r = target->renderer();
    r.beginFrame({200, 200, 200, 255});
    // Shadow mode must win over the square's own yellow colour and its Additive blend, which could
    // only brighten the backdrop.
    r.pushDrawMode(DrawMode::Shadow);
    square(r, tex.get(), {100, 100}, 40, 0, {255, 255, 255, 255}, false, BlendMode::Additive);
    r.popDrawMode();
    square(r, tex.get(), {300, 100}, 40, 0, kWhite);  // after the pop: drawn normally
    r.endFrame();
    // The square spans x 80..120, so x = 90 falls in the opaque texel and x = 110 in the
    // transparent one. Half-opaque black over 200 leaves 100.
    EXPECT_THAT(at(90, 100), NearRgba(Color4B{100, 100, 100, 255}, 1));
    EXPECT_THAT(at(110, 100), Rgba(Color4B{200, 200, 200, 255}));
    EXPECT_THAT(at(290, 100), Rgba(Color4B{255, 255, 0, 255}));
}

TEST_P(SoftwareTargetTest, ScissorsNestByIntersection) {
    auto& r = target->renderer();
    r.beginFrame(kBlack);
    r.pushScissor(Rect(100, 100, 100, 100));
    r.pushScissor(Rect(150, 50, 100, 100));  // overlap: x 150..200, y 100..150
    // This square spans x 50..350 and y 0..300, more than both scissors, so only the scissors
    // limit what shows.
    square(r, nullptr, {200, 150}, 300, 0, kRed);
    r.popScissor();
    // It spans x 115..125, outside the inner scissor, and would stay black if the pop had not
    // dropped that one.
    square(r, nullptr, {120, 180}, 10, 0, kGreen);  // inside the outer scissor only
    r.popScissor();
    r.endFrame();
    EXPECT_THAT(at(175, 125), Rgba(kRed));
    // This point lies in the outer scissor but left of the inner one; the next lies in the outer
    // but above the inner. Red at either would mean the inner rectangle had replaced the outer or
    // been ignored.
    EXPECT_THAT(at(125, 125), Rgba(kBlack));
    EXPECT_THAT(at(175, 175), Rgba(kBlack));
    EXPECT_THAT(at(120, 180), Rgba(kGreen));
}

// A design area of another shape than the target (a window beyond the widest shape) is drawn
// centred at one scale, and nothing lands in the bands beside it.
TEST_P(SoftwareTargetTest, AWiderTargetPadsTheDesignArea) {
    auto& r = target->renderer();
    r.setDesignSize({512, 768});  // half as wide: bands of 256 pixels left and right
    r.beginFrame(kBlack);
    square(r, nullptr, {256, 384}, 2000, 0, kRed);  // far bigger than the area
    r.endFrame();
    EXPECT_THAT(target->pixel(100, 384), Rgba(kBlack));
    EXPECT_THAT(target->pixel(1000, 384), Rgba(kBlack));
    EXPECT_THAT(target->pixel(260, 10), Rgba(kRed));
    EXPECT_THAT(target->pixel(763, 760), Rgba(kRed));
    EXPECT_EQ(r.toPixels({0, 768}), Vec2(256, 0));
    EXPECT_EQ(r.toPixels({512, 0}), Vec2(768, 768));
}

// Stencil: a 40x40 square whose left half is transparent, at (300, 300); content: a red square
// covering it and beyond.
class ClipTest : public SoftwareTargetTest {
  protected:
    // Draws one full frame in the order a clip needs: beginClip, the stencil shapes,
    // beginClipContent, the content, endClip. Only the alpha of stencilAlphaLeft is used; the
    // right texel is fully opaque in every case.
    void drawClipped(float threshold, bool inverted, Color4B stencilAlphaLeft) {
        Image img{2, 1, {0, 0, 0, stencilAlphaLeft.a, 0, 0, 0, 255}};
        // Drawing passes the renderer a raw pointer and quads may be batched, so this reference
        // keeps the texture alive until after endFrame.
        auto stencil = make<Texture>("stencil", std::move(img));
        auto& r = target->renderer();
        r.beginFrame({0, 0, 80, 255});
        r.beginClip(threshold, inverted);
        square(r, stencil.get(), {300, 300}, 40, 0, kWhite);
        r.beginClipContent();
        square(r, nullptr, {300, 300}, 100, 0, kRed);
        r.endClip();
        r.endFrame();
    }
    static constexpr Color4B kBackdrop{0, 0, 80, 255};
};

TEST_P(ClipTest, ContentShowsOnlyWhereStencilAlphaExceedsThreshold) {
    // Alpha is compared as a fraction: 100 / 255 is about 0.39, so it fails threshold 0.5, while
    // 10 passes threshold 0. Inverting shows the content where the stencil fails, which includes
    // everything outside the stencil quad.
    struct Case {
        float threshold;
        bool inverted;
        std::uint8_t leftAlpha;
        Color4B left, right, outside;
    } cases[] = {
        {0.0f, false, 0, kBackdrop, kRed, kBackdrop},
        {0.0f, false, 10, kRed, kRed, kBackdrop},
        {0.5f, false, 100, kBackdrop, kRed, kBackdrop},
        {1.0f, false, 0, kRed, kRed, kBackdrop},  // threshold 1: the whole stencil quad
        {0.0f, true, 0, kRed, kBackdrop, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << " inverted " << c.inverted
                                        << " alpha " << int(c.leftAlpha));
        drawClipped(c.threshold, c.inverted, {0, 0, 0, c.leftAlpha});
        // The stencil spans 280..320 both ways and the content 250..350. So 290 and 310 probe the
        // two stencil halves, and 340 is covered by content but not by the stencil.
        EXPECT_THAT(at(290, 300), Rgba(c.left));
        EXPECT_THAT(at(310, 300), Rgba(c.right));
        EXPECT_THAT(at(340, 300), Rgba(c.outside));
        EXPECT_THAT(at(300, 340), Rgba(c.outside));
    }
}

TEST_P(ClipTest, AdditiveContentBlendsWithTheRealBackdrop) {
    auto& r = target->renderer();
    r.beginFrame({0, 0, 80, 255});
    r.beginClip(0, false);
    square(r, nullptr, {300, 300}, 40, 0, kWhite);
    r.beginClipContent();
    // The clipped content has to blend with what is already in the target: red 0 + 100 and blue 80
    // + 0 give (100, 0, 80). Blending against an empty layer would lose the blue, and a visible
    // white stencil would saturate all three.
    square(r, nullptr, {300, 300}, 100, 0, {100, 0, 0, 255}, false, BlendMode::Additive);
    r.endClip();
    r.endFrame();
    EXPECT_THAT(at(300, 300), NearRgba(Color4B{100, 0, 80, 255}, 1));
    EXPECT_THAT(at(340, 300), Rgba(kBackdrop));
}

TEST_P(ClipTest, NestedClipsIntersect) {
    auto& r = target->renderer();
    r.beginFrame(kBlack);
    r.beginClip(0, false);
    square(r, nullptr, {300, 300}, 40, 0, kWhite);  // x 280..320
    r.beginClipContent();
    // The inner clip opens inside the outer one's content, so its stencil is itself clipped by the
    // outer clip. Each beginClip needs its own endClip, innermost first.
    r.beginClip(0, false);
    square(r, nullptr, {320, 300}, 40, 0, kWhite);  // x 300..340
    r.beginClipContent();
    square(r, nullptr, {300, 300}, 200, 0, kGreen);
    r.endClip();
    r.endClip();
    r.endFrame();
    // x = 310 is in both stencils, 290 only in the outer and 330 only in the inner, so green may
    // appear just in 300..320.
    EXPECT_THAT(at(310, 300), Rgba(kGreen));
    EXPECT_THAT(at(290, 300), Rgba(kBlack));
    EXPECT_THAT(at(330, 300), Rgba(kBlack));
}

TEST_P(ClipTest, EmptyStencilHidesAllContent) {
    auto& r = target->renderer();
    r.beginFrame(kBlack);
    r.beginClip(0, false);
    // No stencil was drawn, so no pixel has alpha above the threshold. Treating an empty stencil
    // as "no clip" would let the green square through.
    r.beginClipContent();
    square(r, nullptr, {300, 300}, 200, 0, kGreen);
    r.endClip();
    r.endFrame();
    EXPECT_THAT(at(300, 300), Rgba(kBlack));
}

INSTANTIATE_TEST_SUITE_P(Rasterizers, SoftwareTargetTest,
                         testing::Values(SoftwareTarget::Rasterizer::Own,
                                         SoftwareTarget::Rasterizer::Sdl));
// gtest does not pass an instantiation on to derived fixtures, so ClipTest needs its own to run on
// both rasterisers.
INSTANTIATE_TEST_SUITE_P(Rasterizers, ClipTest,
                         testing::Values(SoftwareTarget::Rasterizer::Own,
                                         SoftwareTarget::Rasterizer::Sdl));

TEST(DesignMapping, WholeDesignAreaFillsTheTarget) {
    auto target = SoftwareTarget::create(512, 300);
    ASSERT_TRUE(target);
    auto& r = target->renderer();
    r.setDesignSize({1024, 600});
    r.beginFrame(kBlack);
    square(r, nullptr, {1014, 590}, 20, 0, kRed);  // top-right corner of the design area
    r.endFrame();
    // The scale is one half: the square's x 1004..1024 and y 580..600 become columns 502..511 and
    // rows 0..9. Column 509 is inside and column 500 just left of it.
    EXPECT_THAT(target->pixel(509, 2), Rgba(kRed));
    EXPECT_THAT(target->pixel(500, 2), Rgba(kBlack));
}

TEST(Batching, SameTextureAndBlendShareOneSubmission) {
    NullRenderer r;
    auto a = solid(1, 1, kWhite), b = solid(1, 1, kRed);
    r.beginFrame(kBlack);
    for (int i = 0; i < 10; ++i) square(r, a.get(), {100, 100}, 10, 0, kWhite);
    square(r, b.get(), {100, 100}, 10, 0, kWhite);
    square(r, b.get(), {100, 100}, 10, 0, kWhite, false, BlendMode::Additive);
    square(r, a.get(), {100, 100}, 10, 0, kWhite);
    r.endFrame();
    // A batch ends when the texture or the blend mode changes: ten quads of a, one of b, one of b
    // additive, one of a. The last quad cannot join the first ten without changing the draw order.
    // Thirteen quads make 26 triangles.
    EXPECT_EQ(r.batchCount(), 4);
    EXPECT_EQ(r.triangleCount(), 26);
    const std::vector<const Texture*> expected{a.get(), b.get(), b.get(), a.get()};
    EXPECT_EQ(r.submittedTextures(), expected);
}

TEST(OwnRasterizer, ThreadedBigBatchesMatchSmallOnes) {
    // 300 turned, tinted, half-transparent squares: once as one big batch (split across threads),
    // once as one batch per square (alternating two identical textures), same pixels.
    auto a = quadrants(), b = quadrants();
    // Renders the scene into a target of its own and returns copies of the pixels with the batch
    // count, since the target is gone once the lambda ends.
    const auto draw = [&](bool alternate) {
        auto target = SoftwareTarget::create(1024, 768);
        auto& r = target->renderer();
        r.setDesignSize({1024, 768});
        r.beginFrame(kBlack);
        for (int i = 0; i < 300; ++i) {
            // Both textures hold the same picture, so alternating them changes where batches break
            // but not what is drawn.
            const Texture* t = (alternate && i % 2) ? b.get() : a.get();
            // The multipliers scatter the squares over the target with many overlaps, so drawing
            // order matters too. The green tint wraps past 255: square 256 gets 0 again.
            square(r, t, {static_cast<float>(i * 37 % 1000), static_cast<float>(i * 53 % 760)}, 60,
                   static_cast<float>(i * 13), {255, static_cast<std::uint8_t>(i), 200, 180});
        }
        r.endFrame();
        std::vector<Color4B> pixels;
        for (int y = 0; y < 768; ++y) {
            for (int x = 0; x < 1024; ++x) pixels.push_back(target->pixel(x, y));
        }
        return std::make_pair(pixels, r.batchCount());
    };
    const auto [big, oneBatch] = draw(false);
    const auto [small, manyBatches] = draw(true);
    // These counts prove that the two runs really took different paths; otherwise equal pixels
    // would say nothing about batching.
    EXPECT_EQ(oneBatch, 1);
    EXPECT_GT(manyBatches, 250);
    ASSERT_EQ(big.size(), small.size());
    std::size_t differing = 0;
    // Counting mismatches yields one number on failure instead of up to 786432 separate messages.
    for (std::size_t i = 0; i < big.size(); ++i) differing += !(big[i] == small[i]);
    EXPECT_EQ(differing, 0u);
}

TEST(OwnRasterizer, ThreadedSingleThreadedAndByteOrdersGiveTheSamePixels) {
    // Every kind of triangle, big enough batches to be shared out: turned, tinted, translucent
    // sprites of a texture with soft alpha; additive glows; colour gradients; an opaque block; a
    // clip; a scissor. Drawn on one thread, on seven, and into BGRA bytes.
    Image soft{37, 23, {}};
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 37; ++x) {
            // Red reaches at most 36 * 7 = 252 and blue 22 * 11 = 242, so both fit a byte. Alpha
            // is wrapped by the modulo, which mixes soft ramps with sudden jumps; the first row
            // and column are fully transparent.
            soft.rgba.insert(soft.rgba.end(), {static_cast<std::uint8_t>(x * 7), 90,
                                               static_cast<std::uint8_t>(y * 11),
                                               static_cast<std::uint8_t>((x * y * 5) % 256)});
        }
    }
    auto sprite = make<Texture>("soft", std::move(soft));
    auto blocks = quadrants();
    const auto draw = [&](SoftRenderer::Options options) {
        std::vector<std::uint8_t> pixels(1024 * 768 * 4);
        // The renderer draws straight into this buffer, 1024 * 4 bytes per row. The buffer is
        // declared first so that it outlives the renderer.
        SoftRenderer r(pixels.data(), 1024, 768, 1024 * 4, options);
        r.setDesignSize({1024, 768});
        r.beginFrame({30, 60, 90, 255});
        for (int i = 0; i < 400; ++i) {
            // Sides run from 40 to 89 and alpha from 100 to 255, and every third sprite is
            // mirrored.
            square(
                r, sprite.get(),
                {static_cast<float>(i * 37 % 1000), static_cast<float>(i * 53 % 760)},
                40.0f + static_cast<float>(i % 50), static_cast<float>(i * 13),
                {255, static_cast<std::uint8_t>(i), 200, static_cast<std::uint8_t>(100 + i % 156)},
                i % 3 == 0);
        }
        for (int i = 0; i < 40; ++i) {
            square(r, blocks.get(),
                   {static_cast<float>(i * 97 % 1000), static_cast<float>(i * 71 % 760)}, 90,
                   static_cast<float>(i * 29), {200, 120, 255, 160}, false, BlendMode::Additive);
        }
        // Untextured, so the uv stay empty. Colour and alpha both vary between the corners, unlike
        // the squares, which have one colour at all four.
        const Vertex gradient[] = {{{0, 0}, {}, {255, 0, 0, 255}},
                                   {{1024, 100}, {}, {0, 255, 0, 128}},
                                   {{300, 768}, {}, {0, 0, 255, 30}}};
        const int tri[] = {0, 1, 2};
        r.drawTriangles(nullptr, BlendMode::Normal, gradient, tri);
        square(r, blocks.get(), {700, 400}, 300, 10, kWhite, false, BlendMode::Opaque);
        r.pushScissor(Rect(100, 100, 500, 300));
        square(r, sprite.get(), {300, 250}, 600, 33, {255, 255, 255, 200});
        r.popScissor();
        r.beginClip(0.5f, false);
        // Here the sprite's uneven alpha is the stencil, so the 0.5 threshold cuts a ragged clip
        // shape rather than a plain rectangle.
        square(r, sprite.get(), {600, 300}, 400, 0, kWhite);
        r.beginClipContent();
        square(r, blocks.get(), {600, 300}, 500, 45, kWhite);
        r.endClip();
        r.endFrame();
        return pixels;
    };
    const auto one = draw({1, SoftRenderer::ByteOrder::Rgba});
    const auto seven = draw({7, SoftRenderer::ByteOrder::Rgba});
    auto bgra = draw({7, SoftRenderer::ByteOrder::Bgra});
    // Swapping the first and third byte of each pixel turns BGRA into RGBA, so the buffers can be
    // compared byte for byte.
    for (std::size_t i = 0; i < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);

    std::size_t drawn = 0, threadDiffers = 0, orderDiffers = 0;
    for (std::size_t i = 0; i < one.size(); i += 4) {
        // Counts pixels that no longer have the background colour. Requiring more than half of
        // them keeps three blank pictures from passing as equal.
        drawn += !(one[i] == 30 && one[i + 1] == 60 && one[i + 2] == 90);
        // The end is written &one[i] + 4 because for the last pixel one[i + 4] would index past
        // the vector.
        threadDiffers += !std::equal(&one[i], &one[i] + 4, &seven[i]);
        orderDiffers += !std::equal(&one[i], &one[i] + 4, &bgra[i]);
    }
    EXPECT_GT(drawn, 1024u * 768u / 2);
    EXPECT_EQ(threadDiffers, 0u);
    EXPECT_EQ(orderDiffers, 0u);
}

TEST(SoftwareTargetPng, SavesAReadablePicture) {
    auto target = SoftwareTarget::create(64, 32);
    ASSERT_TRUE(target);
    target->renderer().setDesignSize({64, 32});
    target->renderer().beginFrame(kGreen);
    target->renderer().endFrame();
    const auto path = std::filesystem::temp_directory_path() / "rs_backend_shot.png";
    ASSERT_TRUE(target->savePng(path));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is removed before the checks, so a failing one does not leave it behind.
    std::filesystem::remove(path);
    const auto img = decodeImage(bytes);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 64);
    EXPECT_EQ(img->height, 32);
    // Byte (5 * 64 + 7) * 4 = 1308 starts the pixel at column 7, row 5; adding 1 picks its green
    // channel.
    EXPECT_EQ(img->rgba[(5 * 64 + 7) * 4 + 1], 255);
    EXPECT_EQ(img->rgba[(5 * 64 + 7) * 4 + 0], 0);
    // A path that cannot be written must be reported through the return value.
    EXPECT_FALSE(target->savePng("/nonexistent-dir/shot.png"));
}

}  // namespace
}  // namespace engine
