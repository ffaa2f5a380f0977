#pragma once
// The hall's free-coins panel. Its chest page is a clock face of twelve chests, one for each
// two-hour slot of the day in UTC+8: the chest of the current slot opens once for coins that grow
// with the VIP level, and every third chest is a VIP chest that needs VIP 4 and pays double. The
// panel runs its own clock: the arrow moves on at every even hour and all chests are renewed at
// midnight, also while the panel stays open. Two more tabs hold the review and follow pages.
// The panel swallows every touch while open.

#include <array>
#include <string>

#include "engine/core/node.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/menu_item.h"
#include "engine/ui/sprite.h"
#include "rewards/reward_clock.h"

namespace reef {

class FreeGold : public engine::Node {
  public:
    static constexpr int kSlots = 12;
    static constexpr float kDialScale = 0.69f;   // chest positions are laid out at this scale
    static constexpr float kChestScale = 0.8f;   // the chests' own scale on the dial
    static constexpr int kVipChestLevel = 4;     // VIP chests open from this VIP level on
    static constexpr int kFollowOperation = 33;  // host operation of the follow offer
    static constexpr int kVipOfferKind = 4;      // the shop's VIP pack page, from the hall

    // Tabs, also the tags of their buttons.
    enum Tab { kChests = 2, kReview = 3, kFollow = 4 };

    // Coins a chest draws from, by VIP level; VIP chests pay twice the draw.
    struct Range {
        int low, high;
    };
    static Range chestRange(int vip);
    static bool isVipChest(int slot) { return slot % 3 == 0; }
    // Where a slot's chest stands on the dial, before the dial scale.
    static engine::Vec2 chestPosition(int slot);
    // "00:00" ... "22:00".
    static std::string slotLabel(int slot);

    // The panel. It opens from the hall only, so the kind is not used (the hall passes 0).
    static engine::Ptr<FreeGold> create(int kind = 0);
    // At start: a chest day or paid period further ahead than any claim could set it is
    // repaired (see RewardClock::judge). True when the settings changed; the caller flushes.
    static bool repairMarks(long long now);

    FreeGold() = default;

    void initZD();
    void initPL();
    void initGZ();
    // Shows the page of a tab (kChests, kReview, kFollow).
    void select(int tab);
    // Opens the chest of a slot.
    void lingqu(int slot);
    // The clock's one-second step.
    void updateJishi(float dt);
    // Moves on to the next slot; at midnight renews every chest.
    void updateZD();
    // The clock as "hh:mm:ss".
    std::string returnTimeLabel() const;
    void exit();

    // The review button and the follow button.
    void review();
    void follow();

    DayTime clock() const { return clock_; }
    int slot() const { return slot_; }
    engine::MenuItem* chest(int slot) const {
        return chests_[static_cast<std::size_t>(slot)].get();
    }
    // The stamp or label under a chest.
    engine::Node* chestMark(int slot) const { return marks_[static_cast<std::size_t>(slot)].get(); }
    engine::Sprite* arrow() const { return arrow_.get(); }
    engine::Node* page(int tab) const {
        return pages_[static_cast<std::size_t>(tab - kChests)].get();
    }
    engine::MenuItem* tabButton(int tab) const {
        return tabs_[static_cast<std::size_t>(tab - kChests)].get();
    }
    engine::DigitLabel* clockLabel() const { return clockLabel_.get(); }
    engine::Sprite* background() const { return bg_.get(); }

  private:
    void init();
    void placeMark(int slot);
    void bob();
    engine::Ptr<engine::Sprite> makePage(const char* description);

    DayTime clock_;
    int slot_ = 0;
    engine::Ptr<engine::Sprite> bg_;
    engine::Ptr<engine::Node> dial_;  // the clipping area holding chests and arrow
    engine::Ptr<engine::Sprite> arrow_;
    engine::Ptr<engine::DigitLabel> clockLabel_;
    std::array<engine::Ptr<engine::MenuItem>, kSlots> chests_;
    std::array<engine::Ptr<engine::Node>, kSlots> marks_;
    std::array<engine::Ptr<engine::Sprite>, 3> pages_;
    std::array<engine::Ptr<engine::MenuItem>, 3> tabs_;
};

}  // namespace reef
