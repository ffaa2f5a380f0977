// Line breaking without a font: every ASCII character is 10 px wide and every other one 20 px,
// so where a line ends is known exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text_layout.h"

namespace engine {
namespace {

int fixedWidth(std::string_view s) {
    int w = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto n = utf8Length(static_cast<unsigned char>(s[i]));
        w += n == 1 ? 10 : 20;
        i += n;
    }
    return w;
}

using Lines = std::vector<std::string>;

TEST(TextLayout, BreaksWhereEachLanguageAllows) {
    const struct {
        const char* why;
        const char* text;
        int width;
        Lines lines;
    } cases[] = {
        {"English breaks at spaces, none left at a line's end",
         "one two three four",
         90,
         {"one two", "three", "four"}},
        {"a word wider than the line breaks inside it",
         "abcdefghijkl",
         50,
         {"abcde", "fghij", "kl"}},
        {"Chinese breaks between any two characters",
         "一二三四五六七",
         60,
         {"一二三", "四五六", "七"}},
        {"closing punctuation stays with the character before it",
         "一二三，四五",
         60,
         {"一二", "三，四", "五"}},
        {"a closing full stop too, even at the very end", "你好世界。", 80, {"你好世", "界。"}},
        {"opening punctuation goes down with the character after it",
         "一二（三）",
         60,
         {"一二", "（三）"}},
        {"Latin words inside Chinese keep together", "获得VIP礼包", 80, {"获得VIP", "礼包"}},
        {"figures keep together", "你获得了250000金币", 120, {"你获得了", "250000金币"}},
        {"a line that fits is left alone", "short", 200, {"short"}},
        {"empty text is one empty line", "", 100, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const Lines lines = wrapParagraph(c.text, c.width, fixedWidth);
        EXPECT_EQ(lines, c.lines);
        for (const auto& l : lines) EXPECT_LE(fixedWidth(l), c.width) << l;
    }
}

TEST(TextLayout, AFixedNumberOfLinesEndsInAnEllipsisThatFits) {
    Lines lines = wrapParagraph("one two three four five six", 90, fixedWidth);
    ASSERT_GT(lines.size(), 2u);
    limitLines(lines, 2, 90, fixedWidth);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "one two");
    EXPECT_EQ(lines[1], "three\xE2\x80\xA6");
    // Chinese: the last kept line loses characters until the ellipsis fits.
    Lines zh = wrapParagraph("一二三四五六七八", 60, fixedWidth);
    limitLines(zh, 1, 60, fixedWidth);
    EXPECT_EQ(zh, Lines{"一二\xE2\x80\xA6"});
    // Nothing dropped: nothing added.
    Lines few = {"a", "b"};
    limitLines(few, 2, 60, fixedWidth);
    EXPECT_EQ(few, (Lines{"a", "b"}));
}

TEST(TextLayout, BrokenUtf8NeitherLoopsNorReadsPastTheEnd) {
    for (const std::string& text :
         {std::string("ab\xE4\xBD"), std::string("\xFF\xFE abc"), std::string("\xE4") + "x"}) {
        const Lines lines = wrapParagraph(text, 30, fixedWidth);
        std::string joined;
        for (const auto& l : lines) joined += l;
        EXPECT_FALSE(lines.empty());
        EXPECT_LE(joined.size(), text.size());
    }
}

}  // namespace
}  // namespace engine
