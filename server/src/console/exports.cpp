#include "console/exports.h"

#include "backup_form.h"
#include "console/html.h"
#include "store.h"

namespace reefserver {
namespace {

std::string text(const std::string& value) {
    std::string out = "\"";
    if (!value.empty() && std::string("=+-@\t\r").find(value[0]) != std::string::npos) out += '\'';
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string number(const std::optional<long long>& v) { return v ? std::to_string(*v) : ""; }

}  // namespace

std::string playersCsv(const Store& store) {
    std::string out = "user_id,coins,diamonds,vip_level,rooms,spend,backups,last_seen_utc\r\n";
    for (const Holding& h : store.latestHoldings())
        out += text(h.userId) + "," + number(h.coins) + "," + number(h.diamonds) + "," +
               number(h.vipLevel) + "," + number(h.rooms) + "," + number(h.spend) + "," +
               std::to_string(h.backups) + "," + html::utcTime(h.at) + "\r\n";
    return out;
}

std::string backupsCsv(const Store& store) {
    std::string out = "id,received_utc,user_id,coins,diamonds,vip_level,rooms,spend,form\r\n";
    for (const Backup& b : store.backups(""))
        out += std::to_string(b.id) + "," + html::utcTime(b.receivedAt) + "," + text(b.userId) +
               "," + number(backupHolding(b.body, "gamemoney")) + "," +
               number(backupHolding(b.body, "gamezuanshi")) + "," +
               number(backupHolding(b.body, "viplevel")) + "," +
               number(backupHolding(b.body, "unlockRoomNum")) + "," +
               number(backupHolding(b.body, "leijichongzhi")) + "," + text(b.body) + "\r\n";
    return out;
}

std::string redeemsCsv(const Store& store) {
    std::string out = "redeemed_utc,code,client,delivered_utc\r\n";
    for (const Redemption& r : store.redemptionLog())
        out += html::utcTime(r.redeemedAt) + "," + text(r.code) + "," + text(r.client) + "," +
               (r.deliveredAt ? html::utcTime(r.deliveredAt) : std::string()) + "\r\n";
    return out;
}

}  // namespace reefserver
