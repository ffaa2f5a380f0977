#include "console/player_pages.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

#include "backup_form.h"
#include "console/html.h"
#include "console/svg_chart.h"
#include "store.h"

namespace reefserver {
namespace {

constexpr size_t kPlayersPerPage = 50;

std::string playerLink(const std::string& id) {
    return html::link("/player?id=" + httplib::detail::encode_query_param(id), id);
}

bool contains(const std::string& id, const std::string& part) {
    auto lower = [](std::string t) {
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    return lower(id).find(lower(part)) != std::string::npos;
}

}  // namespace

PageParts economyPage(const Store& store) {
    const auto holdings = store.latestHoldings();
    long long coins = 0, diamonds = 0, leftOut = 0;
    static constexpr long long kEdges[] = {0, 1000, 10000, 100000, 1000000, 10000000};
    static const char* kLabels[] = {"under 1k", "1k–10k", "10k–100k",
                                    "100k–1M",  "1M–10M", "10M and more"};
    std::vector<svg::Bar> spread;
    for (const char* l : kLabels) spread.push_back({l, 0});
    std::vector<long long> counted;
    for (const Holding& h : holdings) {
        if (!h.coins) {
            ++leftOut;
            continue;
        }
        coins += *h.coins;
        diamonds += h.diamonds.value_or(0);
        counted.push_back(*h.coins);
        size_t bucket = 0;
        while (bucket + 1 < std::size(kEdges) && *h.coins >= kEdges[bucket + 1]) ++bucket;
        ++spread[bucket].value;
    }
    std::sort(counted.begin(), counted.end());
    const size_t n = counted.size();
    const long long median = n == 0  ? 0
                             : n % 2 ? counted[n / 2]
                                     : (counted[n / 2 - 1] + counted[n / 2]) / 2;
    std::string richest;
    auto top = holdings;
    std::sort(top.begin(), top.end(), [](const Holding& a, const Holding& b) {
        return a.coins.value_or(-1) > b.coins.value_or(-1);
    });
    for (size_t i = 0; i < top.size() && i < 10 && top[i].coins; ++i)
        richest += "<tr><td class=\"text\">" + playerLink(top[i].userId) + "</td><td>" +
                   html::grouped(*top[i].coins) + "</td><td>" +
                   html::groupedOrDash(top[i].diamonds) + "</td><td>" + html::utcTime(top[i].at) +
                   "</td></tr>";
    auto figure = [](const std::string& label, long long v) {
        return "<div class=\"figure\">" + label + "<b>" + html::grouped(v) + "</b></div>";
    };
    return {
        "",
        "<div class=\"figures\">" + figure("Players", static_cast<long long>(holdings.size())) +
            figure("Coins held", coins) + figure("Diamonds held", diamonds) +
            figure("Median coins", median) +
            "</div>"
            "<p>From each player's latest backup. " +
            (leftOut > 0
                 ? html::grouped(leftOut) +
                       " latest backups without a coin figure the game could send are left out. "
                 : std::string()) +
            "A backup holds at most 2,147,483,647 of each.</p><h2>Players by coins held</h2>" +
            svg::barChart(spread, "#ffd45a", "players") +
            "<h2>Most coins</h2><table><tr><th class=\"text\">User "
            "id</th><th>Coins</th><th>Diamonds</th><th>Latest backup</th></tr>" +
            richest + "</table>"};
}

PageParts playersPage(const Store& store, const std::string& q, const std::string& sort,
                      const std::string& pageText) {
    long long pageNo = 1;
    if (!html::wholeNumber(pageText, 1, 1000000, &pageNo)) pageNo = 1;
    std::string body =
        "<form class=\"card\" method=\"get\" action=\"/players\"><label>User id contains "
        "<input type=\"text\" name=\"q\" maxlength=\"128\" value=\"" +
        html::escape(q) + "\"></label><input type=\"hidden\" name=\"sort\" value=\"" +
        html::escape(sort) +
        "\"> <button type=\"submit\">Search</button></form>"
        "<p>Export: " +
        html::link("/export/players.csv", "players (CSV)") + " · " +
        html::link("/export/backups.csv", "every backup (CSV)") + "</p>";
    if (q.size() > 128) return {html::problem("A user id has at most 128 characters."), body};
    std::vector<Holding> list;
    for (Holding& h : store.latestHoldings())
        if (q.empty() || contains(h.userId, q)) list.push_back(std::move(h));
    auto by = [&](auto key) {
        std::stable_sort(list.begin(), list.end(),
                         [&](const Holding& a, const Holding& b) { return key(a) > key(b); });
    };
    if (sort == "coins")
        by([](const Holding& h) { return h.coins.value_or(-1); });
    else if (sort == "spend")
        by([](const Holding& h) { return h.spend.value_or(-1); });
    else if (sort == "seen")
        by([](const Holding& h) { return h.at; });
    const size_t pages = std::max<size_t>(1, (list.size() + kPlayersPerPage - 1) / kPlayersPerPage);
    const size_t page = std::min(static_cast<size_t>(pageNo), pages);
    auto href = [&](const std::string& sortBy, size_t p) {
        return "/players?q=" + httplib::detail::encode_query_param(q) + "&sort=" + sortBy +
               "&page=" + std::to_string(p);
    };
    auto head = [&](const std::string& key, const std::string& label) {
        return "<th>" +
               (sort == key ? "<b>" + html::escape(label) + " ▼</b>"
                            : html::link(href(key, 1), label)) +
               "</th>";
    };
    std::string rows;
    for (size_t i = (page - 1) * kPlayersPerPage; i < list.size() && i < page * kPlayersPerPage;
         ++i) {
        const Holding& h = list[i];
        rows += "<tr><td class=\"text\">" + playerLink(h.userId) + "</td><td>" +
                html::groupedOrDash(h.coins) + "</td><td>" + html::groupedOrDash(h.diamonds) +
                "</td><td>" + html::groupedOrDash(h.vipLevel) + "</td><td>" +
                html::groupedOrDash(h.spend) + "</td><td>" + html::grouped(h.backups) +
                "</td><td>" + html::utcTime(h.at) + "</td></tr>";
    }
    std::string paging = "<p class=\"pages\">" +
                         html::grouped(static_cast<long long>(list.size())) + " players · page " +
                         html::grouped(static_cast<long long>(page)) + " of " +
                         html::grouped(static_cast<long long>(pages)) + " ";
    if (page > 1) paging += html::link(href(sort, page - 1), "‹ previous");
    if (page < pages) paging += html::link(href(sort, page + 1), "next ›");
    paging += "</p>";
    body += paging + "<table><tr>" +
            (sort.empty() || sort == "id"
                 ? std::string("<th class=\"text\"><b>User id ▲</b></th>")
                 : "<th class=\"text\">" + html::link(href("id", 1), "User id") + "</th>") +
            head("coins", "Coins") + "<th>Diamonds</th><th>VIP level</th>" +
            head("spend", "Spend") + "<th>Backups</th>" + head("seen", "Last seen") + "</tr>" +
            rows + "</table>";
    return {list.empty()
                ? html::problem(q.empty() ? "No backups yet." : "No user id contains " + q + ".")
                : "",
            body};
}

PageParts playerPage(const Store& store, const std::string& id) {
    std::string body =
        "<form class=\"card\" method=\"get\" action=\"/player\"><label>User id "
        "<input type=\"text\" name=\"id\" maxlength=\"128\" value=\"" +
        html::escape(id) + "\"></label> <button type=\"submit\">Show</button> " +
        html::link("/players", "all players") + "</form>";
    if (id.size() > 128) return {html::problem("A user id has at most 128 characters."), body};
    if (id.empty()) return {"", body};
    const auto rows = store.backups(id);
    if (rows.empty()) return {html::problem("No backups from user id " + id + "."), body};
    const std::string& latest = rows.back().body;
    auto figure = [](const std::string& label, const std::string& v) {
        return "<div class=\"figure\">" + label + "<b>" + v + "</b></div>";
    };
    body += "<div class=\"figures\">" +
            figure("Coins", html::groupedOrDash(backupHolding(latest, "gamemoney"))) +
            figure("Diamonds", html::groupedOrDash(backupHolding(latest, "gamezuanshi"))) +
            figure("VIP level", html::groupedOrDash(backupHolding(latest, "viplevel"))) +
            figure("Rooms unlocked", html::groupedOrDash(backupHolding(latest, "unlockRoomNum"))) +
            figure("Spend", html::groupedOrDash(backupHolding(latest, "leijichongzhi"))) +
            figure("Last seen", html::utcTime(rows.back().receivedAt)) + "</div>";
    std::vector<svg::Point> points;
    for (const Backup& b : rows)
        if (auto c = backupHolding(b.body, "gamemoney")) points.push_back({b.receivedAt, *c});
    std::string table;
    for (size_t i = rows.size(); i-- > 0 && rows.size() - i <= 20;)
        table += "<tr><td>" + html::utcTime(rows[i].receivedAt) + "</td><td>" +
                 html::groupedOrDash(backupHolding(rows[i].body, "gamemoney")) + "</td><td>" +
                 html::groupedOrDash(backupHolding(rows[i].body, "gamezuanshi")) + "</td><td>" +
                 html::groupedOrDash(backupHolding(rows[i].body, "viplevel")) + "</td><td>" +
                 html::groupedOrDash(backupHolding(rows[i].body, "unlockRoomNum")) + "</td></tr>";
    body +=
        "<h2>Coins of " + html::escape(id) + " over " +
        html::grouped(static_cast<long long>(rows.size())) + " backups</h2>" +
        svg::lineChart(points, html::utcTime(rows.front().receivedAt),
                       html::utcTime(rows.back().receivedAt), "#ffd45a", "coins") +
        "<h2>Latest backups</h2><table><tr><th>Received</th><th>Coins</th><th>Diamonds</th><th>VIP "
        "level</th><th>Rooms</th></tr>" +
        table + "</table>";
    return {"", body};
}

}  // namespace reefserver
