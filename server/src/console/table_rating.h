#pragma once
// What a capture-probability table pays back: for each catch period and fish type the expected
// coins returned per coin spent (chance × multiplier, as the game pays it), and the period-weighted
// return of each room group, from the table text in the game's answer format.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace reefserver {

struct TableRating {
    static constexpr int kTypes = 26;  // fish types 0 to 24 and the room boss
    std::array<std::array<double, kTypes>, 3> perType{};  // [period][type]
    std::array<double, 3> perPeriod{};                    // mean over fish types 0 to 24
    struct Room {
        std::string name;
        std::array<double, 3> periodShare{};  // how often each period is drawn
        double weighted = 0;
    };
    std::vector<Room> rooms;
    double highest = 0;  // the highest period mean
};

// The rating, or nullopt with `error` saying what is malformed.
std::optional<TableRating> rateTable(const std::string& text, std::string* error);

}  // namespace reefserver

namespace reefserver {

// The boss-challenge table: chance by cannon level 1 to 15; a caught boss there pays 250 shots.
struct BossRating {
    std::vector<double> chance;  // percent, by cannon level from 1
    std::vector<double> ret;     // coins back per coin spent
};
std::optional<BossRating> rateBossTable(const std::string& text, std::string* error);

}  // namespace reefserver
