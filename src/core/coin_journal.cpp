#include "core/coin_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/record_files.h"
#include "engine/io/clock.h"
#include "engine/io/log.h"
#include "engine/io/write_fault.h"
#include "engine/res/files.h"
#include "engine/res/save_queue.h"
#include "engine/res/settings.h"

namespace reef {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCoinFile = "gameMoney.txt";
constexpr std::string_view kDiamondFile = "nengLiang.txt";
// Claims read at start that may still need their marks; older ones landed long ago.
constexpr std::size_t kClaimsKept = 64;
// Figures per currency kept to recognise a lost record write, whatever entries came after it.
constexpr std::size_t kFiguresKept = 4096;
// A line longer than this is damage, not an entry.
constexpr std::size_t kMaxLine = 4096;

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

// The pieces of `s` between `sep`s.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    while (!s.empty()) {
        const auto at = s.find(sep);
        out.push_back(s.substr(0, at));
        if (at == std::string_view::npos) break;
        s.remove_prefix(at + 1);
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

std::string withSum(std::string body) {
    char sum[16];
    std::snprintf(sum, sizeof sum, " #%08x", fnv1a(body));
    return body + sum;
}

// The body of a line whose checksum is right; nullopt otherwise.
std::optional<std::string_view> checkedBody(std::string_view line) {
    const auto hash = line.rfind(" #");
    if (hash == std::string_view::npos || line.size() - hash != 10) return std::nullopt;
    const std::string_view body = line.substr(0, hash);
    char sum[16];
    std::snprintf(sum, sizeof sum, "%08x", fnv1a(body));
    if (line.substr(hash + 2) != sum) return std::nullopt;
    return body;
}

// "key=value,key=value" ("-" for none); false when an item is not whole.
bool parseMarks(std::string_view m, ClaimMarks* marks) {
    if (marks) marks->clear();
    if (m == "-") return true;
    for (const std::string_view item : split(m, ',')) {
        const auto eq = item.find('=');
        long long v = 0;
        if (eq == std::string_view::npos || eq == 0 || !toInt(item.substr(eq + 1), v)) return false;
        if (marks) marks->emplace_back(std::string(item.substr(0, eq)), v);
    }
    return true;
}

std::string formatMarks(const ClaimMarks& marks) {
    if (marks.empty()) return "-";
    std::string out;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (i) out += ',';
        out += marks[i].first + '=' + std::to_string(marks[i].second);
    }
    return out;
}

std::string optionalFigure(const std::optional<long long>& v) {
    return v ? std::to_string(*v) : "-";
}

std::string_view fileOf(bool diamonds) { return diamonds ? kDiamondFile : kCoinFile; }

// A change kept through a fold for the history: one that moves a figure and is not play (a shot,
// a catch, or the fruit table's stakes and wins, which come by the hundred in an hour).
bool historyRow(const CoinEntry& e) {
    switch (e.cause) {
        case CoinCause::Shot:
        case CoinCause::Capture:
        case CoinCause::Plate:
        case CoinCause::FruitBet:
        case CoinCause::FruitWin:
        case CoinCause::FruitRefund:
        case CoinCause::Gamble:
            return false;
        default:
            return e.amount != 0;
    }
}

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

bool CoinJournal::isFileMark(std::string_view key) {
    return !journaled(key) &&
           std::find(kRecordFiles.begin(), kRecordFiles.end(), key) != kRecordFiles.end();
}

std::string CoinJournal::formatLine(const CoinEntry& e, const ClaimMarks& marks) {
    return withSum(std::to_string(e.seq) + ' ' + std::to_string(e.time) + ' ' +
                   (e.diamonds ? 'd' : 'c') + ' ' + std::string(causeName(e.cause)) + ' ' +
                   std::to_string(e.amount) + ' ' + std::to_string(e.after) + ' ' +
                   formatMarks(marks));
}

std::optional<CoinEntry> CoinJournal::parseLine(std::string_view line, ClaimMarks* marks) {
    const auto body = checkedBody(line);
    if (!body) return std::nullopt;
    const auto f = split(*body, ' ');
    if (f.size() != 7 || (f[2] != "c" && f[2] != "d")) return std::nullopt;
    CoinEntry e;
    const auto cause = causeFromName(f[3]);
    if (!cause || !toInt(f[0], e.seq) || !toInt(f[1], e.time) || !toInt(f[4], e.amount) ||
        !toInt(f[5], e.after))
        return std::nullopt;
    e.cause = *cause;
    e.diamonds = f[2] == "d";
    e.claim = f[6] != "-";
    if (!parseMarks(f[6], marks)) return std::nullopt;
    return e;
}

