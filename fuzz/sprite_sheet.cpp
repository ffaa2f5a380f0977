// Sprite sheets: any sheet text adds frames or is refused, and removing the sheet
// takes back every frame it added.
#include <fstream>

#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    fuzz::quietLog();
    static const std::string sheet = (fuzz::scratchDir() / "sheet.plist").string();
    static const bool texture = [] {
        engine::Image image{2, 2, std::vector<std::uint8_t>(16, 255)};
        return engine::TextureCache::get().add("sheet.png", std::move(image)) != nullptr;
    }();
    FUZZ_CHECK(texture);
    {
        std::ofstream out(sheet, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto& cache = engine::SpriteFrameCache::get();
    cache.clear();
    // The texture named by the caller, and the one the sheet's metadata names.
    (void)cache.addSheet(sheet, "sheet.png");
    cache.removeSheet(sheet);
    FUZZ_CHECK(cache.size() == 0);
    (void)cache.addSheet(sheet);
    cache.clear();
    return 0;
}
