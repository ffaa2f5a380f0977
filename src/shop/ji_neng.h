#pragma once
// The skill panel: one card per VIP level showing what the skills are worth there, with a way to
// the shop for the levels above the player's own.

#include <array>

#include "shop/paged_panel.h"

namespace reef {

class JiNeng : public PagedPanel {
  public:
    // Skill value by VIP level 1 to 10 (the fishing scene keeps its own copy).
    static constexpr std::array<int, kPages> kValues = {5, 6, 8, 9, 10, 12, 15, 16, 18, 20};

    // The kind is not used: the panel looks the same wherever it opens.
    static engine::Ptr<JiNeng> create(int kind = 0);

    // Opens the shop (kind 1) and closes the panel.
    void chongzhi();

    int vipLevel() const { return vipLevel_; }
    // A run time such as "2.5" as the picture font writes it: its second character becomes '@',
    // the font's decimal point.
    static std::string pictureDecimal(std::string text);

    JiNeng() = default;

  private:
    void setup();
    void fillCard(engine::Node& card, int level);

    int vipLevel_ = 0;  // "vipLevel.txt" when built
};

}  // namespace reef
