/*
 * Keeps an append-only text log of coin and diamond changes and rebuilds its in-memory state from
 * it. The readers, record and reconcile all call load first, which parses the file once per path.
 * Old lines from load and new ones from append both pass through take, so the sequence number,
 * last figures, totals and recent list follow one set of rules. record adds changes during play;
 * reconcile compares the record files with the last figures and settles the claims load collected.
 */
#include "core/coin_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "engine/io/clock.h"
#include "engine/io/log.h"
#include "engine/io/write_fault.h"
#include "engine/res/files.h"
#include "engine/res/settings.h"

namespace reef {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCoinFile = "gameMoney.txt";
constexpr std::string_view kDiamondFile = "nengLiang.txt";
// Claims read at start that may still need their marks; older ones landed long ago.
constexpr std::size_t kClaimsKept = 64;

// 32-bit FNV-1a. The unsigned cast keeps bytes above 127 from being sign-extended, which would
// make the sum depend on the platform. Any change here makes parseLine reject the lines already on
// disk.
std::uint32_t fnv1a(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (const char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// Space-separated fields of a line.
std::vector<std::string_view> fields(std::string_view s) {
    // Two blanks in a row give an empty field, which still counts towards the seven parseLine
    // expects; one trailing blank adds none.
    std::vector<std::string_view> out;
    while (!s.empty()) {
        const auto sp = s.find(' ');
        out.push_back(s.substr(0, sp));
        if (sp == std::string_view::npos) break;
        s.remove_prefix(sp + 1);
    }
    return out;
}

// The whole text must be the number: "12x", "+5", the empty text and values beyond 64 bits all
// fail. v may already be changed when "12x" fails, so use it only on success.
bool toInt(std::string_view s, long long& v) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// Index into last_ and totals_: 0 for coins, 1 for diamonds.
std::size_t side(bool diamonds) { return diamonds ? 1 : 0; }

std::string_view fileOf(bool diamonds) { return diamonds ? kDiamondFile : kCoinFile; }

}  // namespace

CoinJournal& CoinJournal::get() {
    static CoinJournal journal;
    return journal;
}

bool CoinJournal::journaled(std::string_view file) {
    return file == kCoinFile || file == kDiamondFile;
}

// Empty when there is no writable folder; load and append then work in memory alone.
fs::path CoinJournal::path() const {
    const auto& dir = engine::Files::get().writableDir();
    if (dir.empty()) return {};
    return fs::absolute(dir / kFileName);
}

// Entry 5 at time 100, a shot of 10 coins leaving 1990, becomes "5 100 c shot -10 1990 -" plus the
// checksum. Mark keys must be non-empty and free of blanks, commas, '=' and newlines, because
// parseLine splits on these.
std::string CoinJournal::formatLine(const CoinEntry& e, const ClaimMarks& marks) {
    std::string line = std::to_string(e.seq) + ' ' + std::to_string(e.time) + ' ' +
                       (e.diamonds ? 'd' : 'c') + ' ' + std::string(causeName(e.cause)) + ' ' +
                       std::to_string(e.amount) + ' ' + std::to_string(e.after) + ' ';
    // The dash holds the place of the marks, so a line has seven fields with or without them.
    if (marks.empty()) {
        line += '-';
    } else {
        for (std::size_t i = 0; i < marks.size(); ++i) {
            if (i) line += ',';
            line += marks[i].first + '=' + std::to_string(marks[i].second);
        }
    }
    char sum[16];
    // The sum covers everything before " #". Zero padding fixes the tail at ten characters, the
    // length parseLine tests for.
    std::snprintf(sum, sizeof sum, " #%08x", fnv1a(line));
    return line + sum;
}

std::optional<CoinEntry> CoinJournal::parseLine(std::string_view line, ClaimMarks* marks) {
    const auto hash = line.rfind(" #");
    if (hash == std::string_view::npos || line.size() - hash != 10) return std::nullopt;
    const std::string_view body = line.substr(0, hash);
    char sum[16];
    std::snprintf(sum, sizeof sum, "%08x", fnv1a(body));
    if (line.substr(hash + 2) != sum) return std::nullopt;
    const auto f = fields(body);
    if (f.size() != 7 || (f[2] != "c" && f[2] != "d")) return std::nullopt;
    CoinEntry e;
    const auto cause = causeFromName(f[3]);
    if (!cause || !toInt(f[0], e.seq) || !toInt(f[1], e.time) || !toInt(f[4], e.amount) ||
        !toInt(f[5], e.after))
        return std::nullopt;
    e.cause = *cause;
    e.diamonds = f[2] == "d";
    e.claim = f[6] != "-";
    // load passes the same vector for every line, so old marks must go before new ones are added.
    // A rejected line can leave stale or partial marks; read them only when an entry is returned.
    if (marks) marks->clear();
    if (e.claim) {
        std::string_view m = f[6];
        while (!m.empty()) {
            const auto comma = m.find(',');
            const std::string_view item = m.substr(0, comma);
            const auto eq = item.find('=');
            long long v = 0;
            // The npos test must come first: npos + 1 wraps to 0, so an item "5" without '=' would
            // otherwise be read whole as its value.
            if (eq == std::string_view::npos || eq == 0 || !toInt(item.substr(eq + 1), v))
                return std::nullopt;
            if (marks) marks->emplace_back(std::string(item.substr(0, eq)), v);
            if (comma == std::string_view::npos) break;
            m.remove_prefix(comma + 1);
        }
    }
    return e;
}

void CoinJournal::reset() {
    loaded_ = false;
    loadedFrom_.clear();
    seq_ = 0;
    last_ = {};
    totals_ = {};
    recent_.clear();
    claims_.clear();
    dropped_ = 0;
}

void CoinJournal::take(const CoinEntry& e) {
    // The maximum keeps numbering above every entry seen, even if lines stand out of order.
    seq_ = std::max(seq_, e.seq);
    last_[side(e.diamonds)] = e.after;
    auto& t = totals_[side(e.diamonds)];
    t.sum[static_cast<std::size_t>(e.cause)] += e.amount;
    t.count[static_cast<std::size_t>(e.cause)] += 1;
    // Only this list is limited: entry 201 pushes out the oldest, while the totals keep counting
    // the whole journal.
    recent_.push_back(e);
    if (recent_.size() > kRecent) recent_.pop_front();
}

void CoinJournal::load() {
    const fs::path p = path();
    if (loaded_ && p == loadedFrom_) return;
    reset();
    // Set before reading, so a missing or unreadable file counts as an empty journal and is not
    // tried again until reset or a change of path.
    loaded_ = true;
    loadedFrom_ = p;
    if (p.empty()) return;
    const auto text = engine::Files::get().read(p.string());
    if (!text) return;
    std::string_view rest(*text);
    std::size_t good = 0;  // bytes up to the end of the last whole line
    std::size_t at = 0;
    ClaimMarks marks;
    while (at < rest.size()) {
        const auto nl = rest.find('\n', at);
        if (nl == std::string_view::npos) {
            ++dropped_;  // torn by a kill: never read, cut off below
            break;
        }
        const auto entry = parseLine(rest.substr(at, nl - at), &marks);
        if (entry) {
            take(*entry);
            if (entry->claim) {
                claims_.emplace_back(*entry, marks);
                if (claims_.size() > kClaimsKept) claims_.erase(claims_.begin());
            }
        } else {
            // A damaged line with its newline is skipped but stays in the file, so the next load
            // counts it again. An empty line counts as damaged too.
            ++dropped_;
        }
        at = nl + 1;
        good = at;
    }
    // Without the cut, the next append would join its line to the torn rest and the checksum would
    // reject both. If the last newline is byte 279 of a 300-byte file, good is 280 and 20 bytes
    // go.
    if (good < rest.size()) {
        std::error_code ec;
        fs::resize_file(p, good, ec);
        if (ec)
            engine::log("coin journal: cannot cut its torn last line: %s", ec.message().c_str());
    }
    if (dropped_ > 0) engine::log("coin journal: %d damaged or torn lines dropped", dropped_);
}

void CoinJournal::append(const CoinEntry& e, const ClaimMarks& marks) {
    // Memory comes first: seq_ then equals e.seq when record stores the claim number, and totals
    // still work without a writable folder.
    take(e);
    const fs::path p = path();
    if (p.empty()) return;
    const std::string line = formatLine(e, marks) + '\n';
    const int fd = ::open(p.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    int err = errno;
    if (ok) {
        // One write of the whole line: a kill leaves it whole or torn at the end, never mixed.
        const ssize_t n = ::write(fd, line.data(), line.size());
        ok = n == static_cast<ssize_t>(line.size());
        // Saved before close, which may overwrite errno.
        err = errno;
        ::close(fd);
    }
    if (!ok) {
        engine::log("coin journal: write failed: %s: %s", p.c_str(), std::strerror(err));
        return;
    }
    engine::noteCompletedWrite();
}

void CoinJournal::record(std::string_view file, CoinCause cause, long long before, long long after,
                         const ClaimMarks& marks) {
    load();
    // Any name other than the diamond file counts as coins here, so callers need journaled to
    // filter names first.
    const bool diamonds = file == kDiamondFile;
    const long long now = engine::nowSeconds();
    // The opening entry gives the amounts a base to add up from. With no journal, a change from
    // 2000 to 1990 writes opening 2000, then -10. A start from 0 needs none.
    if (!last_[side(diamonds)] && before != 0)
        append({seq_ + 1, now, diamonds, CoinCause::Opening, before, before, false}, {});
    // seq_ is read afresh, since an opening entry has just raised it.
    append({seq_ + 1, now, diamonds, cause, after - before, after, !marks.empty()}, marks);
    if (marks.empty()) return;
    auto& settings = engine::Settings::get();
    for (const auto& [key, value] : marks) settings.setString(key, std::to_string(value));
    // The number goes in after the marks, because reconcile skips claims up to it as settled. seq_
    // is this claim's own number, raised by append.
    settings.setString(kClaimKey, std::to_string(seq_));
}

int CoinJournal::reconcile(const ReadFigure& read, const WriteFigure& write) {
    load();
    int differed = 0;
    for (const bool diamonds : {false, true}) {
        const std::string_view file = fileOf(diamonds);
        const auto read_ = read(file);
        const auto journal = last_[side(diamonds)];
        if (!read_) {
            // Missing or damaged: the journal's figure is the player's; with no journal either
            // it is a first start, which the first-run record fills in.
            if (journal) {
                // The name is a string_view, so it is printed with an explicit length instead of
                // relying on a terminator.
                engine::log("coin journal: %.*s missing or damaged, put back to %lld",
                            static_cast<int>(file.size()), file.data(), *journal);
                write(file, *journal);
                ++differed;
            }
            continue;
        }
        const long long held = *read_;
        if (!journal) {
            // The first figure found becomes the base; zero needs no line.
            if (held != 0)
                append({seq_ + 1, engine::nowSeconds(), diamonds, CoinCause::Opening, held, held,
                        false},
                       {});
            continue;
        }
        if (held == *journal) continue;
        ++differed;
        // A figure the journal passed through lately is a record write lost in a crash (the
        // line goes first); anything else was changed outside the game.
        bool lost = false;
        // Both the figure after an entry and the one before it count. With 2000, 1990, 1980
        // journaled, a file holding 1990 is put back to 1980, while 5000 matches nothing and is
        // taken over.
        for (const CoinEntry& e : recent_) {
            if (e.diamonds != diamonds) continue;
            if (e.after == held || e.after - e.amount == held) lost = true;
        }
        if (lost) {
            engine::log("coin journal: %.*s holds %lld, the journal %lld: a lost write, restored",
                        static_cast<int>(file.size()), file.data(), held, *journal);
            write(file, *journal);
        } else {
            engine::log(
                "coin journal: %.*s holds %lld, the journal %lld: changed outside the "
                "game, taken as it is",
                static_cast<int>(file.size()), file.data(), held, *journal);
            // The amount is the difference, here 5000 - 1980 = 3020, so the amounts still add up
            // to the figure. The record file already holds it and is not written.
            append({seq_ + 1, engine::nowSeconds(), diamonds, CoinCause::Reconcile, held - *journal,
                    held, false},
                   {});
        }
    }
    // Claims whose line landed but whose settings did not: the marks are applied again.
    auto& settings = engine::Settings::get();
    long long applied = 0;
    toInt(settings.getString(kClaimKey, "0"), applied);
    bool replayed = false;
    for (const auto& [entry, marks] : claims_) {
        // Claims run in file order, so the latest value of a repeated key wins. With 7 applied,
        // claim 7 is skipped and claim 9 replayed.
        if (entry.seq <= applied) continue;
        for (const auto& [key, value] : marks) settings.setString(key, std::to_string(value));
        settings.setString(kClaimKey, std::to_string(entry.seq));
        engine::log("coin journal: claim %lld (%.*s) marked again", entry.seq,
                    static_cast<int>(causeName(entry.cause).size()), causeName(entry.cause).data());
        replayed = true;
    }
    if (replayed) settings.flush();
    // Only load fills this list, so a second call does not replay the same claims.
    claims_.clear();
    return differed;
}

// The reference is to the live list, which later record calls and reset change.
const std::deque<CoinEntry>& CoinJournal::recent() {
    load();
    return recent_;
}

const CoinJournal::CauseTotals& CoinJournal::totals(bool diamonds) {
    load();
    return totals_[side(diamonds)];
}

std::optional<long long> CoinJournal::last(bool diamonds) {
    load();
    return last_[side(diamonds)];
}

std::string CoinJournal::totalsJson() {
    load();
    std::string out = "{";
    for (const bool diamonds : {false, true}) {
        out += diamonds ? ",\n    \"diamonds\": {" : "\n    \"coins\": {";
        const auto& t = totals_[side(diamonds)];
        bool first = true;
        for (std::size_t c = 0; c < kCoinCauseNames.size(); ++c) {
            // Tested by count, not sum, so a cause whose amounts cancel out is still listed.
            if (t.count[c] == 0) continue;
            out += std::string(first ? "" : ",") + "\n      \"" + std::string(kCoinCauseNames[c]) +
                   "\": {\"entries\": " + std::to_string(t.count[c]) +
                   ", \"sum\": " + std::to_string(t.sum[c]) + "}";
            first = false;
        }
        const auto figure = last_[side(diamonds)];
        // The figure closes each object, so it needs a comma only if some cause was written;
        // without entries it is null.
        out += std::string(first ? "" : ",") +
               "\n      \"figure\": " + (figure ? std::to_string(*figure) : "null") + "\n    }";
    }
    return out + ",\n    \"dropped\": " + std::to_string(dropped_) + "\n  }";
}

int CoinJournal::dropped() {
    load();
    return dropped_;
}

}  // namespace reef
