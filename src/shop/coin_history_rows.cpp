#include "shop/coin_history_rows.h"

#include <algorithm>
#include <limits>

#include "core/language.h"
#include "core/texts.h"
#include "engine/res/files.h"

namespace reef {

namespace {

// The room number of the boss room in the game (StaticFunc::roomType).
constexpr int kBossRoom = 90;

bool fishing(const CoinEntry& e) {
    return !e.diamonds && (e.cause == CoinCause::Shot || e.cause == CoinCause::Capture ||
                           e.cause == CoinCause::Plate);
}

// The visit an entry belongs to, or -1.
int visitOf(const CoinEntry& e, const std::vector<RoomVisit>& visits) {
    for (std::size_t i = visits.size(); i-- > 0;)
        if (e.seq >= visits[i].firstSeq && e.seq <= visits[i].lastSeq) return static_cast<int>(i);
    return -1;
}

// A visit's shots and catches so far.
struct Group {
    int visit = -1;
    long long shots = 0, spent = 0;
    long long catches = 0, won = 0;
    const CoinEntry* last = nullptr;
};

HistoryRow rowOf(const Group& g, const std::vector<RoomVisit>& visits) {
    std::string details;
    if (g.shots == 1) details = fillWords(text("ch_shot_1"), {groupedNumber(-g.spent, true)});
    if (g.shots > 1)
        details = fillWords(text("ch_shots"),
                            {groupedNumber(g.shots, false), groupedNumber(-g.spent, true)});
    if (g.catches > 0) {
        if (!details.empty()) details += text("ch_then");
        details += fillWords(text("ch_catches"), {groupedNumber(g.won, true)});
    }
    const std::string room =
        g.visit >= 0 ? visits[static_cast<std::size_t>(g.visit)].room : text("ch_fishing");
    const std::string what = fillWords(text("ch_visit"), {room, details});
    return {g.last->time, false, CoinCause::Shot, what, g.won - g.spent, g.last->after};
}

}  // namespace

std::string roomName(int room) {
    return room == kBossRoom ? text("ch_boss_room") : textWith("ch_room", {room + 1});
}

std::vector<HistoryRow> historyRows(const std::vector<CoinEntry>& entries,
                                    const std::vector<RoomVisit>& visits, std::size_t limit) {
    std::vector<HistoryRow> rows;
    Group open;
    const auto close = [&] {
        if (open.last) rows.push_back(rowOf(open, visits));
        open = Group{};
    };
    for (const CoinEntry& e : entries) {
        // An entry that only keeps other parts (the fruit table's draw, say) moves no figure.
        if (e.amount == 0) continue;
        if (e.diamonds) {
            // Diamonds spent or won while fishing have rows of their own and leave the visit's
            // row open.
            rows.push_back({e.time, true, e.cause, "", e.amount, e.after});
            continue;
        }
        if (!fishing(e)) {
            close();
            rows.push_back({e.time, false, e.cause, "", e.amount, e.after});
            continue;
        }
        const int visit = visitOf(e, visits);
        if (open.last && open.visit != visit) close();
        open.visit = visit;
        if (e.cause == CoinCause::Shot) {
            ++open.shots;
            open.spent -= e.amount;
        } else {
            ++open.catches;
            open.won += e.amount;
        }
        open.last = &e;
    }
    close();
    if (rows.size() > limit)
        rows.erase(rows.begin(), rows.end() - static_cast<std::ptrdiff_t>(limit));
    return rows;
}

JournalTail journalTail(std::size_t maxBytes) {
    JournalTail out;
    const auto path = engine::Files::get().writableDir() / CoinJournal::kFileName;
    // One byte more than asked for: whether the window starts a line.
    const std::optional<std::string> bytes = engine::Files::get().readTail(path, maxBytes + 1);
    if (!bytes) return out;
    std::string_view rest(*bytes);
    if (rest.size() > maxBytes) {
        const auto nl = rest.find('\n');
        rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
    }
    while (!rest.empty()) {
        const auto nl = rest.find('\n');
        if (nl == std::string_view::npos) break;  // a line still being written, or torn
        const std::string_view line = rest.substr(0, nl);
        rest.remove_prefix(nl + 1);
        if (auto e = CoinJournal::parseLine(line)) {
            out.entries.push_back(*e);
            continue;
        }
        const auto mark = CoinJournal::parseVisit(line);
        if (!mark) continue;
        // A mark ends the visit before it; a room begins the next.
        if (!out.visits.empty() &&
            out.visits.back().lastSeq == std::numeric_limits<long long>::max())
            out.visits.back().lastSeq = mark->afterSeq;
        if (mark->room)
            out.visits.push_back(
                {roomName(*mark->room), mark->afterSeq + 1, std::numeric_limits<long long>::max()});
    }
    return out;
}

std::string groupedNumber(long long n, bool sign) {
    const bool negative = n < 0;
    // Digits of the magnitude without negating (the smallest value has no positive twin).
    std::string digits;
    do {
        const long long d = n % 10;
        digits.insert(digits.begin(), static_cast<char>('0' + (d < 0 ? -d : d)));
        n /= 10;
    } while (n != 0);
    std::string out;
    // Chinese writes figures without separators.
    const bool group = Languages::current() == Language::En;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (group && i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    if (negative) return "\u2212" + out;
    return sign ? "+" + out : out;
}

}  // namespace reef
