#include "table_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace reefserver {
namespace {

constexpr std::array<int, 26> kMultiplier{2, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7,
                                          8, 8, 9, 10, 20, 30, 35, 40, 80, 120, 150, 300};
constexpr int kFields = 89;
constexpr std::size_t kMaxField = 9;

bool number(const std::string& s, bool integer, double* out) {
    if (s.empty() || s.size() > kMaxField) return false;
    char* end = nullptr;
    *out = integer ? static_cast<double>(std::strtol(s.c_str(), &end, 10)) : std::strtod(s.c_str(), &end);
    return end && *end == '\0' && (s[0] == '-' || (s[0] >= '0' && s[0] <= '9'));
}

}  // namespace

GailvTable GailvTable::builtIn() {
    GailvTable t;
    t.chance[0] = {52.5, 52.5, 52.5, 52.5, 35, 35, 26.25, 26.25, 21, 21, 17.5, 17.5, 15, 15,
                   13.125, 13.125, 11.667, 10.5, 5.25, 3.5, 3, 2.625, 1.3125, 0.875, 0.8, 0.15};
    t.chance[1] = {47.5, 47.5, 47.5, 47.5, 31.667, 31.667, 23.75, 23.75, 19, 19, 15.833, 15.833, 13.571,
                   13.571, 11.875, 11.875, 10.556, 9.5, 4.75, 3.167, 2.714, 2.375, 1.188, 0.792, 0.55, 0.15};
    t.chance[2] = {45, 45, 45, 45, 30, 30, 22.5, 22.5, 16, 16, 15, 15, 12.857,
                   12.857, 11.25, 11.25, 10, 9, 4.5, 3, 2.57, 2.25, 1.125, 0.75, 0.5, 0.15};
    t.periodThresholds = {25, 50, 20, 50, 15, 50, 10, 50};
    t.periodSeconds = 60;
    return t;
}

std::optional<GailvTable> parseGailv(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<GailvTable> {
        if (error) *error = why;
        return std::nullopt;
    };
    GailvTable t = GailvTable::builtIn();
    std::size_t pos = 0;
    int index = 0;
    while (pos < text.size() && text[pos] != '-') {
        const std::size_t end = text.find('%', pos);
        if (end == std::string::npos) return fail("text after the last '%' is not '-'");
        if (index >= kFields) return fail("more than 89 fields");
        const std::string field = text.substr(pos, end - pos);
        double v = 0;
        const bool integer = index >= 78;
        if (!number(field, integer, &v))
            return fail("field " + std::to_string(index + 1) + " ('" + field.substr(0, 12) + "') is not " +
                        (integer ? "an integer" : "a number") + " of at most 9 characters");
        if (index < 78) {
            if (v < 0 || v > 100) return fail("field " + std::to_string(index + 1) + " (a chance) is outside 0 to 100");
            t.chance[static_cast<std::size_t>(index / 26)][static_cast<std::size_t>(index % 26)] = v;
        } else if (index < 86) {
            if (v < 0 || v > 100) return fail("period threshold field " + std::to_string(index + 1) + " is outside 0 to 100");
            t.periodThresholds[static_cast<std::size_t>(index - 78)] = static_cast<int>(v);
        } else if (index == 86) {
            if (v < 1) return fail("the period length (field 87) must be at least 1 second");
            t.periodSeconds = static_cast<int>(v);
        }
        pos = end + 1;
        ++index;
    }
    if (pos < text.size() && pos + 1 != text.size()) return fail("text after the closing '-'");
    for (std::size_t g = 0; g < 4; ++g)
        if (t.periodThresholds[2 * g] > t.periodThresholds[2 * g + 1])
            return fail("period threshold fields " + std::to_string(79 + 2 * g) + " and " + std::to_string(80 + 2 * g) +
                        " are out of order");
    return t;
}

bool validBossTable(const std::string& text, std::string* error) {
    std::size_t pos = 0;
    for (int index = 0; pos < text.size(); ++index) {
        const std::size_t end = text.find('%', pos);
        double v = 0;
        if (end == std::string::npos || index >= 15 || !number(text.substr(pos, end - pos), false, &v) || v < 0 ||
            v > 100) {
            if (error) *error = "boss field " + std::to_string(index + 1) + " is not a percent ended by '%' (at most 15)";
            return false;
        }
        pos = end + 1;
    }
    return true;
}

double fishReturn(const GailvTable& table, int period, int type) {
    return table.chance[static_cast<std::size_t>(period)][static_cast<std::size_t>(type)] / 100.0 *
           kMultiplier[static_cast<std::size_t>(type)];
}

double periodReturn(const GailvTable& table, int period) {
    double best = 0;
    for (int t = 0; t < 26; ++t) best = std::max(best, fishReturn(table, period, t));
    return best;
}

double roomReturn(const GailvTable& table, int roomGroup) {
    const double a = std::clamp(table.periodThresholds[static_cast<std::size_t>(2 * roomGroup)], 0, 100) / 100.0;
    const double b = std::clamp(table.periodThresholds[static_cast<std::size_t>(2 * roomGroup + 1)], 0, 100) / 100.0;
    return a * periodReturn(table, 0) + std::max(0.0, b - a) * periodReturn(table, 1) +
           (1 - std::max(a, b)) * periodReturn(table, 2);
}

std::string describe(const GailvTable& table) {
    std::string out = "return per coin spent (chance x multiplier), by fish type and catch period\n";
    out += "type  mult   period1  period2  period3\n";
    char line[128];
    for (int t = 0; t < 26; ++t) {
        std::snprintf(line, sizeof line, "%4d %5d %8.1f%% %7.1f%% %7.1f%%\n", t,
                      kMultiplier[static_cast<std::size_t>(t)], 100 * fishReturn(table, 0, t),
                      100 * fishReturn(table, 1, t), 100 * fishReturn(table, 2, t));
        out += line;
    }
    std::snprintf(line, sizeof line, "best  %12.1f%% %7.1f%% %7.1f%%\n", 100 * periodReturn(table, 0),
                  100 * periodReturn(table, 1), 100 * periodReturn(table, 2));
    out += line;
    const char* rooms[] = {"first room", "second room", "other rooms", "boss room"};
    for (int g = 0; g < 4; ++g) {
        std::snprintf(line, sizeof line, "%-12s period-weighted best return %.1f%% (periods %d/%d/%d %%)\n",
                      rooms[g], 100 * roomReturn(table, g), table.periodThresholds[static_cast<std::size_t>(2 * g)],
                      table.periodThresholds[static_cast<std::size_t>(2 * g + 1)] -
                          table.periodThresholds[static_cast<std::size_t>(2 * g)],
                      100 - table.periodThresholds[static_cast<std::size_t>(2 * g + 1)]);
        out += line;
    }
    return out;
}

}  // namespace reefserver
