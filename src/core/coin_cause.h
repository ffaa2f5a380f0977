#pragma once
// Why coins or diamonds changed: the cause every journal entry carries, with the word it is
// written as in the journal, in --state-out and in the coin-history panel.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace reef {

enum class CoinCause {
    Other,         // a change no caller named (a test, a tool)
    Opening,       // the figure found when the journal began
    FirstRun,      // the first-run record
    Shot,          // a cannon shot
    Capture,       // coins of a caught fish
    Plate,         // a boss or chain plate
    Skill,         // a diamond spent on a skill
    EnergyBar,     // the diamond of a full energy bar
    CannonUnlock,  // diamonds spent on a cannon level
    LoginReward,   // the daily login reward
    FreeGold,      // a free-gold chest
    Slot,          // the relief-fund slot: the prize of a mission stage
    Shop,          // a shop purchase
    VipPack,       // the VIP pack
    Redeem,        // a redeem code
    PromoCode,     // the promotional code
    FruitBet,      // a stake placed on the fruit table
    FruitWin,      // a fruit-table win
    FruitRefund,   // stakes handed back
    Gamble,        // the big/small gamble
    ReviewReward,  // the one-off review and follow rewards
    DiamondFish,   // the diamond a hall fish carries
    Reconcile,     // a record edited outside the game, found at start
};

inline constexpr std::array<std::string_view, 23> kCoinCauseNames = {
    "other",        "opening",    "first_run",     "shot",         "capture",   "plate",
    "skill",        "energy_bar", "cannon_unlock", "login_reward", "free_gold", "slot",
    "shop",         "vip_pack",   "redeem",        "promo_code",   "fruit_bet", "fruit_win",
    "fruit_refund", "gamble",     "review_reward", "diamond_fish", "reconcile",
};

inline std::string_view causeName(CoinCause c) {
    return kCoinCauseNames[static_cast<std::size_t>(c)];
}

inline std::optional<CoinCause> causeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kCoinCauseNames.size(); ++i)
        if (kCoinCauseNames[i] == name) return static_cast<CoinCause>(i);
    return std::nullopt;
}

// The payload of the coin events ("REFRASHCOIN", "NENGLIANG", "REFRASHSGJCOIN"): the amount in
// decimal, then a space and the cause.
inline std::string coinPayload(long long amount, CoinCause cause) {
    return std::to_string(amount) + ' ' + std::string(causeName(cause));
}

// The cause named after the amount; Other when there is none (a bare amount).
inline CoinCause payloadCause(std::string_view payload) {
    const auto sp = payload.find(' ');
    if (sp == std::string_view::npos) return CoinCause::Other;
    return causeFromName(payload.substr(sp + 1)).value_or(CoinCause::Other);
}

}  // namespace reef
