/*
 * Builds test pictures as tightly packed rows of four-byte RGBA pixels and encodes them by copying
 * the rows into an SDL surface, which SDL_image writes to a memory buffer cut to the size used.
 */
#pragma once
// Encodes test pictures with SDL_image, so the decoder is checked against an independent writer.

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "engine/res/image.h"

namespace enginetest {

// A picture whose every pixel differs, alpha included.
inline engine::Image patternImage(int w, int h) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            // The cast keeps the low eight bits, so values wrap: x = 17 gives 272, stored as 16.
            p[0] = static_cast<std::uint8_t>(x * 16);
            p[1] = static_cast<std::uint8_t>(y * 16);
            p[2] = static_cast<std::uint8_t>(x + y);
            p[3] = static_cast<std::uint8_t>(255 - x * y);
        }
    }
    return img;
}

// PNG, or JPEG with quality > 0.
inline std::string encode(const engine::Image& img, int jpegQuality = 0) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, img.width, img.height, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < img.height; ++y) {
        // Surface rows may be padded, so pitch steps through the target while width * 4 steps
        // through the source.
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch,
                    img.rgba.data() + y * img.width * 4, static_cast<std::size_t>(img.width) * 4);
    }
    // The memory stream cannot grow, so room is set aside first: 64 by 48 gives 28672 bytes.
    std::string buffer(static_cast<std::size_t>(img.width) * img.height * 8 + 4096, '\0');
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    const int rc =
        jpegQuality > 0 ? IMG_SaveJPG_RW(s, rw, 0, jpegQuality) : IMG_SavePNG_RW(s, rw, 0);
    // The write position is the encoded length, and must be read before the stream is closed.
    const Sint64 size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    if (rc != 0 || size <= 0) return {};
    buffer.resize(static_cast<std::size_t>(size));
    return buffer;
}

}  // namespace enginetest
