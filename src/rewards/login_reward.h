#pragma once
// The seven-day login calendar. The hall opens it with the cycle day on offer; days before it
// show as collected, today's cell bounces and is the only one that can be pressed. Claiming pays
// the day's coins (more each day and with the VIP level), makes the next reward wait for the
// next midnight in UTC+8 and moves the cycle on. The panel swallows every touch while open.

#include <array>

#include "engine/core/action.h"
#include "engine/core/node.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item.h"
#include "engine/ui/sprite.h"

namespace reef {

class LoginReward : public engine::Node {
  public:
    static constexpr int kDays = 7;
    static constexpr int kBobs = 15;  // today's cell bobs this many times after its entry

    // The calendar offering cycle day `day` (1 to 7); null for any other day.
    static engine::Ptr<LoginReward> create(int day);

    // Coins of cycle day `day` at VIP level `vip`: day x 200 x (1 + vip / 10) in single
    // precision, truncated (so VIP 3 day 7 pays 1819).
    static int amount(int day, int vip);
    // Whether a reward is due at `now` (the trusted clock, RewardClock::now): "prevTime" has come.
    // Offer and claim both ask this, so they never go by two different clocks.
    static bool due(long long now);
    // At start: a stored next-claim time further ahead than any claim could set it is repaired
    // (see RewardClock::judge). True when the settings changed; the caller flushes them.
    static bool repairMark(long long now);

    LoginReward() = default;

    // The entry animation of cell `index`; today's cell goes on to bob.
    engine::Ptr<engine::Action> returnAction(int index);
    // Today's cell pressed: pay, store the next claim time, close. Pays nothing (and closes)
    // when the reward is no longer due by the trusted clock.
    void addYubi(engine::MenuItem& cell);
    // Close without paying; the same day is offered again next time.
    void exit();

    int day() const { return day_; }
    engine::MenuItem* cell(int index) const {
        return cells_[static_cast<std::size_t>(index)].get();
    }
    engine::Sprite* background() const { return bg_.get(); }

  private:
    void init(int day);

    int day_ = 1;
    engine::Ptr<engine::Sprite> bg_;
    std::array<engine::Ptr<engine::MenuItem>, kDays> cells_;
};

}  // namespace reef
