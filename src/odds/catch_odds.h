#pragma once
// The fishing odds as plain arithmetic over a capture table: the capture chance of every kind of
// target, the catch-period shares, what a hit brings back per coin, and what firing at
// everything in a room brings back. The game's capture rule, the fish guide and the server's
// table check all use these functions, so the figures an operator is shown are the ones the
// game plays by. Knows nothing of the engine.

#include <array>
#include <vector>

namespace reef {

// The capture chances the game plays by until the game server sends its own.
inline constexpr std::array<std::array<float, 26>, 3> kBuiltinCatchChance = {{
    {52.5f, 52.5f, 52.5f, 52.5f,  35.f,    35.f,    26.25f,  26.25f,  21.f,
     21.f,  17.5f, 17.5f, 15.f,   15.f,    13.125f, 13.125f, 11.667f, 10.5f,
     5.25f, 3.5f,  3.f,   2.625f, 1.3125f, 0.875f,  0.8f,    0.15f},
    {47.5f, 47.5f,   47.5f,   47.5f,   31.667f, 31.667f, 23.75f,  23.75f,  19.f,
     19.f,  15.833f, 15.833f, 13.571f, 13.571f, 11.875f, 11.875f, 10.556f, 9.5f,
     4.75f, 3.167f,  2.714f,  2.375f,  1.188f,  0.792f,  0.55f,   0.15f},
    {45.f,    45.f,   45.f,   45.f, 30.f, 30.f, 22.5f, 22.5f, 16.f,  16.f,   15.f,  15.f, 12.857f,
     12.857f, 11.25f, 11.25f, 10.f, 9.f,  4.5f, 3.f,   2.57f, 2.25f, 1.125f, 0.75f, 0.5f, 0.15f},
}};
inline constexpr std::array<int, 8> kBuiltinCatchPeriods = {25, 50, 20, 50, 15, 50, 10, 50};
inline constexpr float kBuiltinBossChance = 0.25f;

// The three tables the game server may replace.
struct CatchTable {
    // Capture chance in percent by catch period and fish type 0..24; 25 is the room boss.
    std::array<std::array<float, 26>, 3> chance{};
    // The catch-period draw's two thresholds per room group (first room, second room, other
    // rooms, boss room): a draw 0..99 below the first is period 1, below the second period 2.
    std::array<int, 8> periods{};
    // The boss-challenge room's boss chance in percent by cannon level 1..15.
    std::array<float, 15> boss{};

    static const CatchTable& builtIn();
};

class CatchOdds {
  public:
    static constexpr int kLittleBoss = 24, kRoomFish = 25, kPairPlate = 30, kTriplePlate = 31,
                         kChainPlate = 32, kFirstBoss = 63, kBossRoom = 90;
    static constexpr std::array<int, 26> kMultiplier = {
        2, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 10, 20, 30, 35, 40, 80, 120, 150, 300};
    // What a caught room boss pays: 300 to 699 times the shot, the player's very first one 250;
    // in the boss-challenge room every boss pays 250.
    static constexpr int kBossLow = 300, kBossHigh = 699, kFirstBossMultiplier = 250;
    static constexpr int kCannonLevels = 15;

    // The fish types a plate draws: `count` types from `first`, the last one a little less often
    // (the draw is floor(u * (count - 0.01) + first)).
    struct CompanionDraw {
        int first;
        int count;
        int draw(double u) const;
        double chanceOf(int type) const;  // of each type first .. first + count - 1
    };
    static constexpr CompanionDraw kPairA{0, 7}, kPairB{7, 6}, kTripleA{13, 6}, kChainA{14, 5};

    static bool isBoss(int type) { return type >= kFirstBoss; }
    // What a caught boss pays on average in the room, in shots (after the player's first).
    static double bossPay(int room);
    // Multiplier of a type 0..25; 0 for any other.
    static int multiplierOf(int type);

    // The catch period 1..3 for a draw p in 0..99 in a room (0 up, or kBossRoom).
    static int periodFor(const CatchTable& table, int p, int room);
    // The share of time each period holds in the room.
    static std::array<double, 3> periodWeights(const CatchTable& table, int room);

    // Capture chance in percent of a hit in the period index 0..2 at the cannon level 1..15,
    // before newcomer help and the first-boss rule: ordinary fish by the table, the pair plate
    // 70 / (sum of its fish's multipliers), the triple plate a quarter of its fish's chance, a
    // boss by the table (by cannon level in the boss-challenge room); 0 for what is never caught.
    static double tableChance(const CatchTable& table, int type, int companionA, int companionB,
                              int period, int level, int room);
    // The chain plate's chance with plates worth this many multipliers on screen.
    static float chainChance(int multiplierSum);
    // The plates a chain wave brings at once.
    static constexpr int kChainWave = 4;

    // Coins back per coin spent on a hit on the type, over the periods (plates over the fish
    // they draw, a room boss at its mean pay).
    static double returnOf(const CatchTable& table, int type, int room, int level);
    // The chance a hit on the type catches it, over the periods and the fish it draws.
    static double catchChance(const CatchTable& table, int type, int room, int level);

    struct Range {
        int low, high;
    };
    // The lowest and highest multiplier a caught target pays (plates per plate).
    static Range payRange(int type, int room);

    // How many targets of each kind come in a minute in a room, as play brings them.
    struct Arrival {
        int type;
        double perMinute;
    };
    static std::vector<Arrival> arrivals(int room);

    // Coins back per coin for a player who fires at everything that comes in the room: each
    // target takes hits until it is caught or has swum off, so big, rarely caught targets take
    // many more of the coins than their share of arrivals. In the boss-challenge room at the
    // cannon level given.
    static double roomReturn(const CatchTable& table, int room, int level);

    // One target of the type under steady fire, on average: the hits it takes (each a shot
    // paid for), the chance it is caught, and what it pays, in shots. The fire a target draws
    // is play's (PlayFit), the chance of each hit the table's. A chain wave goes by no table:
    // its figures are play's, "caught" its catches (one may take the plates of two waves).
    struct UnderFire {
        double hits = 0, caught = 0, paid = 0;
    };
    static UnderFire underFire(const CatchTable& table, int type, int room, int level);
};

}  // namespace reef
