#pragma once
// The VIP panel: one card per VIP level with the spend it takes, the player's own spend, what
// the level brings (benefit figures, the cannon skin of the lower levels, the skills it opens)
// and an upgrade button that leads to the shop.

#include <array>

#include "shop/paged_panel.h"

namespace reef {

class VIP : public PagedPanel {
  public:
    struct Level {
        int spend;      // lifetime spend the level takes
        float benefit;  // shown truncated
    };
    static constexpr std::array<Level, kPages> kLevels = {{{0, 100},
                                                           {4, 200},
                                                           {20, 300},
                                                           {100, 500},
                                                           {300, 1000},
                                                           {500, 2000},
                                                           {1000, 4000},
                                                           {3000, 6000},
                                                           {5000, 8000},
                                                           {10000, 20000}}};
    static constexpr int kSkinLevels = 5;  // levels that show a cannon skin

    // The kind is not used: the panel looks the same wherever it opens.
    static engine::Ptr<VIP> create(int kind = 0);

    // Opens the shop (the item page for a VIP pack owner, else the pack page), closes the panel.
    void chongzhi();

    VIP() = default;

  private:
    void setup();
    void fillCard(engine::Node& card, int level);

    int vipLevel_ = 0;  // "vipLevel.txt" when built
    int spend_ = 0;     // "totalbuy.txt" when built
};

}  // namespace reef
