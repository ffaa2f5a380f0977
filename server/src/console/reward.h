#pragma once
// What a redeem code's reward number pays in the game: 0 to 3 are the shop's items, 4 the VIP
// pack, 5 and more that many coins.

#include <string>

namespace reefserver {

constexpr long long kFirstCoinReward = 5;

// "Shop item: 300,000 coins", "VIP pack", "12,345 coins".
std::string rewardName(long long reward);

// The reward number for a choice of the codes form ("coins" with an amount, "item0" to "item3",
// "vip"); empty `error` when it can be paid.
long long rewardFromChoice(const std::string& kind, const std::string& coins, std::string* error);

}  // namespace reefserver