std::string CoinJournal::formatVisit(const VisitMark& v) {
    return withSum(std::to_string(v.afterSeq) + ' ' + std::to_string(v.time) + " v " +
                   (v.room ? std::to_string(*v.room) : "-"));
}

std::optional<VisitMark> CoinJournal::parseVisit(std::string_view line) {
    const auto body = checkedBody(line);
    if (!body) return std::nullopt;
    const auto f = split(*body, ' ');
    VisitMark v;
    if (f.size() != 4 || f[2] != "v" || !toInt(f[0], v.afterSeq) || !toInt(f[1], v.time))
        return std::nullopt;
    if (f[3] != "-") {
        long long room = 0;
        if (!toInt(f[3], room) || room < 0 || room > 999) return std::nullopt;
        v.room = static_cast<int>(room);
    }
    return v;
}

// A checkpoint: "<seq> <time> k <coins> <diamonds> <totals> <marks>", a figure "-" when the
// journal had none, totals as "c:<cause>:<sum>:<count>" items.
std::string CoinJournal::checkpointLine() const {
    std::string totals;
    for (const bool diamonds : {false, true}) {
        const auto& t = totals_[side(diamonds)];
        for (std::size_t c = 0; c < kCoinCauseNames.size(); ++c) {
            if (t.count[c] == 0) continue;
            if (!totals.empty()) totals += ',';
            totals += std::string(diamonds ? "d:" : "c:") + std::string(kCoinCauseNames[c]) + ':' +
                      std::to_string(t.sum[c]) + ':' + std::to_string(t.count[c]);
        }
    }
    return withSum(std::to_string(seq_) + ' ' + std::to_string(engine::nowSeconds()) + " k " +
                   optionalFigure(last_[0]) + ' ' + optionalFigure(last_[1]) + ' ' +
                   (totals.empty() ? "-" : totals) + ' ' +
                   formatMarks({marks_.begin(), marks_.end()}));
}

std::optional<CoinJournal::Checkpoint> CoinJournal::parseCheckpoint(std::string_view line) {
    const auto body = checkedBody(line);
    if (!body) return std::nullopt;
    const auto f = split(*body, ' ');
    Checkpoint k;
    if (f.size() != 7 || f[2] != "k" || !toInt(f[0], k.seq) || !toInt(f[1], k.time))
        return std::nullopt;
    for (const std::size_t i : {std::size_t{0}, std::size_t{1}}) {
        long long v = 0;
        if (f[3 + i] == "-") continue;
        if (!toInt(f[3 + i], v)) return std::nullopt;
        k.last[i] = v;
    }
    if (f[5] != "-") {
        for (const std::string_view item : split(f[5], ',')) {
            const auto parts = split(item, ':');
            long long sum = 0, count = 0;
            const auto cause = parts.size() == 4 ? causeFromName(parts[1]) : std::nullopt;
            if (!cause || (parts[0] != "c" && parts[0] != "d") || !toInt(parts[2], sum) ||
                !toInt(parts[3], count))
                return std::nullopt;
            auto& t = k.totals[side(parts[0] == "d")];
            t.sum[static_cast<std::size_t>(*cause)] = sum;
            t.count[static_cast<std::size_t>(*cause)] = count;
        }
    }
    if (!parseMarks(f[6], &k.marks)) return std::nullopt;
    return k;
}

bool CoinJournal::takeCheckpoint(std::string_view line) {
    const auto k = parseCheckpoint(line);
    if (!k) return false;
    seq_ = std::max(seq_, k->seq);
    folded_ = k->seq;
    last_ = k->last;
    totals_ = k->totals;
    marks_ = {k->marks.begin(), k->marks.end()};
    claims_.clear();
    lines_ = 0;
    for (const std::size_t i : {std::size_t{0}, std::size_t{1}})
        if (k->last[i]) figures_[i].push_back(*k->last[i]);
    return true;
}

void CoinJournal::reset() {
    loaded_ = false;
    loadedFrom_.clear();
    seq_ = 0;
    last_ = {};
    totals_ = {};
    recent_.clear();
    tail_.clear();
    rows_.clear();
    visitBeforeTail_.clear();
    figures_ = {};
    claims_.clear();
    marks_.clear();
    folded_ = 0;
    lines_ = 0;
    fresh_ = false;
    dropped_ = 0;
}

