#pragma once
// "Reset my save": the player starts again as a new player. Every figure of the record and every
// setting goes back to its first-run value; what belongs to the device and the desktop stays (the
// device number, the sound volumes).

namespace reef {

// Rewrites the record as the first start does. False when the settings store could not be
// written: the new player then holds for this session only.
bool resetSave();

}  // namespace reef
