#include "shop/coin_history.h"

#include <algorithm>

#include "core/coin_journal.h"
#include "core/static_func.h"
#include "core/texts.h"
#include "engine/core/director.h"
#include "engine/ui/label.h"
#include "shop/coin_history_rows.h"
#include "shop/panel_art.h"

namespace reef {

namespace {

constexpr engine::Color3B kGain{120, 230, 120};
constexpr engine::Color3B kLoss{240, 120, 110};
constexpr engine::Color3B kPlain{235, 235, 235};
constexpr engine::Color3B kHeader{255, 214, 90};
constexpr float kTextSize = 18;

// Column left edges in the list.
constexpr float kTimeX = 12, kCauseX = 162, kAmountRight = 470, kBalanceRight = 608;
constexpr float kColumnGap = 14;

// With `right` set, x is the right edge of the text, so numbers of different lengths line up on
// their last digit.
engine::Ptr<engine::Label> cell(const std::string& text, float x, float y, bool right,
                                engine::Color3B color) {
    auto label = engine::Label::create(text, "Arail", kTextSize);
    label->setAnchorPoint({right ? 1.0f : 0.0f, 0.5f});
    label->setPosition(x, y);
    label->setColor(color);
    return label;
}

}  // namespace

engine::Ptr<CoinHistory> CoinHistory::create() {
    auto panel = engine::make<CoinHistory>();
    panel->init();
    return panel;
}

std::string CoinHistory::causeText(CoinCause cause, bool diamonds) {
    const std::string words = text("cause_" + std::string(causeName(cause)));
    return diamonds ? fillWords(text("ch_diamonds"), {words}) : words;
}

std::string CoinHistory::timeText(long long epoch) {
    // Civil date from days since 1970 (proleptic Gregorian), in UTC+8 like every reward clock.
    const long long local = epoch + 8 * 3600;
    long long days = local / 86400;
    long long secs = local % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    return fillNumbers(text("ch_date"), {m, d, secs / 3600, secs / 60 % 60});
}

void CoinHistory::init() {
    const auto frame = shop::buildFrame(*this, "title_jbjl.png", [this] { exit(); });
    engine::Node& bg = *frame.background;
    shop::popIn(bg);
    const engine::Size bs = bg.contentSize();

    auto header = engine::Node::create();
    header->setPosition((bs.width - kListWidth) / 2, (bs.height + kListHeight) / 2 + 4);
    header->addChild(cell(text("ch_time"), kTimeX, 14, false, kHeader));
    header->addChild(cell(text("ch_for"), kCauseX, 14, false, kHeader));
    header->addChild(cell(text("ch_amount"), kAmountRight, 14, true, kHeader));
    header->addChild(cell(text("ch_balance"), kBalanceRight, 14, true, kHeader));
    bg.addChild(header, 10);

    const JournalTail tail = journalTail(kJournalWindow);
    const std::vector<HistoryRow> entries = historyRows(tail.entries, tail.visits, kMaxRows);
    rows_ = static_cast<int>(entries.size());
    const float height = std::max(kListHeight, kRowHeight * static_cast<float>(rows_));
    auto rows = engine::Node::create();
    rows->setContentSize({kListWidth, height});
    int i = 0;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it, ++i) {
        const HistoryRow& e = *it;
        const float y = height - kRowHeight * (static_cast<float>(i) + 0.5f);
        if (i % 2 == 0) {
            auto band = shop::picture("jbjl_row.png");
            band->setPosition(kListWidth / 2, y);
            rows->addChild(band);
        }
        rows->addChild(cell(timeText(e.time), kTimeX, y, false, kPlain));
        const std::string amount = (e.amount > 0 ? "+" : "") + formatFigure(e.amount);
        auto amountCell = cell(amount, kAmountRight, y, true, e.amount < 0 ? kLoss : kGain);
        auto what = cell(e.what.empty() ? causeText(e.cause, e.diamonds) : e.what, kCauseX, y,
                         false, kPlain);
        // A visit's summary is long: it shrinks to stay clear of the amount.
        const float room = kAmountRight - amountCell->contentSize().width - kColumnGap - kCauseX;
        if (const float w = what->contentSize().width; w > room) what->setScale(room / w);
        rows->addChild(what);
        rows->addChild(amountCell);
        rows->addChild(cell(formatFigure(e.after), kBalanceRight, y, true, kPlain));
    }
    if (rows_ == 0)
        rows->addChild(cell(text("ch_empty"), kCauseX, height - kRowHeight, false, kPlain));
    list_ = engine::ScrollView::create({kListWidth, kListHeight}, rows);
    list_->setDirection(engine::ScrollView::Direction::Vertical);
    list_->setFocusScrolling(true);  // the d-pad scrolls it
    list_->setPosition((bs.width - kListWidth) / 2, (bs.height - kListHeight) / 2 - 6);
    // The newest entries (the top of the list) show first.
    list_->setContentOffset({0, kListHeight - height});
    bg.addChild(list_, 10);

    shop::claimTouches(*this);
}

void CoinHistory::exit() {
    StaticFunc::buttonSound();
    removeFromParent();
}

}  // namespace reef
