/*
 * Both readers shorten a view of the remaining text on each call; the views they return stay valid
 * only as long as the caller's bytes.
 */
#include "track/archive_text.h"

namespace reef {

std::optional<std::string_view> LineReader::next() {
    while (!rest_.empty()) {
        const auto lf = rest_.find('\n');
        const auto line = rest_.substr(0, lf);
        rest_ = lf == std::string_view::npos ? std::string_view{} : rest_.substr(lf + 1);
        ++lineNumber_;
        if (!line.empty()) return line;
    }
    return std::nullopt;
}

std::optional<std::string_view> FieldSplitter::next() {
    const auto end = rest_.find_first_of(terminators_);
    // An unterminated tail is dropped: "a,b" split at "," gives "a", then nullopt.
    if (end == std::string_view::npos) {
        rest_ = {};
        return std::nullopt;
    }
    const auto field = rest_.substr(0, end);
    rest_ = rest_.substr(end + 1);
    return field;
}

}  // namespace reef
