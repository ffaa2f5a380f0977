#include "printable.h"

#include <cstdio>

namespace reefserver {
namespace {

// Length of a well-formed UTF-8 sequence at i that is not a C1 control, or 0.
std::size_t printableSequence(const std::string& s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    std::size_t n = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
    if (c == 0xc2 && byte(i + 1) < 0xa0) return 0;                           // U+0080..U+009F
    if (c == 0xe0 && byte(i + 1) < 0xa0) return 0;                           // overlong
    if (c == 0xed && byte(i + 1) >= 0xa0) return 0;                          // surrogates
    if ((c == 0xf0 && byte(i + 1) < 0x90) || (c == 0xf4 && byte(i + 1) >= 0x90)) return 0;
    // Direction marks, embeddings, overrides and isolates would reorder what follows on the line.
    if (c == 0xd8 && byte(i + 1) == 0x9c) return 0;  // U+061C
    if (c == 0xe2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0x8e || byte(i + 2) == 0x8f ||
                                            (byte(i + 2) >= 0xaa && byte(i + 2) <= 0xae)))
        return 0;  // U+200E, U+200F, U+202A..U+202E
    if (c == 0xe2 && byte(i + 1) == 0x81 && byte(i + 2) >= 0xa6 && byte(i + 2) <= 0xa9) return 0;  // U+2066..U+2069
    return n;
}

}  // namespace

std::string printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The backslash is escaped so output stays unambiguous: a newline gives \x0a, while a
        // client's literal \x0a gives \x5cx0a.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += text[i++];
        } else if (const std::size_t n = c >= 0x80 ? printableSequence(text, i) : 0; n > 0) {
            out.append(text, i, n);
            i += n;
        } else {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
            ++i;
        }
    }
    return out;
}

}  // namespace reefserver
