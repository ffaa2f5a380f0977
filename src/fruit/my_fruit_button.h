#pragma once
// The push button of the fruit-machine table: a menu button with normal, pressed and disabled
// pictures that, held down for more than half a second, announces a repeat every 0.05 s: bet
// buttons (tags 0 to 7) send "REFRESHBET" with their tag, the right arrow (tag 100) sends
// "REFRESHRIGHT" with "100". Other tags never repeat. Releasing on the button still runs its
// press action once.

#include "engine/ui/menu_item.h"

namespace reef {

class MyFruitButton : public engine::MenuItem {
  public:
    static constexpr float kHoldDelay = 0.5f;  // held this long before the first repeat
    static constexpr double kRepeat = 0.05;    // then one repeat per this many seconds
    static constexpr int kRightArrowTag = 100;

    static engine::Ptr<MyFruitButton> create(engine::Ptr<engine::Node> normal,
                                             engine::Ptr<engine::Node> selected,
                                             engine::Ptr<engine::Node> disabled, Handler action);
    static engine::Ptr<MyFruitButton> create(engine::Ptr<engine::Node> normal,
                                             engine::Ptr<engine::Node> selected, Handler action);

    bool getIsSelecting() const { return isSelecting_; }
    void setIsSelecting(bool on) { isSelecting_ = on; }
    float getSelectTime() const { return selectTime_; }
    void setSelectTime(float t) { selectTime_ = t; }

    // Shows the picture of the current state.
    void updateImagesVisibility();

    void selected() override;
    void unselected() override;
    void update(float dt) override;

    MyFruitButton() = default;

  private:
    bool isSelecting_ = false;
    float selectTime_ = 0;
};

}  // namespace reef
