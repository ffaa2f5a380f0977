#pragma once
// The persistent key/value store: integer and string values in one text file in the writable
// folder. Changes stay in memory until flush(), which has the file replaced atomically.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Settings {
  public:
    static Settings& get();

    // Loads the file (a missing file is an empty store). A file edited by hand or cut short
    // (lines added or removed, the end line missing or wrong, the last line torn) keeps every
    // whole "key=value" line: it is moved aside as "<name>.corrupt-<n>" for inspection and the
    // store holds what it read. A file with nothing of the kind in it (another file, garbage) is
    // moved aside the same way and the store starts empty; false in that case.
    bool open(const std::filesystem::path& path);
    const std::filesystem::path& path() const { return path_; }

    // Integer view of a value; def when the key is missing or does not hold an integer.
    int getInt(std::string_view key, int def = 0) const;
    void setInt(std::string_view key, int value);
    // The same for 64-bit values (times): from 2038 a time no longer fits an int.
    long long getInt64(std::string_view key, long long def = 0) const;
    void setInt64(std::string_view key, long long value);
    std::string getString(std::string_view key, std::string_view def = "") const;
    void setString(std::string_view key, std::string_view value);
    bool has(std::string_view key) const;
    void remove(std::string_view key);
    void clear();

    // Saves the store to its file atomically, flushed behind the game thread (Files::save); false
    // (and a log line) when no file was opened or the file must be kept. A failing write is
    // logged when it happens.
    bool flush() const;
    // The same, waiting until the file is on disk: false when it could not be written. For saves
    // a player asks for and must hear about (a settings change), not for the frequent ones.
    bool flushAndWait() const;

    // Every key with its value as text (integers in decimal), for state dumps.
    std::map<std::string, std::string> all() const { return {values_.begin(), values_.end()}; }

    // The file format (also of other small key/value files): serialize then parse gives back the
    // same store.
    static std::string serialize(const std::map<std::string, std::string, std::less<>>& values);
    static bool parse(std::string_view text, std::map<std::string, std::string, std::less<>>& out);
    // The lenient reading of a file that parse refuses: every whole "key=value" line (a later
    // line wins), the header and end line optional. False when the text holds no such line, or
    // has lines of another kind and no header.
    static bool recover(std::string_view text,
                        std::map<std::string, std::string, std::less<>>& out);

  private:
    std::filesystem::path path_;
    std::map<std::string, std::string, std::less<>> values_;
    bool blocked_ = false;  // the bad file could not be moved aside: flush must not replace it
};

}  // namespace engine
