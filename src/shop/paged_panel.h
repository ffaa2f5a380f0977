#pragma once
// The frame of the skill and VIP panels: ten cards, one per VIP level, on a strip behind a
// window; arrows and horizontal swipes page through them, from level 1 to level 10.

#include <functional>
#include <string_view>

#include "engine/core/node.h"

namespace engine {
class ScrollView;
}

namespace reef {

class PagedPanel : public engine::Node {
  public:
    static constexpr int kPages = 10;
    static constexpr float kPageWidth = 432;
    static constexpr float kSwipe = 10;  // horizontal travel that pages
    static constexpr float kMoveTime = 0.5f, kSettleTime = 0.1f;

    void showNext();
    void showLast();
    void exit();

    int page() const { return page_; }
    // The card of level 1 to 10.
    engine::Node* card(int level) const;
    engine::ScrollView* window() const { return window_; }

  protected:
    struct Look {
        std::string_view title;
        std::string_view cardPicture;
        float cardY;
        bool popIn;  // the background pops in, with a sparkle on the frame
    };
    // Builds the frame and the cards; `fillCard` decorates the card of each level.
    void build(const Look& look,
               const std::function<void(engine::Node& card, int level)>& fillCard);
    // Adds a shop of the kind on the panel's parent, then closes the panel.
    void openShop(int shopKind);

  private:
    void moveToPage();

    int page_ = 1;
    engine::Vec2 touchBegan_;
    engine::ScrollView* window_ = nullptr;  // on the background
    engine::Node* cards_[kPages] = {};      // on the strip
};

}  // namespace reef
