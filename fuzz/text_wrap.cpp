// Line breaking of any text (announcements come from the server): every line fits the width
// unless it is one character, no text is lost or invented, and a fixed number of lines keeps to
// it. The first byte picks the width.
#include <string>
#include <vector>

#include "engine/ui/text_layout.h"
#include "fuzz_check.h"

namespace {

// ASCII 10 px, everything else 20 px: a character never measures 0, so a line never grows
// without bound.
int measure(std::string_view s) {
    int w = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto n = engine::utf8Length(static_cast<unsigned char>(s[i]));
        w += n == 1 ? 10 : 20;
        i += n;
    }
    return w;
}

std::string withoutSpaces(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size == 0) return 0;
    const int width = 10 + data[0] % 200;
    const std::string_view text = fuzz::text(data + 1, size - 1);
    if (text.find('\n') != std::string_view::npos) return 0;
    std::vector<std::string> lines = engine::wrapParagraph(text, width, measure);
    FUZZ_CHECK(!lines.empty());
    std::string joined;
    for (const auto& l : lines) {
        std::size_t n = 0;
        if (!l.empty()) engine::utf8At(l, 0, n);
        FUZZ_CHECK(measure(l) <= width || n == l.size());
        joined += l;
    }
    // Only the spaces where lines break go.
    FUZZ_CHECK(withoutSpaces(joined) == withoutSpaces(text));
    engine::limitLines(lines, 2, width, measure);
    FUZZ_CHECK(lines.size() <= 2);
    return 0;
}
