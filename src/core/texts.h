#pragma once
// The words of the game: sentences by key from the text table of the language being played
// (gameinfo.plist; a key without a translation reads in English). "#" breaks a popup's lines;
// "%d" marks a figure, "%02d" a two-digit one (times), "%s" a piece of text and "%%" a percent
// sign.

#include <initializer_list>
#include <string>
#include <string_view>

namespace reef {

std::string text(std::string_view key);
// The sentence with each figure placeholder replaced by the next number.
std::string textWith(std::string_view key, std::initializer_list<long long> numbers);
// A figure as the language writes it: "2,000" and "250,000" in English, "2000" and "250000" in
// Chinese.
std::string formatFigure(long long n);
// "%d" and "%02d" in `pattern` replaced in order, figures written as formatFigure does; "%%"
// becomes "%".
std::string fillNumbers(std::string_view pattern, std::initializer_list<long long> numbers);
// "%s" in `pattern` replaced in order.
std::string fillWords(std::string_view pattern, std::initializer_list<std::string_view> words);

}  // namespace reef
