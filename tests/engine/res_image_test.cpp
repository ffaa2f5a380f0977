#include <gtest/gtest.h>

#include "engine/res/image.h"
#include "engine/res/scramble.h"
#include "engine/res/texture_cache.h"
#include "res_png.h"
#include "res_temp_dir.h"

using enginetest::TempDir;

namespace {

TEST(Image, DecodesPngExactly) {
    const engine::Image src = enginetest::patternImage(13, 7);
    const std::string png = enginetest::encode(src);
    ASSERT_FALSE(png.empty());
    const auto img = engine::decodeImage(png);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 13);
    EXPECT_EQ(img->height, 7);
    EXPECT_EQ(img->rgba, src.rgba);
}

TEST(Image, DecodesJpegByContent) {
    engine::Image src = enginetest::patternImage(16, 16);
    for (std::size_t i = 3; i < src.rgba.size(); i += 4) src.rgba[i] = 255;
    const std::string jpg = enginetest::encode(src, 95);
    ASSERT_FALSE(jpg.empty());
    const auto img = engine::decodeImage(jpg);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 16);
    EXPECT_EQ(img->height, 16);
    EXPECT_EQ(img->rgba[3], 255);
    EXPECT_NEAR(img->rgba[(5 * 16 + 9) * 4], src.rgba[(5 * 16 + 9) * 4], 24);  // lossy
}

TEST(Image, RejectsGarbage) {
    const std::string png = enginetest::encode(enginetest::patternImage(8, 8));
    for (const std::string& bytes : {std::string(), std::string("hello"),
                                     png.substr(0, png.size() / 2), engine::scramble(png)}) {
        EXPECT_EQ(engine::decodeImage(bytes), std::nullopt);
    }
}

TEST(Image, ScrambledFileLoadsLikeThePlainOne) {
    TempDir dir;
    const std::string png = enginetest::encode(enginetest::patternImage(9, 5));
    TempDir::write(dir.pkg() / "img/logo.png", png);
    TempDir::write(dir.pkg() / "img/logo.zeq", engine::scramble(png));
    const auto plain = engine::loadImage("img/logo.png");
    const auto unscrambled = engine::loadImage("img/logo.zeq");
    ASSERT_TRUE(plain);
    ASSERT_TRUE(unscrambled);
    EXPECT_EQ(unscrambled->rgba, plain->rgba);
    EXPECT_EQ(unscrambled->width, plain->width);
}

TEST(Image, MissingOrBrokenPictureIsReportedOnce) {
    TempDir dir;
    TempDir::write(dir.pkg() / "broken.png", "not a picture");
    enginetest::LogCapture logs;
    const int before = engine::missingResourceCount();
    EXPECT_EQ(engine::loadImage("absent.png"), std::nullopt);
    EXPECT_EQ(engine::loadImage("absent.png"), std::nullopt);
    EXPECT_EQ(engine::loadImage("broken.png"), std::nullopt);
    EXPECT_EQ(engine::missingResourceCount(), before + 2);
    EXPECT_TRUE(logs.contains("missing resource: broken.png"));
}

TEST(TextureCache, LoadsOnceAndReleasesByName) {
    TempDir dir;
    TempDir::write(dir.pkg() / "a.png", enginetest::encode(enginetest::patternImage(4, 3)));
    auto& cache = engine::TextureCache::get();
    cache.clear();
    const auto t = cache.load("a.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 3);
    EXPECT_EQ(t->name(), "a.png");
    EXPECT_EQ(cache.load("a.png"), t);
    EXPECT_FALSE(cache.load("b.png"));
    cache.release("a.png");
    EXPECT_FALSE(cache.find("a.png"));
    EXPECT_EQ(t->referenceCount(), 1u);  // the test's own hold keeps it alive
    EXPECT_NE(cache.load("a.png"), t);
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
}

struct CountingHandle : engine::TextureHandle {
    explicit CountingHandle(int& n) : freed(n) {}
    ~CountingHandle() override { ++freed; }
    int& freed;
};

TEST(Texture, RendererHandlesGoWithTheTexture) {
    int freed = 0;
    const int rendererA = 0, rendererB = 0;
    {
        auto t = engine::make<engine::Texture>("t", enginetest::patternImage(2, 2));
        EXPECT_EQ(t->handle(&rendererA), nullptr);
        t->setHandle(&rendererA, std::make_unique<CountingHandle>(freed));
        t->setHandle(&rendererB, std::make_unique<CountingHandle>(freed));
        EXPECT_NE(t->handle(&rendererA), nullptr);
        EXPECT_NE(t->handle(&rendererA), t->handle(&rendererB));
        t->setHandle(&rendererA, std::make_unique<CountingHandle>(freed));  // replaced: old freed
        EXPECT_EQ(freed, 1);
        t->dropHandle(&rendererB);
        EXPECT_EQ(freed, 2);
        EXPECT_EQ(t->handle(&rendererB), nullptr);
    }
    EXPECT_EQ(freed, 3);
}

}  // namespace
