/*
 * Keeps settings in memory as text and converts them to and from an escaped line format. open has
 * to come first: it sets the path both flushes write to, and tries the strict parse before the
 * lenient recover. Getters and setters touch just the map, so a change reaches the file only
 * through a later flush. When a bad file cannot be moved aside, open sets a flag that makes both
 * flushes refuse until another open clears it.
 */
#include "engine/res/settings.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/io/log.h"
#include "engine/res/files.h"

namespace engine {
namespace fs = std::filesystem;

// File format: a header line, one "key=value" line per entry, and an end line with the entry
// count, so that a truncated file is recognised. In keys and values a backslash, '=', CR and LF
// are escaped as \\ \= \r \n; every other byte is stored as it is.
namespace {

// Altering this text makes parse refuse existing files, and recover as well, since their old
// header then counts as a foreign line.
constexpr std::string_view kHeader = "reefshot-settings 1";
constexpr std::string_view kEnd = "end ";

// Escaping LF keeps an entry on one line, and escaping '=' leaves one bare '=' as separator: key
// "a=b" with value "1" is stored as a\=b=1.
void escapeInto(std::string& out, std::string_view s) {
    for (const char c : s) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '=':
                out += "\\=";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
}

bool unescape(std::string_view s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A backslash at the very end escapes nothing; stopping here also keeps the read of s[i]
        // below in range.
        if (++i == s.size()) return false;
        switch (s[i]) {
            case '\\':
                out += '\\';
                break;
            case '=':
                out += '=';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return false;
        }
    }
    return true;
}

// Position of the first '=' that is not escaped.
std::size_t separator(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
        } else if (line[i] == '=') {
            return i;
        }
    }
    return std::string_view::npos;
}

}  // namespace

Settings& Settings::get() {
    static Settings settings;
    return settings;
}

// The map is sorted, so equal stores give identical text. An empty store becomes the header and
// "end 0".
std::string Settings::serialize(const std::map<std::string, std::string, std::less<>>& values) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : values) {
        escapeInto(out, key);
        out += '=';
        escapeInto(out, value);
        out += '\n';
    }
    out += kEnd;
    out += std::to_string(values.size());
    out += '\n';
    return out;
}

bool Settings::parse(std::string_view text, std::map<std::string, std::string, std::less<>>& out) {
    out.clear();
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        if (nl == std::string_view::npos) return false;  // every line ends with LF
        lines.push_back(text.substr(0, nl));
        text.remove_prefix(nl + 1);
    }
    // Two lines are the minimum, header and end; without this check the subtraction below could
    // wrap around.
    if (lines.size() < 2 || lines.front() != kHeader) return false;
    const std::string_view end = lines.back();
    if (!end.starts_with(kEnd)) return false;
    std::size_t count = 0;
    const char* first = end.data() + kEnd.size();
    const char* last = end.data() + end.size();
    const auto [ptr, ec] = std::from_chars(first, last, count);
    // The number must fill the rest of the line, so "end " and "end 2x" are both refused.
    if (ec != std::errc() || ptr != last || first == last) return false;
    // A file of five lines must say "end 3".
    if (count != lines.size() - 2) return false;

    std::string key, value;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::size_t eq = separator(line);
        if (eq == std::string_view::npos) return false;
        // Splitting comes before unescaping, as an unescaped key may itself contain '='.
        if (!unescape(line.substr(0, eq), key) || !unescape(line.substr(eq + 1), value))
            return false;
        if (!out.emplace(key, value).second) return false;  // a key twice: not a file we wrote
    }
    return true;
}

bool Settings::recover(std::string_view text,
                       std::map<std::string, std::string, std::less<>>& out) {
    out.clear();
    bool header = false, foreign = false;
    bool first = true;
    std::string key, value;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        if (nl == std::string_view::npos) break;  // a torn last line is not read
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl + 1);
        // A CR inside a value is stored as \r, so a raw one here belongs to the line ending.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // edited elsewhere
        if (first && line == kHeader) {
            header = true;
            first = false;
            continue;
        }
        first = false;
        if (line.empty() || line.starts_with(kEnd)) continue;
        const std::size_t eq = separator(line);
        if (eq == std::string_view::npos || eq == 0 || !unescape(line.substr(0, eq), key) ||
            !unescape(line.substr(eq + 1), value)) {
            foreign = true;
            continue;
        }
        // From "a=1", "a=2" and a torn "b=3" the result is a=2 alone.
        out.insert_or_assign(key, value);
    }
    // With the header present, foreign lines are just skipped. Without it a single one rejects the
    // text, so an unrelated file that happens to hold "x=1" is not taken for settings.
    if (out.empty() || (foreign && !header)) {
        out.clear();
        return false;
    }
    return true;
}

