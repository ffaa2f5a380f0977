#include "engine/ui/text_layout.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // …

bool isClosing(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"，。、；：？！）」』》〉】〕〗”’…·—～%,.;:!?)]}";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool isOpening(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（「『《〈【〔〖“‘([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

struct Glyph {
    std::size_t at, len;
    char32_t c;
};

std::vector<Glyph> glyphs(std::string_view text) {
    std::vector<Glyph> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        const char32_t c = utf8At(text, i, n);
        out.push_back({i, n, c});
        i += n;
    }
    return out;
}

// May a line end after a and the next one start with b?
bool breakBetween(char32_t a, char32_t b) {
    if (b == U' ' || isClosing(b) || isOpening(a)) return false;
    return a == U' ' || isWideCharacter(a) || isWideCharacter(b);
}

std::string_view trimmedRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

std::size_t utf8Length(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

char32_t utf8At(std::string_view text, std::size_t i, std::size_t& len) {
    const auto lead = static_cast<unsigned char>(text[i]);
    len = std::min(utf8Length(lead), text.size() - i);
    if (len == 1) return lead < 0x80 ? lead : 0xFFFD;
    char32_t c = lead & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            len = k;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    return c;
}

bool isWideCharacter(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

std::vector<std::string> wrapParagraph(std::string_view paragraph, int width,
                                       const TextMeasure& measure) {
    const std::vector<Glyph> gs = glyphs(paragraph);
    // Pieces that stay together: a break may fall only between two pieces.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t k = 1; k < gs.size(); ++k) {
        if (!breakBetween(gs[k - 1].c, gs[k].c)) continue;
        pieces.push_back(paragraph.substr(start, gs[k].at - start));
        start = gs[k].at;
    }
    if (start < paragraph.size() || pieces.empty()) pieces.push_back(paragraph.substr(start));

    std::vector<std::string> lines;
    std::string line;
    auto fits = [&](std::string_view s) { return measure(trimmedRight(s)) <= width; };
    for (std::string_view piece : pieces) {
        if (fits(line + std::string(piece))) {
            line += piece;
            continue;
        }
        if (!line.empty()) lines.emplace_back(trimmedRight(line));
        line.clear();
        if (fits(piece)) {
            line = piece;
            continue;
        }
        // Wider than a whole line: character by character.
        for (const Glyph& g : glyphs(piece)) {
            const std::string_view ch = piece.substr(g.at, g.len);
            if (!line.empty() && !fits(line + std::string(ch))) {
                lines.emplace_back(trimmedRight(line));
                line.clear();
            }
            line += ch;
        }
    }
    lines.emplace_back(trimmedRight(line));
    return lines;
}

void limitLines(std::vector<std::string>& lines, std::size_t maxLines, int width,
                const TextMeasure& measure) {
    if (maxLines == 0 || lines.size() <= maxLines) return;
    lines.resize(maxLines);
    std::string& last = lines.back();
    while (!last.empty() &&
           measure(std::string(trimmedRight(last)) + std::string(kEllipsis)) > width) {
        std::size_t cut = last.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(last[cut]) & 0xC0) == 0x80) --cut;
        last.resize(cut);
    }
    last = std::string(trimmedRight(last)) + std::string(kEllipsis);
}

}  // namespace engine
