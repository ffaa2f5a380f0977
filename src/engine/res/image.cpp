#include "engine/res/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "engine/io/log.h"
#include "engine/res/files.h"
#include "engine/res/scramble.h"

namespace engine {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Pictures are PNG or JPEG only: the other formats SDL_image guesses from content would let a
// few damaged bytes (a GIMP header, say) ask for terabytes. A PNG's size is read from its header
// before anything is allocated.
constexpr std::uint32_t kMaxSide = 16384;

bool isPng(std::string_view b) { return b.size() >= 8 && b.substr(0, 8) == "\x89PNG\r\n\x1a\n"; }
bool isJpeg(std::string_view b) { return b.size() >= 3 && b.substr(0, 3) == "\xff\xd8\xff"; }

std::uint32_t bigEndian32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

bool pngSizeFits(std::string_view b) {
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") return false;
    const std::uint32_t w = bigEndian32(b, 16), h = bigEndian32(b, 20);
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide;
}

}  // namespace

std::optional<Image> decodeImage(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > INT_MAX) return std::nullopt;
    const bool png = isPng(bytes);
    if (png ? !pngSizeFits(bytes) : !isJpeg(bytes)) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return std::nullopt;
    Surface loaded(png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
    SDL_RWclose(rw);
    if (!loaded || loaded->w <= 0 || loaded->h <= 0 ||
        static_cast<std::uint32_t>(loaded->w) > kMaxSide ||
        static_cast<std::uint32_t>(loaded->h) > kMaxSide)
        return std::nullopt;
    Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) return std::nullopt;

    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    image.rgba.resize(row * static_cast<std::size_t>(image.height));
    if (SDL_LockSurface(rgba.get()) != 0) return std::nullopt;
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(image.rgba.data() + row * static_cast<std::size_t>(y),
                    src + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), row);
    }
    SDL_UnlockSurface(rgba.get());
    return image;
}

std::optional<Image> loadImage(std::string_view name) {
    auto bytes = Files::get().read(name);
    if (!bytes) {
        missingResource(name);
        return std::nullopt;
    }
    if (name.find(".zeq") != std::string_view::npos) bytes = unscramble(std::move(*bytes));
    auto image = decodeImage(*bytes);
    if (!image) {
        log("image decode error: %.*s", static_cast<int>(name.size()), name.data());
        missingResource(name);
    }
    return image;
}

}  // namespace engine
