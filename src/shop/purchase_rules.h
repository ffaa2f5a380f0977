#pragma once
// What the shop sells and how a bought (or redeemed) item reaches the player: the first-purchase
// bonus, the lifetime spend, the VIP level and where the goods are credited. The shop, the redeem
// panel and the purchase keeper share these rules.

#include "core/coin_cause.h"
#include <array>
#include <string>
#include <string_view>

namespace reef {

// One card of the shop.
struct ShopItem {
    bool diamonds;               // diamonds, else coins
    int amount;                  // goods of a normal purchase
    int price;                   // store currency units, added to the lifetime spend
    std::string_view bonusText;  // first-purchase amount as the picture font shows it
    std::string_view normalText;
};

// Where credited goods go.
enum class CreditTo {
    Nowhere,
    Hall,     // the record files, with the hall's refresh events
    Fishing,  // events only: the fishing scene owns the figures while it runs
    Fruit,    // coins to the fruit-machine table by event, diamonds to the file
};

class PurchaseRules {
  public:
    static constexpr int kItemCount = 4;
    static constexpr int kVipPack = 4;  // purchase index of the VIP pack
    static constexpr int kVipPackCoins = 250000;
    static constexpr int kVipPackPrice = 20;    // shown on the pack page
    static constexpr int kVipPackReported = 3;  // amount reported to analytics
    static constexpr int kVipPackSpend = 100;   // lifetime spend the pack brings at least
    static constexpr int kVipPackCannon = 15;
    static constexpr double kBonusFactor = 1.3;

    // By purchase index 0 to 3 (card number - 1). ':' is the fonts' thousands separator.
    static constexpr std::array<ShopItem, kItemCount> kItems = {{
        {false, 40000, 4, "52:000", "40:000"},
        {false, 100000, 8, "130:000", "100:000"},
        {false, 300000, 20, "390:000", "300:000"},
        {true, 100, 10, "130", "100"},
    }};

    static bool isItem(int index) { return index >= 0 && index < kItemCount; }
    // "shouchong_%d" of the card (index + 1).
    static std::string bonusKey(int index);
    // The player has the VIP pack and has not used the card's first-purchase bonus.
    static bool bonusAvailable(int index);
    // The goods for one purchase of the item: with the bonus when it is available, which uses it
    // up (the setting is flushed at once).
    static int takeAmount(int index);
    // "totalbuy.txt" += price.
    static void addSpend(int price);
    // "vipLevel.txt" from "totalbuy.txt" by the VIP rule.
    static void updateVipLevel();
    // The pack itself: "player_vip" 1, cannon 15, spend raised to 100 or by 100.
    static void grantVipPack();

    // A paid item (index 0 to 3) on the record: the amount (bonus used up), the novice help
    // ended for every card but the first, the payment reported, the spend added and the VIP level
    // recomputed up to level 10. Returns the goods to credit.
    static int recordItemPurchase(int index);
    // A paid VIP pack on the record: payment, the pack, novice help ended, the VIP level.
    static void recordVipPackPurchase();

    // Where a shop of a kind credits an item (kinds 1 to 3) and the VIP pack (kinds 4 and 5).
    static CreditTo itemTarget(int shopKind);
    static CreditTo vipTarget(int shopKind);
    // Adds the goods and sends the events the screen listening there expects.
    // The cause goes to the coin journal (a purchase, a redeem code...).
    static void creditItem(CreditTo to, bool diamonds, int amount, CoinCause cause);
    static void creditVipPack(CreditTo to, CoinCause cause);
    // Coins straight to the file (saturating) and "HALLMONEY".
    static void addHallCoins(int coins, CoinCause cause);
    // Coins straight to the file (saturating), whichever screen is open; the hall and, for
    // `to` Fishing, the fishing scene then show the record's figure ("REFRASHCOIN" "0").
    static void addRecordCoins(CreditTo to, int coins, CoinCause cause);
};

}  // namespace reef
