#pragma once
// Operator tables checked before players see them: the probability and boss tables' layout, and
// what they return per coin spent, priced as the game pays (a room boss 300 to 699 shots, a
// boss in the boss-challenge room 250). The arithmetic is the game's own (odds/catch_odds.h),
// so the room figures here are the ones the fish guide shows.

#include <array>
#include <optional>
#include <string>

#include "odds/catch_odds.h"

namespace reefserver {

struct GailvTable {
    reef::CatchTable odds;  // chances and period thresholds; the boss table stays built in
    int periodSeconds = 0;
    static GailvTable builtIn();
};
using BossTable = std::array<float, 15>;

// The table the game ends up with after this answer: fields it holds replace the built-in ones.
// nullopt, with the reason, when the text is not a table the game reads as meant.
std::optional<GailvTable> parseGailv(const std::string& text, std::string* error);
// Boss chances by cannon level: at most 15 fields, each a finite percent ended by "%"; levels
// the text leaves out keep the built-in chance.
std::optional<BossTable> parseBoss(const std::string& text, std::string* error);

// Return per coin spent on a hit on fish type t (25: the room boss) in period k.
double fishReturn(const GailvTable& table, int period, int type);
// The best return a player can aim for in a period (every fish type's, the highest).
double periodReturn(const GailvTable& table, int period);
// What firing at everything returns in a room group (0: first room, 1: second, 2: other rooms,
// 3: boss room), as the fish guide shows it.
double roomReturn(const GailvTable& table, int roomGroup);
// Return per coin spent on a boss hit in the boss-challenge room at a cannon level 1..15.
double bossReturn(const BossTable& table, int level);
double highestBossReturn(const BossTable& table);

// The reports `admin check-table` prints, as text or as JSON.
std::string describe(const GailvTable& table);
std::string describeJson(const GailvTable& table);
std::string describeBoss(const BossTable& table);
std::string describeBossJson(const BossTable& table);

}  // namespace reefserver
