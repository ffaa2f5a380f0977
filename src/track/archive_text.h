#pragma once
// Reading the archive's text files: lines split at LF with the CR kept, and fields that end at
// one of a set of terminator characters. Both only look inside the bytes they are given.

#include <optional>
#include <string_view>

namespace reef {

// Hands out the lines of a text one by one. Lines are split at LF, empty lines are skipped, and
// a CR before the LF stays at the end of its line (the formats use it as a field terminator).
class LineReader {
  public:
    explicit LineReader(std::string_view text) : rest_(text) {}

    // The next non-empty line, or nullopt at the end of the text.
    std::optional<std::string_view> next();
    // Number of the line last returned, counting every LF-separated line from 1.
    int lineNumber() const { return lineNumber_; }

  private:
    std::string_view rest_;
    int lineNumber_ = 0;
};

// Cuts a line into fields, each ending at one of the terminator characters. Text after the last
// terminator is not a field.
class FieldSplitter {
  public:
    FieldSplitter(std::string_view text, std::string_view terminators)
        : rest_(text), terminators_(terminators) {}

    // The next terminated field (without its terminator), or nullopt when none is left.
    std::optional<std::string_view> next();

  private:
    std::string_view rest_;
    std::string_view terminators_;
};

inline bool startsWithDigit(std::string_view line) {
    return !line.empty() && line.front() >= '0' && line.front() <= '9';
}

inline bool startsWith(std::string_view line, char c) { return !line.empty() && line.front() == c; }

}  // namespace reef
