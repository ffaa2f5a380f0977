#include "core/text_number.h"

#include <climits>
#include <cstdlib>
#include <string>

namespace reef {

int leadingInt(std::string_view text) {
    // strtol needs a terminated string; it also reports overflow, which atoi leaves undefined.
    const std::string s(text);
    const long v = std::strtol(s.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

long long leadingInt64(std::string_view text) {
    const std::string s(text);
    return std::strtoll(s.c_str(), nullptr, 10);
}

double leadingReal(std::string_view text) {
    const std::string s(text);
    return std::strtod(s.c_str(), nullptr);
}

}  // namespace reef
