// The room carousel: where it opens, snapping, taps on the neighbours and the centre, and entry.
#include "hall/game_hall_layer1.h"

#include <gtest/gtest.h>

#include "hall/hall_fixture.h"

namespace reef::test {
namespace {

// Distance between neighbouring rooms on the strip. Room k is centred when the strip stands at -kP
// * (k - 1): room 1 at 0, room 3 at -2 * kP.
constexpr float kP = GameHallLayer1::kPitch;

class CarouselTest : public HallTest {
  protected:
    // Only the pointer is replaced: an earlier carousel stays in the scene, so a test that opens
    // several removes each one before the next. The unlocked count must be stored before create,
    // as it decides the opening room.
    GameHallLayer1* open(int unlocked) {
        engine::Settings::get().setInt("unlockRoomNum", unlocked);
        carousel = GameHallLayer1::create();
        scene->addChild(carousel);
        seconds(0.3f);
        return carousel.get();
    }
    // The scroll view's position doubles as the tap point of the centred room; its neighbours lie
    // one kP to either side.
    engine::Vec2 centre() const { return carousel->scrollView()->position(); }
    engine::Ptr<GameHallLayer1> carousel;
};

TEST_F(CarouselTest, OpensOnTheHighestUnlockedRoom) {
    for (int u : {1, 5, 12}) {
        open(u);
        EXPECT_EQ(carousel->currentRoom(), u);
        EXPECT_TRUE(carousel->isRaised());
        // With u = 5 the strip has to stand at -4 * kP.
        EXPECT_FLOAT_EQ(carousel->strip()->positionX(), -kP * static_cast<float>(u - 1));
        EXPECT_FLOAT_EQ(carousel->card(u)->scale(), 1.0f);
        EXPECT_EQ(carousel->card(u)->color(), (engine::Color3B{250, 250, 250}));
        // The lock picture has to agree with the unlock state: with u = 5, rooms 1 to 5 have no
        // child with the lock tag and rooms 6 to 12 have one.
        for (int r = 1; r <= 12; ++r) {
            EXPECT_EQ(carousel->isUnlocked(r), r <= u) << r;
            EXPECT_EQ(carousel->card(r)->getChildByTag(GameHallLayer1::kLockTag) != nullptr, r > u);
        }
        carousel->removeFromParent();
    }
    EXPECT_FLOAT_EQ(carousel->margin(), -32);
    EXPECT_EQ(centre(), (engine::Vec2{512, 0.55f * 768}));
}

TEST_F(CarouselTest, HalfWaySnapsByTheDirectionOfTheLastSwipe) {
    struct Case {
        float endDx;  // of the last touch
        int room;
    };
    // At -2.5 * kP the strip is exactly between room 3 (-2 * kP) and room 4 (-3 * kP), so distance
    // cannot decide. A swipe to the left or one without movement goes on to room 4, a swipe to the
    // right goes back to room 3.
    for (const Case& c : {Case{-20, 4}, Case{20, 3}, Case{0, 4}}) {
        open(12);
        // The touch goes straight to the carousel, so the scroll view does not move the strip.
        engine::Touch t;
        t.location = {300, 400};
        carousel->touchBegan(t);
        t.location.x += c.endDx;
        carousel->touchEnded(t);
        carousel->hall_room_moveDown();
        // Running actions would move the strip away from the position set by hand on the next
        // line, so they are stopped first.
        carousel->strip()->stopAllActions();
        carousel->strip()->setPositionX(-2.5f * kP);
        ticks(1);
        EXPECT_EQ(carousel->currentRoom(), c.room) << c.endDx;
        // The room is already chosen after one frame; the strip needs this time to slide the
        // remaining half pitch.
        seconds(0.25f);
        EXPECT_FLOAT_EQ(carousel->strip()->positionX(), -kP * static_cast<float>(c.room - 1));
        carousel->removeFromParent();
    }
}

TEST_F(CarouselTest, DragBeyondEitherEndComesBack) {
    open(12);
    // 200 lies to the right of room 1's place at 0, and -12 * kP lies one pitch beyond room 12's
    // place at -11 * kP. The chosen room has to be held within 1 to 12.
    for (float x : {200.0f, -12 * kP}) {
        carousel->hall_room_moveDown();
        carousel->strip()->stopAllActions();
        carousel->strip()->setPositionX(x);
        carousel->hall_gengzheng();
        EXPECT_EQ(carousel->currentRoom(), x > 0 ? 1 : 12);
    }
}

TEST_F(CarouselTest, ATapMovesLessThanSeven) {
    struct Case {
        float dx;
        int room;  // after the touch
    };
    // The touch starts on the right neighbour of room 2. A shift of 6 in either direction is still
    // a tap and moves to room 3; a shift of 7 is a drag too short to change the room.
    for (const Case& c : {Case{6, 3}, Case{-6, 3}, Case{7, 2}}) {
        open(2);
        const engine::Vec2 right = centre() + engine::Vec2{kP, 0};
        swipe(right, right + engine::Vec2{c.dx, 0});
        seconds(0.8f);
        EXPECT_EQ(carousel->currentRoom(), c.room) << c.dx;
        carousel->removeFromParent();
    }
}

TEST_F(CarouselTest, NeighbourTapsMoveOneRoomAndStopAtTheEnds) {
    open(1);
    const engine::Vec2 left = centre() - engine::Vec2{kP, 0};
    const engine::Vec2 right = centre() + engine::Vec2{kP, 0};
    tap(left);  // room 1 has no left neighbour
    seconds(0.8f);
    EXPECT_EQ(carousel->currentRoom(), 1);
    EXPECT_FLOAT_EQ(carousel->strip()->positionX(), 0);
    tap(right);
    seconds(0.8f);
    EXPECT_EQ(carousel->currentRoom(), 2);
    EXPECT_FLOAT_EQ(carousel->strip()->positionX(), -kP);
    EXPECT_TRUE(carousel->isRaised());
    tap(left);
    seconds(0.8f);
    EXPECT_EQ(carousel->currentRoom(), 1);
    carousel->removeFromParent();

    open(12);
    tap(right);  // room 12 has no right neighbour
    seconds(0.8f);
    EXPECT_EQ(carousel->currentRoom(), 12);
    // A tap beside the centred room must not count as a tap on it, even where there is no
    // neighbour to move to.
    EXPECT_FALSE(changedTo(Screen::LoadRes));
}

TEST_F(CarouselTest, EnteringRoomFiveSetsItsRoomAndCannonRange) {
    // 5 equals the lowest cannon of room 5, so this is the smallest value that gets in; the
    // refusal test below uses 4.
    StaticFunc::setFileData("maxpao.txt", 5);
    open(5);
    auto& events = engine::Director::get().events();
    // No hall is built here, so the test adds its own listener under the hall's event name to see
    // that entering a room removes it.
    events.addListener(
        "HALLMONEY", [](const std::string&) {}, 1);
    tap(centre());
    EXPECT_TRUE(changedTo(Screen::LoadRes));
    // roomType counts from 0, so room 5 is stored as 4.
    EXPECT_EQ(StaticFunc::roomType, 4);
    auto& table = GameData::sharedGameData();
    EXPECT_EQ(StaticFunc::sceneLowPao, table.intFromKey("boss_low_5"));
    EXPECT_EQ(StaticFunc::sceneHighPao, table.intFromKey("boss_high_5"));
    EXPECT_EQ(StaticFunc::sceneLowPao, 5);
    EXPECT_EQ(events.listenerCount("HALLMONEY"), 0u);
}

TEST_F(CarouselTest, RefusedEntriesStayInTheHall) {
    struct Case {
        int unlocked, maxpao;
        const char* key;
    };
    // Two different refusals: room 5 is unlocked but a cannon of 4 is below its lowest of 5, and
    // room 2 is still locked. A null key marks the locked case, which has to show room_tishi_0
    // instead.
    for (const Case& c : {Case{5, 4, "unlock_tishi2"}, Case{1, 1, nullptr}}) {
        StaticFunc::setFileData("maxpao.txt", c.maxpao);
        open(c.unlocked);
        if (!c.key) {
            tap(centre() + engine::Vec2{kP, 0});  // to room 2, locked
            seconds(0.8f);
            ASSERT_EQ(carousel->currentRoom(), 2);
        }
        // roomType is static and may hold a value from an earlier entry, so it is cleared to make
        // a refused tap that still writes it visible.
        StaticFunc::roomType = 0;
        tap(centre());
        EXPECT_FALSE(changedTo(Screen::LoadRes));
        EXPECT_EQ(StaticFunc::roomType, 0);
        auto shown = popups(*carousel);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shows(*shown[0], c.key ? c.key : "room_tishi_0"));
        // Centred on the screen, like every notice, once it has popped in.
        seconds(0.4f);
        const engine::Node* bg = shown[0]->background();
        // The middle is converted to world space so that the scale and offset of the parents count
        // too; 512, 384 is the middle of the 1024 x 768 screen.
        const engine::Vec2 middle =
            bg->convertToWorldSpace({bg->contentSize().width / 2, bg->contentSize().height / 2});
        EXPECT_NEAR(middle.x, 512, 1) << c.maxpao;
        EXPECT_NEAR(middle.y, 384, 1) << c.maxpao;
        carousel->removeFromParent();
    }
}

// Where the card of the room is drawn on the screen: its middle and its top edge.
engine::Vec2 drawnMiddle(const engine::Node& card) {
    const engine::Size s = card.contentSize();
    return card.convertToWorldSpace({s.width / 2, s.height / 2});
}
float drawnTop(const engine::Node& card) {
    return card.convertToWorldSpace({0, card.contentSize().height}).y;
}

TEST_F(CarouselTest, TapsLandOnTheCardsAsDrawnAtEveryShape) {
    struct Case {
        const char* name;
        float builtAt, shownAt;  // visible heights: built at one, then the window changes shape
    };
    for (const Case& c : {Case{"4:3", 768, 768}, Case{"21:9", 439, 439},
                          Case{"4:3 turned 21:9", 768, 439}, Case{"21:9 turned 4:3", 439, 768}}) {
        // Entering the room left the scene; this case starts on it again.
        engine::Director::get().replaceScene(scene);
        ticks(1);
        engine::Director::get().setFrameSize(1024, c.builtAt);
        StaticFunc::setFileData("maxpao.txt", 3);
        open(3);
        engine::Director::get().setFrameSize(1024, c.shownAt);
        seconds(0.3f);
        // The cards fit under the hall's top row of buttons.
        EXPECT_LE(drawnTop(*carousel->card(3)),
                  c.shownAt - GameHallLayer1::kTopRowReach - GameHallLayer1::kRowGap + 0.5f)
            << c.name;
        // Each neighbour, tapped where it is drawn, comes to the centre; so does the one before.
        for (int room : {2, 3, 4, 3}) {
            tap(drawnMiddle(*carousel->card(room)));
            seconds(0.8f);
            EXPECT_EQ(carousel->currentRoom(), room) << c.name;
        }
        // Just above the centred card is not the card, however big it would be at full size.
        tap({drawnMiddle(*carousel->card(3)).x, drawnTop(*carousel->card(3)) + 4});
        EXPECT_FALSE(changedTo(Screen::LoadRes)) << c.name;
        tap(drawnMiddle(*carousel->card(3)));
        EXPECT_TRUE(changedTo(Screen::LoadRes)) << c.name;
        EXPECT_EQ(StaticFunc::roomType, 2) << c.name;
        carousel->removeFromParent();
        screens.clear();
    }
}

TEST_F(CarouselTest, DraggingDimsAndScalesTheRoomsByPosition) {
    open(12);
    const engine::Vec2 c = centre();
    touch(engine::TouchPhase::Began, c);
    // Three steps of 40 take the finger well past the limit of 7 for a tap, so the carousel treats
    // this as a drag and lowers the raised room.
    touch(engine::TouchPhase::Moved, c + engine::Vec2{40, 0});
    touch(engine::TouchPhase::Moved, c + engine::Vec2{80, 0});
    touch(engine::TouchPhase::Moved, c + engine::Vec2{120, 0});
    EXPECT_TRUE(carousel->isMoving());
    EXPECT_FALSE(carousel->isRaised());
    EXPECT_EQ(carousel->card(12)->color(), (engine::Color3B{150, 150, 150}));
    EXPECT_LT(carousel->card(12)->scale(), 1.0f);
    touch(engine::TouchPhase::Ended, c + engine::Vec2{120, 0});
    seconds(3);
    EXPECT_TRUE(carousel->isRaised());
    EXPECT_FALSE(carousel->isMoving());
    // Which room the release ends on is left open; the test only asks that the strip, the scale
    // and currentRoom agree on it.
    const int k = carousel->currentRoom();
    EXPECT_FLOAT_EQ(carousel->strip()->positionX(), -kP * static_cast<float>(k - 1));
    EXPECT_FLOAT_EQ(carousel->card(k)->scale(), 1.0f);
}

}  // namespace
}  // namespace reef::test
