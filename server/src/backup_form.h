#pragma once
// The figures of the game's account backup form. The game writes each with %d, so a value that is
// not a decimal 32-bit integer, or a negative holding, never came from the game: the backup route
// refuses it, and the console reads figures through the same check so that rows stored before it
// cannot bend a total either.

#include <optional>
#include <string>

namespace reefserver {

// A holding (coins, diamonds, spend, VIP level, rooms): 0 to 2,147,483,647; absent or out of
// range gives nothing.
std::optional<long long> backupHolding(const std::string& body, const char* field);

// Why the game would never have sent this backup, or empty when it could have.
std::string backupProblem(const std::string& body);

}  // namespace reefserver
