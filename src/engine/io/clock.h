#pragma once
// The device clock. fixClock pins it to a start time that then moves with game time only, so
// runs with a fixed clock and a fixed frame step repeat exactly.

namespace engine {

// Seconds since 1970.
long long nowSeconds();
// Same, with the fraction.
double nowSecondsPrecise();

void fixClock(long long start);
void unfixClock();
bool isClockFixed();
// Called by the frame loop with each frame's dt; moves a fixed clock, ignored otherwise.
void advanceGameClock(double dt);

}  // namespace engine
