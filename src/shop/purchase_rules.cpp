/*
 * Turns a purchase index into changes of the settings and record files, and then into coins or
 * diamonds for the player. A purchase takes two steps: a record method books the payment, spend
 * and VIP level, then a credit method delivers the goods to the target chosen for the screen.
 * recordItemPurchase() returns the amount to pass on to creditItem(), because the bonus is already
 * used up by then. Methods that look up an item don't check the index, so callers test isItem()
 * first.
 */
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

int PurchaseRules::takeAmount(int index) {
    const int amount = kItems[static_cast<std::size_t>(index)].amount;
    if (!bonusAvailable(index)) return amount;
    auto& settings = engine::Settings::get();
    // The bonus is marked as used and flushed before the amount is returned, so a second call for
    // the same card gives the normal amount.
    settings.setInt(bonusKey(index), 1);
    settings.flush();
    // 40000 becomes 52000 and 100 becomes 130. The shop shows these figures from bonusText, so a
    // change to an amount or to the factor needs the same change there.
    return static_cast<int>(std::trunc(amount * kBonusFactor));
}

void PurchaseRules::addSpend(int price) { StaticFunc::addFileData("totalbuy.txt", price); }

void PurchaseRules::updateVipLevel() {
    StaticFunc::setFileData("vipLevel.txt",
                            StaticFunc::getVipLevel(StaticFunc::getFileData("totalbuy.txt")));
}

void PurchaseRules::grantVipPack() {
    auto& settings = engine::Settings::get();
    settings.setInt("player_vip", 1);
    settings.flush();
    StaticFunc::setFileData("maxpao.txt", kVipPackCannon);
    const int spend = StaticFunc::getFileData("totalbuy.txt");
    // A spend of 40 or 99 is raised to 100, while 100 becomes 200 and 250 becomes 350.
    if (spend >= kVipPackSpend)
        addSpend(kVipPackSpend);
    else
        StaticFunc::setFileData("totalbuy.txt", kVipPackSpend);
}

int PurchaseRules::recordItemPurchase(int index) {
    const ShopItem& item = kItems[static_cast<std::size_t>(index)];
    // Has to run once per purchase: it uses up the bonus, so the result is kept and returned.
    const int amount = takeAmount(index);
    if (index != 0) StaticFunc::setFileData("first_time.txt", 0);
    reportPayment(item.price);
    // The spend is added before the level is worked out, as updateVipLevel() reads the total back
    // from the file.
    addSpend(item.price);
    // Level 10 is kept as it is: only the VIP pack recomputes it.
    if (StaticFunc::getFileData("vipLevel.txt") <= 9) updateVipLevel();
    return amount;
}

void PurchaseRules::recordVipPackPurchase() {
    reportPayment(kVipPackReported);
    // Raises the spend that updateVipLevel() reads below, so the two must stay in this order.
    grantVipPack();
    StaticFunc::setFileData("first_time.txt", 0);
    updateVipLevel();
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

void PurchaseRules::addHallCoins(int coins, CoinCause cause) {
    // The file is written before the event goes out, so a listener that reads it finds the new
    // total.
    StaticFunc::addFileData("gameMoney.txt", coins, cause);
    send("HALLMONEY");
}

void PurchaseRules::addRecordCoins(CreditTo to, int coins, CoinCause cause) {
    addHallCoins(coins, cause);
    // A change of nothing: the scene adds 0 to the record and shows what it now holds.
    if (to == CreditTo::Fishing) send("REFRASHCOIN", "0");
}

void PurchaseRules::creditItem(CreditTo to, bool diamonds, int amount, CoinCause cause) {
    const std::string payload = coinPayload(amount, cause);
    switch (to) {
        case CreditTo::Hall:
            if (diamonds) {
                StaticFunc::addFileData("nengLiang.txt", amount, cause);
                send("HALLZUANSHI");
            } else {
                addHallCoins(amount, cause);
            }
            break;
        case CreditTo::Fishing:
            // Nothing is written to a file here: the amount travels in the payload, and the goods
            // arrive only if a listener takes it.
            send(diamonds ? "NENGLIANG" : "REFRASHCOIN", payload);
            break;
        case CreditTo::Fruit:
            if (diamonds) {
                StaticFunc::addFileData("nengLiang.txt", amount, cause);
                send("HALLZUANSHI");
            } else {
                // Coins travel in the payload, unlike the diamonds above, which are in the file
                // before their event is sent.
                send("REFRASHSGJCOIN", payload);
            }
            break;
        case CreditTo::Nowhere:
            break;
    }
}

void PurchaseRules::creditVipPack(CreditTo to, CoinCause cause) {
    switch (to) {
        case CreditTo::Hall:
            addHallCoins(kVipPackCoins, cause);
            send("HALLVIP");
            break;
        case CreditTo::Fishing:
            send("UNLOCKJINENG");
            send("REFRASHCOIN", coinPayload(kVipPackCoins, cause));
            send("SCENE_VIP");
            break;
        // vipTarget() doesn't return Fruit, so the pack has no delivery there; passing it credits
        // nothing.
        case CreditTo::Fruit:
        case CreditTo::Nowhere:
            break;
    }
}

}  // namespace reef
