#pragma once
// Lenient number reading for the record files and the data tables: leading blanks are skipped and
// the conversion stops at the first character that is not part of the number, like atoi/atof.

#include <string_view>

namespace reef {

// 0 for text without a leading number; values beyond the int range are clamped.
int leadingInt(std::string_view text);
// The same without the int clamp (times, seconds since 1970).
long long leadingInt64(std::string_view text);
// 0 for text without a leading number.
double leadingReal(std::string_view text);

}  // namespace reef
