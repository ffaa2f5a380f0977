#pragma once
// CSV files for the console's exports (RFC 4180: every text cell quoted).

#include <string>

namespace reefserver::csv {

// A text cell. Text from players that a spreadsheet would run as a formula (starting with '=',
// '+', '-', '@', a tab or a carriage return) gets a leading apostrophe.
std::string text(const std::string& value);

}  // namespace reefserver::csv
