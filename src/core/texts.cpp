#include "core/texts.h"

#include "core/game_data.h"
#include "core/language.h"

namespace reef {

namespace {

// English groups thousands ("2,000", "20,000"); Chinese writes the plain
// digits, as its figures group by ten thousand, not by thousand.
std::string figure(long long n) {
    // The magnitude without negating (the smallest value has no positive twin).
    const unsigned long long size =
        n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    std::string digits = std::to_string(size);
    if (Languages::current() == Language::En && digits.size() > 3)
        for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return n < 0 ? "-" + digits : digits;
}

std::string twoDigits(long long n) {
    std::string digits = std::to_string(n);
    return digits.size() < 2 ? "0" + digits : digits;
}

}  // namespace

std::string text(std::string_view key) { return GameData::sharedGameData().stringFromKey(key); }

std::string formatFigure(long long n) { return figure(n); }

std::string fillNumbers(std::string_view pattern, std::initializer_list<long long> numbers) {
    std::string out;
    auto next = numbers.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.substr(i, 2) == "%%") {
            out += '%';
            ++i;
        } else if (next != numbers.end() && pattern.substr(i, 2) == "%d") {
            out += figure(*next++);
            ++i;
        } else if (next != numbers.end() && pattern.substr(i, 4) == "%02d") {
            out += twoDigits(*next++);
            i += 3;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string fillWords(std::string_view pattern, std::initializer_list<std::string_view> words) {
    std::string out(pattern);
    std::size_t from = 0;
    for (const std::string_view w : words) {
        const auto at = out.find("%s", from);
        if (at == std::string::npos) break;
        out.replace(at, 2, w);
        from = at + w.size();
    }
    return out;
}

std::string textWith(std::string_view key, std::initializer_list<long long> numbers) {
    return fillNumbers(text(key), numbers);
}

}  // namespace reef
