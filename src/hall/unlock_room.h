#pragma once
// One card of the cannon-unlock panel: a cannon level with its name, picture, value, lock and buy
// button. Owned levels show unlocked; the others are grey with their diamond price.

#include <array>

#include "engine/core/node.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/sprite.h"

namespace reef {

class UnlockRoom : public engine::Node {
  public:
    static constexpr int kLevels = 15;
    static constexpr std::array<int, kLevels> kPrice = {0,  1,  2,   3,   5,   8,   10, 20,
                                                        30, 50, 100, 200, 300, 400, 500};
    static constexpr std::array<int, kLevels> kValue = {5,   10,  20,   30,   50,   80,   100,  200,
                                                        300, 500, 1000, 2000, 5000, 8000, 10000};
    // Tags of the frame and of its children.
    static constexpr int kFrameTag = 1, kCannonTag = 2, kLockTag = 3, kValueTag = 5, kButtonTag = 6;

    // The card of a cannon level 1 to 15.
    static engine::Ptr<UnlockRoom> create(int level);

    UnlockRoom() = default;

    int getKind() const { return kind_; }
    void setKind(int kind) { kind_ = kind; }
    bool getIsLock() const { return locked_; }
    void setIsLock(bool locked) { locked_ = locked; }
    int getCustZuan() const { return price_; }
    void setCustZuan(int price) { price_ = price; }

    // The card's unlock animation: the cannon swells and settles, then the card turns white and
    // loses its lock and price.
    void unlock();
    // Colours the frame, the name, the cannon and the value.
    void setCardColor(engine::Color3B c);
    // Scales the frame.
    void setCardScale(float s);

    engine::Sprite* frame() const { return frame_.get(); }
    engine::Sprite* cannon() const { return cannon_.get(); }
    engine::Sprite* lock() const { return lock_.get(); }
    engine::Sprite* buyButton() const { return button_.get(); }
    engine::DigitLabel* priceLabel() const { return priceLabel_.get(); }

  private:
    void init(int level);

    int kind_ = 1;
    bool locked_ = true;
    int price_ = 0;
    engine::Ptr<engine::Sprite> frame_;
    engine::Ptr<engine::Sprite> name_;
    engine::Ptr<engine::Sprite> cannon_;
    engine::Ptr<engine::Sprite> lock_;
    engine::Ptr<engine::DigitLabel> value_;
    engine::Ptr<engine::Sprite> button_;
    engine::Ptr<engine::DigitLabel> priceLabel_;  // only on levels not owned
};

}  // namespace reef
