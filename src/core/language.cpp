#include "core/language.h"

#include <cstdlib>
#include <string>

#include "core/game_data.h"
#include "engine/res/files.h"
#include "engine/res/settings.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"

namespace reef {

namespace {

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
    engine::Files::get().setLanguageFolder(lang == Language::Zh ? "zh" : "");
    // Everything read by name is read again: the sentences and every picture with words.
    GameData::purge();
    engine::TextureCache::get().clear();
    engine::SpriteFrameCache::get().reloadSheets();
}

}  // namespace reef
