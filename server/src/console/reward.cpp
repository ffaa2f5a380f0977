#include "console/reward.h"

#include <cstdlib>

#include "console/html.h"

namespace reefserver {
namespace {

constexpr const char* kShopItems[] = {"Shop item: 40,000 coins", "Shop item: 100,000 coins",
                                      "Shop item: 300,000 coins", "Shop item: 100 diamonds"};

}  // namespace

std::string rewardName(long long reward) {
    if (reward >= 0 && reward < 4) return kShopItems[reward];
    if (reward == 4) return "VIP pack (250,000 coins and VIP)";
    if (reward < 0) return "nothing (the game refuses it)";
    return html::grouped(reward) + " coins";
}

long long rewardFromChoice(const std::string& kind, const std::string& coins, std::string* error) {
    error->clear();
    if (kind.size() == 5 && kind.compare(0, 4, "item") == 0 && kind[4] >= '0' && kind[4] <= '3')
        return kind[4] - '0';
    if (kind == "vip") return 4;
    if (kind != "coins") {
        *error = "Choose a reward: an amount of coins, a shop item or the VIP pack.";
        return -1;
    }
    char* end = nullptr;
    const long long n =
        coins.empty() || coins.size() > 12 ? -1 : std::strtoll(coins.c_str(), &end, 10);
    if (coins.empty() || !end || *end != '\0' || n < 0 || n > 100000000)
        *error = "Coins must be a whole number from 5 to 100,000,000.";
    else if (n < kFirstCoinReward)
        *error =
            "The game pays 0 to 4 as a shop item or the VIP pack, not as coins: choose that item "
            "by name, "
            "or give at least 5 coins.";
    return n;
}

}  // namespace reefserver
