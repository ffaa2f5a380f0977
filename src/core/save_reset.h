#pragma once
// "Reset my save": the player starts again as a new player. Every figure of the record and every
// setting goes back to its first-run value; what belongs to the device and the desktop stays (the
// device number, the sound volumes).
//
// A reset is one transaction. A marker file naming it (with the settings it keeps) is on disk
// before its first change and removed after its last; a start that finds the marker does the
// whole reset again, so a kill after any of its writes leaves the old player or the new one,
// never a mix of both.

#include <string_view>

namespace reef {

inline constexpr std::string_view kResetMarker = "save_reset.pending";

// Rewrites the record as the first start does. False when the settings store could not be
// written: the new player then holds for this session only.
bool resetSave();

// At start, before the journal is read: finishes a reset that a kill interrupted. True when
// there was one.
bool finishInterruptedReset();

}  // namespace reef
