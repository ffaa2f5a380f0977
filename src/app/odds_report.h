#pragma once
// `reefshot --print-odds`: what the fish guide and the fruit table's help show, as JSON, for
// players' and operators' tools. Fish: per room (1 to 12 and "boss") the return of firing at
// everything and, per kind of target, its pay, its return per hit, its catch chance and the
// hits it takes under steady fire; with the built-in tables or a capture (and boss) table file
// in the game server's answer format. Fruit: per VIP level the return of each bet.

#include <optional>
#include <string>
#include <vector>

namespace reef {

// The report for the tables in force; `files` may name a capture table and a boss table to put
// in force first. nullopt, with the reason, when a file cannot be read.
std::optional<std::string> oddsReport(const std::vector<std::string>& files, std::string& error);

}  // namespace reef
