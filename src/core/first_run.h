#pragma once
// The start-up ladder that writes the first-run player record. The integer setting "firstLogin"
// holds the rung reached (8 = complete); each rung that runs writes its values, moves
// "firstLogin" one up and flushes the settings, so an interrupted first start resumes where it
// stopped and a record from an older version gets only the rungs it lacks.

namespace reef {

inline constexpr int kStartupRungs = 8;

// Whom the ladder writes for: a start, where a record file that reads well stays the player's,
// or a new player after "reset my save", where every figure starts again.
enum class Ladder { Resume, NewPlayer };

// Runs every rung from the stored "firstLogin" to 7; returns how many ran.
int runStartupLadder(Ladder mode = Ladder::Resume);

}  // namespace reef
