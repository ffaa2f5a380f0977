// The coin-history panel: the journal's entries newest first with time, cause, amount and
// balance, a list that scrolls to its older rows, and closing.

#include "shop/coin_history.h"

#include <filesystem>
#include <set>

#include "core/coin_journal.h"
#include "core/texts.h"
#include "engine/io/clock.h"
#include "engine/res/files.h"
#include "engine/ui/label.h"
#include "shop/coin_history_rows.h"
#include "shop_fixture.h"

namespace reef::test {
namespace {

// Writes a journal through StaticFunc, opens the panel on it and reads the result back from the
// labels on screen. The journal is filled before open(), which adds the panel to the fixture's
// scene and runs 30 frames; row() then rebuilds a line of text from label positions. Cases that
// check time text either fix the engine clock first or call timeText directly.
class CoinHistoryTest : public ShopTest {
  protected:
    CoinHistory* open() {
        auto panel = CoinHistory::create();
        // The scene keeps the panel alive after the local Ptr is gone, so the returned pointer is
        // good only while the panel stays in the scene.
        CoinHistory* raw = panel.get();
        scene->addChild(panel, 1000);
        ticks(30);
        return raw;
    }
    // The texts of the list's row at index (0 = the top, newest).
    static std::vector<std::string> row(CoinHistory& panel, int index) {
        std::vector<std::pair<float, std::string>> cells;
        // Heights grow upwards from the container's bottom, so rows are measured down from the
        // top: the centre of row 2 lies 2.5 row heights below it.
        const float y = panel.list()->container()->contentSize().height -
                        CoinHistory::kRowHeight * (static_cast<float>(index) + 0.5f);
        for (const auto& child : panel.list()->container()->children())
            if (auto* l = dynamic_cast<engine::Label*>(child.get());
                l && std::abs(l->position().y - y) < 0.5f)
                cells.emplace_back(l->position().x, l->string());
        // Sorting by x puts the cells in reading order, whatever order the labels were added in.
        std::sort(cells.begin(), cells.end());
        std::vector<std::string> out;
        for (auto& [x, text] : cells) out.push_back(text);
        return out;
    }
};

TEST_F(CoinHistoryTest, RowsShowTheJournalNewestFirst) {
    engine::fixClock(1766000000);  // 2025-12-18 03:33 in UTC+8
    setFile("gameMoney.txt", 2000);
    StaticFunc::addFileData("gameMoney.txt", -5, CoinCause::Shot);
    engine::fixClock(1766000000 + 3600);
    StaticFunc::addFileData("gameMoney.txt", 220, CoinCause::LoginReward);
    StaticFunc::addFileData("nengLiang.txt", -1, CoinCause::Skill);
    CoinHistory* panel = open();
    EXPECT_EQ(panel->rows(), 4);  // coins set, shot, login reward; the diamond skill
    EXPECT_EQ(row(*panel, 0),
              (std::vector<std::string>{"12-18 04:33", "Skill (diamonds)", "-1", "-1"}));
    EXPECT_EQ(row(*panel, 1),
              (std::vector<std::string>{"12-18 04:33", "Login reward", "+220", "2,215"}));
    EXPECT_EQ(row(*panel, 2),
              (std::vector<std::string>{"12-18 03:33", "Fishing: 1 shot \u22125", "-5", "1,995"}));
}

// Half a minute of fishing is one row per room visit, so the purchase before it and the reward
// after it stay on the list; diamonds spent while fishing keep rows of their own. Shots from
// before this run, with no visit marked, group by run of entries.
TEST_F(CoinHistoryTest, AVisitsShotsAndCatchesShareOneRow) {
    setFile("gameMoney.txt", 100000);
    for (int i = 0; i < 3; ++i) StaticFunc::addFileData("gameMoney.txt", -1, CoinCause::Shot);
    StaticFunc::addFileData("gameMoney.txt", 52000, CoinCause::Shop);
    CoinJournal::get().markVisit(2);
    for (int i = 0; i < 420; ++i) {
        StaticFunc::addFileData("gameMoney.txt", -5, CoinCause::Shot);
        if (i % 10 == 0) StaticFunc::addFileData("gameMoney.txt", 45, CoinCause::Capture);
        if (i == 200) StaticFunc::addFileData("nengLiang.txt", -1, CoinCause::Skill);
    }
    StaticFunc::addFileData("gameMoney.txt", 1050, CoinCause::Plate);
    CoinJournal::get().markVisit(std::nullopt);
    CoinJournal::get().markVisit(0);
    StaticFunc::addFileData("gameMoney.txt", -1000, CoinCause::Shot);
    CoinJournal::get().markVisit(std::nullopt);
    StaticFunc::addFileData("gameMoney.txt", 220, CoinCause::LoginReward);
    // A later run: the rooms are named from the journal alone.
    CoinJournal::get().reset();
    CoinHistory* panel = open();
    const int coins = StaticFunc::getFileData("gameMoney.txt");
    const std::vector<std::vector<std::string>> expected = {
        {"Login reward", "+220", formatFigure(coins)},
        {"Room 1: 1 shot \u22121,000", "-1,000", formatFigure(coins - 220)},
        {"Room 3: 420 shots \u22122,100, catches +2,940", "+840", formatFigure(coins + 780)},
        {"Skill (diamonds)", "-1", ""},
        {"Shop", "+52,000", formatFigure(coins - 60)},
        {"Fishing: 3 shots \u22123", "-3", formatFigure(coins - 52060)},
        {"Other", "+100,000", "100,000"},  // the figure set by the test
    };
    ASSERT_GE(panel->rows(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::vector<std::string> got = row(*panel, static_cast<int>(i));
        ASSERT_EQ(got.size(), 4u) << i;
        got.erase(got.begin());  // the time
        if (expected[i][2].empty()) got[2].clear();
        EXPECT_EQ(got, expected[i]) << i;
    }
}

// Starts fold a long journal: a purchase and a reward made before an hour of play (the fruit
// table, then fishing) stay on the list, and the room of the shots kept still has its name, while
// the file stays small however many such changes there were (the newest few hundred are kept).
TEST_F(CoinHistoryTest, PurchasesAndRewardsStayThroughAFoldThatKeepsTheJournalSmall) {
    const auto fold = [] {
        CoinJournal::get().reset();
        StaticFunc::reconcileCoins();
    };
    const auto journalSize = [] {
        return std::filesystem::file_size(engine::Files::get().writableDir() /
                                          CoinJournal::kFileName);
    };
    setFile("gameMoney.txt", 100000);
    StaticFunc::addFileData("gameMoney.txt", 52000, CoinCause::Shop);
    StaticFunc::addFileData("gameMoney.txt", 220, CoinCause::LoginReward);
    for (int i = 0; i < static_cast<int>(CoinJournal::kRowsKeptAfterFold) + 100; ++i)
        StaticFunc::addFileData("gameMoney.txt", -100, CoinCause::FruitBet);
    CoinJournal::get().markVisit(4);
    const int shots = static_cast<int>(CoinJournal::kCompactAt) + 500;
    for (int i = 0; i < shots; ++i) StaticFunc::addFileData("gameMoney.txt", -5, CoinCause::Shot);
    fold();
    EXPECT_LT(journalSize(), 100u * 1024u);
    const auto rowTexts = [&] {
        std::vector<std::string> out;
        CoinHistory* panel = open();
        for (int i = 0; i < panel->rows(); ++i) out.push_back(row(*panel, i)[1]);
        panel->exit();
        return out;
    };
    EXPECT_EQ(rowTexts(),
              (std::vector<std::string>{
                  "Room 5: " + groupedNumber(CoinJournal::kKeptAfterFold, false) + " shots \u2212" +
                      groupedNumber(5 * CoinJournal::kKeptAfterFold, false),
                  "Login reward", "Shop", "Other"}));

    // Many more purchases than a fold keeps, then another hour: the newest of them stay.
    const int purchases = static_cast<int>(CoinJournal::kRowsKeptAfterFold) + 100;
    for (int i = 1; i <= purchases; ++i)
        StaticFunc::addFileData("gameMoney.txt", i, CoinCause::Shop);
    for (int i = 0; i < shots; ++i) StaticFunc::addFileData("gameMoney.txt", -5, CoinCause::Shot);
    fold();
    EXPECT_LT(journalSize(), 100u * 1024u);
    const std::vector<std::string> after = rowTexts();
    ASSERT_EQ(after.size(), CoinHistory::kMaxRows);
    for (std::size_t i = 1; i < after.size(); ++i) EXPECT_EQ(after[i], "Shop") << i;
    CoinHistory* panel = open();
    EXPECT_EQ(row(*panel, 1)[2], "+" + formatFigure(purchases)) << "the newest purchase";
    // A second start reads the folded file and folds nothing more.
    const auto path = engine::Files::get().writableDir() / CoinJournal::kFileName;
    const auto folded = engine::Files::get().read(path.string());
    fold();
    EXPECT_EQ(engine::Files::get().read(path.string()), folded);
}

// The fruit table journals its draw with no coins moving; the list shows the stake and the win.
TEST(CoinHistoryRows, AnEntryThatMovesNoFigureIsNoRow) {
    const std::vector<CoinEntry> entries = {
        {1, 10, false, CoinCause::FruitBet, -200, 800, true},
        {2, 11, false, CoinCause::FruitBet, 0, 800, true},
        {3, 15, false, CoinCause::FruitWin, 300, 1100, true},
        {4, 16, false, CoinCause::Gamble, 0, 1100, true},
    };
    const std::vector<HistoryRow> rows = historyRows(entries, {}, 200);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cause, CoinCause::FruitBet);
    EXPECT_EQ(rows[0].amount, -200);
    EXPECT_EQ(rows[1].cause, CoinCause::FruitWin);
    EXPECT_EQ(rows[1].after, 1100);
}

TEST_F(CoinHistoryTest, ALongHistoryScrollsFromTheNewestToTheOldest) {
    for (int i = 1; i <= 40; ++i) StaticFunc::addFileData("gameMoney.txt", i, CoinCause::FreeGold);
    CoinHistory* panel = open();
    engine::ScrollView* list = panel->list();
    // The top of the list (the newest row) shows first.
    EXPECT_FLOAT_EQ(list->contentOffset().y, list->minContainerOffset().y);
    EXPECT_EQ(row(*panel, 0)[2], "+40");
    const engine::Vec2 centre =
        list->convertToWorldSpace({CoinHistory::kListWidth / 2, CoinHistory::kListHeight / 2});
    touch(centre, centre + engine::Vec2{0, 250});
    ticks(60);
    EXPECT_GT(list->contentOffset().y, list->minContainerOffset().y + 100);
    EXPECT_LE(list->contentOffset().y, list->maxContainerOffset().y + 0.5f);
}

TEST_F(CoinHistoryTest, TimesAreInUtc8AndCloseButtonRemovesThePanel) {
    EXPECT_EQ(CoinHistory::timeText(0), "01-01 08:00");
    EXPECT_EQ(CoinHistory::timeText(1766073599), "12-18 23:59");
    EXPECT_EQ(CoinHistory::timeText(1766073600), "12-19 00:00");
    EXPECT_EQ(CoinHistory::timeText(4107542400LL), "03-01 08:00");  // 2100, past 2038
    // Every cause has its own words.
    std::set<std::string> words;
    for (std::size_t c = 0; c < kCoinCauseNames.size(); ++c)
        words.insert(CoinHistory::causeText(static_cast<CoinCause>(c), false));
    EXPECT_EQ(words.size(), kCoinCauseNames.size());
    engine::Ptr<CoinHistory> panel(open());
    EXPECT_EQ(panel->rows(), 0);
    panel->exit();
    EXPECT_EQ(panel->parent(), nullptr);
}

}  // namespace
}  // namespace reef::test
