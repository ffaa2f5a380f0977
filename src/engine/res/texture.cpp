/*
 * Keeps renderer handles as a list of owner and handle pairs, one per owner because setHandle
 * replaces an existing entry.
 */
#include "engine/res/texture.h"

#include <algorithm>

namespace engine {

TextureHandle* Texture::handle(const void* owner) const {
    for (const auto& [o, h] : handles_) {
        if (o == owner) return h.get();
    }
    return nullptr;
}

void Texture::setHandle(const void* owner, std::unique_ptr<TextureHandle> handle) {
    for (auto& [o, h] : handles_) {
        if (o == owner) {
            h = std::move(handle);
            return;
        }
    }
    handles_.emplace_back(owner, std::move(handle));
}

// Swapping with an empty vector gives the memory back, which clear() would not promise.
void Texture::releasePixels() { std::vector<std::uint8_t>().swap(image_.rgba); }

void Texture::dropHandle(const void* owner) {
    std::erase_if(handles_, [owner](const auto& entry) { return entry.first == owner; });
}

}  // namespace engine
