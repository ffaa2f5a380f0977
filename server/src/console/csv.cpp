#include "console/csv.h"

namespace reefserver::csv {

std::string text(const std::string& value) {
    std::string out = "\"";
    if (!value.empty() && std::string("=+-@\t\r").find(value[0]) != std::string::npos) out += '\'';
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace reefserver::csv
