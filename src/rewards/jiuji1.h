#pragma once
// The relief-fund slot: a one-armed bandit that pays coins, the reward of a completed mission
// stage. Pulling the lever spins four digit reels; the player may spin again as often as the VIP
// level allows and then claims the amount of the last spin. A spin may come with a x2 or x3
// bonus, revealed on the reels when the spin is over. While the panel is up the fishing scene is
// paused and the slot tune plays. The panel swallows every touch.
//
// A completed stage owes its slot until it is claimed or closed: the mission marks it with the
// stage, each spin keeps how many spins were used and what was drawn, and the claim pays with the
// mark cleared in one journal entry. A game killed while the slot is up opens it again, as it
// stood, in the next fishing room: the prize is neither lost nor drawn again.

#include <array>

#include "engine/core/node.h"
#include "engine/core/touch.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/menu_item.h"
#include "engine/ui/sprite.h"
#include "rewards/slots_item.h"

namespace reef {

class Jiuji1 : public engine::Node {
  public:
    static constexpr int kReels = 4;
    static constexpr int kFishingKind = 2;       // opened by the fishing scene: pays by its event
    static constexpr float kReadyDelay = 0.35f;  // seconds before the claim button works
    static constexpr float kSpinTime = 4.5f;     // seconds a spin keeps the lever locked
    static constexpr float kPullLength = 250;    // lever travel that starts a spin
    static constexpr float kPulledAngle = 60;    // lever angle while a spin runs

    // Settings: a stage's slot is owed (1), and the spins it has used.
    static constexpr const char* kOwedKey = "lj_owed";
    static constexpr const char* kSpunKey = "lj_spun";

    // The panel of a kind: 2 from the fishing scene ("REFRASHCOIN" tells it the record moved),
    // anything else from the hall ("HALLMONEY"). The claim pays into the record either way.
    static engine::Ptr<Jiuji1> create(int kind);
    // Marks a slot owed, with no spin used; the caller saves the settings with its stage.
    static void owe();
    static bool owed();

    // Prize base by VIP level (1 to 10; others are brought into that range).
    static int base(int vip);

    Jiuji1() = default;

    void updateTimeLabel(float dt);
    // A pull: spin when a spin is left.
    void lj_qidong();
    // Draws the prize of a spin and its bonus.
    void suiJiMoney();
    void qidongResult(float dt);
    // Pays the last spin and closes; before any spin it only says so.
    void lingqu();
    // Closes without paying and puts the screen's tune back.
    void exit();
    // Lever grabbed (scale 1.1) or released (scale 1, upright).
    void setLBstatus(bool grabbed);

    bool touchBegan(const engine::Touch& touch);
    void touchMoved(const engine::Touch& touch);
    void touchEnded(const engine::Touch& touch);

    int kind() const { return kind_; }
    int spinsLeft() const { return spinsLeft_; }
    int prize() const { return prize_; }
    bool bonusPending() const { return bonusPending_; }
    int reelDigit(int i) const { return digits_[static_cast<std::size_t>(i)]; }
    bool isLeverEnabled() const { return leverEnabled_; }
    bool isLeverGrabbed() const { return leverGrabbed_; }
    bool isClaimed() const { return claimed_; }
    SlotsItem* reel(int i) const { return reels_[static_cast<std::size_t>(i)].get(); }
    engine::Sprite* lever() const { return lever_.get(); }
    engine::Sprite* machine() const { return machine_.get(); }
    engine::MenuItem* claimButton() const { return claim_.get(); }
    engine::DigitLabel* spinCounter() const { return counter_.get(); }
    engine::Sprite* background() const { return bg_.get(); }

  private:
    void init(int kind);
    void setDigits(int amount);

    int kind_ = kFishingKind;
    int spinsLeft_ = 0;
    int prize_ = 0;
    bool bonusPending_ = false;
    std::array<int, kReels> digits_{};
    bool leverEnabled_ = true;
    bool leverGrabbed_ = false;
    engine::Vec2 grabAt_;
    float grabTravel_ = 0;  // furthest the grabbing touch went from grabAt_
    bool claimed_ = false;
    engine::Ptr<engine::Sprite> bg_;
    engine::Ptr<engine::Sprite> machine_;
    engine::Ptr<engine::Sprite> lever_;
    engine::Ptr<engine::MenuItem> claim_;
    engine::Ptr<engine::DigitLabel> counter_;
    std::array<engine::Ptr<SlotsItem>, kReels> reels_;
};

}  // namespace reef
