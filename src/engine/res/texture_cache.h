#pragma once
// Textures by name, loaded once. Releasing drops the cache's hold; sprites still drawing a
// texture keep it alive.

#include <map>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/res/texture.h"

namespace engine {

class TextureCache {
  public:
    static TextureCache& get();

    // The cached texture, loading it on first use; nullptr (the loader logs the missing
    // resource) when it cannot be loaded.
    Ptr<Texture> load(std::string_view name);
    // Only what is cached already.
    Ptr<Texture> find(std::string_view name) const;
    // Caches a picture made in memory under a name.
    Ptr<Texture> add(std::string_view name, Image image);
    void release(std::string_view name);
    void clear();
    std::size_t size() const { return textures_.size(); }

  private:
    std::map<std::string, Ptr<Texture>, std::less<>> textures_;
};

}  // namespace engine
