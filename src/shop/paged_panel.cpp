#include "shop/paged_panel.h"

#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/ui/scroll_view.h"
#include "shop/panel_art.h"
#include "shop/shop.h"

namespace reef {

engine::Node* PagedPanel::card(int level) const {
    return level >= 1 && level <= pages() ? cards_[static_cast<std::size_t>(level - 1)] : nullptr;
}

void PagedPanel::build(const Look& look,
                       const std::function<void(engine::Node& card, int level)>& fillCard) {
    const shop::PanelFrame frame = shop::buildFrame(*this, look.title, [this] { exit(); });
    if (look.popIn) {
        shop::popIn(*frame.background);
        shop::effect(*frame.frame, "zm_huang2.plist", {387, 440}, 0);
    }
    engine::Node* box = shop::addBox(*frame.background, {490, 220});

    const engine::Size boxSize = box->contentSize();
    auto arrow = [](bool flipped) {
        auto normal = shop::picture("hall_jiantou.png");
        auto pressed = shop::picture("hall_jiantou_d.png");
        normal->setFlippedX(flipped);
        pressed->setFlippedX(flipped);
        return std::pair{normal, pressed};
    };
    auto [leftN, leftP] = arrow(true);
    auto left =
        engine::MenuItem::create(leftN, leftP, nullptr, [this](engine::MenuItem&) { showLast(); });
    auto [rightN, rightP] = arrow(false);
    auto right = engine::MenuItem::create(rightN, rightP, nullptr,
                                          [this](engine::MenuItem&) { showNext(); });
    left->setScale(0.5f);
    right->setScale(0.5f);
    left->setPosition(boxSize.width * 0.5f - 215, boxSize.height * 0.5f);
    right->setPosition(boxSize.width * 0.5f + 215, boxSize.height * 0.5f);
    arrows_ = {left.get(), right.get()};
    box->addChild(shop::menuOf({left, right}));

    auto window = engine::ScrollView::create({426, 345});
    window->setContainerSize({kPageWidth * static_cast<float>(look.pages), 325});
    window->setDirection(engine::ScrollView::Direction::Horizontal);
    // Swipes page the strip; the window itself does not follow the finger.
    window->setTouchEnabled(false);
    window->setAnchorPoint({0.5f, 0.5f});
    window->setPosition(490, 220);
    window_ = window.get();
    frame.background->addChild(std::move(window), 100);

    for (int i = 0; i < look.pages; ++i) {
        auto card = shop::picture(look.cardPicture);
        card->setPosition(216.0f * static_cast<float>(2 * i + 1), look.cardY);
        fillCard(*card, i + 1);
        cards_.push_back(card.get());
        window_->container()->addChild(std::move(card), i);
    }

    shop::claimTouches(
        *this, [this](engine::Vec2 at) { touchBegan_ = at; },
        [this](engine::Vec2 at) {
            const float dx = at.x - touchBegan_.x;
            if (dx > kSwipe)
                showLast();
            else if (dx < -kSwipe)
                showNext();
        });
}

std::vector<engine::LayoutHints::Overlay> PagedPanel::overlays() const {
    return {{window_, arrows_[0]}, {window_, arrows_[1]}};
}

void PagedPanel::showNext() {
    if (page_ >= pages()) return;
    ++page_;
    moveToPage();
}

void PagedPanel::showLast() {
    if (page_ == 1) return;
    --page_;
    moveToPage();
}

void PagedPanel::moveToPage() {
    engine::Node* strip = window_->container();
    // The target comes from page_ and not from the strip's present place, so quick taps add up to
    // the right page. Page 3 puts the strip at x -864.
    const engine::Vec2 to{-kPageWidth * static_cast<float>(page_ - 1), 0};
    // A slide still running would pull the strip towards its old page, so it is stopped before the
    // new one starts from wherever the strip is.
    strip->stopAllActions();
    strip->runAction(engine::sequence(
        {engine::moveTo(kMoveTime, to), engine::delay(kSettleTime), engine::place(to)}));
}

void PagedPanel::openShop(int shopKind) {
    // The parent is needed to hold the shop, so exit() comes last. When there is no parent or no
    // shop was created, the panel still closes.
    if (engine::Node* host = parent()) {
        if (auto shop = Shop::create(shopKind)) host->addChild(std::move(shop), 1000);
    }
    exit();
}

void PagedPanel::exit() {
    StaticFunc::buttonSound();
    removeFromParent(true);
}

}  // namespace reef
