#pragma once
// Names made from a printf pattern and whole numbers ("fish_%d_%d.png", "boss/boss%d.plist"):
// pictures, frames, sheets, sounds and keys. The patterns are the game's own, never data.

#include <string>

namespace reef {

std::string formatName(const char* fmt, int a);
std::string formatName(const char* fmt, int a, int b);

}  // namespace reef
