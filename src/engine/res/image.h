#pragma once
// Decoded pictures: PNG or JPEG, detected by content, as 8-bit RGBA rows from the top.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t>
        rgba;  // width * height * 4 bytes, rows from the top, not premultiplied
};

std::optional<Image> decodeImage(std::string_view bytes);
// Reads through Files; names containing ".zeq" hold scrambled bytes and are unscrambled first.
// A missing or undecodable picture logs a missing resource and gives nullopt.
std::optional<Image> loadImage(std::string_view name);

}  // namespace engine
