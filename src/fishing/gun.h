#pragma once
// The player's cannon at the bottom middle of the fishing scene: barrel, base, level plate and the
// coin cost of one shot, the level buttons, the recoil and muzzle flames of each shot, and the
// energy bar that turns spent coins into diamonds. Coins are taken by the shooting layer; the
// cannon only shows the shot and says when the player cannot pay for it.
//
// Events: listens to "GUN_SENDMONEY" (fixed priority 1; one shot of energy); sends "NENGLIANG"
// with "1" when the bar overflows and "SCENE_NOMONEY" on a shot the coins do not cover.

#include <array>
#include <string>

#include "engine/core/event_bus.h"
#include "engine/core/node.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/menu.h"
#include "engine/ui/progress_timer.h"
#include "engine/ui/sprite.h"

namespace reef {

class Gun : public engine::Node {
  public:
    static constexpr int kMinLevel = 1;
    static constexpr int kMaxLevel = 15;
    // Coins per shot by level 1..15; every part that prices a shot reads this table.
    static constexpr std::array<int, 15> kCost = {5,   10,  20,   30,   50,   80,   100,  200,
                                                  300, 500, 1000, 2000, 5000, 8000, 10000};
    // Energy added to the bar by one shot, by level 1..15.
    static constexpr std::array<int, 15> kEnergy = {6,  8,  9,  10, 11, 12, 13, 14,
                                                    15, 16, 17, 18, 19, 20, 21};
    // A full bar; what lies beyond it carries over into the next one.
    static constexpr int kFullEnergy = 10000;
    // What the cannon answers when asked for its size (the shooting layer places it by this).
    static constexpr engine::Size kReportedSize{285, 82};
    // Frames the recoil and the flames last.
    static constexpr int kRecoilFrames = 3;

    // Coins of one shot at a level; levels outside 1..15 are priced at the nearest one.
    static int costOf(int level);
    static int energyOf(int level);

    static engine::Ptr<Gun> create(int level);
    ~Gun() override;

    int level() const { return level_; }

    // Plus and minus buttons: one level up / down within the room's range, wrapping around.
    // Nothing while freeze or rapid fire runs.
    void jia_pao_fun();
    void jian_pao_fun();
    // The highest unlocked level ("maxpao.txt"), capped at the room's highest.
    void to_max_pao();
    // Turns the barrel to `angle` (degrees clockwise from up) and kicks it back by `recoil`;
    // flames and the shot sound, or the empty-shot sound and "SCENE_NOMONEY" when the coins do
    // not cover the level.
    void shootBy(float angle, engine::Vec2 recoil);
    // Skill barrel (2 freeze, 3 rapid fire) and back.
    void changeFever(int kind);
    void changeFeverOver();
    // One shot's energy ("GUN_SENDMONEY"; the payload is not used).
    void nengliang_cal(const std::string& payload);

    void update(float dt) override;
    void cleanup() override;

    // --- what the scene and tests look at ---
    engine::Sprite* barrel() const { return barrel_.get(); }
    engine::Sprite* base() const { return base_.get(); }
    engine::Sprite* plate() const { return plate_.get(); }
    engine::DigitLabel* costLabel() const { return costLabel_.get(); }
    engine::Sprite* lockedMarker() const { return locked_.get(); }
    engine::Sprite* lockedTitle() const { return lockedTitle_.get(); }
    engine::Sprite* flame(int i) const { return flames_[i].get(); }
    engine::ProgressTimer* energyBar() const { return energyBar_.get(); }
    // The minus and plus buttons, in that order.
    engine::Menu* levelButtons() const { return menu_.get(); }
    bool recoiling() const { return recoilState_ == 2; }
    // The barrel's place on the base when at rest.
    engine::Vec2 barrelRest() const;

  protected:
    explicit Gun(int level);

  private:
    void build();
    // Steps to the level, wrapping within the room's range, and shows it.
    void stepTo(int level);
    void playSwitchSound() const;
    void showUnlocked();
    // Barrel, plate and cost label of the current level.
    void showLevel();
    void placeFlames();
    void advanceShotSound();

    float recoilTimer_ = 0;                    // frames since the last shot while recoiling
    unsigned char recoilState_ = 0;            // 0 at rest, 2 recoiling
    engine::Ptr<engine::Sprite> locked_;       // padlock over a level above "maxpao.txt"
    engine::Ptr<engine::Sprite> lockedTitle_;  // title over locked levels 13..15
    engine::Ptr<engine::Sprite> base_;         // "paobg1.png"
    engine::Ptr<engine::Sprite> barrel_;       // "pao%d.png"
    std::array<engine::Ptr<engine::Sprite>, 3> flames_;  // on the barrel, shown for a shot
    engine::Ptr<engine::Sprite> plate_;                  // "pao_fenshu_%d.png"
    engine::Ptr<engine::DigitLabel> costLabel_;          // coins of one shot
    engine::Ptr<engine::Menu> menu_;                     // minus and plus
    int level_ = 1;                                      // 1..15
    engine::Ptr<engine::ProgressTimer> energyBar_;       // "sendMoney.txt" / 10000
    int shotSound_ = 1;                                  // 1 -> 2 -> 3 -> 1
    engine::ListenerId energyListener_ = 0;              // "GUN_SENDMONEY"
};

}  // namespace reef
