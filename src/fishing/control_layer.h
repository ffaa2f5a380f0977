#pragma once
// The shooting layer of the fishing scene. It creates the fish layer and the cannon, turns
// touches into aim and held fire, charges every shot, moves the bullets, finds the first
// bullet-fish contact of each frame, shows the hit and runs the capture step of the hit fish:
// the capture decision and then the payout.
//
// Events: sends "REFRASHCOIN" with the negative price of every shot fired (and, through the
// payout, with every credit); listens to "CONTROL_CANCEL" (fixed priority 1) to stop held fire.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/event_bus.h"
#include "engine/core/node.h"
#include "engine/core/touch.h"
#include "fishing/bullet.h"
#include "fishing/fish_index.h"
#include "fishing/fish_layer.h"
#include "fishing/gun.h"
#include "fishing/payout.h"

namespace reef {

class ControlLayer : public engine::Node {
  public:
    static constexpr std::size_t kMaxBullets = 30;  // ordinary bullets in flight at once
    static constexpr float kFireInterval = 0.12f;   // seconds between held shots
    static constexpr float kHomingInterval = 0.1f;  // seconds between rapid-fire shots
    static constexpr float kChainSweep = 0.4f;      // seconds between paid chain plates
    // Value of a skill kill (bomb, sky-fire) by VIP level 1..10.
    static constexpr std::array<int, 10> kSkillValue = {5, 6, 8, 9, 10, 12, 15, 16, 18, 20};

    static engine::Ptr<ControlLayer> create();
    ~ControlLayer() override;

    // --- touches and held fire ---
    bool touchBegan(const engine::Touch& touch);
    void touchMoved(const engine::Touch& touch);
    void touchEnded(const engine::Touch& touch);
    // "CONTROL_CANCEL": the finger is considered lifted.
    void cancle_fapao();
    // The fire key: pressed, it acts like a finger put down at the pointer and then fires toward
    // wherever the pointer goes; released (or a panel opening over the scene), the finger lifts.
    void keyFire(bool held);
    bool keyFiring() const { return keyFiring_; }

    // --- the frame ---
    void update(float dt) override;
    // Moves every ordinary bullet (bouncing at the edges), then homes the rapid-fire bullets.
    void updateBullets();
    // The first bullet-fish contact: ordinary bullets in firing order, fish from the last added
    // to the first; small fish only when they share the bullet's screen quarter.
    void checkBulletAndFishes();
    // The capture step of the fish at an index of the fish layer, hit with a shot of `value`.
    void checkCollisioned(int fishIndex, int value);

    // --- payout ---
    void random_coin(engine::Vec2 p, int m, int v, bool big, int type);
    void create_panzi(engine::Vec2 p, int amount, float flight);
    // One step of the chain sweep: pays the first plate of the won chain if it is still on
    // screen, then drops it; when none is left the sweep ends and the fish layer's chain-plate
    // list is refilled. A fish tide during the sweep does not stop it.
    void update_yiwang(float dt);
    // Credits at once every coin and plate still in flight, and the chain plates the sweep has
    // not reached yet; run when the scene is left (exactly once per amount).
    void creditInFlight();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    // --- state, for the scene, the skills and tests ---
    Gun* gun() const { return gun_.get(); }
    // The level a shot is made, priced and valued at: the cannon's, or the unlocked maximum when
    // the cannon stands above it (during a skill it cannot be pulled down yet).
    int shotLevel() const;
    FishLayer* fishLayer() const { return fishLayer_.get(); }
    Payout& payout() const { return *payout_; }
    const std::vector<engine::Ptr<Bullet>>& bullets() const { return bullets_; }
    const std::vector<engine::Ptr<Bullet>>& homingBullets() const { return homingBullets_; }
    // Puts an ordinary bullet in flight: added to the layer and appended to the bullet list.
    void addBullet(engine::Ptr<Bullet> bullet);
    // Takes every rapid-fire bullet out of the scene.
    void clearHomingBullets();
    bool firing() const { return firing_; }
    float fireInterval() const { return fireInterval_; }
    void setFireInterval(float seconds) { fireInterval_ = seconds; }
    float fireTimer() const { return fireTimer_; }
    engine::Vec2 muzzle() const { return muzzle_; }
    engine::Vec2 aim() const { return aim_; }
    int hitFishIndex() const { return hitFishIndex_; }
    int hitBulletIndex() const { return hitBulletIndex_; }
    int chainFishIndex() const { return chainFishIndex_; }
    int chainValue() const { return chainValue_; }
    bool chainSweeping() const;
    // Coins of every bullet fired so far (the prices charged).
    std::int64_t firedValue() const { return firedValue_; }
    std::int64_t shotsFired() const { return shotsFired_; }

