#pragma once
// Line breaking for labels, apart from any font: a paragraph is cut into lines no wider than a
// width, at spaces in Latin text and between characters in Chinese text, never putting closing
// punctuation at the start of a line or opening punctuation at its end. A word wider than the
// whole line breaks between characters.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Width of a piece of text in pixels.
using TextMeasure = std::function<int(std::string_view)>;

// Length of the UTF-8 sequence that starts with byte c (1 for a stray continuation byte).
std::size_t utf8Length(unsigned char c);
// The code point at text[i] (U+FFFD for a broken sequence); `len` gets its byte length.
char32_t utf8At(std::string_view text, std::size_t i, std::size_t& len);
// Chinese, Japanese and Korean characters and the full-width forms: a line may break on either
// side of one.
bool isWideCharacter(char32_t c);

// The lines of one paragraph (no '\n' in it); one empty line for empty text.
std::vector<std::string> wrapParagraph(std::string_view paragraph, int width,
                                       const TextMeasure& measure);
// Keeps the first `maxLines` lines; when text was dropped the last kept line ends in "…" and
// still fits `width`.
void limitLines(std::vector<std::string>& lines, std::size_t maxLines, int width,
                const TextMeasure& measure);

}  // namespace engine
