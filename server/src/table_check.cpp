#include "table_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace reefserver {
namespace {

using reef::CatchOdds;
// Fields 0 to 77 are chances (3 periods of 26 types), 78 to 85 thresholds and 86 the period
// length. Fields 87 and 88 must be integers but are not stored.
constexpr int kFields = 89;
// Nine characters hold at most 999999999, so the later casts to int cannot overflow.
constexpr std::size_t kMaxField = 9;

// A field the game reads as meant: digits (or a leading '-'), at most 9 characters, and a finite
// figure ("-nan" and "-inf" read as numbers to strtod, and NaN slips past every range check).
bool number(const std::string& s, bool integer, double* out) {
    if (s.empty() || s.size() > kMaxField) return false;
    char* end = nullptr;
    *out = integer ? static_cast<double>(std::strtol(s.c_str(), &end, 10)) : std::strtod(s.c_str(), &end);
    return end && *end == '\0' && (s[0] == '-' || (s[0] >= '0' && s[0] <= '9')) && std::isfinite(*out);
}

// The room a group's figure is shown for: rooms 3 to 12 all play like room 3.
int roomOfGroup(int group) { return group == 3 ? CatchOdds::kBossRoom : group; }

std::string jsonNumber(double v) {
    char out[32];
    std::snprintf(out, sizeof out, "%.6g", v);
    return out;
}

}  // namespace

GailvTable GailvTable::builtIn() {
    GailvTable t;
    t.odds = reef::CatchTable::builtIn();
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
            return fail("field " + std::to_string(index) + " ('" + field.substr(0, 12) + "') is not " +
                        (integer ? "an integer" : "a number") + " of at most 9 characters");
        if (index < 78) {
            if (v < 0 || v > 100) return fail("chance " + std::to_string(index) + " is outside 0 to 100");
            t.odds.chance[static_cast<std::size_t>(index / 26)][static_cast<std::size_t>(index % 26)] =
                static_cast<float>(v);
        } else if (index < 86) {
            if (v < 0 || v > 100) return fail("period threshold " + std::to_string(index) + " is outside 0 to 100");
            t.odds.periods[static_cast<std::size_t>(index - 78)] = static_cast<int>(v);
        } else if (index == 86) {
            if (v < 1) return fail("the period length (field 86) must be at least 1 second");
            t.periodSeconds = static_cast<int>(v);
        }
        pos = end + 1;
        ++index;
    }
    if (pos < text.size() && pos + 1 != text.size()) return fail("text after the closing '-'");
    for (std::size_t g = 0; g < 4; ++g)
        if (t.odds.periods[2 * g] > t.odds.periods[2 * g + 1])
            return fail("period thresholds " + std::to_string(78 + 2 * g) + " and " + std::to_string(79 + 2 * g) +
                        " are out of order");
    return t;
}

std::optional<BossTable> parseBoss(const std::string& text, std::string* error) {
    BossTable t = reef::CatchTable::builtIn().boss;
    std::size_t pos = 0;
    for (int index = 0; pos < text.size(); ++index) {
        const std::size_t end = text.find('%', pos);
        double v = 0;
        if (end == std::string::npos || index >= 15 || !number(text.substr(pos, end - pos), false, &v) || v < 0 ||
            v > 100) {
            if (error) *error = "boss field " + std::to_string(index) + " is not a percent ended by '%' (at most 15)";
            return std::nullopt;
        }
        t[static_cast<std::size_t>(index)] = static_cast<float>(v);
        pos = end + 1;
    }
    return t;
}

double fishReturn(const GailvTable& table, int period, int type) {
    const int target = type < CatchOdds::kRoomFish ? type : CatchOdds::kFirstBoss;
    const double pay = type < CatchOdds::kRoomFish ? CatchOdds::multiplierOf(type) : CatchOdds::bossPay(0);
    return CatchOdds::tableChance(table.odds, target, 0, 0, period, 1, 0) / 100.0 * pay;
}

// Takes the best type, not an average. In the built-in period 0 that is type 24, where 0.8% at 150
// gives 1.2 against 1.05 for type 0.
double periodReturn(const GailvTable& table, int period) {
    double best = 0;
    for (int t = 0; t < 26; ++t) best = std::max(best, fishReturn(table, period, t));
    return best;
}