bool Settings::open(const fs::path& path) {
    // The file on disk is read (and perhaps moved aside) below: no save of it may be on its way.
    Files::get().waitForSaves();
    path_ = path;
    values_.clear();
    blocked_ = false;
    std::error_code ec;
    // If the existence check itself fails, the file is not assumed absent and reading is still
    // tried.
    if (!fs::exists(path, ec) && !ec) return true;  // first run

    std::string text;
    bool readable = false;
    if (std::ifstream in{path, std::ios::binary}) {
        std::ostringstream buffer;
        buffer << in.rdbuf();
        readable = !in.bad();
        text = std::move(buffer).str();
    }
    if (readable && parse(text, values_)) return true;
    std::map<std::string, std::string, std::less<>> recovered;
    // Text that could not be read completely is never recovered from, yet the file is still moved
    // aside.
    const bool kept = readable && recover(text, recovered);

    // Keep the file for inspection under the first free "<name>.corrupt-<n>".
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = path;
        aside += ".corrupt-" + std::to_string(n);
        // rename replaces an existing target, so a name that is taken, or cannot be checked, is
        // passed over to spare earlier kept files.
        if (fs::exists(aside, ec) || ec) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) {
            // The recovered entries are adopted only once the original is aside, since the next
            // flush writes a new file at its old path.
            if (kept) {
                values_ = std::move(recovered);
                log("settings file edited or cut short, kept as %s; %zu entries read from it",
                    aside.c_str(), values_.size());
                return true;
            }
            log("settings file unreadable, kept as %s; starting from defaults", aside.c_str());
            return false;
        }
        log("settings file unreadable and cannot be moved aside: %s: %s", path.c_str(),
            std::strerror(errno));
        break;
    }
    // Flushing now would destroy the only copy of the bad file.
    blocked_ = true;
    return false;
}

int Settings::getInt(std::string_view key, int def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string& s = it->second;
    int v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be a number in range: "", "12x" and "3000000000" (with a 32-bit int) all
    // give def.
    if (ec != std::errc() || ptr != s.data() + s.size() || s.empty()) return def;
    return v;
}

// Stored as decimal text, so getString and getInt64 can read it too.
void Settings::setInt(std::string_view key, int value) { setString(key, std::to_string(value)); }

long long Settings::getInt64(std::string_view key, long long def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string& s = it->second;
    long long v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || s.empty()) return def;
    return v;
}

void Settings::setInt64(std::string_view key, long long value) {
    setString(key, std::to_string(value));
}

std::string Settings::getString(std::string_view key, std::string_view def) const {
    const auto it = values_.find(key);
    return it == values_.end() ? std::string(def) : it->second;
}

void Settings::setString(std::string_view key, std::string_view value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else {
        it->second.assign(value);
    }
}

bool Settings::has(std::string_view key) const { return values_.find(key) != values_.end(); }

void Settings::remove(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

// The path stays set, so a following flush writes an empty store over the file.
void Settings::clear() { values_.clear(); }

bool Settings::flush() const {
    if (path_.empty()) {
        log("settings flush without a file");
        return false;
    }
    if (blocked_) {
        log("settings not written: the unreadable file %s could not be kept aside", path_.c_str());
        return false;
    }
    // The text is built now, so later changes to the map do not alter this save. True means it was
    // handed over, not that it is on disk.
    Files::get().save(path_, serialize(values_));
    return true;
}

bool Settings::flushAndWait() const {
    // flush handles both refusals, logging the reason and returning false before anything is
    // queued.
    if (path_.empty() || blocked_) return flush();
    return Files::get().writeAtomic(path_, serialize(values_));
}

}  // namespace engine
