#include "shop/purchase_rules.h"

#include <cmath>

#include "core/analytics.h"
#include "core/static_func.h"
#include "engine/core/director.h"
#include "engine/res/settings.h"

namespace reef {
namespace {

void reportPayment(double amount) {
    Analytics::get().payment("reefshot-player", "iap001", amount, "USD", "zhifubao");
}

void send(std::string_view event, std::string_view payload = "") {
    engine::Director::get().events().dispatch(event, payload);
}

}  // namespace

std::string PurchaseRules::bonusKey(int index) { return "shouchong_" + std::to_string(index + 1); }

bool PurchaseRules::bonusAvailable(int index) {
    const auto& settings = engine::Settings::get();
    // The range test comes first, so an index outside the table never has a settings key built for
    // it.
    return isItem(index) && settings.getInt("player_vip") == 1 &&
           settings.getInt(bonusKey(index)) == 0;
}

int PurchaseRules::creditItem(int index, CreditTo to, CoinCause cause, bool paid) {
    const ShopItem& item = kItems[static_cast<std::size_t>(index)];
    ClaimMarks parts;
    int amount = item.amount;
    if (bonusAvailable(index)) {
        amount = static_cast<int>(std::trunc(amount * kBonusFactor));
        parts.emplace_back(bonusKey(index), 1);
    }
    const int spend = StaticFunc::getFileData("totalbuy.txt") + item.price;
    parts.emplace_back("totalbuy.txt", spend);
    // Level 10 is kept as it is on a purchase: only the VIP pack recomputes it.
    if (!paid || StaticFunc::getFileData("vipLevel.txt") <= 9)
        parts.emplace_back("vipLevel.txt", StaticFunc::getVipLevel(spend));
    if (paid && index != 0) parts.emplace_back("first_time.txt", 0);
    if (paid) reportPayment(item.price);
    credit(to, item.diamonds, amount, cause, parts);
    return amount;
}

void PurchaseRules::creditVipPack(CreditTo to, CoinCause cause, bool paid) {
    const int before = StaticFunc::getFileData("totalbuy.txt");
    const int spend = before >= kVipPackSpend ? before + kVipPackSpend : kVipPackSpend;
    ClaimMarks parts = {{"player_vip", 1},
                        {"maxpao.txt", kVipPackCannon},
                        {"totalbuy.txt", spend},
                        {"vipLevel.txt", StaticFunc::getVipLevel(spend)}};
    if (paid) {
        parts.emplace_back("first_time.txt", 0);
        reportPayment(kVipPackReported);
    }
    credit(to, false, kVipPackCoins, cause, parts);
    switch (to) {
        case CreditTo::Hall:
            send("HALLVIP");
            break;
        case CreditTo::Fishing:
            send("UNLOCKJINENG");
            send("SCENE_VIP");
            break;
        case CreditTo::Fruit:
        case CreditTo::Nowhere:
            break;
    }
}

void PurchaseRules::credit(CreditTo to, bool diamonds, int amount, CoinCause cause,
                           const ClaimMarks& parts) {
    StaticFunc::addFileData(diamonds ? "nengLiang.txt" : "gameMoney.txt", amount, cause, parts);
    switch (to) {
        case CreditTo::Hall:
            send(diamonds ? "HALLZUANSHI" : "HALLMONEY");
            break;
        case CreditTo::Fishing:
            // Coins: a change of nothing, the scene adds 0 and shows what the record holds;
            // diamonds fly to their figure.
            send("HALLMONEY");
            if (diamonds)
                send("NENGLIANG_SHOW", std::to_string(amount));
            else
                send("REFRASHCOIN", "0");
            break;
        case CreditTo::Fruit:
            if (diamonds)
                send("HALLZUANSHI");
            else
                send("REFRASHSGJCOIN", "0");
            break;
        case CreditTo::Nowhere:
            break;
    }
}

void PurchaseRules::refreshScreens() {
    for (const char* event : {"HALLMONEY", "HALLZUANSHI"}) send(event);
    for (const char* event : {"REFRASHCOIN", "NENGLIANG", "REFRASHSGJCOIN"}) send(event, "0");
}

CreditTo PurchaseRules::itemTarget(int shopKind) {
    switch (shopKind) {
        case 1:
            return CreditTo::Hall;
        case 2:
            return CreditTo::Fishing;
        case 3:
            return CreditTo::Fruit;
        // The VIP pack's kinds 4 and 5 end here too: an item bought under them would be credited
        // nowhere.
        default:
            return CreditTo::Nowhere;
    }
}

CreditTo PurchaseRules::vipTarget(int shopKind) {
    switch (shopKind) {
        case 4:
            return CreditTo::Hall;
        case 5:
            return CreditTo::Fishing;
        default:
            return CreditTo::Nowhere;
    }
}

}  // namespace reef