void CoinJournal::take(const CoinEntry& e, const ClaimMarks& marks) {
    seq_ = std::max(seq_, e.seq);
    auto& figures = figures_[side(e.diamonds)];
    figures.push_back(e.after);
    if (figures.size() > kFiguresKept) figures.pop_front();
    recent_.push_back(e);
    if (recent_.size() > kRecent) recent_.pop_front();
    // Kept after a checkpoint for the history panel only: the checkpoint counts it already.
    if (e.seq <= folded_) return;
    ++lines_;
    last_[side(e.diamonds)] = e.after;
    auto& t = totals_[side(e.diamonds)];
    t.sum[static_cast<std::size_t>(e.cause)] += e.amount;
    t.count[static_cast<std::size_t>(e.cause)] += 1;
    for (const auto& [key, value] : marks)
        if (!isFileMark(key)) marks_[key] = value;
}

void CoinJournal::load() {
    const fs::path p = path();
    if (loaded_ && p == loadedFrom_) return;
    reset();
    loaded_ = true;
    loadedFrom_ = p;
    if (p.empty()) return;
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return;
    // Line by line: memory stays bounded however long the file has grown.
    char* buf = nullptr;
    std::size_t cap = 0;
    long good = 0;  // bytes up to the end of the last whole line
    bool torn = false;
    ClaimMarks marks;
    for (ssize_t n; (n = ::getline(&buf, &cap, f)) > 0;) {
        const auto len = static_cast<std::size_t>(n);
        if (buf[len - 1] != '\n') {
            ++dropped_;  // torn by a kill: never read, cut off below
            torn = true;
            break;
        }
        good += n;
        const std::string_view line(buf, len - 1);
        if (line.size() > kMaxLine) {
            ++dropped_;
            continue;
        }
        if (takeCheckpoint(line)) continue;
        if (parseVisit(line)) {
            keepTail(std::string(line), Kept::Visit);
            continue;
        }
        const auto entry = parseLine(line, &marks);
        if (!entry) {
            ++dropped_;
            continue;
        }
        take(*entry, marks);
        keepTail(std::string(line), historyRow(*entry) ? Kept::Row : Kept::No);
        if (entry->claim && entry->seq > folded_) {
            claims_.emplace_back(*entry, marks);
            if (claims_.size() > kClaimsKept) claims_.erase(claims_.begin());
        }
    }
    std::free(buf);
    std::fclose(f);
    if (torn) {
        std::error_code ec;
        fs::resize_file(p, static_cast<std::uintmax_t>(good), ec);
        if (ec)
            engine::log("coin journal: cannot cut its torn last line: %s", ec.message().c_str());
    }
    if (dropped_ > 0) engine::log("coin journal: %d damaged or torn lines dropped", dropped_);
}

void CoinJournal::append(const CoinEntry& e, const ClaimMarks& marks) {
    take(e, marks);
    if (path().empty()) return;
    // Kept even when the write fails: the next fold writes it.
    keepTail(formatLine(e, marks), historyRow(e) ? Kept::Row : Kept::No);
    appendLine(tail_.back().text);
}

void CoinJournal::markVisit(std::optional<int> room) {
    load();
    if (path().empty()) return;
    keepTail(formatVisit({seq_, engine::nowSeconds(), room}), Kept::Visit);
    appendLine(tail_.back().text);
}

