/*
 * Prints a colour as rgba(r, g, b, a) in failed expectations and matches colours channel by
 * channel, alpha included, either exactly or within a tolerance.
 */
#pragma once
// Pixel comparisons for the software-target tests.

#include <gmock/gmock.h>

#include <cstdlib>
#include <ostream>

#include "engine/core/geometry.h"

namespace engine {

inline std::ostream& operator<<(std::ostream& os, const Color4B& c) {
    // Without int() the byte-sized channels would stream as characters, not numbers.
    return os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a)
              << ")";
}

MATCHER_P(Rgba, c, testing::PrintToString(c)) {
    return arg.r == c.r && arg.g == c.g && arg.b == c.b && arg.a == c.a;
}

MATCHER_P2(NearRgba, c, tol, testing::PrintToString(c) + " within " + testing::PrintToString(tol)) {
    return std::abs(arg.r - c.r) <= tol && std::abs(arg.g - c.g) <= tol &&
           std::abs(arg.b - c.b) <= tol && std::abs(arg.a - c.a) <= tol;
}

}  // namespace engine
