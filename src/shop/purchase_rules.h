#pragma once
// What the shop sells and how a bought (or redeemed) item reaches the player: the first-purchase
// bonus, the lifetime spend, the VIP level and where the goods are credited. The shop, the redeem
// panel and the purchase keeper share these rules.

#include <array>
#include <string>
#include <string_view>

#include "core/coin_journal.h"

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

    // An item (index 0 to 3) bought (`paid`) or redeemed, credited to `to`: the goods (with the
    // first-purchase bonus when available, which uses it up), the spend added and the VIP level
    // recomputed (a paid one keeps level 10 as it is and ends the novice help for every card but
    // the first), all in one journal entry. A paid one is reported. Returns the goods.
    static int creditItem(int index, CreditTo to, CoinCause cause, bool paid);
    // The VIP pack bought or redeemed: its coins, "player_vip" 1, cannon 15, the spend raised to
    // 100 or by 100 and the VIP level from it (a paid one ends the novice help), in one entry.
    static void creditVipPack(CreditTo to, CoinCause cause, bool paid);
    // Goods with the other parts of their change in one journal entry on the record, whichever
    // screen is open, then the events that make the screen at `to` show the record's figures.
    static void credit(CreditTo to, bool diamonds, int amount, CoinCause cause,
                       const ClaimMarks& parts = {});
    // The same events for every screen, for a credit that arrives when the screen that asked
    // for it is gone.
    static void refreshScreens();

    // Where a shop of a kind credits an item (kinds 1 to 3) and the VIP pack (kinds 4 and 5).
    static CreditTo itemTarget(int shopKind);
    static CreditTo vipTarget(int shopKind);
};

}  // namespace reef
