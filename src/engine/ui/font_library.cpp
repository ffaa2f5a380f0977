#include "engine/ui/font_library.h"

#include <SDL_ttf.h>

#include <filesystem>

#include "engine/io/log.h"
#include "engine/res/files.h"

namespace engine {

namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kPackageFont = "fonts/Arail.ttf";  // DejaVu Sans under the name the game uses
constexpr const char* kSystemFallback = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kPackageFallback = "fonts/fallback.ttc";

}  // namespace

FontLibrary& FontLibrary::get() {
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary() { clear(); }

void FontLibrary::clear() {
    for (auto& [key, f] : fonts_) {
        if (f) TTF_CloseFont(f);
    }
    fonts_.clear();
}

std::string FontLibrary::pathFor(std::string_view family) const {
    // A family that names a font file, or one the package ships as fonts/<family>.ttf.
    const std::string name(family);
    // The first candidate that Files can find wins; names without the .ttf ending are skipped.
    for (const std::string& candidate :
         {name, "fonts/" + name + ".ttf", std::string(kPackageFont)}) {
        if (!candidate.ends_with(".ttf")) continue;
        const std::string p = Files::get().fullPath(candidate);
        if (!p.empty()) return p;
    }
    return kSystemFont;
}

bool FontLibrary::init() {
    if (!initialised_) {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            log("font engine: %s", TTF_GetError());
            return false;
        }
        initialised_ = true;
    }
    return true;
}

TTF_Font* FontLibrary::font(std::string_view family, int pixelSize) {
    if (!init()) return nullptr;
    return open(pathFor(family), pixelSize);
}

TTF_Font* FontLibrary::fallback(int pixelSize) {
    if (!init()) return nullptr;
    const std::string packaged = Files::get().fullPath(kPackageFallback);
    return open(packaged.empty() ? kSystemFallback : packaged, pixelSize);
}

TTF_Font* FontLibrary::open(const std::string& path, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    auto key = std::make_pair(path, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) missingResource(path);
    fonts_.emplace(std::move(key), f);
    return f;
}

}  // namespace engine
