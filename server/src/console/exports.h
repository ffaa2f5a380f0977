#pragma once
// The console's exports as CSV files (RFC 4180, every text cell quoted; text from players that a
// spreadsheet would run as a formula, starting with '=', '+', '-', '@', a tab or a carriage
// return, gets a leading apostrophe). A figure the game could not have sent is an empty cell.

#include <string>

namespace reefserver {

class Store;

std::string playersCsv(const Store& store);  // each player's latest figures
std::string backupsCsv(const Store& store);  // every kept backup
std::string redeemsCsv(const Store& store);  // every redemption and its delivery

}  // namespace reefserver
