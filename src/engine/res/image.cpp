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

}  // namespace

std::optional<Image> decodeImage(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > INT_MAX) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return std::nullopt;
    Surface loaded(IMG_Load_RW(rw, 1));
    if (!loaded) return std::nullopt;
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
