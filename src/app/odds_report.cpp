#include "app/odds_report.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/static_func.h"
#include "fishing/fish.h"
#include "fruit/fruit_odds.h"
#include "fruit/sg_scene_logic.h"
#include "online/server_answers.h"

namespace reef {
namespace {

std::string number(double v) {
    char out[32];
    std::snprintf(out, sizeof out, "%.6g", v);
    return out;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    std::string body = text.str();
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
    return body;
}

// What the guide lists for a room: every fish, the room's own fish where tides bring it, the
// plates and the boss.
std::string fishRoom(int room, const std::string& name) {
    const CatchTable table = StaticFunc::catchTable();
    std::string out = "{\"room\":\"" + name +
                      "\",\"return\":" + number(CatchOdds::roomReturn(table, room, 1)) +
                      ",\"types\":[";
    bool first = true;
    for (const CatchOdds::Arrival& a : CatchOdds::arrivals(room)) {
        const CatchOdds::Range pay = CatchOdds::payRange(a.type, room);
        const CatchOdds::UnderFire t = CatchOdds::underFire(table, a.type, room, 1);
        out += std::string(first ? "" : ",") + "{\"type\":" + std::to_string(a.type) +
               ",\"payLow\":" + std::to_string(pay.low) +
               ",\"payHigh\":" + std::to_string(pay.high) +
               ",\"returnPerHit\":" + number(CatchOdds::returnOf(table, a.type, room, 1)) +
               ",\"perMinute\":" + number(a.perMinute) + ",\"hitsPerTarget\":" + number(t.hits) +
               ",\"caught\":" + number(t.caught) + "}";
        first = false;
    }
    return out + "]}";
}

}  // namespace

std::optional<std::string> oddsReport(const std::vector<std::string>& files, std::string& error) {
    for (std::size_t i = 0; i < files.size() && i < 2; ++i) {
        const auto body = readFile(files[i]);
        if (!body) {
            error = "cannot read " + files[i];
            return std::nullopt;
        }
        if (i == 0)
            applyGailvAnswer(*body);
        else
            applyBossAnswer(*body);
    }
    std::string out =
        "{\n\"fish\":{\"assumes\":\"past newcomer help, a room boss caught before, "
        "lowest cannon level, firing at everything that comes\",\"rooms\":[\n";
    for (int room = 0; room < 12; ++room) out += fishRoom(room, std::to_string(room + 1)) + ",\n";
    out += fishRoom(Fish::kBossRoom, "boss") + "\n]},\n";
    out += "\"fruit\":{\"assumes\":\"past the newcomer welcome, house balance 0\",\"vip\":[\n";
    for (int vip = 0; vip <= 10; ++vip) {
        out += "{\"vip\":" + std::to_string(vip) + ",\"bets\":[";
        for (int fruit = 1; fruit <= SGSceneLogic::kFruits; ++fruit)
            out += std::string(fruit > 1 ? "," : "") + number(FruitOdds::returnOf(fruit, vip));
        out += "],\"allEight\":" + number(FruitOdds::allEightReturn(vip)) + "}" +
               (vip < 10 ? ",\n" : "\n");
    }
    return out + "]}\n}\n";
}

}  // namespace reef
