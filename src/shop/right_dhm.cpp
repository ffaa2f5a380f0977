#include "shop/right_dhm.h"

#include "core/static_func.h"
#include "engine/core/director.h"
#include "engine/io/http.h"
#include "engine/res/settings.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/nine_slice.h"
#include "shop/loading.h"
#include "shop/panel_art.h"
#include "shop/promo_code.h"
#include "shop/purchase_rules.h"
#include "online/server_address.h"
#include "online/server_answers.h"

namespace reef {

engine::Ptr<RightDHM> RightDHM::create(int kind) {
    if (kind != 1 && kind != 2) return nullptr;
    auto panel = engine::make<RightDHM>();
    panel->setup(kind);
    return panel;
}

std::string RightDHM::codeOf(std::string_view typed) {
    // Cut at a character boundary: a UTF-8 sequence is never split.
    std::size_t chars = 0, i = 0;
    while (i < typed.size()) {
        // UTF-8 continuation bytes look like 10xxxxxx, so only the other bytes start a character
        // and are counted. The loop stops at the first byte of the 81st character, with i just
        // past the 80th: 100 typed two-byte letters give 160 bytes.
        if ((static_cast<unsigned char>(typed[i]) & 0xC0) != 0x80) {
            if (chars == kMaxCodeChars) break;
            ++chars;
        }
        ++i;
    }
    return std::string(typed.substr(0, i));
}

void RightDHM::setup(int kind) {
    kind_ = kind;
    const shop::PanelFrame frame = shop::buildFrame(*this, "title_dhm.png", [this] { exit(); });
    engine::Node* box = shop::addBox(*frame.background, {495, 220});
    const engine::Size boxSize = box->contentSize();

    auto edit = engine::EditBox::create({300, 45}, engine::NineSlice::create("common_srk.png"),
                                        engine::NineSlice::create("common_srk.png"));
    edit->setPosition(boxSize.width * 0.5f, boxSize.height * 0.6f);
    edit->setFont("Arail", 28);
    edit->setFontColor(shop::kTextColor);
    edit->setPlaceHolder(shop::text("duihuan_tishi"));
    edit->setPlaceholderFont("Arail", 28);
    edit->setPlaceholderFontColor(shop::kTextColor);
    edit->setMaxLength(kMaxTyped);
    edit->setInputMode(engine::EditBox::InputMode::SingleLine);
    edit->setReturnType(engine::EditBox::ReturnType::Done);
    // Taken before the move below hands ownership to the box; from then on edit_ is a plain
    // pointer that is good for as long as the box keeps its child.
    edit_ = edit.get();
    box->addChild(std::move(edit));

    auto ok = shop::button("common_queding.png", "common_queding.png", [this] { duihuan(); });
    ok->setPosition(boxSize.width * 0.5f, boxSize.height * 0.23f);
    box->addChild(shop::menuOf({ok}));

    shop::claimTouches(*this);
}

engine::Node& RightDHM::host() {
    // Closed before the answer came: its notice goes on whatever screen is up now.
    if (!isRunning())
        if (engine::Scene* scene = engine::Director::get().runningScene()) return *scene;
    return parent() ? *parent() : *this;
}

CreditTo RightDHM::target(bool vipPack) const {
    if (!isRunning()) return CreditTo::Nowhere;
    // The pack page kinds of the shop: 4 in the hall, 5 in the fishing scene.
    return vipPack ? PurchaseRules::vipTarget(kind_ + 3) : PurchaseRules::itemTarget(kind_);
}

void RightDHM::duihuan() {
    StaticFunc::buttonSound();
    const std::string code = codeOf(edit_->text());
    auto& settings = engine::Settings::get();
    if (!code.empty() && code == PromoCode::get() && settings.getInt("guanzhuflag") == 0) {
        // Used up and paid in one journal entry.
        PurchaseRules::credit(target(false), false, kPromoCoins, CoinCause::PromoCode,
                              {{"guanzhuflag", 1}});
        shop::notice(host(), shop::withNumber(shop::text("duihuan_success"), kPromoCoins));
        shop::effect(*this, "bossdie.plist", shop::visibleCentre(), 1000, 1.5f);
        StaticFunc::playSound("music/shengji.");
        closeSoon();
        return;
    }
    if (code.empty()) {
        shop::notice(*this, shop::text("duihuan_tishi"));
        return;
    }
    addChild(Loading::create(), 1000, Loading::kTag);
    code_ = code;
    // The answer may come after the panel was closed; it holds the panel until then.
    engine::Ptr<RightDHM> self = engine::share(this);
    engine::Http::get().post(
        ServerAddress::url("/google/v1/gift.php"), "code=" + formEncode(code), kRequestTag,
        [self](const engine::HttpResponse& r) { self->onAnswer(r.ok, r.body); });
}

void RightDHM::onAnswer(bool ok, const std::string& body) {
    const std::optional<int> reward = ok ? parseRedeemAnswer(body) : std::nullopt;
    if (reward) {
        // The server has spent the code's use: the reward is the player's even when the panel
        // was closed meanwhile, credited to the record and told on the screen that is up.
        const bool closed = !isRunning();
        duihuan_suc(*reward);
        if (closed) PurchaseRules::refreshScreens();
    } else if (isRunning()) {
        duihuan_fail();
    }
}

void RightDHM::duihuan_fail() {
    removeChildByTag(Loading::kTag);
    shop::notice(*this, shop::text("duihuan_tishi0"));
}

void RightDHM::duihuan_suc(int n) {
    removeChildByTag(Loading::kTag);
    // A negative number is a refusal: it brings the notice, with no credit and no acknowledgement,
    // and the panel stays open.
    if (n < 0) {
        shop::notice(host(), shop::text("duihuan_tishi0"));
        return;
    }
    // The order of the tests gives the number its meaning: item first, then the pack, and what is
    // left is an amount of coins, so 500 pays 500 coins.
    if (PurchaseRules::isItem(n))
        creditItem(n);
    else if (n == PurchaseRules::kVipPack)
        creditVipPack();
    else
        creditCoins(n);
    duihuanma_woshou();
    closeSoon();
}

void RightDHM::creditItem(int index) {
    const ShopItem& item = PurchaseRules::kItems[static_cast<std::size_t>(index)];
    const int amount = PurchaseRules::creditItem(index, target(false), CoinCause::Redeem, false);
    StaticFunc::playSound("music/shengji.");
    shop::effect(*this, item.diamonds ? "zuanshi.plist" : "jinbi.plist", shop::visibleCentre());
    shop::notice(host(), shop::withNumber(
                             shop::text(item.diamonds ? "shop_success1" : "shop_success"), amount));
}

void RightDHM::creditVipPack() {
    if (engine::Settings::get().getInt("player_vip") != 0) {
        shop::notice(host(), shop::text("duihuan_tishi1"));
        return;
    }
    PurchaseRules::creditVipPack(target(true), CoinCause::Redeem, false);
    StaticFunc::playSound("music/shengji.");
    shop::effect(host(), "jinbi.plist", shop::visibleCentre());
    shop::notice(host(),
                 shop::withNumber(shop::text("shop_success"), PurchaseRules::kVipPackCoins));
}

void RightDHM::creditCoins(int coins) {
    shop::notice(host(), shop::withNumber(shop::text("duihuan_success"), coins));
    shop::effect(host(), "jinbi.plist", shop::visibleCentre());
    PurchaseRules::credit(target(false), false, coins, CoinCause::Redeem);
}

void RightDHM::duihuanma_woshou() {
    // Nothing waits for the reply: the callback is empty and captures nothing, so the panel may be
    // gone when it comes.
    engine::Http::get().post(ServerAddress::url("/google/v1/gift_hand.php"), "code=" + formEncode(code_),
                             kRequestTag, [](const engine::HttpResponse&) {});
}

void RightDHM::closeSoon() {
    // The timer goes through exit, so the button sound is heard again when the panel closes by
    // itself.
    scheduleOnce([this](float) { exit(); }, 1.0f, "close");
}

void RightDHM::exit() {
    StaticFunc::buttonSound();
    removeFromParent(true);
}

}  // namespace reef
