#pragma once
// Scrambled images (".zeq"): the PNG or JPEG bytes with a fixed additive byte offset.
// The package generator scrambles with these functions and the image loader unscrambles.

#include <cstdint>
#include <string>

namespace engine {

inline constexpr std::uint8_t kScrambleOffset = 0x2D;

inline std::string scramble(std::string bytes) {
    for (char& c : bytes) c = static_cast<char>(static_cast<std::uint8_t>(c) + kScrambleOffset);
    return bytes;
}

inline std::string unscramble(std::string bytes) {
    for (char& c : bytes) c = static_cast<char>(static_cast<std::uint8_t>(c) - kScrambleOffset);
    return bytes;
}

}  // namespace engine