double roomReturn(const GailvTable& table, int roomGroup) {
    return CatchOdds::roomReturn(table.odds, roomOfGroup(roomGroup), 1);
}

double bossReturn(const BossTable& table, int level) {
    reef::CatchTable t = reef::CatchTable::builtIn();
    t.boss = table;
    return CatchOdds::tableChance(t, CatchOdds::kFirstBoss, 0, 0, 0, level, CatchOdds::kBossRoom) / 100.0 *
           CatchOdds::bossPay(CatchOdds::kBossRoom);
}

double highestBossReturn(const BossTable& table) {
    double best = 0;
    for (int level = 1; level <= 15; ++level) best = std::max(best, bossReturn(table, level));
    return best;
}

std::string describe(const GailvTable& table) {
    std::string out = "return per coin spent on a hit (chance x what a catch pays; the room boss pays 300 to 699,\n"
                      "499.5 on average), by fish type and catch period\n";
    out += "type  pays   period1  period2  period3\n";
    char line[160];
    for (int t = 0; t < 26; ++t) {
        std::snprintf(line, sizeof line, "%4d %5s %8.1f%% %7.1f%% %7.1f%%\n", t,
                      t < 25 ? std::to_string(CatchOdds::multiplierOf(t)).c_str() : "boss",
                      100 * fishReturn(table, 0, t), 100 * fishReturn(table, 1, t), 100 * fishReturn(table, 2, t));
        out += line;
    }
    std::snprintf(line, sizeof line, "best  %12.1f%% %7.1f%% %7.1f%%\n", 100 * periodReturn(table, 0),
                  100 * periodReturn(table, 1), 100 * periodReturn(table, 2));
    out += line;
    const char* rooms[] = {"first room", "second room", "other rooms", "boss room"};
    for (int g = 0; g < 4; ++g) {
        const auto p = table.odds.periods;
        std::snprintf(line, sizeof line, "%-12s firing at everything returns %.1f%% (periods %d/%d/%d %%)\n", rooms[g],
                      100 * roomReturn(table, g), p[static_cast<std::size_t>(2 * g)],
                      p[static_cast<std::size_t>(2 * g + 1)] - p[static_cast<std::size_t>(2 * g)],
                      100 - p[static_cast<std::size_t>(2 * g + 1)]);
        out += line;
    }
    return out;
}

std::string describeJson(const GailvTable& table) {
    std::string out = "{\"table\":\"gailv\",\"types\":[";
    for (int t = 0; t < 26; ++t) {
        out += std::string(t ? "," : "") + "{\"type\":" + std::to_string(t) + ",\"returns\":[";
        for (int k = 0; k < 3; ++k) out += (k ? "," : "") + jsonNumber(fishReturn(table, k, t));
        out += "]}";
    }
    out += "],\"best\":[";
    for (int k = 0; k < 3; ++k) out += (k ? "," : "") + jsonNumber(periodReturn(table, k));
    out += "],\"rooms\":[";
    const char* rooms[] = {"first", "second", "other", "boss"};
    for (int g = 0; g < 4; ++g)
        out += std::string(g ? "," : "") + "{\"rooms\":\"" + rooms[g] + "\",\"return\":" + jsonNumber(roomReturn(table, g)) +
               "}";
    return out + "]}\n";
}

std::string describeBoss(const BossTable& table) {
    std::string out = "boss-challenge room: return per coin spent on a boss hit (chance x 250), by cannon level\n";
    char line[96];
    for (int level = 1; level <= 15; ++level) {
        std::snprintf(line, sizeof line, "%5d %9.3f%% %8.1f%%\n", level, table[static_cast<std::size_t>(level - 1)],
                      100 * bossReturn(table, level));
        out += line;
    }
    return out;
}

std::string describeBossJson(const BossTable& table) {
    std::string out = "{\"table\":\"boss\",\"levels\":[";
    for (int level = 1; level <= 15; ++level)
        out += std::string(level > 1 ? "," : "") + "{\"level\":" + std::to_string(level) +
               ",\"chance\":" + jsonNumber(table[static_cast<std::size_t>(level - 1)]) +
               ",\"return\":" + jsonNumber(bossReturn(table, level)) + "}";
    return out + "]}\n";
}

}  // namespace reefserver
