#pragma once
// The shop: coins, diamonds and the one-time VIP pack for real money. The host carries out the
// purchase; the answer comes back as "BUYRESULT" (the purchase index, or "-1"), and a success is
// credited where the screen that opened the shop expects it.
//
// Kinds: 1 hall, 2 fishing scene, 3 fruit-machine table (the item page); 4 hall, 5 fishing scene
// (the VIP pack page). Kinds 2 and 5 pause the fishing scene while open.

#include <memory>

#include "engine/core/event_bus.h"
#include "engine/core/geometry.h"
#include "engine/core/node.h"

namespace engine {
class ScrollView;
}

namespace reef {

class Shop : public engine::Node {
  public:
    static constexpr float kCardWidth = 185, kCardHeight = 301;
    static constexpr float kCardScale = 0.95f;
    static constexpr float kWindowWidth = 700, kWindowHeight = 350;
    static constexpr float kStripWidth = 880;
    static constexpr float kTapSlop = 8;  // horizontal travel that still buys
    // Tags of a card's amount pieces.
    static constexpr int kBadgeTag = 1, kAmountTag = 2, kStruckTag = 3, kLineTag = 4;

    // Null for a kind outside 1 to 5.
    static engine::Ptr<Shop> create(int kind);

    // Starts the purchase of card n (1 to 4).
    void buyYuBi(int n);
    // "BUYRESULT" handler.
    void buyYuBiSuc(const std::string& payload);
    void exit();

    int kind() const { return kind_; }
    int selected() const { return selected_; }
    // Card of purchase index 0 to 3 (item page only).
    engine::Node* card(int index) const;
    engine::ScrollView* strip() const { return strip_; }
    // Card x on the strip by purchase index: the diamonds first, then the coins rising.
    static float cardX(int index);

    // Whether some shop hears "BUYRESULT" now.
    static bool anyListening();

    void onExit() override;

    Shop() = default;

  protected:
    ~Shop() override;

  private:
    void setup(int kind);
    void buildItemPage();
    void buildVipPage();
    void buildCard(int index);
    void buyVipPack();
    void touchBegan(engine::Vec2 at);
    void touchEnded(engine::Vec2 at);
    void creditItem(int index);
    void creditVipPack();
    void stopListening();

    int kind_ = 1;
    void visibleSizeChanged(engine::Size, engine::Size to) override { visible_ = to; }
    engine::Size visible_;
    int selected_ = 0;  // card number 1 to 4, 0 = none
    engine::Vec2 touchBegan_, touchEnded_;
    engine::Node* background_ = nullptr;   // child
    engine::ScrollView* strip_ = nullptr;  // on the background; item page only
    engine::Node* cards_[4] = {};          // on the strip, by purchase index
    engine::ListenerId listener_ = 0;
    std::weak_ptr<int> hearing_;  // held by the listener: expires once it is gone
};

}  // namespace reef
