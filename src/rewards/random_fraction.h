#pragma once
// The rewards' random fraction: a random 31-bit integer (lrand48) in single precision divided by
// 2^31. The conversion rounds the top draws up to exactly 1, which lets the highest amounts of
// the prize tables come out at all.

namespace reef {

float randomFraction();

}  // namespace reef
