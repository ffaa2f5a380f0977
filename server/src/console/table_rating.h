#pragma once
// The console's tables of what an operator table pays back: per fish type and catch period, per
// room, and per cannon level for the boss challenge. Returns above 100 % are marked.

#include <string>

#include "table_check.h"

namespace reefserver {

// "105.0 %" for a return of 1.05.
std::string returnText(double r);

std::string ratingTable(const GailvTable& t);

// Chances and returns by cannon level; `highest` gets the highest return (a boss caught in the
// boss-challenge room pays 250 shots).
std::string bossTable(const BossTable& t, double* highest);

}  // namespace reefserver
