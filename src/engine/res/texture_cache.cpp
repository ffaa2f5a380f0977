#include "engine/res/texture_cache.h"

#include "engine/res/image.h"
#include "engine/res/image_prefetch.h"

namespace engine {

TextureCache& TextureCache::get() {
    static TextureCache cache;
    return cache;
}

Ptr<Texture> TextureCache::load(std::string_view name) {
    if (auto found = find(name)) {
        ImagePrefetch::get().drop(name);
        return found;
    }
    auto read = ImagePrefetch::get().take(name);
    auto image = read ? reportImage(name, std::move(*read)) : loadImage(name);
    // A failure is not stored, so the next load of the name tries again.
    if (!image) return nullptr;
    return add(name, std::move(*image));
}

void TextureCache::prefetch(const std::vector<std::string>& names) {
    std::vector<std::string> wanted;
    for (const auto& name : names) {
        if (!textures_.contains(name)) wanted.push_back(name);
    }
    ImagePrefetch::get().prefetch(wanted);
}

bool TextureCache::ready(std::string_view name) const {
    return textures_.contains(name) || ImagePrefetch::get().ready(name);
}

Ptr<Texture> TextureCache::find(std::string_view name) const {
    const auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

Ptr<Texture> TextureCache::add(std::string_view name, Image image) {
    ImagePrefetch::get().drop(name);
    auto texture = make<Texture>(std::string(name), std::move(image));
    // Replaces the map's entry only; whoever holds the earlier texture keeps it.
    textures_.insert_or_assign(std::string(name), texture);
    return texture;
}

void TextureCache::release(std::string_view name) {
    ImagePrefetch::get().drop(name);
    const auto it = textures_.find(name);
    if (it != textures_.end()) textures_.erase(it);
}

std::vector<std::string> TextureCache::names() const {
    std::vector<std::string> out;
    for (const auto& [name, texture] : textures_) out.push_back(name);
    return out;
}

void TextureCache::clear() {
    ImagePrefetch::get().clear();
    textures_.clear();
}

}  // namespace engine
