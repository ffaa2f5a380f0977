#pragma once
// The coin-history panel, opened from the hall's info bar: the coin journal's latest changes,
// newest first, one row each with its time (UTC+8), what it was for, the amount and the coins
// after it, in a list that scrolls; a room visit's shots and catches share one row (see
// shop/coin_history_rows.h). It answers "where did my coins go". The panel swallows every touch
// while open.

#include <cstddef>
#include <string>

#include "core/coin_cause.h"
#include "engine/core/node.h"
#include "engine/ui/scroll_view.h"

namespace reef {

class CoinHistory : public engine::Node {
  public:
    static constexpr float kRowHeight = 36;
    static constexpr float kListWidth = 620;
    static constexpr float kListHeight = 300;
    // Rows at most, and how much of the journal's end they are read from (some 12,000 entries).
    static constexpr std::size_t kMaxRows = 200;
    static constexpr std::size_t kJournalWindow = 512 * 1024;

    static engine::Ptr<CoinHistory> create();

    // What a row says a cause was for ("Shot", "Login reward"...).
    static std::string causeText(CoinCause cause, bool diamonds);
    // "MM-DD HH:MM" of a moment in UTC+8.
    static std::string timeText(long long epoch);

    engine::ScrollView* list() const { return list_.get(); }
    int rows() const { return rows_; }
    void exit();

  private:
    void init();

    engine::Ptr<engine::ScrollView> list_;
    int rows_ = 0;
};

}  // namespace reef
