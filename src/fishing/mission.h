#pragma once
// The ordinary mission panel of the fishing scene: once per mission day, two stages of catches of
// three fish kinds (the third always the little boss, type 24). Progress lives in the settings, so
// leaving and re-entering a room goes on where the player left off. Each completed stage sends
// "SCENE_LABA"; listens to "MISSION_ADDNUM" (fixed priority 1) while it lives.

#include <array>

#include "engine/core/event_bus.h"
#include "engine/core/node.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/sprite.h"

namespace reef {

class Mission : public engine::Node {
  public:
    static constexpr int kLittleBoss = 24;
    static constexpr long long kDay = 86400;
    static constexpr long long kUtc8 = 8 * 3600;

    // The panel, or null when both of today's stages are done.
    static engine::Ptr<Mission> create();
    ~Mission() override;

    // The first midnight UTC+8 after `now` (seconds since 1970), whatever the device's zone.
    static long long nextDayBoundary(long long now);
    // The trusted clock of the daily rewards (RewardClock::now).
    static long long missionNow();

    void addFishNum(const std::string& payload);
    void checkMissionSuc();
    void upOn();
    void Exit();

    void cleanup() override;

    int stage() const { return stage_; }
    int kind(int i) const { return kinds_[static_cast<std::size_t>(i)]; }
    int count(int i) const { return counts_[static_cast<std::size_t>(i)]; }
    int target(int i) const;
    engine::DigitLabel* label(int i) const { return labels_[static_cast<std::size_t>(i)].get(); }

    Mission() = default;

  private:
    bool init();
    void build();
    void showFish(int i);
    void showCount(int i);
    void dropListener();

    int stage_ = 1;                                          // 1, 2; 0 when the day is done
    std::array<int, 3> kinds_{0, 14, kLittleBoss};           // fish types asked for
    std::array<int, 3> counts_{};                            // catches this stage
    engine::Ptr<engine::Sprite> panel_;                      // "renwu_kuang.png"
    std::array<engine::Ptr<engine::Sprite>, 3> fishes_;      // pictures of the kinds
    std::array<engine::Ptr<engine::DigitLabel>, 3> labels_;  // "count=target"
    engine::ListenerId listener_ = 0;                        // "MISSION_ADDNUM"
};

}  // namespace reef
