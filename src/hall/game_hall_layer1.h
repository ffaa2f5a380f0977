#pragma once
// The strip of twelve fishing rooms in the middle of the hall. Dragging the strip or tapping a
// neighbour brings a room to the centre, where it is shown large and bright; tapping the centred
// room enters it through the fishing loading screen. Rooms beyond "unlockRoomNum" are dark and
// locked. In a short window (21:9) the strip is drawn smaller, to fit between the hall's top and
// bottom rows of buttons; its tap areas shrink with it.

#include <array>

#include "engine/core/node.h"
#include "engine/core/touch.h"
#include "engine/ui/layout_inspector.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"

namespace reef {

class GameHallLayer1 : public engine::Node, public engine::LayoutHints {
  public:
    static constexpr int kRooms = 12;
    static constexpr float kCellWidth = 363;
    static constexpr float kCellHeight = 334;
    static constexpr float kGap = 0;
    static constexpr float kPitch = kGap + kCellWidth;
    static constexpr float kTapSlop = 7;  // horizontal travel below this is a tap
    // The band the strip fits in, in a short window: the hall's top row of buttons reaches this
    // far down from the top, its bottom row this far up from the bottom, and the cards keep a gap
    // from both.
    static constexpr float kTopRowReach = 85, kBottomRowReach = 112, kRowGap = 8;
    // Tags of a card's children.
    static constexpr int kTitleTag = 1, kBossTag = 2, kLockBgTag = 3, kLockTag = 4;

    static engine::Ptr<GameHallLayer1> create();

    GameHallLayer1() = default;

    void initZhongJian();
    void checkRooms();
    void displayRoom(int index);
    void hall_gengzheng();
    void hall_room_moveUp();
    void hall_room_moveDown();
    void moveToLeft();
    void moveToRight();
    void canMove();
    void enterFishManage();
    void update(float dt) override;

    bool touchBegan(const engine::Touch& touch);
    void touchMoved(const engine::Touch& touch);
    void touchEnded(const engine::Touch& touch);

    // --- state, for the hall, tools and tests ---
    int currentRoom() const { return current_; }
    bool isRaised() const { return raised_; }
    bool isMoving() const { return moving_; }
    bool isUnlocked(int room) const { return unlocked_[static_cast<std::size_t>(room - 1)] != 0; }
    engine::ScrollView* scrollView() const { return scroll_.get(); }
    engine::Node* strip() const { return strip_.get(); }
    engine::Sprite* card(int room) const {
        return cards_[static_cast<std::size_t>(room - 1)].get();
    }
    float margin() const { return margin_; }
    // Where a tap brings the room `offset` places from the centred one (-1, 0, 1) into view or
    // enters it, on the screen.
    engine::Vec2 slotCentre(int offset) const;

    // The centre card and its neighbours take taps.
    std::vector<engine::Rect> tapAreas() const override;

  private:
    void init();
    void scaleCard(int room, float scale, float seconds);

    // Scales and places the strip for the visible size.
    void fitToWindow();
    // The tap area of the slot `offset` places from the centre, in the scroll view's space.
    engine::Rect slot(int offset) const;

    void visibleSizeChanged(engine::Size, engine::Size to) override {
        visible_ = to;
        fitToWindow();
    }

    engine::Size visible_;
    engine::Vec2 origin_;
    float margin_ = 0;
    engine::Ptr<engine::Node> strip_;
    engine::Ptr<engine::ScrollView> scroll_;
    std::array<engine::Ptr<engine::Sprite>, kRooms> cards_;
    std::array<int, kRooms> unlocked_{};
    int current_ = 1;
    bool raised_ = false;
    bool moving_ = false;
    bool touching_ = false;
    bool leftward_ = false;  // the last movement went left, or nowhere
    int lastOffset_ = -1;
    int curOffset_ = -1;
    engine::Vec2 began_, ended_;
};

}  // namespace reef
