#pragma once
// How play spreads a player's fire over what swims in, as long seeded runs of the game measure
// it for a player who holds fire at one spot at the lowest cannon level (scripts/odds-run): per
// kind of target, how many come in a minute and how many hits one would draw on its way across
// if no hit caught it. The capture table is no part of it: CatchOdds puts the table's chances
// over it, so a table from the server needs no new fit. play_fit.cpp is written by
// scripts/odds-fit.

#include <vector>

namespace reef {

struct KindInPlay {
    int type;  // a fish 0..24, the room's own fish 25, a plate 30, 31, 32 (a chain wave), a boss 63
    double perMinute;  // targets (chain plates: waves of four) that come in a minute
    // reach[j]: the share of targets that would draw j hits before leaving if none caught them
    // (none for the chain: see PlayFit::chain).
    std::vector<double> reach;
};

struct PlayFit {
    const char* source;  // the runs it was fitted to
    std::vector<KindInPlay> kinds;
    // A chain wave of four under fire, as play has it: a chain hit's chance goes by no table but
    // by the chain plates on screen (70 / (1 + their multipliers)), and a catch pays them all.
    struct Chain {
        double hits = 0, catches = 0, paid = 0;  // per wave; paid in shots
    } chain;

    // Every ordinary room plays by room 1's release rules; the boss-challenge room has its own.
    static const PlayFit& ordinary();
    static const PlayFit& bossRoom();
};

}  // namespace reef
