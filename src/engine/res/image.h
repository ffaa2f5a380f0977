#pragma once
// Decoded pictures: PNG or JPEG, detected by content, as 8-bit RGBA rows from the top.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t>
        rgba;  // width * height * 4 bytes, rows from the top, not premultiplied
};

// What reading a picture gave, before anything is logged: worker threads read, and the game
// thread reports.
struct ImageRead {
    enum class Status { ok, missing, undecodable };
    Status status = Status::missing;
    Image image;  // empty unless ok
};

// Writes `image` as a PNG file; false and a log line on failure.
bool savePng(const Image& image, const std::string& path);
// Safe on any thread (it only touches SDL_image, which is made ready once).
std::optional<Image> decodeImage(std::string_view bytes);
// Reads `file` (a package name or a full path) and decodes it; `name` is the picture's own name,
// and one containing ".zeq" holds scrambled bytes that are unscrambled first. Logs nothing.
ImageRead readImage(std::string_view name, std::string_view file);
// The picture of a read, or nullopt after logging it as loadImage does.
std::optional<Image> reportImage(std::string_view name, ImageRead read);
// Frees what the decoder keeps per thread (its error text); a worker thread that decoded
// pictures calls it before it ends.
void releaseDecoderThreadState();
// Reads through Files; names containing ".zeq" hold scrambled bytes and are unscrambled first.
// A missing or undecodable picture logs a missing resource and gives nullopt.
std::optional<Image> loadImage(std::string_view name);

}  // namespace engine
