#pragma once
// The panel in which the player buys cannon levels with diamonds: fifteen cards on a scrolling
// strip, the next level to buy brought to the third place in view. Kind 1 is opened from the hall,
// kind 2 from the fishing scene; the kind decides which event refreshes the diamond figure.
// While it is open the fishing scene is paused (StaticFunc::isPause); it swallows every touch.

#include <array>

#include "engine/core/node.h"
#include "engine/core/touch.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "hall/unlock_room.h"

namespace reef {

class UnLockLayer : public engine::Node {
  public:
    static constexpr float kCellWidth = 160, kCellHeight = 350;
    // What a tap on a card covers, in the card's space.
    static constexpr engine::Rect kCell{{-kCellWidth / 2, -kCellHeight / 2},
                                        {kCellWidth, kCellHeight}};
    static constexpr float kTapSlop = 8;  // horizontal travel from which a touch does not buy

    // The panel of a kind (1 hall, 2 fishing scene), ready to be added with draw order 1000.
    static engine::Ptr<UnLockLayer> create(int kind);

    UnLockLayer() = default;

    void openRooms(float dt);
    // Tries to buy the level of the card at `index` (level index + 1).
    void unlock(int index);
    void quShengji(float dt);
    // The close button.
    void exit();

    bool touchBegan(const engine::Touch& touch);
    void touchEnded(const engine::Touch& touch);

    int kind() const { return kind_; }
    bool isBusy() const { return busy_; }
    engine::Sprite* background() const { return bg_.get(); }
    engine::ScrollView* scrollView() const { return scroll_.get(); }
    engine::Node* strip() const { return strip_.get(); }
    UnlockRoom* card(int index) const { return cards_[static_cast<std::size_t>(index)].get(); }

  private:
    void init(int kind);

    int kind_ = 1;
    int selected_ = -1;
    bool busy_ = false;
    void visibleSizeChanged(engine::Size, engine::Size to) override { visible_ = to; }
    engine::Size visible_;
    engine::Ptr<engine::Sprite> bg_;
    engine::Ptr<engine::Node> strip_;
    engine::Ptr<engine::ScrollView> scroll_;
    std::array<engine::Ptr<UnlockRoom>, UnlockRoom::kLevels> cards_;
    engine::Vec2 began_, ended_;
};

}  // namespace reef
