#pragma once
// The boss-mission panel, shown in the highest room unlocked so far: catch (rooms + 2) / 3
// bosses there to unlock the next room. Completion sends "SCENE_BOSSMISSION"; listens to
// "BOSSMISSION_ADDNUM" (fixed priority 1) while it lives.

#include "engine/core/event_bus.h"
#include "engine/core/node.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/sprite.h"

namespace reef {

class BossMission : public engine::Node {
  public:
    static constexpr int kRooms = 12;

    static engine::Ptr<BossMission> create();
    ~BossMission() override;

    // Bosses to catch with `unlocked` rooms open.
    static int targetFor(int unlocked) { return (unlocked + 2) / 3; }
    // Loads the boss sheet of a room and caches its two animations.
    static void loadBossOfRoom(int room);

    void changeMisson();
    void cleanup() override;

    int caught() const { return caught_; }
    int target() const { return targetFor(unlocked_); }
    engine::DigitLabel* label() const { return label_.get(); }

    BossMission() = default;

  private:
    bool init();
    void dropListener();

    int unlocked_ = 1;  // "unlockRoomNum" when built
    int caught_ = 0;    // "bossNum"
    engine::Ptr<engine::Sprite> panel_;
    engine::Ptr<engine::DigitLabel> label_;
    engine::ListenerId listener_ = 0;
};

}  // namespace reef
