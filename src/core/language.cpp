#include "core/language.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/game_data.h"
#include "engine/core/director.h"
#include "engine/res/files.h"
#include "engine/res/settings.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"
#include "engine/ui/sprite.h"

namespace reef {

namespace {

constexpr const char* kChineseFolder = "zh";  // the package's folder of Chinese copies

Language gCurrent = Language::En;
std::optional<Language> gForRun;

}  // namespace

const char* Languages::code(Language lang) { return lang == Language::Zh ? "zh" : "en"; }

std::optional<Language> Languages::parse(std::string_view code) {
    if (code == "en") return Language::En;
    if (code == "zh") return Language::Zh;
    return std::nullopt;
}

Language Languages::ofLocale(std::string_view locale) {
    return locale.starts_with("zh") ? Language::Zh : Language::En;
}

Language Languages::systemLanguage() {
    // The first of these that is set and not empty decides, as for any program's messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return ofLocale(v);
    }
    return Language::En;
}

Language Languages::current() { return gCurrent; }

void Languages::setForRun(std::optional<Language> lang) { gForRun = lang; }

void Languages::start() {
    if (gForRun) return apply(*gForRun);
    const auto kept = parse(engine::Settings::get().getString(kSettingsKey));
    apply(kept ? *kept : systemLanguage());
}

bool Languages::choose(Language lang) {
    apply(lang);
    auto& settings = engine::Settings::get();
    settings.setString(kSettingsKey, code(lang));
    return settings.flushAndWait();
}

void Languages::apply(Language lang) {
    gCurrent = lang;
    auto& files = engine::Files::get();
    files.setLanguageFolder(lang == Language::Zh ? kChineseFolder : "");
    GameData::purge();
    // Every picture with a Chinese copy is read again, and so is every sheet; what is on screen
    // shows the new pictures at once. The rest stays cached.
    auto& textures = engine::TextureCache::get();
    std::vector<std::pair<std::string, engine::Ptr<engine::Texture>>> dropped;
    for (const std::string& name : textures.names()) {
        if (!files.hasLanguageCopy(name, kChineseFolder)) continue;
        dropped.emplace_back(name, textures.find(name));
        textures.release(name);
    }
    engine::PictureSwaps swaps;
    swaps.frames = engine::SpriteFrameCache::get().reloadSheets();
    for (const auto& [name, old] : dropped)
        if (auto now = textures.load(name)) swaps.textures.emplace_back(old, std::move(now));
    if (engine::Scene* scene = engine::Director::get().runningScene())
        engine::swapPictures(*scene, swaps);
}

}  // namespace reef
