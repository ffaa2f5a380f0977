#pragma once
// The fish guide of a room, paged like the skill and VIP panels: what the room's catch odds come
// to on average, every fish with its picture, multiplier and return, the three plates and how
// they pay, the little boss and the room's boss, and the four skills with their cost and worth
// at the player's VIP level. The returns come from GuideOdds, so they follow the capture table
// the game plays by and never tell which catch period runs.

#include <string>

#include "shop/paged_panel.h"

namespace reef {

class FishGuide : public PagedPanel {
  public:
    static constexpr int kPageCount = 7;
    static constexpr int kFishPerPage = 9;  // three rows of three
    static constexpr int kOverviewPage = 1, kFirstFishPage = 2, kPlatePage = 5, kBossPage = 6,
                         kSkillPage = 7;

    // The guide of a room (0 up, or the boss-challenge room 90). Kind 2 is the fishing scene's:
    // the fish wait while it is open.
    static engine::Ptr<FishGuide> create(int room, int kind = 1);

    int room() const { return room_; }
    // A return as the guide writes it: "0.93".
    static std::string returnText(double value);

    FishGuide() = default;
    ~FishGuide() override;
    void onExit() override;

  private:
    void setup(int room, int kind);
    void fillCard(engine::Node& card, int page);
    void fillOverview(engine::Node& card);
    void fillFish(engine::Node& card, int firstType);
    void fillPlates(engine::Node& card);
    void fillBosses(engine::Node& card);
    void fillSkills(engine::Node& card);

    int room_ = 0;
    bool loadedFishSheet_ = false;  // the guide brought the fish pictures (the hall has none)
    bool pausedFishing_ = false;    // the guide paused the fishing scene
};

}  // namespace reef
