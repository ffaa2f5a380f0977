/*
 * Scales one draw of engine::rand48 and keeps no state here.
 */
#include "rewards/random_fraction.h"

#include "engine/io/random.h"

namespace reef {

float randomFraction() { return static_cast<float>(engine::rand48()) / 2147483648.0f; }

}  // namespace reef
