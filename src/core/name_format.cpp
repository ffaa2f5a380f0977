/*
 * Fills a printf pattern with one or two whole numbers, cutting the result at 127 characters.
 */
#include "core/name_format.h"

#include <cstdio>

namespace reef {

std::string formatName(const char* fmt, int a) {
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, a);
    return buf;
}

std::string formatName(const char* fmt, int a, int b) {
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

}  // namespace reef
