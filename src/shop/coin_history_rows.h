#pragma once
// The rows of the coin history, built from the coin journal's entries: the shots and catches of a
// room visit make one row ("Room 3: 420 shots −2,100, catches +1,950"), every other change a row
// of its own, so that a purchase or a reward is not pushed off the list by half a minute of
// fishing. The fishing scene marks in the journal where its visits begin and end; shots and
// catches with no mark (written by a game from before the marks) group by run of entries as
// "Fishing".

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/coin_journal.h"

namespace reef {

// One visit's stretch of journal entries.
struct RoomVisit {
    std::string room;    // its name on the row ("Room 3")
    long long firstSeq;  // the first entry that can be the visit's
    long long lastSeq;   // its last entry; the largest number while the visit lasts
};

// A room's name on a row, by its number in the game (from 0; 90 the boss room).
std::string roomName(int room);

struct HistoryRow {
    long long time = 0;  // of its newest entry
    bool diamonds = false;
    CoinCause cause = CoinCause::Other;  // Shot for a visit's row
    std::string what;                    // a visit's summary; empty: the cause says it
    long long amount = 0;                // the sum of its entries
    long long after = 0;                 // the figure after its newest entry
};

// The rows of entries given oldest first, oldest first, at most `limit` of the newest.
std::vector<HistoryRow> historyRows(const std::vector<CoinEntry>& entries,
                                    const std::vector<RoomVisit>& visits, std::size_t limit);

// The journal's entries in the last `maxBytes` of its file and the room visits they were part
// of, oldest first.
struct JournalTail {
    std::vector<CoinEntry> entries;
    std::vector<RoomVisit> visits;
};
JournalTail journalTail(std::size_t maxBytes);

// 1950 as "1,950" ("1950" in Chinese); with `sign` "+1,950" and "−2,100".
std::string groupedNumber(long long n, bool sign);

}  // namespace reef
