#include "engine/res/texture_cache.h"

#include "engine/res/image.h"

namespace engine {

TextureCache& TextureCache::get() {
    static TextureCache cache;
    return cache;
}

Ptr<Texture> TextureCache::load(std::string_view name) {
    if (auto found = find(name)) return found;
    auto image = loadImage(name);
    if (!image) return nullptr;
    return add(name, std::move(*image));
}

Ptr<Texture> TextureCache::find(std::string_view name) const {
    const auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

Ptr<Texture> TextureCache::add(std::string_view name, Image image) {
    auto texture = make<Texture>(std::string(name), std::move(image));
    textures_.insert_or_assign(std::string(name), texture);
    return texture;
}

void TextureCache::release(std::string_view name) {
    const auto it = textures_.find(name);
    if (it != textures_.end()) textures_.erase(it);
}

void TextureCache::clear() { textures_.clear(); }

}  // namespace engine
