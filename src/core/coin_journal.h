#pragma once
// The coin journal: one line per change of coins ("gameMoney.txt") or diamonds ("nengLiang.txt")
// with its cause, amount and the figure after it, appended to "coins.journal" in the writable
// folder beside the record files, which keep their own format.
//
// The journal is the record's write-ahead log. A change of coins or diamonds that moves other
// figures or flags with it (a purchase's spend and VIP level, a claimed reward's settings) is one
// line carrying all its parts, written before any of them. At start a record file left behind by
// a crash is put back to the journal's figure, a figure changed by hand is logged once and taken
// over with a "reconcile" entry, and a change whose line landed but whose other parts did not is
// applied whole from the line. Each line ends in a checksum; a line torn by a kill is dropped and
// cut off the file, never read as an entry.
//
// Older entries are folded into a checkpoint line (figures, totals by cause, the latest value of
// every claimed setting), so the file and the start-up read stay small after any length of play.
// A fold keeps the newest entries as they were written, and before them the newest older changes
// that are not play (purchases, rewards, unlocks: no shots, catches or fruit-table stakes and
// wins), so the history keeps them.
//
// Visit lines ("<seq> <time> v <room> #sum") mark where a room visit begins ("-": where it
// ends): the history names the room of the shots and catches after one, also in a later run. A
// game from before them skips such a line as a damaged one (it logs it and moves nothing).

#include <array>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/coin_cause.h"

namespace reef {

// One journal line.
struct CoinEntry {
    long long seq = 0;      // 1, 2, 3 ... in file order
    long long time = 0;     // device clock, seconds since 1970
    bool diamonds = false;  // false: coins
    CoinCause cause = CoinCause::Other;
    long long amount = 0;  // signed change
    long long after = 0;   // the figure after it
    bool claim = false;    // carries settings that mark a reward as claimed
};

// The other parts of a change, stored together with its credit (integers, 64-bit): a record file
// by its name (one of kRecordFiles, not a currency), anything else is a setting.
using ClaimMarks = std::vector<std::pair<std::string, long long>>;

// Where a room visit begins or ends: the entries numbered after `afterSeq` are the visit's,
// until the next mark.
struct VisitMark {
    long long afterSeq = 0;
    long long time = 0;
    std::optional<int> room;  // the room entered (StaticFunc::roomType); none: the room was left
};

class CoinJournal {
  public:
    static constexpr std::string_view kFileName = "coins.journal";
    // Entries kept in memory as they were read or written, newest last.
    static constexpr std::size_t kRecent = 200;
    // The setting holding the number of the last claim whose marks reached the settings.
    static constexpr std::string_view kClaimKey = "coin_claim";

    static CoinJournal& get();

    // Lines since the checkpoint at which a start folds the journal again.
    static constexpr std::size_t kCompactAt = 2000;
    // Entries a fold keeps after its checkpoint, as they were written: the history panel reads
    // the file's end, and a purchase stays on it after a long visit's shots.
    static constexpr std::size_t kKeptAfterFold = 1000;
    // Older changes that are not play a fold keeps before them, at most.
    static constexpr std::size_t kRowsKeptAfterFold = 300;

    // True for the record files the journal keeps ("gameMoney.txt", "nengLiang.txt").
    static bool journaled(std::string_view file);
    // True for a mark that is a record file rather than a setting.
    static bool isFileMark(std::string_view key);

    // Marks that a room visit begins (a room) or ends (none) after the entries so far.
    void markVisit(std::optional<int> room);

    // Appends the change of `file` from `before` to `after` (an "opening" entry first when the
    // journal has none for that figure yet). With marks the entry is a claim: after the line is
    // written the setting marks and the claim number are set in the settings; the caller writes
    // the file marks and then flushes the settings.
    void record(std::string_view file, CoinCause cause, long long before, long long after,
                const ClaimMarks& marks = {});

