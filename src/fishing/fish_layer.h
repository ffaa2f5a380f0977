#pragma once
// The fish spawner of the fishing scene. It owns every fish: it releases waves, single big fish,
// plates, schools in formation, the little boss, the room boss and the fish tide on its timers,
// moves every fish one track point per 0.028-s tick, sweeps away gone fish and draws the capture
// period (StaticFunc::fish_level). Ordinary rooms and the boss-challenge room (roomType 90)
// follow different release rules.
//
// Events sent: "BOSSMUSIC" (a boss arrives), "COMMONMUSIC" with "2" (the tide cleared the boss),
// "YUZHENLAI" (a tide begins).

#include <vector>

#include "engine/core/node.h"
#include "fishing/fish.h"
#include "track/fish_group.h"
#include "track/fish_group_spawner.h"
#include "track/fish_lineup.h"

namespace reef {

class FishLayer : public engine::Node, public FishGroupSpawner {
  public:
    static constexpr float kMoveTick = 0.028f;  // seconds per track point
    static constexpr int kTrackAge = 600;       // frames a used track stays excluded
    static constexpr int kSweepAbove = 80;      // gone fish are swept only from longer lists...
    static constexpr int kSweepGone = 10;       // ...holding more gone fish than this
    // The boss room draws its catch period on its own clock, whatever the server's period length.
    static constexpr int kBossRoomPeriodSeconds = 60;

    // Sets up the counters (init_ShuZhi), draws the first capture period, reads the visible size
    // and registers the frame step; in ordinary rooms the once-per-second step runs once at once.
    static engine::Ptr<FishLayer> create();

    // --- what the shooting layer uses ---

    // Every fish in order of arrival; hit tests walk it from the end (last added on top).
    const std::vector<engine::Ptr<Fish>>& fishes() const { return fishes_; }
    std::size_t fishCount() const { return fishes_.size(); }
    // The fish at an index of fishes(), or nullptr outside the list.
    Fish* fishAt(int index) const;
    // Index of the fish in fishes(), -1 when not there.
    int indexOf(const Fish* fish) const;
    // Takes one fish out of the layer (with clean-up) and the list; the locked fish index follows
    // the shift (and becomes -1 when that fish goes). Fish of the chain-plate list stay listed
    // there until the list is next rebuilt.
    void removeFish(Fish* fish);

    // The fish locked on by rapid fire, -1 for none.
    int lockedFishIndex() const { return lockedFishIndex_; }
    void setLockedFishIndex(int index) { lockedFishIndex_ = index; }

    // --- chain plates (the chain capture and its payout sweep) ---

    // Every chain plate added to the layer; the payout sweep takes entries from the front and
    // refills it.
    std::vector<engine::Ptr<Fish>>& chainPlates() { return chainPlates_; }
    // Chain plates of the list that are on screen and not gone: the ones a chain's chance counts.
    std::vector<Fish*> liveChainPlates() const;
    // The chance in percent of a chain plate hit, as set_spc_fish_info left it.
    float chainProbability() const { return chainProbability_; }
    void setChainProbability(float percent) { chainProbability_ = percent; }
    // 70 / (1 + the multipliers of fish A of every chain plate on screen and not gone), 0 when
    // there is none.
    void set_spc_fish_info();
    // That chance for a sum of multipliers (0: no plate).
    static float chainChance(int multiplierSum);
    // Colours the chain plates on screen and not gone red (body and fish A).
    void turn_fish_red();
    // After 0.5 s colours the chain plates then on screen and not gone white again.
    void turn_fish_red_back();
    // Drops the gone fish from the chain-plate list.
    void dropGoneChainPlates();
    // Refills the chain-plate list with every fish of type 32 of the fish list that is not gone.
    void refillChainPlates();

    // --- releases ---

