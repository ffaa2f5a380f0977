// Edit boxes: a tap gives the focus, typed text respects the maximum length in characters and the
// single-line mode, backspace removes whole characters, Return ends editing, the placeholder shows
// while empty, and only one box holds the focus.
#include <gmock/gmock.h>

#include "engine/backend/text_input.h"
#include "engine/ui/edit_box.h"
#include "engine/ui_scene_fixture.h"

namespace engine {
namespace {

class EditBoxTest : public UiSceneTest {
  protected:
    Ptr<EditBox> box(Vec2 at) {
        auto b = EditBox::create({300, 45}, nullptr);
        b->setPosition(at);
        scene->addChild(b);
        return b;
    }
    void tap(Vec2 p) {
        Director::get().queueTouch(TouchPhase::Began, 0, p);
        tick(1 / 60.0f);
        Director::get().queueTouch(TouchPhase::Ended, 0, p);
        tick(1 / 60.0f);
    }
};

TEST_F(EditBoxTest, TapFocusesAndTypingFollowsTheLimits) {
    auto b = box({512, 400});
    b->setMaxLength(5);
    b->setInputMode(EditBox::InputMode::SingleLine);
    b->setPlaceHolder("code");
    EXPECT_EQ(b->shownLabel()->string(), "code");
    tap({100, 100});
    EXPECT_FALSE(b->hasFocus());
    tap({600, 410});
    ASSERT_TRUE(b->hasFocus());
    EXPECT_EQ(TextInput::get().focused(), b.get());

    std::vector<std::string> changes;
    b->onTextChanged = [&](EditBox&, const std::string& t) { changes.push_back(t); };
    TextInput::get().focused()->insertText("ab\nc");
    EXPECT_EQ(b->text(), "abc");  // single line: no line breaks
    TextInput::get().focused()->insertText("\xC3\xA9\xC3\xA9\xC3\xA9");  // three two-byte letters
    EXPECT_EQ(b->text(), "abc\xC3\xA9\xC3\xA9");                         // five characters kept
    TextInput::get().focused()->deleteBackward();
    EXPECT_EQ(b->text(), "abc\xC3\xA9");  // the whole letter went
    EXPECT_EQ(changes, (std::vector<std::string>{"abc", "abc\xC3\xA9\xC3\xA9", "abc\xC3\xA9"}));
    EXPECT_EQ(b->shownLabel()->string(), "abc\xC3\xA9");

    int returned = 0, ended = 0;
    b->onReturn = [&](EditBox&) { ++returned; };
    b->onEditingEnded = [&](EditBox&) { ++ended; };
    TextInput::get().focused()->submit();
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(b->hasFocus());
    EXPECT_EQ(TextInput::get().focused(), nullptr);
}

TEST_F(EditBoxTest, OneBoxHoldsTheFocusAndLeavingDropsIt) {
    auto a = box({512, 400});
    auto b = box({512, 200});
    int aEnded = 0;
    a->onEditingEnded = [&](EditBox&) { ++aEnded; };
    a->beginEditing();
    b->beginEditing();
    EXPECT_FALSE(a->hasFocus());
    EXPECT_EQ(aEnded, 1);
    EXPECT_EQ(TextInput::get().focused(), b.get());
    b->removeFromParent();
    EXPECT_EQ(TextInput::get().focused(), nullptr);
}

TEST_F(EditBoxTest, SetTextIsTrimmedToo) {
    auto b = box({512, 400});
    b->setMaxLength(3);
    b->setText("abcdef");
    EXPECT_EQ(b->text(), "abc");
    b->setMaxLength(0);
    b->setText("line\none");
    EXPECT_EQ(b->text(), "line\none");  // multi-line by default
}

class EditBoxClipTest : public EditBoxTest {
  protected:
    // The first and last column with ink in the band of the text, or {-1, -1}.
    std::pair<int, int> ink() {
        render();
        int first = -1, last = -1;
        for (int x = 0; x < 1024; ++x)
            for (int y = 392; y <= 408; ++y) {
                const Color4B c = at(static_cast<float>(x), static_cast<float>(y));
                if (c.r + c.g + c.b < 200) continue;
                if (first < 0) first = x;
                last = x;
                break;
            }
        return {first, last};
    }
};

TEST_F(EditBoxClipTest, ALongTextStaysInTheBoxShowingItsEnd) {
    auto b = box({512, 400});  // spans x 362 to 662
    b->setText("WW");
    const auto [shortFirst, shortLast] = ink();
    EXPECT_GE(shortFirst, 362 + 6);  // starts at the padding
    EXPECT_LT(shortLast, 450);

    b->setText(std::string(60, 'W'));
    const auto [first, last] = ink();
    EXPECT_GE(first, 362) << "nothing left of the box";
    EXPECT_LE(last, 662) << "nothing right of the box";
    EXPECT_GT(last, 662 - 20) << "the end of the text (where typing goes on) shows";
    EXPECT_LT(first, 362 + 20) << "the box is filled";

    for (int i = 0; i < 58; ++i) b->deleteBackward();
    EXPECT_EQ(ink(), std::pair(shortFirst, shortLast)) << "a shorter text comes back to the left";
}

}  // namespace
}  // namespace engine
