#pragma once
// The four skills of the shooting layer: freeze, rapid fire with missiles, sky-fire and bomb.
// The bar puts its buttons, corner frames, notices and effects on the shooting layer and runs the
// skills' frame steps (missile launches, sky-fire strikes and their hits) beside the layer's own.
// A use costs one diamond ("NENGLIANG" -1); refusals cost nothing. Listens to "UNLOCKJINENG"
// (fixed priority 1) while it lives.

#include <array>
#include <string>
#include <vector>

#include "engine/core/event_bus.h"
#include "engine/core/node.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item.h"
#include "engine/ui/sprite.h"
#include "fishing/control_layer.h"

namespace reef {

class SkillBar : public engine::Node {
  public:
    static constexpr std::array<int, 10> kMissiles = {10, 12, 14, 16, 18, 20, 22, 24, 27, 30};
    static constexpr std::array<int, 4> kVipNeeded = {0, 3, 2, 4};  // after the first free use
    static constexpr int kNoticeTag = 130;    // refusal notices on the shooting layer
    static constexpr int kVipPopupTag = 131;  // the VIP requirement popup
    static constexpr int kCooldownTag = 132;  // cool-down picture on a button
    static constexpr int kCooldownRadialTag = 133;
    static constexpr float kMissileStep = 0.1f;  // seconds between missile launches
    static constexpr float kStrikeEvery = 0.8f;  // seconds between sky-fire strikes
    static constexpr float kStrikeHitEvery = 0.5f;
    static constexpr float kStrikeReach = 200;  // half the side of a strike's square

    static engine::Ptr<SkillBar> create(ControlLayer& layer);
    ~SkillBar() override;

    void jineng_call_1();
    void jineng_call_2();
    void jineng_call_3();
    void jineng_call_4();
    // The VIP level may have risen: the button it opens hops.
    void unlock_jineng();

    // Run time of freeze and rapid fire at a VIP level.
    static double runTime(int vip);
    static float textFloat(const char* fmt, int vip);

    void update(float dt) override;
    void cleanup() override;

    // --- state, for tests ---
    engine::MenuItem* button(int skill) const { return buttons_[idx(skill)].get(); }
    const std::vector<engine::Ptr<engine::Sprite>>& missiles() const { return missiles_; }
    int missileCount() const { return missileCount_; }
    bool missileMode() const { return missileMode_; }
    const std::vector<engine::Vec2>& strikePoints() const { return strikes_; }

    SkillBar() = default;

  private:
    static std::size_t idx(int skill) { return static_cast<std::size_t>(skill - 1); }
    bool init(ControlLayer& layer);
    // The common refusals; true when the skill may run (its first use marked when free).
    bool admit(int skill);
    void notice(int skill, const char* textKey);
    void vipPopup(int skill);
    // Pays, plays the sounds and disables the button.
    void pay(int skill, const char* sound);
    // The cool-down display; `enableAtEnd` gives the button back when it ends.
    void cooldown(int skill, float seconds, bool enableAtEnd);
    void frost(double seconds);
    void layMissiles(int n);
    void endRapidFire();
    void launchMissile();
    void strike();
    void strikeHits(float dt);
    int vip() const;
    int skillValue() const;

    ControlLayer* layer_ = nullptr;  // the shooting layer: our parent while we live
    std::array<engine::Ptr<engine::MenuItem>, 4> buttons_;
    std::vector<engine::Ptr<engine::Sprite>> missiles_;  // laid out for this rapid fire
    int missileCount_ = 0;                               // launched so far
    int missileTarget_ = 0;                              // laid out
    bool missileMode_ = false;                           // launches allowed
    float missileTimer_ = 0;                             // since the last launch
    std::vector<engine::Vec2> strikes_;                  // sky-fire strikes burning
    float strikeTimer_ = 0;                              // until the next strike hit
    engine::ListenerId unlockListener_ = 0;              // "UNLOCKJINENG"
};

}  // namespace reef