    // Places a fish whose cursor holds a track (SetFishInfo) off screen, adds it with draw order
    // scale * 1000 (types 24..27: 1000) and lists it; chain plates also join the chain-plate
    // list. Returns the fish, or nullptr when it was dropped.
    Fish* AddTrackFish(engine::Ptr<Fish> fish, int type, int trackId, int extra);
    void GroupAddTrackFish(int fishType, bool forward, int trackId, float offsetX,
                           float offsetY) override;
    void CreatFishGroup(int groupId);
    // A fish of the type on a random track not used lately; nullptr when no track is left.
    Fish* releaseOnRandomTrack(int type);

    void changePeriod();
    // The period 1..3 of a draw p = 0..99 in a room, by the room's thresholds of
    // StaticFunc::cFishPers (a value of 100, from a draw of exactly 1, is period 3).
    static int periodFor(int p, int room);
    void time_boss_little();
    void time_boss_big();
    void time_fish_little();
    void createYZtishi();
    void createYuZhen();

    // --- the steps (run by the frame step; public for the scene's tests) ---

    void updateAddFish_zeq(float dt);
    void updateAddBossFish_zeq(float dt);
    void updateGroupFish_zeq();
    void updateFishMove_zeq(float dt);
    void update(float dt) override;
    // Logs every fish still listed as the scene closes, so a run's log accounts for every visit.
    void onExit() override;

    // --- state, for the scene and tests ---

    const std::vector<int>& usedTracks() const { return usedTracks_; }
    const std::vector<int>& usedTrackAges() const { return usedTrackAges_; }
    const std::vector<FishGroup>& groups() const { return groups_; }
    const FishLineup& lineup() const { return lineup_; }
    int bigBossThreshold() const { return bigBossThreshold_; }
    int bigBossCounter() const { return bigBossCounter_; }
    int littleBossThreshold() const { return littleBossThreshold_; }
    int littleBossCounter() const { return littleBossCounter_; }
    int schoolCounter() const { return schoolCounter_; }
    int tideCounter() const { return tideCounter_; }
    int periodCounter() const { return periodCounter_; }
    float specialTimer() const { return specialTimer_; }
    float waveTimer() const { return waveTimer_; }
    float bigFishTimer() const { return bigFishTimer_; }

  protected:
    FishLayer();

  private:
    // The line scripts/odds-run reads for every fish that leaves the layer: its type, its hits
    // and whether one caught it, swam off uncaught, or was still swimming when the scene closed.
    static void logLeaving(const Fish& fish, bool sceneClosing = false);
    bool bossRoom() const;
    void init_ShuZhi();
    void ageTracks();
    void useTrack(int trackId);
    // Wave kind 0 (ordinary), 1 (pair or triple plates), 2 (chain plates) for the special window.
    int drawWaveKind(float window) const;

    std::vector<engine::Ptr<Fish>> fishes_;       // in order of arrival
    float secondTimer_ = 0;                       // toward the once-per-second step / period change
    int bigBossThreshold_ = 0;                    // seconds between room bosses
    int bigBossCounter_ = 0;                      // seconds toward the next room boss
    int littleBossThreshold_ = 0;                 // seconds between little bosses
    int littleBossCounter_ = 0;                   // "s_boss_times.txt"
    int schoolCounter_ = 0;                       // seconds since the last school
    int tideCounter_ = 0;                         // "yuzhen_time.txt"
    float chainProbability_ = 0;                  // percent, set by set_spc_fish_info
    std::vector<engine::Ptr<Fish>> chainPlates_;  // every chain plate added
    float specialTimer_ = 0;                      // plates come late in its cycle
    int lockedFishIndex_ = -1;                    // rapid-fire target
    std::vector<int> usedTracks_;                 // tracks excluded from draws
    std::vector<int> usedTrackAges_;              // frames since use, parallel
    int periodCounter_ = 50;                      // seconds toward the next period draw
    FishLineup lineup_;                           // the running tide
    std::vector<FishGroup> groups_;               // groups releasing fish
    void visibleSizeChanged(engine::Size, engine::Size to) override { visible_ = to; }
    engine::Size visible_;       // visible size at creation
    float moveAccumulator_ = 0;  // toward the next movement tick
    float waveTimer_ = 20.0f;    // toward the next wave of four
    float bigFishTimer_ = 2.0f;  // toward the next big fish / school
};

}  // namespace reef
