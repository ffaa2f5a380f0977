#pragma once
// Operator tables checked before players see them: the probability table's layout, and what it
// returns per coin spent (capture chance × the fish's multiplier, as the game pays a catch).

#include <array>
#include <optional>
#include <string>

namespace reefserver {

struct GailvTable {
    std::array<std::array<double, 26>, 3> chance{};  // percent, by catch period and fish type
    std::array<int, 8> periodThresholds{};
    int periodSeconds = 0;
    static GailvTable builtIn();
};

// The table the game ends up with after this answer: fields it holds replace the built-in ones.
// nullopt, with the reason, when the text is not a table the game reads as meant.
std::optional<GailvTable> parseGailv(const std::string& text, std::string* error);
// Boss chances: at most 15 fields, each a percent ended by "%".
bool validBossTable(const std::string& text, std::string* error);

// Return per coin spent on fish type t in period k.
double fishReturn(const GailvTable& table, int period, int type);
// The best return a player can aim for in a period (every fish type's, the highest).
double periodReturn(const GailvTable& table, int period);
// Period-weighted return in a room group (0: first room, 1: second, 2: other rooms, 3: boss room).
double roomReturn(const GailvTable& table, int roomGroup);

// The report `admin check-table` prints.
std::string describe(const GailvTable& table);

}  // namespace reefserver
