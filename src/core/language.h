#pragma once
// The language the game is played in: English or Simplified Chinese. Chosen at start by
// `--lang`, else by the player's choice kept in settings.txt ("language"), else by the system
// locale (zh_* plays in Chinese). Changing it takes effect at once: the text table, pictures with
// words in them and sheets are taken from the language's files from then on, and the sprites on
// screen show the new pictures (labels keep their words until they are made again).

#include <optional>
#include <string_view>

namespace reef {

enum class Language { En, Zh };

class Languages {
  public:
    static constexpr const char* kSettingsKey = "language";

    // "en" or "zh".
    static const char* code(Language lang);
    static std::optional<Language> parse(std::string_view code);
    // The language of a locale name as in LANG ("zh_CN.UTF-8" -> Chinese).
    static Language ofLocale(std::string_view locale);
    // The system's: LC_ALL, else LC_MESSAGES, else LANG.
    static Language systemLanguage();

    static Language current();
    // `--lang`: this run plays in that language and keeps no choice (nullopt: no such option).
    static void setForRun(std::optional<Language> lang);
    // At start, once the settings are open: picks the language and applies it.
    static void start();
    // The player's choice: applies it and keeps it in the settings. False when the settings
    // could not be written (the language still changes for this run).
    static bool choose(Language lang);
    // Makes `lang` the current language without keeping it.
    static void apply(Language lang);
};

}  // namespace reef
