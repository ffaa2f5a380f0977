#pragma once
// The fruit machine's rules: the ring of 24 lamps with their fruits, multipliers and draw weights,
// the draw of the stopping lamp (novice luck, house protection, the weighted draw), the luck
// outcome, the random extra lamps and the payout arithmetic. It keeps no state of a play; the
// house balance, the novice flag and the VIP level are read afresh from the player record at
// every call.
//
// Every draw takes u = (31-bit rand48 output) * 2^-31 in single precision from the random source,
// which tests may replace.

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace reef {

// The player's standing the rules depend on, as the player record holds it.
struct Standing {
    int bonus = 0;   // the house balance "m_bonus_num"
    int novice = 0;  // "fruit_xinshou": 0 while the player is a novice
    int vip = 0;     // "vipLevel.txt"

    // Read afresh from the player record.
    static Standing fromRecord();
};

// What a lamp shows: its fruit (0 = lucky) and payout multiplier.
struct Gezis {
    int fruit = 0;
    int multiplier = 0;
};

class SGSceneLogic {
  public:
    static constexpr int kLamps = 24;
    static constexpr int kFruits = 8;
    static constexpr int kLuckyA = 8, kLuckyB = 20;
    using Bets = std::array<int, kFruits>;  // coins on fruits 1 to 8

    static constexpr std::array<int, kLamps> kFruit = {4, 8, 8, 1, 1, 3, 5, 5, 0, 1, 2, 2,
                                                       4, 7, 7, 1, 3, 3, 6, 6, 0, 1, 4, 2};
    static constexpr std::array<int, kLamps> kMultiplier = {
        15, 50, 120, 5, 3, 10, 20, 3, 0, 5, 3, 10, 15, 3, 40, 5, 3, 10, 30, 3, 0, 5, 3, 10};
    // Thousandths; they sum to 1000. Set so that no bet returns more than 0.99 per coin in the
    // normal state at any VIP level (FruitOdds works the returns out; the BAR lamps were far
    // above their stakes before).
    static constexpr std::array<int, kLamps> kWeight = {18, 9,  1,  27, 76, 30, 29, 80,
                                                        50, 27, 82, 30, 18, 81, 12, 26,
                                                        82, 29, 17, 86, 50, 26, 85, 29};

    // The lamps each luck kind 2 to 6 lights, in order (kinds 0 and 1 have none fixed).
    static const std::vector<int>& luckLamps(int kind);
    // The sound that announces a luck kind's win (empty for kinds 0 and 1).
    static const char* luckSound(int kind);

    // Lamp index -> fruit and multiplier; built when the rules object is created.
    static inline std::map<int, Gezis> v_gezi;

    // The one rules object; creating it builds v_gezi. Its draws come from the engine's rand48,
    // seeded once at start.
    static SGSceneLogic& GetInstance();

    // Replaces the source of 31-bit numbers (rand48 when empty).
    void setRandomSource(std::function<long()> source);
    // A fresh u in [0, 1).
    float random();

    // The lamp the play stops on for these bets.
    int getRandPro(const Bets& bets) { return getRandPro(bets, Standing::fromRecord()); }
    int getRandPro(const Bets& bets, const Standing& standing);
    // The luck outcome kind 0 to 6.
    int getluckPro() { return getluckPro(Standing::fromRecord()); }
    int getluckPro(const Standing& standing);
    // The luck kind for a roll r in 1..1000, and the number of extra lamps for a roll b in
    // 1..100: the draws' own thresholds, which FruitOdds walks too.
    static int luckKind(int r, const Standing& standing);
    static int lampCount(int b, int vip);
    // Fills `lamps` with 1 to 5 distinct lamps that are not lucky; true when it is not empty.
    bool randDeng(std::vector<int>& lamps) { return randDeng(lamps, Standing::fromRecord()); }
    bool randDeng(std::vector<int>& lamps, const Standing& standing);
    // Whether `lamp` may not join a non-empty list: it is lucky or already listed.
    static bool isInit(const std::vector<int>& lamps, int lamp);
    static bool isLucky(int lamp) { return lamp == kLuckyA || lamp == kLuckyB; }

    // The payout of one lamp: multiplier x the bet on its fruit.
    static int calcuMyScore(const Bets& bets, int lamp);
    static int calcuMyScoreDJ(const Bets& bets, const std::vector<int>& lamps);

    SGSceneLogic(const SGSceneLogic&) = delete;
    SGSceneLogic& operator=(const SGSceneLogic&) = delete;

  private:
    SGSceneLogic();
    // The weighted draw; -1 when no lamp qualifies.
    int weightedLamp();

    std::function<long()> source_;
};

}  // namespace reef
