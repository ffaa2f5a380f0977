/*
 * Checks that pictures survive encoding and decoding, that damaged data is refused, and that
 * textures are cached and freed as expected. patternImage and encode make the source pictures in
 * memory, and decodeImage works on bytes alone, while loadImage and TextureCache find files in the
 * TempDir package folder. For the PNG layout test, chunksOf and joined take a file apart and put
 * it back together so that one length or chunk can be changed. The last test counts handle
 * destructions to follow who owns them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/res/image.h"
#include "engine/res/scramble.h"
#include "engine/res/texture_cache.h"
#include "res_png.h"
#include "res_temp_dir.h"

using enginetest::TempDir;

namespace {

TEST(Image, DecodesPngExactly) {
    // Width and height differ, so swapping them would show.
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
    // JPEG stores no alpha, so the source is made opaque to match what decoding gives back.
    for (std::size_t i = 3; i < src.rgba.size(); i += 4) src.rgba[i] = 255;
    const std::string jpg = enginetest::encode(src, 95);
    ASSERT_FALSE(jpg.empty());
    const auto img = engine::decodeImage(jpg);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 16);
    EXPECT_EQ(img->height, 16);
    EXPECT_EQ(img->rgba[3], 255);
    // The index comes to 356, the red byte of the pixel at x = 9, y = 5.
    EXPECT_NEAR(img->rgba[(5 * 16 + 9) * 4], src.rgba[(5 * 16 + 9) * 4], 24);  // lossy
}

TEST(Image, RejectsGarbage) {
    const std::string png = enginetest::encode(enginetest::patternImage(8, 8));
    // Scrambled bytes are refused here because decodeImage does not unscramble; loadImage does
    // that for scrambled files.
    for (const std::string& bytes : {std::string(), std::string("hello"),
                                     png.substr(0, png.size() / 2), engine::scramble(png)}) {
        EXPECT_EQ(engine::decodeImage(bytes), std::nullopt);
    }
}

// PNG chunks as the encoder wrote them, so that single chunks can be rewritten.
struct PngChunk {
    // The stated length, kept apart from the body so that a test can make the two disagree.
    std::uint32_t length;
    std::string type;
    std::string body;  // data and CRC as they stand
};

// Splits a whole PNG from the encoder, following the stated lengths. Each chunk has 12 bytes
// around its data: length, type and CRC, four each. IHDR holds 13 bytes, so its body here is 17
// with the CRC, and the next chunk starts at 8 + 25 = 33.
std::vector<PngChunk> chunksOf(const std::string& png) {
    std::vector<PngChunk> out;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        std::uint32_t length = 0;
        // Lengths are stored high byte first, so the bytes 0, 0, 1, 2 give 258. The cast to an
        // unsigned byte stops values from 0x80 up from being sign-extended into the result.
        for (int i = 0; i < 4; ++i) length = (length << 8) | static_cast<std::uint8_t>(png[at + i]);
        out.push_back({length, png.substr(at + 4, 4), png.substr(at + 8, length + 4)});
        at += 12 + length;
    }
    return out;
}

// Writes lengths and bodies just as they stand and computes no CRC, so altered chunks reach the
// decoder as the test made them.
std::string joined(const std::vector<PngChunk>& chunks) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    for (const auto& c : chunks) {
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(c.length >> shift);
        out += c.type + c.body;
    }
    return out;
}

// A chunk whose length points past the data made the decoder read nothing for minutes: every
// such layout is refused at once, and the untouched picture still decodes.
TEST(Image, RefusesChunkLayoutsThatDoNotFitTheData) {
    const std::string png = enginetest::encode(enginetest::patternImage(6, 6));
    const auto chunks = chunksOf(png);
    ASSERT_GE(chunks.size(), 3u);
    ASSERT_EQ(chunks.front().type, "IHDR");
    ASSERT_EQ(chunks.back().type, "IEND");
    // Shows that splitting and joining lose nothing, so a refusal below comes from the change made
    // and not from the helpers.
    ASSERT_EQ(joined(chunks), png);
    ASSERT_TRUE(engine::decodeImage(joined(chunks)));

    // Inserts a chunk right after IHDR whose claimed length need not match the body given.
    const auto withAncillary = [&](std::uint32_t claimed, std::string body) {
        auto c = chunks;
        c.insert(c.begin() + 1, PngChunk{claimed, "bKGD", std::move(body)});
        return joined(c);
    };
    auto noEnd = chunks;
    noEnd.pop_back();
    auto idatTooLong = chunks;
    // One more on the length makes the data take in a CRC byte and moves the expected start of the
    // next chunk by one.
    for (auto& c : idatTooLong)
        if (c.type == "IDAT") c.length += 1;
    // The 57 bytes of the first case are 8 of signature, 25 of IHDR, 8 of chunk header and 16
    // zeros. Its length field 0x4d000000 is 1,291,845,632.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        // The attack as found: header, then one chunk claiming about 1.3 GB.
        {"a 57-byte file with a 1.3 GB chunk",
         joined({chunks.front()}) + std::string("\x4d\0\0\0bKGD", 8) + std::string(16, '\0')},
        {"a text chunk claiming 4 GB", withAncillary(0xffffffffu, "abcd")},
        {"a chunk claiming one byte more than is left",
         withAncillary(static_cast<std::uint32_t>(png.size()), "")},
        {"pixel data one byte longer than stated", joined(idatTooLong)},
        {"no end chunk", joined(noEnd)},
        {"the end chunk cut short", png.substr(0, png.size() - 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::decodeImage(c.bytes), std::nullopt);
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
    // absent.png counts once although it was asked for twice. broken.png exists but cannot be
    // decoded, and that counts as missing too.
    EXPECT_EQ(engine::missingResourceCount(), before + 2);
    EXPECT_TRUE(logs.contains("missing resource: broken.png"));
}

TEST(TextureCache, LoadsOnceAndReleasesByName) {
    TempDir dir;
    TempDir::write(dir.pkg() / "a.png", enginetest::encode(enginetest::patternImage(4, 3)));
    auto& cache = engine::TextureCache::get();
    // The cache is shared by the whole process, so it is emptied first and "a.png" is sure to be
    // loaded from this folder.
    cache.clear();
    const auto t = cache.load("a.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 3);
    EXPECT_EQ(t->name(), "a.png");
    // The second load must return the very same texture object.
    EXPECT_EQ(cache.load("a.png"), t);
    EXPECT_FALSE(cache.load("b.png"));
    cache.release("a.png");
    EXPECT_FALSE(cache.find("a.png"));
    EXPECT_EQ(t->referenceCount(), 1u);  // the test's own hold keeps it alive
    // Because t still keeps the old texture alive, its address cannot be reused, so a different
    // pointer proves a new load.
    EXPECT_NE(cache.load("a.png"), t);
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
}

// Adds one to the test's counter when destroyed. It holds a reference, so the counter must outlive
// each handle.
struct CountingHandle : engine::TextureHandle {
    explicit CountingHandle(int& n) : freed(n) {}
    ~CountingHandle() override { ++freed; }
    int& freed;
};

TEST(Texture, RendererHandlesGoWithTheTexture) {
    int freed = 0;
    // Only the addresses matter: they are the keys that tell one renderer's handle from another's.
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
        // Dropping frees the handle and also forgets it, so a later lookup gives null and not a
        // stale pointer.
        EXPECT_EQ(t->handle(&rendererB), nullptr);
    }
    // The block's end destroyed the texture and with it the one handle left, the replacement for
    // rendererA, after one was freed by replacing and one by dropping.
    EXPECT_EQ(freed, 3);
}

}  // namespace
