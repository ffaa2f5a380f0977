/*
 * Parses two kinds of probability table and works out the expected return by fish type, catch
 * period, room group or cannon level. The text is cut at '%' and checked field by field before a
 * rating is returned; the first problem found ends the work with a message in error, if the caller
 * gave one. Percentages become fractions only when the returns are computed.
 */
#include "console/table_rating.h"

#include <algorithm>
#include <cstdlib>

namespace reefserver {
namespace {

constexpr int kMultiplier[25] = {2, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 10, 20, 30, 35, 40, 80, 120, 150};
// The mean of an even spread: (300 + 699) / 2 = 499.5.
constexpr double kBossMultiplier = 499.5;  // a room boss pays 300 to 699 times the shot, evenly
// Three periods of 26 chances fill fields 0 to 77, four pairs of thresholds 78 to 85, and the
// period length is 86. The last two need only be numbers.
constexpr int kFields = 89;

// The whole string must be used up, so "12x" fails, while "1e2" passes as 100.
bool number(const std::string& s, double* out) {
    if (s.empty() || s.size() > 9) return false;
    char* end = nullptr;
    *out = std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

}  // namespace

std::optional<TableRating> rateTable(const std::string& text, std::string* error) {
    std::vector<std::string> fields;
    std::string current;
    size_t i = 0;
    // Stops at the first '-', so a minus sign inside a field also ends the table and is refused
    // below as text after the end.
    for (; i < text.size() && text[i] != '-'; ++i) {
        if (text[i] == '%') {
            fields.push_back(current);
            current.clear();
        } else {
            current += text[i];
        }
    }
    auto refuse = [error](const std::string& why) -> std::optional<TableRating> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (i == text.size()) return refuse("the table must end with '-'");
    if (!current.empty() || i + 1 != text.size()) return refuse("nothing may follow the last '%' but the closing '-'");
    if (fields.size() != kFields)
        return refuse("the table needs " + std::to_string(kFields) + " fields ended by '%', it has " +
                      std::to_string(fields.size()));
    std::array<double, kFields> v{};
    for (int f = 0; f < kFields; ++f)
        if (!number(fields[static_cast<size_t>(f)], &v[static_cast<size_t>(f)]))
            return refuse("field " + std::to_string(f) + " is not a number of at most 9 characters");
    for (int f = 0; f < 78; ++f)
        if (v[static_cast<size_t>(f)] < 0 || v[static_cast<size_t>(f)] > 100)
            return refuse("field " + std::to_string(f) + " is a chance and must lie in 0 to 100");
    for (int f = 78; f < 86; ++f)
        if (v[static_cast<size_t>(f)] < 0 || v[static_cast<size_t>(f)] > 100)
            return refuse("field " + std::to_string(f) + " is a period threshold and must lie in 0 to 100");
    if (v[86] < 1 || v[86] > 86400) return refuse("field 86, the period length, must lie in 1 to 86400 seconds");

    TableRating r;
    for (int k = 0; k < 3; ++k) {
        double sum = 0;
        for (int t = 0; t < TableRating::kTypes; ++t) {
            // Period 1, type 3 is field 1 * 26 + 3 = 29. A chance of 40 there with multiplier 2
            // returns 0.4 * 2 = 0.8 coins per coin spent.
            const double chance = v[static_cast<size_t>(k * 26 + t)] / 100.0;
            const double ret = chance * (t < 25 ? kMultiplier[t] : kBossMultiplier);
            r.perType[static_cast<size_t>(k)][static_cast<size_t>(t)] = ret;
            // The room boss keeps its own perType entry but stays out of the mean, which is why
            // the divisor is 25.
            if (t < 25) sum += ret;
        }
        r.perPeriod[static_cast<size_t>(k)] = sum / 25.0;
        r.highest = std::max(r.highest, r.perPeriod[static_cast<size_t>(k)]);
    }
    const std::pair<const char*, int> groups[] = {
        {"Room 1", 78}, {"Room 2", 80}, {"Rooms 3 to 12", 82}, {"Boss challenge", 84}};
    for (const auto& [name, at] : groups) {
        // The two thresholds are cumulative: 30 and 80 give shares of 0.3, 0.5 and 0.2. If the
        // second is below the first, as in 80 and 50, the middle share is 0 and the last stays
        // 0.2.
        const double a = std::clamp(v[static_cast<size_t>(at)], 0.0, 100.0);
        const double b = std::clamp(v[static_cast<size_t>(at + 1)], 0.0, 100.0);
        TableRating::Room room{name, {a / 100.0, std::max(0.0, b - a) / 100.0, 0}, 0};
        room.periodShare[2] = 1.0 - room.periodShare[0] - room.periodShare[1];
        for (int k = 0; k < 3; ++k) room.weighted += room.periodShare[static_cast<size_t>(k)] * r.perPeriod[static_cast<size_t>(k)];
        r.rooms.push_back(room);
    }
    return r;
}

}  // namespace reefserver

namespace reefserver {

// Unlike rateTable(), this format has no closing '-'. The count is checked at the end, so a bad
// field is reported before a wrong number of fields.
std::optional<BossRating> rateBossTable(const std::string& text, std::string* error) {
    BossRating r;
    std::string current;
    for (char c : text) {
        if (c != '%') {
            current += c;
            continue;
        }
        double v = 0;
        if (!number(current, &v) || v < 0 || v > 100) {
            if (error) *error = "field " + std::to_string(r.chance.size()) + " must be a chance in 0 to 100 of at most 9 characters";
            return std::nullopt;
        }
        r.chance.push_back(v);
        // A chance of 2 percent returns 0.02 * 250 = 5 coins per coin spent.
        r.ret.push_back(v / 100.0 * 250.0);
        current.clear();
    }
    if (!current.empty() || r.chance.size() != 15) {
        if (error) *error = "the boss table needs 15 chances, each ended by '%', and nothing after them";
        return std::nullopt;
    }
    return r;
}

}  // namespace reefserver
