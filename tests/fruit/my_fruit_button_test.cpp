// The table's push button: press-and-hold repetition at 60 frames per second, which tags repeat
// with which event, and the pictures of its states.

#include "fruit/my_fruit_button.h"

#include "engine/ui/menu.h"
#include "engine/ui/sprite.h"
#include "fruit/fruit_fixture.h"

namespace reef::test {
namespace {

class ButtonTest : public FruitTest {
  protected:
    // A button with the given tag at the centre of the screen.
    MyFruitButton* place(int tag, bool withDisabled = true) {
        auto normal = engine::Sprite::createWithFrame("sgj_yz_4.png");
        auto pressed = engine::Sprite::createWithFrame("sgj_yz_4_d.png");
        // Counts completed presses only. Repeats while holding arrive as events and are read from
        // the fixture's log.
        auto handler = [this](engine::MenuItem&) { ++activations; };
        auto button = withDisabled ? MyFruitButton::create(
                                         normal, pressed,
                                         engine::Sprite::createWithFrame("sgj_yz_4_d.png"), handler)
                                   : MyFruitButton::create(normal, pressed, handler);
        button->setTag(tag);
        // The plain pointer stays valid after this function returns, because the scene holds the
        // menu and the menu holds the button.
        MyFruitButton* raw = button.get();
        auto menu = engine::Menu::create({button});
        menu->setPosition(512, 384);
        scene->addChild(menu);
        ticks(1);
        return raw;
    }
    static constexpr engine::Vec2 kAt{512, 384};
    int activations = 0;
};

TEST_F(ButtonTest, HoldingABetButtonForOneSecondRepeatsElevenTimesThenActsOnce) {
    place(3);
    // Delivering the press takes a tick of its own, so the loop below starts at frame 2.
    down(kAt);  // frame 1 of the hold
    int firstRepeat = 0;
    for (int frame = 2; frame <= 60; ++frame) {
        ticks(1);
        if (firstRepeat == 0 && count("REFRESHBET", "3") > 0) firstRepeat = frame;
    }
    // The press frame counts: thirty 1/60 s steps summed in single precision just pass 0.5 s.
    // Then every third frame (0.05 s).
    EXPECT_EQ(firstRepeat, 30);
    // Repeats fall on frames 30, 33 and so on up to 60, which makes (60 - 30) / 3 + 1 = 11.
    EXPECT_EQ(count("REFRESHBET", "3"), 11);
    EXPECT_EQ(activations, 0);
    up(kAt);
    EXPECT_EQ(activations, 1);
    ticks(30);
    EXPECT_EQ(count("REFRESHBET", "3"), 11);  // released: no more repeats
    // The log holds nothing but these eleven, so no other event or tag was sent along the way.
    EXPECT_EQ(static_cast<int>(events.size()), 11);
}

TEST_F(ButtonTest, ATapShorterThanHalfASecondOnlyActs) {
    place(0);
    down(kAt);
    // The press and these 28 ticks make 29 frames. The release arrives with the thirtieth, on
    // which a button still held would send its first repeat, so it must take effect before the
    // repeat does.
    ticks(28);
    up(kAt);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(activations, 1);
}

TEST_F(ButtonTest, OnlyBetButtonsAndTheRightArrowRepeat) {
    struct Case {
        int tag;
        const char* event;
    };
    for (const Case& c : std::vector<Case>{{100, "REFRESHRIGHT"},
                                           {99, nullptr},
                                           {101, nullptr},
                                           {102, nullptr},
                                           {7, "REFRESHBET"}}) {
        events.clear();
        // The previous button sits at the same spot and would otherwise take the touch as well.
        scene->removeAllChildren();
        place(c.tag);
        down(kAt);
        // With the press frame the hold lasts 61 frames, enough for eleven repeats; asking for ten
        // leaves room for rounding.
        seconds(1.0f);
        up(kAt);
        if (c.event) {
            EXPECT_GE(count(c.event, std::to_string(c.tag)), 10) << c.tag;
            // Equal counts show that the button sent only its own event with its own tag.
            EXPECT_EQ(count(c.event, std::to_string(c.tag)), static_cast<int>(events.size()));
        } else {
            EXPECT_TRUE(events.empty()) << c.tag;
        }
    }
}

TEST_F(ButtonTest, PicturesFollowPressAndEnabledState) {
    MyFruitButton* b = place(2, false);
    b->setEnabled(false);
    EXPECT_TRUE(b->normalImage()->isVisible());  // no disabled picture: the normal one stays
    EXPECT_FALSE(b->pressedImage()->isVisible());

    MyFruitButton* d = place(5);
    d->setEnabled(false);
    EXPECT_FALSE(d->normalImage()->isVisible());
    EXPECT_TRUE(d->disabledImage()->isVisible());
    d->setEnabled(true);
    EXPECT_TRUE(d->normalImage()->isVisible());
    EXPECT_FALSE(d->disabledImage()->isVisible());
    // Called directly, without a touch, so only the change of pictures and of the selecting state
    // is tested.
    d->selected();
    EXPECT_TRUE(d->getIsSelecting());
    EXPECT_TRUE(d->pressedImage()->isVisible());
    EXPECT_FALSE(d->normalImage()->isVisible());
    d->unselected();
    EXPECT_FALSE(d->getIsSelecting());
    EXPECT_TRUE(d->normalImage()->isVisible());
    EXPECT_FALSE(d->pressedImage()->isVisible());
}

TEST_F(ButtonTest, AButtonDisabledUnderTheFingerStopsRepeating) {
    MyFruitButton* b = place(1);
    down(kAt);
    // That is 37 frames with the press, so repeats have begun and the count is above zero before
    // the button is disabled.
    seconds(0.6f);
    const int before = count("REFRESHBET", "1");
    EXPECT_GT(before, 0);
    // The finger stays down: no release is sent, so disabling alone has to end the repeats.
    b->setEnabled(false);
    seconds(0.5f);
    EXPECT_EQ(count("REFRESHBET", "1"), before);
}

}  // namespace
}  // namespace reef::test
