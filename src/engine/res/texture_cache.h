#pragma once
// Textures by name, loaded once. Releasing drops the cache's hold; sprites still drawing a
// texture keep it alive.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/res/texture.h"

namespace engine {

class TextureCache {
  public:
    static TextureCache& get();

    // The cached texture, loading it on first use; nullptr (the loader logs the missing
    // resource) when it cannot be loaded. A prefetched picture is taken instead of read again.
    Ptr<Texture> load(std::string_view name);
    // Starts decoding the pictures that are not cached yet on worker threads (ImagePrefetch), so
    // that their loads later only wrap them. Loading, adding, releasing or clearing a name drops
    // what was prefetched for it.
    void prefetch(const std::vector<std::string>& names);
    // Only what is cached already.
    Ptr<Texture> find(std::string_view name) const;
    // False while a load of `name` would wait for its prefetched decode to finish.
    bool ready(std::string_view name) const;
    // Caches a picture made in memory under a name.
    Ptr<Texture> add(std::string_view name, Image image);
    void release(std::string_view name);
    void clear();
    std::size_t size() const { return textures_.size(); }
    // The names of every cached texture.
    std::vector<std::string> names() const;

  private:
    std::map<std::string, Ptr<Texture>, std::less<>> textures_;
};

}  // namespace engine
