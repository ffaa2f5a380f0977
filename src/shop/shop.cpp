#include "shop/shop.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/analytics.h"
#include "core/static_func.h"
#include "core/text_number.h"
#include "engine/core/director.h"
#include "engine/ui/scroll_view.h"
#include "shop/loading.h"
#include "shop/panel_art.h"
#include "shop/purchase_rules.h"

namespace reef {
namespace {

// Tokens of the live "BUYRESULT" listeners of all shops.
std::vector<std::weak_ptr<int>>& hearingShops() {
    // The list holds weak references, so it never keeps a token alive itself; entries of departed
    // shops stay behind as expired ones until anyListening clears them out.
    static std::vector<std::weak_ptr<int>> tokens;
    return tokens;
}

}  // namespace

engine::Ptr<Shop> Shop::create(int kind) {
    // Kinds outside 1 to 5 have no page and give null.
    if (kind < 1 || kind > 5) return nullptr;
    auto shop = engine::make<Shop>();
    shop->setup(kind);
    return shop;
}

// Covers a shop that is destroyed without having gone through exit or onExit. The listener
// captures this, so it must not outlive the object.
Shop::~Shop() { stopListening(); }

bool Shop::anyListening() {
    auto& tokens = hearingShops();
    // Expired tokens go first, so whatever remains in the list belongs to a shop that still
    // listens.
    std::erase_if(tokens, [](const std::weak_ptr<int>& t) { return t.expired(); });
    return !tokens.empty();
}

// Card centres along the strip. Index 3 takes the first place at 110, and 0, 1 and 2 follow at
// 330, 550 and 770, so neighbours are 220 apart. Both the drawing and the hit test in touchBegan
// use it, which keeps them in step.
float Shop::cardX(int index) { return index == 3 ? 110.0f : 110.0f * (2 * index + 3); }

engine::Node* Shop::card(int index) const {
    return index >= 0 && index < 4 ? cards_[index] : nullptr;
}

void Shop::setup(int kind) {
    kind_ = kind;
    visible_ = engine::Director::get().visibleSize();
    if (kind <= 3)
        buildItemPage();
    else
        buildVipPage();
    // The two kinds that set the pause here are the same two for which exit lifts it; the pairs
    // must match.
    if (kind == 2 || kind == 5) StaticFunc::isPause = true;

    shop::claimTouches(
        *this, [this](engine::Vec2 at) { touchBegan(at); },
        [this](engine::Vec2 at) { touchEnded(at); });
    // The number in the token means nothing; what counts is how long the token lives.
    auto token = std::make_shared<int>(0);
    hearing_ = token;
    hearingShops().push_back(token);
    listener_ = engine::Director::get().events().addListener(
        "BUYRESULT",
        [this, token](const std::string& payload) {
            (void)token;  // held here so that it expires with the listener
            buyYuBiSuc(payload);
        },
        1);
}

void Shop::buildItemPage() {
    const shop::PanelFrame frame =
        shop::buildFrame(*this, "shop_title_name.png", [this] { exit(); });
    background_ = frame.background;
    shop::popIn(*background_);
    shop::effect(*frame.frame, "zm_huang2.plist", {387, 440}, 0);

    const engine::Size bgSize = background_->contentSize();
    auto strip = engine::ScrollView::create({kWindowWidth, kWindowHeight});
    strip->setContainerSize({kStripWidth, kWindowHeight});
    strip->setDirection(engine::ScrollView::Direction::Horizontal);
    strip->setFocusScrolling(true);  // a gamepad reaches the cards past the window
    strip->setPosition((bgSize.width - kWindowWidth) * 0.5f,
                       (bgSize.height - kWindowHeight) * 0.5f);
    strip_ = strip.get();
    background_->addChild(std::move(strip));
    for (int i = 0; i < PurchaseRules::kItemCount; ++i) buildCard(i);
}

void Shop::buildCard(int index) {
    const ShopItem& item = PurchaseRules::kItems[static_cast<std::size_t>(index)];
    auto card = shop::picture(shop::named("shop_item_%d.png", index + 1));
    card->setScale(kCardScale);
    card->setPosition(cardX(index), 175);
    const engine::Size size = card->contentSize();

    shop::effect(*card, item.diamonds ? "zm_huang1.plist" : "zm_huang.plist",
                 {size.width * 0.5f, size.height * 0.6f}, 0);
    auto price = shop::digits(std::to_string(item.price), "img/atlas_white.png", 32, 40);
    price->setAnchorPoint({1, 0.5f});
    price->setPosition(105, 108);
    price->setScale(0.5f);
    card->addChild(std::move(price));
    auto yuan = shop::picture("common_yuan.png");
    yuan->setAnchorPoint({0, 0.5f});
    yuan->setPosition(110, 108);
    yuan->setScale(0.7f);
    card->addChild(std::move(yuan));

    const char* font = item.diamonds ? "img/atlas_blue.png" : "img/atlas_gold.png";
    const int glyphW = item.diamonds ? 32 : 36, glyphH = item.diamonds ? 40 : 44;
    const float amountScale = item.diamonds ? 0.6f : 0.5f;
    const float struckScale = item.diamonds ? 0.5f : 0.4f;
    auto amountText = [&](std::string_view text, float scale, float y) {
        auto label = shop::digits(text, font, glyphW, glyphH);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setScale(scale);
        label->setPosition(size.width * 0.5f, y);
        return label;
    };
    if (PurchaseRules::bonusAvailable(index)) {
        auto badge = shop::picture("shop_shouc.png");
        badge->setPosition(size.width * 0.5f, size.height);
        card->addChild(std::move(badge), 10, kBadgeTag);
        card->addChild(amountText(item.bonusText, amountScale, 263), 1, kAmountTag);
        card->addChild(amountText(item.normalText, struckScale, 230), 1, kStruckTag);
        auto line = shop::picture("shop_hongxian.png");
        line->setPosition(size.width * 0.5f, 230);
        card->addChild(std::move(line), 10, kLineTag);
    } else {
        card->addChild(amountText(item.normalText, amountScale, 263), 1, kAmountTag);
    }
    card->setFocusable(true);  // a gamepad's A buys as a tap does
    cards_[index] = card.get();
    strip_->container()->addChild(std::move(card), index);
}

void Shop::buildVipPage() {
    const shop::PanelFrame frame =
        shop::buildFrame(*this, "vip_libao_title.png", [this] { exit(); });
    background_ = frame.background;
    shop::effect(*frame.frame, "zm_huang2.plist", {387, 440}, 0);

    engine::Node* box = shop::addBox(*background_, {495, 220});
    const engine::Size boxSize = box->contentSize();
    auto packBg = shop::picture("vip_libao_bg.png");
    packBg->setPosition(boxSize.width * 0.5f, boxSize.height * 0.58f);
    const engine::Size packSize = packBg->contentSize();
    auto pack = shop::picture("vip_libao_4.png");
    pack->setPosition(packSize.width * 0.5f, packSize.height * 0.52f);
    packBg->addChild(std::move(pack), 99);
    box->addChild(std::move(packBg), 99);

    auto buy = shop::button("common_buy.png", "common_buy_d.png", [this] { buyVipPack(); });
    buy->setPosition(boxSize.width * 0.5f, boxSize.height * 0.13f);
    const engine::Size buySize = buy->contentSize();
    auto price =
        shop::digits(std::to_string(PurchaseRules::kVipPackPrice), "img/atlas_yellow.png", 32, 40);
    price->setAnchorPoint({0, 0.5f});
    // An x beyond the button's own width puts the price, and the yuan mark after it, to the right
    // of the button. As children of the button they still move along with it.
    price->setPosition(buySize.width + 10, buySize.height * 0.5f);
    price->setScale(0.5f);
    buy->addChild(std::move(price), 10);
    auto yuan = shop::picture("common_yuan.png");
    yuan->setAnchorPoint({0, 0.5f});
    yuan->setPosition(buySize.width + 80, buySize.height * 0.5f);
    yuan->setScale(0.7f);
    buy->addChild(std::move(yuan), 10);
    box->addChild(shop::menuOf({buy}), 100);
}

void Shop::touchBegan(engine::Vec2 at) {
    // The point is kept as it came, because touchEnded compares it with another unconverted one.
    // The conversion below serves the hit test alone.
    touchBegan_ = at;
    // The pack page has no cards to hit, and its buy button has a callback of its own.
    if (kind_ > 3) return;
    at = shop::atFullSize(*background_, at);
    const float halfCardH = kCardHeight * 0.5f * kCardScale;
    const float left = (visible_.width - kWindowWidth) * 0.5f;
    const bool inRows =
        at.y > visible_.height * 0.5f - halfCardH && at.y < visible_.height * 0.5f + halfCardH;
    const bool inWindow = at.x > left && at.x < (visible_.width + kWindowWidth) * 0.5f;
    if (!inRows || !inWindow) return;
    // Turns the place in the window into a place on the strip by adding the distance scrolled,
    // whatever the sign of the offset. A touch 100 from the window's left edge with an offset of
    // -220 gives 320, which is 10 left of the centre of card 0.
    const float p = at.x - left + std::fabs(strip_->contentOffset().x);
    const float halfCardW = kCardWidth * kCardScale * 0.5f;
    for (int i = 0; i < PurchaseRules::kItemCount; ++i) {
        if (p > cardX(i) - halfCardW && p < cardX(i) + halfCardW) {
            // Stored counting from 1, so that 0 can mean that no card is held. The held card
            // stands at full scale until touchEnded shrinks it again.
            selected_ = i + 1;
            cards_[i]->setScale(1.0f);
            return;
        }
    }
}

void Shop::touchEnded(engine::Vec2 at) {
    touchEnded_ = at;
    if (selected_ == 0) return;
    const int n = selected_;
    // The card is released before the distance is tested, so a drag puts it back as well and buys
    // nothing.
    cards_[n - 1]->setScale(kCardScale);
    selected_ = 0;
    // A sideways move of kTapSlop or more counts as scrolling the strip. Vertical movement is not
    // looked at.
    if (std::fabs(touchEnded_.x - touchBegan_.x) < kTapSlop) buyYuBi(n);
}

void Shop::buyYuBi(int n) {
    Analytics::get().event("touch_buy_btn");
    // Stays up until the result arrives; buyYuBiSuc removes it by tag on success and failure
    // alike.
    addChild(Loading::create(), 1000, Loading::kTag);
    StaticFunc::buttonSound();
    // n counts from 1 as selected_ does, while buy_item takes the item index: the choice 1 buys
    // item 0.
    StaticFunc::buy_item(n - 1);
}

void Shop::buyVipPack() {
    Analytics::get().event("touch_buy_vip");
    addChild(Loading::create(), 1000, Loading::kTag);
    StaticFunc::buttonSound();
    // The pack shares one numbering with the items, so its result comes back through the same
    // event and is told apart there by this number.
    StaticFunc::buy_item(PurchaseRules::kVipPack);
}

void Shop::buyYuBiSuc(const std::string& payload) {
    // The pack page closes itself on success; it stays alive until the handler is done.
    const engine::Ptr<Shop> self = engine::share(this);
    removeChildByTag(Loading::kTag);
    // The number at the start of the payload names what was bought. One that is neither an item
    // nor the pack counts as a failed purchase.
    const int r = leadingInt(payload);
    if (PurchaseRules::isItem(r)) {
        creditItem(r);
    } else if (r == PurchaseRules::kVipPack) {
        creditVipPack();
    } else {
        shop::notice(*this, shop::text("shop_fail"));
    }
}

void Shop::creditItem(int index) {
    const ShopItem& item = PurchaseRules::kItems[static_cast<std::size_t>(index)];
    const bool bonus = PurchaseRules::bonusAvailable(index);
    const int amount =
        PurchaseRules::creditItem(index, PurchaseRules::itemTarget(kind_), CoinCause::Shop, true);
    if (bonus && cards_[index]) {
        engine::Node* card = cards_[index];
        for (int tag : {kBadgeTag, kStruckTag, kLineTag})
            if (engine::Node* piece = card->getChildByTag(tag)) piece->setVisible(false);
        if (auto* shown = dynamic_cast<engine::DigitLabel*>(card->getChildByTag(kAmountTag)))
            shown->setString(item.normalText);
    }
    StaticFunc::playSound("music/shengji.");
    shop::effect(*this, item.diamonds ? "zuanshi.plist" : "jinbi.plist", shop::visibleCentre());
    shop::notice(*this, shop::withNumber(
                            shop::text(item.diamonds ? "shop_success1" : "shop_success"), amount));
}

void Shop::creditVipPack() {
    PurchaseRules::creditVipPack(PurchaseRules::vipTarget(kind_), CoinCause::VipPack, true);
    StaticFunc::playSound("music/shengji.");
    if (engine::Node* host = parent()) {
        shop::effect(*host, "jinbi.plist", shop::visibleCentre());
        shop::notice(*host,
                     shop::withNumber(shop::text("shop_success"), PurchaseRules::kVipPackCoins));
    }
    exit();
}

void Shop::stopListening() {
    // 0 stands for not listening, which makes repeated calls harmless: exit calls this, and onExit
    // and the destructor can follow with calls of their own.
    if (listener_ == 0) return;
    engine::Director::get().events().remove(listener_);
    listener_ = 0;
}

void Shop::exit() {
    StaticFunc::buttonSound();
    if (kind_ == 2 || kind_ == 5) StaticFunc::isPause = false;
    stopListening();
    removeFromParent(true);
}

void Shop::onExit() {
    // Leaving the scene with the shop open: it no longer hears results (the keeper does).
    stopListening();
    engine::Node::onExit();
}

}  // namespace reef
