#pragma once
// The redeem-code panel. The player types a code; the promotional code is honoured on the device
// once, every other code goes to the game server, whose answer names the reward: a shop item
// (0 to 3), the VIP pack (4) or a number of coins (5 and more). A credited reward is acknowledged
// to the server and the panel closes a second later.
//
// Kinds: 1 hall, 2 fishing scene (rewards go to the scene by event).

#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "shop/purchase_rules.h"

namespace engine {
class EditBox;
}

namespace reef {

class RightDHM : public engine::Node {
  public:
    static constexpr std::size_t kMaxCodeChars = 80;  // characters sent of a longer code
    static constexpr int kMaxTyped = 100;
    static constexpr int kPromoCoins = 2000;
    static constexpr const char* kRequestTag = "POST test";

    // Null for a kind other than 1 and 2.
    static engine::Ptr<RightDHM> create(int kind);

    // The OK button.
    void duihuan();
    void duihuan_suc(int n);
    void duihuan_fail();
    // Acknowledges the code just credited.
    void duihuanma_woshou();
    void exit();

    engine::EditBox* editBox() const { return edit_; }
    int kind() const { return kind_; }
    // The code as it is sent: the typed text, cut to its first 80 characters.
    static std::string codeOf(std::string_view typed);

    RightDHM() = default;

  private:
    void setup(int kind);
    void onAnswer(bool ok, const std::string& body);
    void closeSoon();
    void creditItem(int index);
    void creditVipPack();
    void creditCoins(int coins);
    engine::Node& host();
    // Where a reward goes: the panel's screen, or only the record once the panel is closed.
    CreditTo target(bool vipPack) const;

    int kind_ = 1;
    engine::EditBox* edit_ = nullptr;  // on the box
    std::string code_;                 // the code sent last
};

}  // namespace reef
