#pragma once
// The player's configuration file (reefshot.conf in the user's configuration folder): where the
// game server is, the review, follow and more-games links, the promotional code and how the
// desktop store answers purchases. "key = value" lines; "#" starts a comment.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace reef {

struct DesktopConfig {
    std::string server = "http://127.0.0.1:8787";  // game server: http(s)://host[:port]
    std::string reviewUrl;                          // empty: the review button changes nothing
    std::string followUrl;                          // empty: nothing opens
    std::string moreGamesUrl;                       // empty: nothing opens
    std::string promoCode = "135724";               // honoured once per player, on the device
    std::string store = "ask";                      // ask | approve | decline

    // $XDG_CONFIG_HOME/reefshot/reefshot.conf, or ~/.config/reefshot/reefshot.conf.
    static std::filesystem::path defaultPath();
    // The text of a fresh file: every key with its default, each explained.
    static std::string documentedDefaults();

    // Parses text; nullopt with a one-line message naming the line and key on a bad line.
    static std::optional<DesktopConfig> parse(std::string_view text, std::string_view origin,
                                              std::string& error);
    // Reads the file; a missing file gives the defaults and is written with documentedDefaults()
    // so the player finds it. Nullopt with a one-line message when the file is unreadable or bad.
    static std::optional<DesktopConfig> load(const std::filesystem::path& path, std::string& error);
};

// The window size of "--window-size WxH" ("1280x720"): width and height in pixels, each from
// kMinWindowSide to kMaxWindowSide; nullopt for anything else.
inline constexpr int kMinWindowSide = 200, kMaxWindowSide = 8192;
std::optional<std::pair<int, int>> parseWindowSize(std::string_view text);

}  // namespace reef
