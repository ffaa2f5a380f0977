#pragma once
// The frame of the paged panels: cards on a strip behind a window (the skill and VIP panels have
// ten, one per VIP level); arrows and horizontal swipes page through them, from the first card.

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/layout_inspector.h"

namespace engine {
class ScrollView;
}

namespace reef {

class PagedPanel : public engine::Node, public engine::LayoutHints {
  public:
    static constexpr int kPages = 10;
    static constexpr float kPageWidth = 432;
    static constexpr float kSwipe = 10;  // horizontal travel that pages
    static constexpr float kMoveTime = 0.5f, kSettleTime = 0.1f;

    void showNext();
    void showLast();
    void exit();

    int page() const { return page_; }
    int pages() const { return static_cast<int>(cards_.size()); }
    // The card of page (level) 1 to pages().
    engine::Node* card(int level) const;
    engine::ScrollView* window() const { return window_; }

    // The arrows ride the window's edges, half under the pages they turn.
    std::vector<Overlay> overlays() const override;

  protected:
    struct Look {
        std::string_view title;
        std::string_view cardPicture;
        float cardY;
        bool popIn;  // the background pops in, with a sparkle on the frame
        int pages = kPages;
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
    engine::ScrollView* window_ = nullptr;   // on the background
    std::array<engine::Node*, 2> arrows_{};  // left, right: on the box under the window
    std::vector<engine::Node*> cards_;       // on the strip
};

}  // namespace reef
