#include "backup_form.h"

#include <climits>
#include <cstdlib>

#include "routes.h"

namespace reefserver {
namespace {

constexpr const char* kHoldings[] = {"gamemoney",     "gamezuanshi",   "isvip",
                                     "unlockRoomNum", "leijichongzhi", "viplevel"};
constexpr const char* kCounters[] = {"prevtime",        "logindays",     "first_time",
                                     "first_boss_time", "bossroom_flag", "onlinetime",
                                     "onlinehalltime"};

std::optional<long long> decimal(const std::string& text, long long lo) {
    // At most a sign and ten digits: longer text cannot be a 32-bit integer.
    if (text.empty() || text.size() > 11) return std::nullopt;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (!end || *end != '\0' || text[0] == '+' || text[0] == ' ' || v < lo || v > INT_MAX)
        return std::nullopt;
    return v;
}

}  // namespace

std::optional<long long> backupHolding(const std::string& body, const char* field) {
    std::string text;
    if (!formField(body, field, &text)) return std::nullopt;
    return decimal(text, 0);
}

std::string backupProblem(const std::string& body) {
    std::string text;
    for (const char* f : kHoldings)
        if (formField(body, f, &text) && !decimal(text, 0))
            return std::string(f) + " must be a whole number from 0 to 2147483647";
    for (const char* f : kCounters)
        if (formField(body, f, &text) && !decimal(text, INT_MIN))
            return std::string(f) + " must be a 32-bit whole number";
    return "";
}

}  // namespace reefserver
