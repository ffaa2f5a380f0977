// Picture-digit labels: glyph lookup from the first character, left-to-right layout, content size,
// characters without a glyph, and the drawn pixels.
#include <gmock/gmock.h>

#include "engine/backend_pixel_matchers.h"
#include "engine/io/log.h"
#include "engine/ui/digit_label.h"
#include "engine/ui_scene_fixture.h"

namespace engine {
namespace {

// Glyph k (of 11: '0'..'9', ':') is 4x6 pixels of colour (20k, 255 - 20k, 7).
Color4B glyphColour(int k) {
    return {static_cast<std::uint8_t>(20 * k), static_cast<std::uint8_t>(255 - 20 * k), 7, 255};
}

class DigitLabelTest : public UiSceneTest {
  protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        TextureCache::get().add("test/digits.png",
                                paint(44, 6, [](int x, int) { return glyphColour(x / 4); }));
    }
};

TEST_F(DigitLabelTest, GlyphsFollowTheFirstCharacter) {
    auto label = DigitLabel::create("", "test/digits.png", 4, 6, '0');
    struct Case {
        char c;
        bool found;
        float x;
    } cases[] = {{'0', true, 0},  {'7', true, 28}, {':', true, 40},
                 {';', false, 0}, {'/', false, 0}, {'a', false, 0}};
    for (const Case& c : cases) {
        Rect r;
        EXPECT_EQ(label->glyphRect(c.c, r), c.found) << c.c;
        if (c.found) {
            EXPECT_EQ(r, Rect(c.x, 0, 4, 6)) << c.c;
        }
    }
    // Another first character shifts the whole table.
    auto shifted = DigitLabel::create("", "test/digits.png", 4, 6, '.');
    Rect r;
    ASSERT_TRUE(shifted->glyphRect('0', r));
    EXPECT_EQ(r.origin.x, 8);
}

TEST_F(DigitLabelTest, LaysOutLeftToRightAndDraws) {
    auto label = DigitLabel::create("12:3", "test/digits.png", 4, 6, '0');
    EXPECT_EQ(label->contentSize(), Size(16, 6));
    EXPECT_EQ(label->anchorPoint(), Vec2(0, 0));
    label->setPosition(100, 100);
    label->setScale(2);
    scene->addChild(label);
    render();
    const int expected[] = {1, 2, 10, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_THAT(at(100 + 8 * i + 4, 106), Rgba(glyphColour(expected[i]))) << i;
    EXPECT_THAT(at(100 + 8 * 4 + 4, 106), Rgba(kBlack));

    label->setString("9x0");  // 'x' has no glyph: its slot stays empty
    EXPECT_EQ(label->contentSize(), Size(12, 6));
    render();
    EXPECT_THAT(at(104, 106), Rgba(glyphColour(9)));
    EXPECT_THAT(at(112, 106), Rgba(kBlack));
    EXPECT_THAT(at(120, 106), Rgba(glyphColour(0)));
}

TEST_F(DigitLabelTest, GlyphRowsWrapInATallerTexture) {
    // Two rows of three 4x6 glyphs: '3' is the first glyph of the second row.
    TextureCache::get().add("test/digits2.png", paint(12, 12, [](int x, int y) {
                                return glyphColour(y / 6 * 3 + x / 4);
                            }));
    auto label = DigitLabel::create("4", "test/digits2.png", 4, 6, '0');
    Rect r;
    ASSERT_TRUE(label->glyphRect('4', r));
    EXPECT_EQ(r, Rect(4, 6, 4, 6));
    EXPECT_FALSE(label->glyphRect('6', r));
}

TEST_F(DigitLabelTest, MissingGlyphPictureKeepsTheLayout) {
    resetMissingResources();
    auto label = DigitLabel::create("123", "test/no_digits.png", 20, 25, '0');
    EXPECT_EQ(label->contentSize(), Size(60, 25));
    scene->addChild(label);
    render();
    EXPECT_EQ(missingResourceCount(), 1);
}

}  // namespace
}  // namespace engine
