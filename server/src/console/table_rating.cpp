#include "console/table_rating.h"

#include <algorithm>
#include <cstdio>

namespace reefserver {
namespace {

std::string hot(double v) { return v > 1.0 ? " class=\"hot\"" : ""; }

}  // namespace

std::string returnText(double r) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f %%", r * 100.0);
    return buf;
}

std::string ratingTable(const GailvTable& t) {
    static const char* kRooms[] = {"First room", "Second room", "Other rooms", "Boss challenge"};
    std::string out =
        "<table><tr><th class=\"text\">Fish type</th><th>Period 1</th><th>Period 2</th><th>Period "
        "3</th></tr>";
    for (int type = 0; type < 26; ++type) {
        out += "<tr><td class=\"text\">" +
               (type < 25 ? std::to_string(type) : std::string("room boss")) + "</td>";
        for (int k = 0; k < 3; ++k)
            out += "<td" + hot(fishReturn(t, k, type)) + ">" + returnText(fishReturn(t, k, type)) +
                   "</td>";
        out += "</tr>";
    }
    out += "<tr><th class=\"text\">Best fish</th>";
    for (int k = 0; k < 3; ++k)
        out += "<th" + hot(periodReturn(t, k)) + ">" + returnText(periodReturn(t, k)) + "</th>";
    out +=
        "</tr></table><table><tr><th class=\"text\">Room</th><th>Periods drawn</th><th>Firing at "
        "everything</th></tr>";
    for (int g = 0; g < 4; ++g) {
        const int a = t.odds.periods[static_cast<size_t>(2 * g)],
                  b = t.odds.periods[static_cast<size_t>(2 * g + 1)];
        out += "<tr><td class=\"text\">" + std::string(kRooms[g]) + "</td><td>" +
               std::to_string(a) + " / " + std::to_string(b - a) + " / " + std::to_string(100 - b) +
               " %</td><td>" + returnText(roomReturn(t, g)) + "</td></tr>";
    }
    return out + "</table>";
}

std::string bossTable(const BossTable& t, double* highest) {
    std::string out = "<table><tr><th>Cannon level</th><th>Chance</th><th>Return</th></tr>";
    for (int level = 1; level <= 15; ++level) {
        const double ret = bossReturn(t, level);
        *highest = std::max(*highest, ret);
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.3f %%",
                      static_cast<double>(t[static_cast<size_t>(level - 1)]));
        out += "<tr><td>" + std::to_string(level) + "</td><td>" + figure + "</td><td" + hot(ret) +
               ">" + returnText(ret) + "</td></tr>";
    }
    return out + "</table>";
}

}  // namespace reefserver