    // The start-up check against the record files, read and written through the two functions,
    // and the parts of changes that did not land. Returns the number of figures that differed.
    // nullopt: the file is missing or does not hold a whole number.
    using ReadFigure = std::function<std::optional<long long>(std::string_view)>;
    using WriteFigure = std::function<void(std::string_view, long long)>;
    int reconcile(const ReadFigure& read, const WriteFigure& write);
    // Puts back the latest value of every setting a claim ever stored (the settings file was
    // lost and the first-run ladder wrote its defaults): a lost file never pays a claim twice.
    void restoreMarks();
    // A new player on this folder ("reset my save"): the old record is forgotten, numbering
    // goes on, no old claim is marked again, and the next figures start from nothing.
    void startOver();
    // True after startOver until `file` has its first entry: the new player's figure starts
    // from nothing, whatever the old file holds.
    bool awaitsFirstFigure(std::string_view file);

    // The newest entries, oldest first.
    const std::deque<CoinEntry>& recent();
    // Sum of the amounts by cause, and the number of entries by cause.
    struct CauseTotals {
        std::array<long long, kCoinCauseNames.size()> sum{};
        std::array<long long, kCoinCauseNames.size()> count{};
    };
    const CauseTotals& totals(bool diamonds);
    // The figure of the last entry; nullopt when the journal has none for it.
    std::optional<long long> last(bool diamonds);
    // The totals by cause as a JSON object for --state-out: per currency the entries and the
    // sum of each cause that occurred, and the figure of the last entry.
    std::string totalsJson();
    // Torn or damaged lines dropped when the journal was read.
    int dropped();

    // One line without its newline, and back (nullopt for a line that is not whole).
    static std::string formatLine(const CoinEntry& e, const ClaimMarks& marks);
    static std::optional<CoinEntry> parseLine(std::string_view line, ClaimMarks* marks = nullptr);
    // A checkpoint line: the figures and totals of every entry up to `seq`, and the latest
    // value of every claimed setting.
    struct Checkpoint {
        long long seq = 0;
        long long time = 0;
        std::array<std::optional<long long>, 2> last{};  // coins, diamonds
        std::array<CauseTotals, 2> totals{};
        ClaimMarks marks;
    };
    static std::optional<Checkpoint> parseCheckpoint(std::string_view line);
    static std::string formatVisit(const VisitMark& v);
    static std::optional<VisitMark> parseVisit(std::string_view line);

    // Forgets what was read, so the next use reads the file again (tests, a new folder).
    void reset();

  private:
    CoinJournal() = default;
    void load();
    bool takeCheckpoint(std::string_view line);
    std::string checkpointLine() const;
    void take(const CoinEntry& e, const ClaimMarks& marks);
    void append(const CoinEntry& e, const ClaimMarks& marks);
    void appendLine(const std::string& line);
    // Rewrites the file as a checkpoint, the older changes kept for the history, and the newest
    // entries.
    void compact();
    // What a fold does with a line older than the newest entries.
    enum class Kept {
        No,     // drops it
        Row,    // keeps it for the history, among the newest such changes
        Visit,  // keeps it while it is the last visit mark
    };
    // A line as written, for the next fold.
    void keepTail(std::string line, Kept kept);
    std::filesystem::path path() const;

    std::filesystem::path loadedFrom_;
    bool loaded_ = false;
    long long seq_ = 0;
    long long folded_ = 0;  // entries up to this number are in the checkpoint
    std::array<std::optional<long long>, 2> last_{};
    std::array<CauseTotals, 2> totals_{};
    std::deque<CoinEntry> recent_;
    struct TailLine {
        std::string text;
        Kept kept = Kept::No;
    };
    std::deque<TailLine> tail_;     // the newest lines as written, for the next fold
    std::deque<std::string> rows_;  // older changes kept for the history, as written
    std::string visitBeforeTail_;   // the last visit line older than the tail
    // Figures each currency passed through lately: a record file holding one is a lost write.
    std::array<std::deque<long long>, 2> figures_;
    std::vector<std::pair<CoinEntry, ClaimMarks>> claims_;  // claims read at load, in order
    std::map<std::string, long long> marks_;  // latest value of every setting a claim stored
    long long lastClaim_ = 0;                 // number of the newest claim
    std::size_t lines_ = 0;                   // entry lines since the checkpoint
    bool fresh_ = false;                      // started over: figures begin from nothing
    int dropped_ = 0;
};

}  // namespace reef
