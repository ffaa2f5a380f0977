/*
 * Finds, reads and checks the player's configuration file, and parses the window size text. load
 * creates a commented file when there is none and returns the defaults; otherwise it passes the
 * whole text to parse, which starts from the defaults and overrides them line by line. Errors come
 * back as an empty optional with a message that names the file and, for a bad line, its number.
 */
#include "desktop/desktop_config.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/res/files.h"

namespace reef {
namespace {

// Also drops a trailing carriage return, so files with Windows line ends parse the same. The
// result is a view into the caller's text and must not outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool isWebAddress(std::string_view v) {
    const bool http = v.rfind("http://", 0) == 0 && v.size() > 7;
    const bool https = v.rfind("https://", 0) == 0 && v.size() > 8;
    return (http || https) && v.find_first_of(" \t") == std::string_view::npos;
}

bool optionalWebAddress(std::string_view v) { return v.empty() || isWebAddress(v); }

}  // namespace

// A variable that is set but empty counts as unset. With neither variable the file is looked for
// in the current folder.
std::filesystem::path DesktopConfig::defaultPath() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "reefshot/reefshot.conf";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config/reefshot/reefshot.conf";
    return "reefshot.conf";
}

std::string DesktopConfig::documentedDefaults() {
    // Server, promo code and store are taken from a default object, so the written file agrees
    // with the built-in values. The text must stay acceptable to parse, which reads it at the next
    // start.
    const DesktopConfig d;
    return "# Reefshot configuration. Lines are \"key = value\"; \"#\" starts a comment.\n"
           "\n"
           "# The game server (tables, time, announcements, backups, redeem codes):\n"
           "# http:// or https:// with host and optional port. Without a server the game plays\n"
           "# on its built-in values.\n"
           "server = " + d.server + "\n"
           "\n"
           "# Page the free-gold review button opens; empty: the button changes nothing.\n"
           "review_url =\n"
           "\n"
           "# Pages the follow and more-games buttons open; empty: nothing opens.\n"
           "follow_url =\n"
           "more_games_url =\n"
           "\n"
           "# The promotional redeem code honoured once per player on this device.\n"
           "promo_code = " + d.promoCode + "\n"
           "\n"
           "# How the desktop store answers a purchase: ask (a dialog), approve or decline.\n"
           "store = " + d.store + "\n";
}

// The first bad line ends the parse and no partial configuration is returned. A key given twice
// keeps its last value.
std::optional<DesktopConfig> DesktopConfig::parse(std::string_view text, std::string_view origin,
                                                  std::string& error) {
    DesktopConfig c;
    int lineNo = 0;
    std::istringstream in{std::string(text)};
    for (std::string raw; std::getline(in, raw);) {
        ++lineNo;
        std::string_view line = trim(raw);
        // Only a "#" at the start of a line makes a comment; one after a value becomes part of
        // that value.
        if (line.empty() || line.front() == '#') continue;
        const auto where = std::string(origin) + ":" + std::to_string(lineNo) + ": ";
        // The first "=" splits the line, so a value may contain more of them: "promo_code = A=B"
        // gives "A=B".
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            error = where + "expected \"key = value\"";
            return std::nullopt;
        }
        const std::string key(trim(line.substr(0, eq)));
        const std::string value(trim(line.substr(eq + 1)));
        auto bad = [&](const char* why) {
            error = where + "bad value for " + key + ": " + why;
            return std::nullopt;
        };
        if (key == "server") {
            if (!isWebAddress(value)) return bad("want http://host[:port] or https://host[:port]");
            c.server = value;
        } else if (key == "review_url" || key == "follow_url" || key == "more_games_url") {
            if (!optionalWebAddress(value)) return bad("want an http(s) address or nothing");
            (key == "review_url" ? c.reviewUrl : key == "follow_url" ? c.followUrl : c.moreGamesUrl) = value;
        } else if (key == "promo_code") {
            // The length is counted in bytes, so a character outside ASCII takes more than one.
            if (value.empty() || value.size() > 80) return bad("want 1 to 80 characters");
            c.promoCode = value;
        } else if (key == "store") {
            if (value != "ask" && value != "approve" && value != "decline") return bad("want ask, approve or decline");
            c.store = value;
        } else {
            // Unknown keys are errors, so a misspelt key is reported instead of being silently
            // ignored.
            error = where + "unknown key " + key;
            return std::nullopt;
        }
    }
    return c;
}

std::optional<DesktopConfig> DesktopConfig::load(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::filesystem::create_directories(path.parent_path(), ec);
        engine::Files::get().writeAtomic(path, documentedDefaults());  // best effort: a hint for the player
        // Returned whether or not the file could be written, so a read-only folder does not stop
        // the game.
        return DesktopConfig{};
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that cannot be opened sets the fail state without end-of-file, which is how it is
    // told from one read to its end.
    if (!in && !in.eof()) {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    return parse(text.str(), path.string(), error);
}

// Expects width, a small "x" and height with nothing around them: "1280x720" splits into 1280 and
// 720, each of which must lie within the side limits.
std::optional<std::pair<int, int>> parseWindowSize(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto side = [](std::string_view digits) -> std::optional<int> {
        int v = 0;
        const char* end = digits.data() + digits.size();
        // from_chars would accept a minus sign, so signs are refused before it runs.
        if (digits.empty() || digits.front() == '+' || digits.front() == '-') return std::nullopt;
        const auto [at, ec] = std::from_chars(digits.data(), end, v);
        // Requiring the end of the text refuses leftovers: in "1280x720x2" the second side is
        // "720x2", and reading stops at its "x". A number too large for int comes back as an error
        // code.
        if (ec != std::errc() || at != end || v < kMinWindowSide || v > kMaxWindowSide)
            return std::nullopt;
        return v;
    };
    const auto w = side(text.substr(0, x)), h = side(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

}  // namespace reef
