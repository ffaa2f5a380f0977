#pragma once
// The fruit table's help page: what each bet returns per coin staked at the player's VIP level,
// from FruitOdds (the draw's own tables), as the fish guide does for fish.

#include "shop/paged_panel.h"

namespace reef {

class FruitHelp : public PagedPanel {
  public:
    static engine::Ptr<FruitHelp> create();
    // A return as the page writes it, to three places: "0.979" (the bets lie close together).
    static std::string returnText(double value);

  private:
    void fillCard(engine::Node& card);
};

}  // namespace reef