void CoinJournal::appendLine(const std::string& text) {
    const fs::path p = path();
    const std::string line = text + '\n';
    const int fd = ::open(p.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    int err = errno;
    if (ok) {
        // One write of the whole line: a kill leaves it whole or torn at the end, never mixed.
        const ssize_t n = ::write(fd, line.data(), line.size());
        ok = n == static_cast<ssize_t>(line.size());
        err = errno;
        ::close(fd);
    }
    if (!ok) {
        engine::log("coin journal: write failed: %s: %s", p.c_str(), std::strerror(err));
        return;
    }
    engine::noteCompletedWrite();
}

void CoinJournal::keepTail(std::string line, Kept kept) {
    tail_.push_back({std::move(line), kept});
    if (tail_.size() <= kKeptAfterFold) return;
    TailLine& out = tail_.front();
    if (out.kept == Kept::Row) {
        rows_.push_back(std::move(out.text));
        if (rows_.size() > kRowsKeptAfterFold) rows_.pop_front();
    } else if (out.kept == Kept::Visit) {
        // The room of the tail's first shots.
        visitBeforeTail_ = std::move(out.text);
    }
    tail_.pop_front();
}

void CoinJournal::compact() {
    const fs::path p = path();
    if (p.empty()) return;
    std::string text = checkpointLine() + '\n';
    for (const std::string& line : rows_) text += line + '\n';
    if (!visitBeforeTail_.empty()) text += visitBeforeTail_ + '\n';
    for (const TailLine& line : tail_) text += line.text + '\n';
    if (!engine::SaveQueue::replace(p, text)) return;
    engine::noteCompletedWrite();
    engine::log("coin journal: %zu entries folded into a checkpoint at %lld", lines_, seq_);
    folded_ = seq_;
    lines_ = 0;
    claims_.clear();
}

void CoinJournal::startOver() {
    load();
    const long long seq = seq_;
    reset();
    loaded_ = true;
    loadedFrom_ = path();
    seq_ = seq;
    fresh_ = true;
    compact();
}

bool CoinJournal::awaitsFirstFigure(std::string_view file) {
    load();
    return fresh_ && !last_[side(file == kDiamondFile)];
}

void CoinJournal::restoreMarks() {
    load();
    if (marks_.empty()) return;
    auto& settings = engine::Settings::get();
    for (const auto& [key, value] : marks_) settings.setString(key, std::to_string(value));
    settings.setString(kClaimKey, std::to_string(seq_));
    settings.flush();
    engine::log("coin journal: %zu claimed settings put back after the settings were lost",
                marks_.size());
}

void CoinJournal::record(std::string_view file, CoinCause cause, long long before, long long after,
                         const ClaimMarks& marks) {
    load();
    const bool diamonds = file == kDiamondFile;
    const long long now = engine::nowSeconds();
    if (!last_[side(diamonds)]) {
        // After a reset the old figure is not the new player's.
        if (fresh_)
            before = 0;
        else if (before != 0)
            append({seq_ + 1, now, diamonds, CoinCause::Opening, before, before, false}, {});
    }
    const CoinEntry entry{seq_ + 1, now, diamonds, cause, after - before, after, !marks.empty()};
    append(entry, marks);
    if (marks.empty()) return;
    auto& settings = engine::Settings::get();
    for (const auto& [key, value] : marks)
        if (!isFileMark(key)) settings.setString(key, std::to_string(value));
    settings.setString(kClaimKey, std::to_string(entry.seq));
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
                engine::log("coin journal: %.*s missing or damaged, put back to %lld",
                            static_cast<int>(file.size()), file.data(), *journal);
                write(file, *journal);
                ++differed;
            }
            continue;
        }
        const long long held = *read_;
        if (!journal) {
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
        const auto& figures = figures_[side(diamonds)];
        const bool lost = std::find(figures.begin(), figures.end(), held) != figures.end();
        if (lost) {
            engine::log("coin journal: %.*s holds %lld, the journal %lld: a lost write, restored",
                        static_cast<int>(file.size()), file.data(), held, *journal);
            write(file, *journal);
        } else {
            engine::log(
                "coin journal: %.*s holds %lld, the journal %lld: changed outside the "
                "game, taken as it is",
                static_cast<int>(file.size()), file.data(), held, *journal);
            append({seq_ + 1, engine::nowSeconds(), diamonds, CoinCause::Reconcile, held - *journal,
                    held, false},
                   {});
        }
    }
    // Changes whose line landed but whose other parts did not: they are applied whole.
    auto& settings = engine::Settings::get();
    long long applied = 0;
    toInt(settings.getString(kClaimKey, "0"), applied);
    bool replayed = false;
    for (const auto& [entry, marks] : claims_) {
        if (entry.seq <= applied) continue;
        for (const auto& [key, value] : marks) {
            if (isFileMark(key))
                write(key, value);
            else
                settings.setString(key, std::to_string(value));
        }
        settings.setString(kClaimKey, std::to_string(entry.seq));
        engine::log("coin journal: claim %lld (%.*s) marked again", entry.seq,
                    static_cast<int>(causeName(entry.cause).size()), causeName(entry.cause).data());
        replayed = true;
    }
    if (replayed) settings.flush();
    claims_.clear();
    // Folded at start only: every part of every change has landed by now, and the save queue is
    // idle (during play the rewrite's sync would wait behind the queue's).
    if (lines_ >= kCompactAt) compact();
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
