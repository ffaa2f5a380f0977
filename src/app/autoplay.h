#pragma once
// The --autoplay bot: plays the game as a person would, only through the game's own input (touches
// in design space and the back key), reading the scene graph to see what is on screen. From the
// title it goes to the hall, walks the carousel to the best room it may enter, fishes there (aims
// at fish and holds fire, steps the cannon, uses skills while it has diamonds), claims and closes
// what panels offer, buys a cannon level or tries the boss room now and then, and leaves and
// enters rooms from time to time.
//
// Its choices come from its own random source seeded by start(), never from the game's, so a run
// with the same seed, --seed and --fixed-dt repeats touch for touch.

#include <cstdint>

namespace reef {

class Autoplay {
  public:
    struct Stats {
        int titleStarts = 0;       // start button pressed
        int hallVisits = 0;        // hall screens seen
        int roomsEntered = 0;      // taps that entered a room
        int roomsLeft = 0;         // back key pressed in a room
        int fireHolds = 0;         // held-fire bursts
        int cannonSteps = 0;       // cannon plus/minus taps
        int skillsUsed = 0;        // skill button taps
        int panelsHandled = 0;     // taps on a panel's claim or close button, or a popup
        int cannonPurchases = 0;   // taps on the next cannon card
        int inputs = 0;            // touch and key events queued
        std::uint64_t digest = 0;  // hash of every queued input with its frame
    };

    // Starts (or restarts) the bot on the running engine; it acts from the next frame on.
    static void start(std::uint64_t seed);
    static void stop();
    static bool isRunning();
    static const Stats& stats();
};

}  // namespace reef