  protected:
    ControlLayer() = default;

  private:
    // A circle in the scene that holds every circle of a fish grown by a bullet's reach: radius
    // + perReach * reach. Pairs outside it cannot touch, so the exact test is skipped for them.
    struct FishBound {
        engine::Vec2 centre;
        float radius = 0;
        float perReach = 0;
        bool known = false;   // computed for this bullet test
        bool usable = false;  // false: always run the exact test
    };
    const FishBound& boundOf(std::size_t index, const Fish& fish);
    // Puts every fish the bullet test can hit into fishIndex_, by its bound at the largest reach
    // of the bullets in flight.
    void indexFish();
    static constexpr float kIndexCell = 128;  // scene units

    bool init();
    void fireHoming();
    void fireOrdinary();
    // Burst and net where a bullet hit.
    void showHit(Bullet& bullet);
    void showUnlockNotices();
    void notice(const char* textKey, engine::Vec2 at, engine::Node& owner);
    // The payout part of the capture step for a caught fish.
    void payOut(Fish& fish, int fishIndex, int m, int value);
    void tripleBlast(Fish& fish);
    void deathSound(int type);
    // A rapid-fire lock on this fish ends: marker, homing bullets and index go.
    void releaseLock(int fishIndex);
    void chainCapture(int fishIndex, int value);

    int chainValue_ = 0;                              // value handed on by a chain-plate capture
    int chainFishIndex_ = 0;                          // chain plate being paid out
    std::vector<engine::Ptr<Fish>> sweep_;            // plates of the won chain still to pay
    int hitFishIndex_ = -1;                           // result of the latest bullet test
    int hitBulletIndex_ = -1;                         // result of the latest bullet test
    engine::Ptr<Bullet> currentHit_;                  // bullet being handled
    int homingHitFishIndex_ = -1;                     // fish index of a homing hit
    int homingHitBulletIndex_ = -1;                   // index in the homing list of a homing hit
    engine::Ptr<Gun> gun_;                            // created at the room's lowest level
    void visibleSizeChanged(engine::Size from, engine::Size to) override;
    engine::Size visible_;                            // W, H now
    engine::Node* water_ = nullptr;                   // the water sheen over the whole screen
    engine::Ptr<FishLayer> fishLayer_;                // every fish
    std::vector<engine::Ptr<Bullet>> bullets_;        // ordinary bullets in firing order
    std::vector<engine::Ptr<Bullet>> homingBullets_;  // rapid-fire bullets
    engine::Vec2 muzzle_;                             // where bullets start
    engine::Vec2 aim_;                                // latest touch location
    bool firing_ = false;                             // a finger is down
    bool keyFiring_ = false;                          // the fire key is held
    float fireTimer_ = 0;                             // since the last shot
    float fireInterval_ = kFireInterval;              // between held shots
    engine::Ptr<Payout> payout_;                // coins, plates and the ledger of credits in flight
    engine::Ptr<engine::TouchListener> touch_;  // bound to this layer
    engine::ListenerId cancelListener_ = 0;     // "CONTROL_CANCEL"
    std::int64_t firedValue_ = 0;               // coins charged for bullets
    std::int64_t shotsFired_ = 0;               // bullets fired
    int coinsAtStart_ = 0;                      // the coin figure when the visit began
    std::vector<FishBound> bounds_;             // per fish, rebuilt by each bullet test
    FishIndex fishIndex_;                       // fish by area, rebuilt by each bullet test
    const engine::Node* fishParent_ = nullptr;  // whose world transform fishParentWorld_ is
    engine::Affine fishParentWorld_;            // set by each bullet test
    float fishParentStretch_ = 1;               // the largest stretch of fishParentWorld_
    std::vector<int> nearFish_;                 // the fish near one bullet
};

}  // namespace reef
