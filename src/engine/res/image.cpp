#include "engine/res/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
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

// The decoder believes a chunk's length field: one that points past the bytes we hold has it
// "read" a gigabyte of nothing, for minutes. So every chunk, from the header to IEND, must lie
// inside the data, and IEND must come, before the decoder sees any of it.
bool pngChunksFit(std::string_view b) {
    constexpr std::size_t kChunkFrame = 12;  // length, type, CRC
    std::size_t at = 8;
    while (b.size() - at >= kChunkFrame) {
        const std::uint32_t length = bigEndian32(b, at);
        if (length > b.size() - at - kChunkFrame) return false;
        if (b.substr(at + 4, 4) == "IEND") return true;
        at += kChunkFrame + length;
    }
    return false;
}

}  // namespace

bool savePng(const Image& image, const std::string& path) {
    const std::size_t bytes =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() < bytes) {
        log("png %s: no picture to write", path.c_str());
        return false;
    }
    // SDL only reads through the surface; the pixels stay the image's.
    Surface s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()),
                                                 image.width, image.height, 32, image.width * 4,
                                                 SDL_PIXELFORMAT_RGBA32));
    if (!s || IMG_SavePNG(s.get(), path.c_str()) != 0) {
        log("png %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

std::optional<Image> decodeImage(std::string_view bytes) {
    // SDL_image sets up its decoders on first use without a lock; do it once, before any two
    // threads can race for it.
    static std::once_flag ready;
    std::call_once(ready, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
    if (bytes.empty() || bytes.size() > INT_MAX) return std::nullopt;
    const bool png = isPng(bytes);
    if (png ? !pngSizeFits(bytes) || !pngChunksFit(bytes) : !isJpeg(bytes)) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return std::nullopt;
    Surface loaded(png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
    SDL_RWclose(rw);
    if (!loaded || loaded->w <= 0 || loaded->h <= 0 ||
        static_cast<std::uint32_t>(loaded->w) > kMaxSide ||
        static_cast<std::uint32_t>(loaded->h) > kMaxSide)
        return std::nullopt;
    // Pictures with alpha come out as RGBA already: converting them would only copy them once more.
    Surface converted;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted || converted->w <= 0 || converted->h <= 0) return std::nullopt;
    }
    SDL_Surface* rgba = converted ? converted.get() : loaded.get();

    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    const std::size_t pitch = static_cast<std::size_t>(rgba->pitch);
    if (SDL_LockSurface(rgba) != 0) return std::nullopt;
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    if (pitch == row) {
        image.rgba.assign(src, src + row * static_cast<std::size_t>(image.height));
    } else {
        image.rgba.resize(row * static_cast<std::size_t>(image.height));
        for (int y = 0; y < image.height; ++y) {
            std::memcpy(image.rgba.data() + row * static_cast<std::size_t>(y),
                        src + pitch * static_cast<std::size_t>(y), row);
        }
    }
    SDL_UnlockSurface(rgba);
    return image;
}

void releaseDecoderThreadState() { SDL_TLSCleanup(); }

ImageRead readImage(std::string_view name, std::string_view file) {
    ImageRead read;
    auto bytes = Files::get().read(file);
    if (!bytes) return read;
    if (name.find(".zeq") != std::string_view::npos) bytes = unscramble(std::move(*bytes));
    auto image = decodeImage(*bytes);
    if (!image) {
        read.status = ImageRead::Status::undecodable;
        return read;
    }
    read.status = ImageRead::Status::ok;
    read.image = std::move(*image);
    return read;
}

std::optional<Image> reportImage(std::string_view name, ImageRead read) {
    switch (read.status) {
        case ImageRead::Status::ok:
            return std::move(read.image);
        case ImageRead::Status::undecodable:
            log("image decode error: %.*s", static_cast<int>(name.size()), name.data());
            break;
        case ImageRead::Status::missing:
            break;
    }
    missingResource(name);
    return std::nullopt;
}

std::optional<Image> loadImage(std::string_view name) {
    return reportImage(name, readImage(name, name));
}

}  // namespace engine
