#pragma once
// The boss-challenge panel: the twelve room bosses with their catch counts in the challenge
// room, cleared marks from 99 catches, locks on rooms not yet open, and the button into the
// challenge room (room 90). Entry needs 20000 coins, except once: the first press with fewer.
// Opening asks the server for the boss table; closing puts the built-in table back.

#include <vector>

#include "engine/core/node.h"
#include "engine/ui/sprite.h"

namespace reef {

class TiaoZhan : public engine::Node {
  public:
    static constexpr int kBosses = 12;
    static constexpr int kEntryCoins = 20000;
    static constexpr int kCleared = 99;
    static constexpr int kBossTag = 2, kLockTag = 4;
    static constexpr int kPlateTag = 10, kClearedTag = 11;  // count plate and cleared mark

    static engine::Ptr<TiaoZhan> create();

    TiaoZhan() = default;

    // The challenge button.
    void tiaozhan();
    // The close button.
    void exit();

    // Boss cells in boss order.
    const std::vector<engine::Ptr<engine::Sprite>>& cells() const { return cells_; }
    engine::Node* gridBox() const { return box_.get(); }

  private:
    void init();
    void buildCell(int i, int unlockedRooms);

    void visibleSizeChanged(engine::Size, engine::Size to) override { visible_ = to; }
    engine::Size visible_;
    engine::Ptr<engine::Sprite> box_;
    std::vector<engine::Ptr<engine::Sprite>> cells_;
};

}  // namespace reef
