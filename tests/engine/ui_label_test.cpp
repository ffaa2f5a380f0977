// System-font labels: "Arail" resolves to a real font, content size follows the text, lines break
// at '\n' and wrap at the given width, alignment moves the ink.
#include <gmock/gmock.h>

#include "engine/backend_pixel_matchers.h"
#include "engine/ui/label.h"
#include "engine/ui_scene_fixture.h"

namespace engine {
namespace {

class LabelTest : public UiSceneTest {
  protected:
    // Leftmost and rightmost columns (design x) with ink in the row band [y0, y1].
    std::pair<int, int> inkColumns(int y0, int y1) {
        int lo = 10000, hi = -1;
        for (int y = y0; y <= y1; ++y) {
            for (int x = 0; x < 1024; ++x) {
                if (at(static_cast<float>(x), static_cast<float>(y)).g > 100) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
        }
        return {lo, hi};
    }
};

TEST_F(LabelTest, SizeFollowsTextAndFont) {
    auto a = Label::create("Reef", "Arail", 24);
    auto b = Label::create("Reefshot", "Arail", 24);
    auto c = Label::create("Reef", "Arail", 48);
    ASSERT_NE(a->texture(), nullptr);
    EXPECT_GT(a->contentSize().width, 20);
    EXPECT_GT(b->contentSize().width, a->contentSize().width);
    EXPECT_GT(c->contentSize().height, a->contentSize().height * 1.5f);
    EXPECT_EQ(a->anchorPoint(), Vec2(0.5f, 0.5f));
    const float one = a->contentSize().height;
    a->setString("Reef\nshot");
    EXPECT_EQ(a->lines(), (std::vector<std::string>{"Reef", "shot"}));
    EXPECT_NEAR(a->contentSize().height, 2 * one, 1);
    a->setString("");
    EXPECT_EQ(a->texture(), nullptr);
    EXPECT_EQ(a->contentSize(), Size(0, 0));
}

TEST_F(LabelTest, WrapsAtTheGivenWidth) {
    auto l = Label::create("one two three four five six", "Arail", 20, {120, 0});
    EXPECT_EQ(l->contentSize().width, 120);
    ASSERT_GT(l->lines().size(), 1u);
    std::string joined;
    for (const auto& line : l->lines()) joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, "one two three four five six");
    // A single word wider than the line breaks inside.
    auto w = Label::create("abcdefghijklmnopqrstuvwxyz", "Arail", 20, {60, 0});
    EXPECT_GT(w->lines().size(), 2u);
}

TEST_F(LabelTest, AlignmentMovesTheTextInsideItsBox) {
    auto l =
        Label::create("ab", "Arail", 30, {400, 60}, TextHAlignment::Left, TextVAlignment::Center);
    l->setColor({0, 255, 0});
    l->setAnchorPoint({0, 0});
    l->setPosition(100, 300);
    scene->addChild(l);
    render();
    const auto left = inkColumns(300, 360);
    EXPECT_GE(left.first, 100);
    EXPECT_LT(left.first, 110);
    l->setHorizontalAlignment(TextHAlignment::Right);
    render();
    const auto right = inkColumns(300, 360);
    EXPECT_GT(right.second, 490);
    EXPECT_LE(right.second, 500);
    l->setHorizontalAlignment(TextHAlignment::Center);
    render();
    const auto centre = inkColumns(300, 360);
    EXPECT_NEAR((centre.first + centre.second) / 2.0, 300, 4);
}

// DejaVu Sans has no Chinese: those characters come from the fallback font, full-width (one em
// each) rather than DejaVu's narrow missing-glyph box, and on the same line as the Latin text.
TEST_F(LabelTest, ChineseComesFromTheFallbackFontInAnyLabel) {
    auto zh = Label::create("你好", "Arail", 40);
    ASSERT_NE(zh->texture(), nullptr);
    EXPECT_NEAR(zh->contentSize().width, 80, 6);
    auto mixed = Label::create("Hi 你好", "Arail", 40);
    EXPECT_EQ(mixed->lines().size(), 1u);
    EXPECT_GT(mixed->contentSize().width, zh->contentSize().width + 30);
    mixed->setColor({0, 255, 0});
    mixed->setAnchorPoint({0, 0});
    mixed->setPosition(100, 300);
    scene->addChild(mixed);
    render();
    // Ink over the whole width: the Chinese half is drawn, not left blank.
    const auto ink = inkColumns(300, 300 + static_cast<int>(mixed->contentSize().height));
    EXPECT_LT(ink.first, 110);
    EXPECT_GT(ink.second, 100 + mixed->contentSize().width - 12);
}

// Drawn at half its size (a panel scaled to a short window) the text is drawn again at that size,
// not shrunk from the big picture; its box and where its ink lies stay the same.
TEST_F(LabelTest, TextShownSmallerIsDrawnAgainAtThatSize) {
    auto holder = Node::create();
    auto l = Label::create("Reefshot 珊瑚", "Arail", 40);
    l->setColor({0, 255, 0});
    l->setAnchorPoint({0, 0});
    holder->addChild(l);
    holder->setPosition(100, 300);
    scene->addChild(holder);
    render();
    ASSERT_NE(l->texture(), nullptr);
    const int full = l->texture()->width();
    const Size box = l->contentSize();
    EXPECT_NEAR(full, box.width, 1);
    holder->setScale(0.5f);
    render();
    EXPECT_NEAR(l->texture()->width(), full / 2, 4);
    EXPECT_EQ(l->contentSize(), box);
    const auto ink = inkColumns(300, 300 + static_cast<int>(box.height / 2));
    EXPECT_LT(ink.first, 104);
    EXPECT_NEAR(ink.second, 100 + box.width / 2, 4);
    holder->setScale(1);
    render();
    EXPECT_EQ(l->texture()->width(), full);
}

TEST_F(LabelTest, AFixedNumberOfLinesCutsWithAnEllipsis) {
    auto l = Label::create("one two three four five six seven eight", "Arail", 20, {120, 0});
    const std::size_t all = l->lines().size();
    ASSERT_GT(all, 2u);
    const float tall = l->contentSize().height;
    l->setMaxLines(2);
    ASSERT_EQ(l->lines().size(), 2u);
    EXPECT_TRUE(l->lines()[1].ends_with("\xE2\x80\xA6"));
    EXPECT_NEAR(l->contentSize().height, tall * 2 / static_cast<float>(all), 1);
    l->setMaxLines(0);
    EXPECT_EQ(l->lines().size(), all);
}

}  // namespace
}  // namespace engine
