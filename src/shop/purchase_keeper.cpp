#include "shop/purchase_keeper.h"

#include <memory>

#include "core/text_number.h"
#include "engine/core/director.h"
#include "engine/io/log.h"
#include "shop/panel_art.h"
#include "shop/purchase_rules.h"
#include "shop/shop.h"

namespace reef {
namespace {

// Before every other "BUYRESULT" listener, so it sees whether a shop is there before a shop that
// credits the result closes itself.
constexpr int kPriority = -1000;
constexpr const char* kTimerKey = "PurchaseKeeper";

struct KeeperState {
    engine::Ptr<engine::Ref> anchor;         // target of the per-frame check while installed
    std::weak_ptr<int> hearing;              // expires with the listener
    engine::Ptr<engine::Scene> creditScene;  // running when the pending notice was credited
    std::string notice;                      // waiting for the next screen
};

// Never destroyed: it may hold a scene, which must not be released after the engine at exit.
KeeperState& state() {
    static KeeperState& s = *new KeeperState;
    return s;
}

void listen() {
    auto token = std::make_shared<int>(0);
    state().hearing = token;
    engine::Director::get().events().addListener(
        "BUYRESULT",
        [token](const std::string& payload) {
            (void)token;  // held here so that it expires with the listener
            PurchaseKeeper::onResult(payload);
        },
        kPriority);
}

// Every frame: listen again if the listener was removed, and show a waiting notice once another
// screen runs.
void check() {
    auto& s = state();
    if (s.hearing.expired()) listen();
    if (s.notice.empty()) return;
    engine::Scene* running = engine::Director::get().runningScene();
    if (!running || running == s.creditScene.get()) return;
    shop::notice(*running, s.notice);
    s.notice.clear();
    s.creditScene = nullptr;
}

}  // namespace

void PurchaseKeeper::install() {
    auto& s = state();
    auto& director = engine::Director::get();
    if (s.anchor && director.scheduler().isScheduled(kTimerKey, s.anchor.get())) return;
    s.anchor = engine::make<engine::Ref>();
    s.notice.clear();
    s.creditScene = nullptr;
    listen();
    // Checked at the start of the frame's timers and again after the work handed over from the
    // host, so a result right after every listener was dropped still finds this one.
    director.scheduler().schedule(
        s.anchor.get(), [](float) { check(); }, 0, engine::kRepeatForever, 0, kTimerKey);
    director.addFramePump(check);
}

const std::string& PurchaseKeeper::pendingNotice() { return state().notice; }

void PurchaseKeeper::onResult(const std::string& payload) {
    if (Shop::anyListening()) return;
    const int r = leadingInt(payload);
    std::string message;
    if (PurchaseRules::isItem(r)) {
        const ShopItem& item = PurchaseRules::kItems[static_cast<std::size_t>(r)];
        const int amount = PurchaseRules::creditItem(r, CreditTo::Hall, CoinCause::Shop, true);
        message =
            shop::withNumber(shop::text(item.diamonds ? "shop_success1" : "shop_success"), amount);
    } else if (r == PurchaseRules::kVipPack) {
        PurchaseRules::creditVipPack(CreditTo::Hall, CoinCause::VipPack, true);
        message = shop::withNumber(shop::text("shop_success"), PurchaseRules::kVipPackCoins);
    } else {
        return;
    }
    engine::log("purchase %d credited with no shop open", r);
    auto& s = state();
    // Several results before the next screen: the latest notice stands for them.
    s.notice = message;
    s.creditScene = engine::share(engine::Director::get().runningScene());
}

}  // namespace reef
