// The coin journal: every change of coins and diamonds with its cause, a torn last line after a
// kill, the start-up check against the record files, and claims whose settings were lost.

#include "core/coin_journal.h"

#include <sstream>

#include "core/core_fixture.h"
#include "core/first_run.h"
#include "core/save_reset.h"
#include "engine/io/clock.h"
#include "engine/io/log.h"

namespace reef::test {
namespace {

class CoinJournalTest : public CoreTest {
  protected:
    std::vector<CoinEntry> lines() const {
        std::vector<CoinEntry> out;
        std::istringstream in(fileText(std::string(CoinJournal::kFileName)));
        for (std::string line; std::getline(in, line);)
            if (auto e = CoinJournal::parseLine(line)) out.push_back(*e);
        return out;
    }
    // The figure the journal's amounts add up to.
    long long sum(bool diamonds) const {
        long long s = 0;
        for (const auto& e : lines())
            if (e.diamonds == diamonds) s += e.amount;
        return s;
    }
    // Reads the journal again as a new start would.
    int restart() {
        CoinJournal::get().reset();
        return StaticFunc::reconcileCoins();
    }
    std::string journalText() const { return fileText(std::string(CoinJournal::kFileName)); }
};

TEST_F(CoinJournalTest, EveryChangeIsAnEntryWithItsCauseAndTheFigureAfter) {
    engine::fixClock(1766000000);
    StaticFunc::setFileData("gameMoney.txt", 2000, CoinCause::FirstRun);
    StaticFunc::addFileData("gameMoney.txt", -5, CoinCause::Shot);
    StaticFunc::addFileData("gameMoney.txt", 0, CoinCause::Capture);  // no change, no entry
    StaticFunc::addFileData("nengLiang.txt", 3, CoinCause::EnergyBar);
    StaticFunc::addFileData("maxpao.txt", 2, CoinCause::Other);  // not a currency
    const auto l = lines();
    // A figure with no file yet starts from nothing: no opening entry.
    ASSERT_EQ(l.size(), 3u);
    struct Want {
        bool diamonds;
        CoinCause cause;
        long long amount, after;
    };
    const Want want[] = {{false, CoinCause::FirstRun, 2000, 2000},
                         {false, CoinCause::Shot, -5, 1995},
                         {true, CoinCause::EnergyBar, 3, 3}};
    for (std::size_t i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].seq, static_cast<long long>(i + 1));
        EXPECT_EQ(l[i].time, 1766000000);
        EXPECT_EQ(l[i].diamonds, want[i].diamonds) << i;
        EXPECT_EQ(l[i].cause, want[i].cause) << i;
        EXPECT_EQ(l[i].amount, want[i].amount) << i;
        EXPECT_EQ(l[i].after, want[i].after) << i;
    }
    EXPECT_EQ(sum(false), StaticFunc::getFileData("gameMoney.txt"));
    EXPECT_EQ(sum(true), StaticFunc::getFileData("nengLiang.txt"));
    const auto& t = CoinJournal::get().totals(false);
    EXPECT_EQ(t.sum[static_cast<std::size_t>(CoinCause::Shot)], -5);
    EXPECT_EQ(t.count[static_cast<std::size_t>(CoinCause::FirstRun)], 1);
    // The record file keeps its own format.
    EXPECT_EQ(fileText("gameMoney.txt"), "1995");
}

TEST_F(CoinJournalTest, ATornOrDamagedLineIsDroppedNeverRead) {
    StaticFunc::setFileData("gameMoney.txt", 1500, CoinCause::Shop);
    StaticFunc::addFileData("gameMoney.txt", 20, CoinCause::Capture);
    const std::string whole = journalText();
    struct Case {
        const char* what;
        std::string text;
        std::size_t entries;
    };
    std::string flipped = whole;
    flipped[flipped.find(" shop ") + 2] = 'x';  // "sxop": the checksum no longer matches
    const Case cases[] = {
        {"cut inside the last line", whole.substr(0, whole.size() - 7), 1},
        {"last line without its newline", whole.substr(0, whole.size() - 1), 1},
        {"a changed byte", flipped, 1},
        {"a line of junk", whole + "12 34 c capture 5\n", 2},
    };
    for (const Case& c : cases) {
        writeFile(std::string(CoinJournal::kFileName), c.text);
        CoinJournal::get().reset();
        EXPECT_EQ(CoinJournal::get().recent().size(), c.entries) << c.what;
        EXPECT_EQ(CoinJournal::get().dropped(), 1) << c.what;
        // A torn tail is cut off, so the next line starts on a line of its own.
        const std::string text = journalText();
        EXPECT_EQ(text.back(), '\n') << c.what;
        StaticFunc::addFileData("gameMoney.txt", 1, CoinCause::Capture);
        CoinJournal::get().reset();
        EXPECT_EQ(CoinJournal::get().recent().back().amount, 1) << c.what;
        EXPECT_EQ(CoinJournal::get().recent().size(), c.entries + 1) << c.what;
        StaticFunc::setFileData("gameMoney.txt", 1520, CoinCause::Other);
    }
}

TEST_F(CoinJournalTest, StartUpRestoresALostWriteAndTakesOverAHandEditOnce) {
    StaticFunc::setFileData("gameMoney.txt", 3000, CoinCause::Shop);
    StaticFunc::addFileData("gameMoney.txt", -10, CoinCause::Shot);
    StaticFunc::setFileData("nengLiang.txt", 5, CoinCause::Shop);

    // A kill after the journal line, before the record file: the file holds the figure before.
    writeFile("gameMoney.txt", "3000");
    EXPECT_EQ(restart(), 1);
    EXPECT_EQ(fileText("gameMoney.txt"), "2990");
    EXPECT_EQ(sum(false), 2990);

    // A figure the journal never held is a hand edit: kept, logged with both figures, and taken
    // over by a reconcile entry so the next start finds nothing.
    writeFile("nengLiang.txt", "500");
    std::vector<std::string> logged;
    engine::setLogHook([&](const std::string& line) { logged.push_back(line); });
    EXPECT_EQ(restart(), 1);
    EXPECT_EQ(restart(), 0);
    engine::setLogHook(nullptr);
    EXPECT_EQ(fileText("nengLiang.txt"), "500");
    EXPECT_EQ(sum(true), 500);
    EXPECT_EQ(lines().back().cause, CoinCause::Reconcile);
    EXPECT_EQ(lines().back().amount, 495);
    int mentions = 0;
    for (const auto& l : logged)
        if (l.find("nengLiang.txt holds 500, the journal 5") != std::string::npos) ++mentions;
    EXPECT_EQ(mentions, 1);
}

TEST_F(CoinJournalTest, ARecordFromBeforeTheJournalOpensItWithItsFigures) {
    writeFile("gameMoney.txt", "777");
    writeFile("nengLiang.txt", "9");
    EXPECT_EQ(restart(), 0);
    EXPECT_EQ(sum(false), 777);
    EXPECT_EQ(sum(true), 9);
    EXPECT_EQ(lines().front().cause, CoinCause::Opening);
}

TEST_F(CoinJournalTest, AClaimWhoseSettingsWereLostIsMarkedAgainAtStart) {
    auto& s = engine::Settings::get();
    s.setInt("LoginDays", 2);
    s.flush();
    StaticFunc::addFileData("gameMoney.txt", 440, CoinCause::LoginReward,
                            {{"LoginDays", 3}, {"prevTime", 4102444800LL}});
    EXPECT_EQ(s.getInt("LoginDays"), 3);
    EXPECT_EQ(s.getInt64("prevTime"), 4102444800LL);

    // The settings file written before the claim is what a kill left.
    s.open(dir_ / "settings.txt");
    s.setInt("LoginDays", 2);
    s.remove("prevTime");
    s.remove(CoinJournal::kClaimKey);
    s.flush();
    restart();
    s.open(dir_ / "settings.txt");
    EXPECT_EQ(s.getInt("LoginDays"), 3);
    EXPECT_EQ(s.getInt64("prevTime"), 4102444800LL);
    EXPECT_EQ(StaticFunc::getFileData("gameMoney.txt"), 1440);

    // A claim that landed is not applied again over what came after it.
    s.setInt("LoginDays", 0);
    s.flush();
    restart();
    EXPECT_EQ(s.getInt("LoginDays"), 0);
}

TEST_F(CoinJournalTest, AMissingOrDamagedRecordFileIsPutBackFromTheJournal) {
    for (const char* damage : {"", "abc", "52x000", "\n"}) {
        SCOPED_TRACE(std::string("\"") + damage + "\"");
        StaticFunc::setFileData("gameMoney.txt", 52000, CoinCause::Shop);
        StaticFunc::setFileData("nengLiang.txt", 7, CoinCause::Shop);
        writeFile("gameMoney.txt", damage);
        std::filesystem::remove(file("nengLiang.txt"));
        EXPECT_EQ(restart(), 2);
        engine::Files::get().waitForSaves();
        EXPECT_EQ(fileText("gameMoney.txt"), "52000") << "never the default 1000";
        EXPECT_EQ(fileText("nengLiang.txt"), "7");
        EXPECT_EQ(lines().back().cause, CoinCause::Shop) << "no reconcile entry";
    }
}

TEST_F(CoinJournalTest, ALostWriteIsRecognisedWhateverEntryItFollowsAfterManyLaterEntries) {
    StaticFunc::setFileData("gameMoney.txt", 50000, CoinCause::Shop);
    StaticFunc::setFileData("nengLiang.txt", 5, CoinCause::Shop);
    StaticFunc::addFileData("nengLiang.txt", 1, CoinCause::EnergyBar);
    // A minute of shooting after the diamond, more entries than the history panel keeps.
    for (int i = 0; i < 300; ++i) StaticFunc::addFileData("gameMoney.txt", -10, CoinCause::Shot);
    // The diamond file missed its last write; the coin file holds a figure of 120 shots ago
    // (a save queue may drop the values in between).
    writeFile("nengLiang.txt", "5");
    writeFile("gameMoney.txt", "48200");
    EXPECT_EQ(restart(), 2);
    engine::Files::get().waitForSaves();
    EXPECT_EQ(fileText("nengLiang.txt"), "6");
    EXPECT_EQ(fileText("gameMoney.txt"), "47000");
    EXPECT_EQ(lines().back().cause, CoinCause::Shot) << "restored, not taken as a hand edit";
}

TEST_F(CoinJournalTest, TheClaimNumberStoredWithAClaimIsItsOwn) {
    // A figure from before the journal: the claim's line follows an opening entry.
    writeFile("gameMoney.txt", "900");
    auto& s = engine::Settings::get();
    StaticFunc::addFileData("gameMoney.txt", 100, CoinCause::FreeGold, {{"zd_jiangli_1", 1}});
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(s.getInt64(std::string(CoinJournal::kClaimKey)), lines().back().seq);
    // What came after the claim stays at the next start.
    s.setInt("zd_jiangli_1", 0);
    s.flush();
    restart();
    EXPECT_EQ(s.getInt("zd_jiangli_1"), 0);
}

TEST_F(CoinJournalTest, AChangeWhoseOtherPartsDidNotLandIsAppliedWholeAtStart) {
    StaticFunc::setFileData("gameMoney.txt", 1000, CoinCause::FirstRun);
    StaticFunc::setFileData("maxpao.txt", 3);
    StaticFunc::setFileData("totalbuy.txt", 8);
    auto& s = engine::Settings::get();
    s.flush();
    engine::Files::get().waitForSaves();
    const std::string settingsBefore = fileText("settings.txt");
    StaticFunc::addFileData("gameMoney.txt", 250000, CoinCause::VipPack,
                            {{"player_vip", 1}, {"maxpao.txt", 15}, {"totalbuy.txt", 108}});
    EXPECT_EQ(fileText("maxpao.txt"), "15");
    EXPECT_EQ(s.getInt("player_vip"), 1);
    // A kill right after the line: no other part landed.
    writeFile("gameMoney.txt", "1000");
    writeFile("maxpao.txt", "3");
    writeFile("totalbuy.txt", "8");
    writeFile("settings.txt", settingsBefore);
    s.open(dir_ / "settings.txt");
    ASSERT_EQ(s.getInt("player_vip"), 0);
    restart();
    engine::Files::get().waitForSaves();
    EXPECT_EQ(fileText("gameMoney.txt"), "251000");
    EXPECT_EQ(fileText("maxpao.txt"), "15");
    EXPECT_EQ(fileText("totalbuy.txt"), "108");
    s.open(dir_ / "settings.txt");
    EXPECT_EQ(s.getInt("player_vip"), 1);
}

TEST_F(CoinJournalTest, ALostSettingsFileNeverPaysAClaimTwice) {
    runStartupLadder();
    StaticFunc::addFileData("gameMoney.txt", 220, CoinCause::LoginReward,
                            {{"LoginDays", 1}, {"prevTime", 4102444800LL}});
    StaticFunc::addFileData("gameMoney.txt", 250000, CoinCause::VipPack, {{"player_vip", 1}});
    StaticFunc::addFileData("gameMoney.txt", 888, CoinCause::ReviewReward, {{"deng_flag", 2}});
    auto& s = engine::Settings::get();
    // Deleted: the next start runs the first-run ladder again, which writes its defaults.
    s.clear();
    s.flush();
    restart();
    EXPECT_GT(runStartupLadder(), 0);
    EXPECT_EQ(s.getInt("LoginDays"), 1);
    EXPECT_EQ(s.getInt64("prevTime"), 4102444800LL);
    EXPECT_EQ(s.getInt("player_vip"), 1);
    EXPECT_EQ(s.getInt("deng_flag"), 2);
    EXPECT_EQ(StaticFunc::getFileData("gameMoney.txt"), 2000 + 220 + 250000 + 888);
}

TEST_F(CoinJournalTest, AResetStaysAReset) {
    runStartupLadder();
    StaticFunc::addFileData("gameMoney.txt", 220, CoinCause::LoginReward,
                            {{"LoginDays", 1}, {"prevTime", 4102444800LL}});
    StaticFunc::addFileData("gameMoney.txt", 5000, CoinCause::Shop);
    ASSERT_TRUE(resetSave());
    auto& s = engine::Settings::get();
    EXPECT_EQ(s.getInt("LoginDays"), 0);
    // The new player's coins and diamonds start from nothing, not from minus the old balance
    // (the diamonds too, though the old player had the same 20).
    const auto l = lines();
    ASSERT_EQ(l.size(), 2u);
    for (const auto& e : l) EXPECT_EQ(e.cause, CoinCause::FirstRun);
    EXPECT_EQ(l[0].amount, 2000);
    EXPECT_EQ(l[1].amount, 20);
    EXPECT_TRUE(l[1].diamonds);
    EXPECT_GT(l[0].seq, 3) << "the numbering goes on";
    // A start after it brings back none of the old claims, also without the claim number.
    s.remove(std::string(CoinJournal::kClaimKey));
    s.flush();
    restart();
    runStartupLadder();
    EXPECT_EQ(s.getInt("LoginDays"), 0);
    EXPECT_EQ(s.getInt64("prevTime"), 0);
    EXPECT_EQ(StaticFunc::getFileData("gameMoney.txt"), 2000);
}

TEST_F(CoinJournalTest, ALongPlayIsFoldedIntoACheckpointThatKeepsFiguresTotalsAndClaims) {
    StaticFunc::setFileData("gameMoney.txt", 100000, CoinCause::FirstRun);
    StaticFunc::addFileData("gameMoney.txt", 500, CoinCause::FreeGold, {{"zd_jiangli_1", 1}});
    const int n = static_cast<int>(CoinJournal::kCompactAt) + 500;
    for (int i = 0; i < n; ++i)
        StaticFunc::addFileData("gameMoney.txt", i % 2 ? 3 : -5,
                                i % 2 ? CoinCause::Capture : CoinCause::Shot);
    StaticFunc::addFileData("nengLiang.txt", 2, CoinCause::EnergyBar);
    const long long coins = 100500 + (n / 2) * -5 + (n / 2) * 3;
    ASSERT_EQ(StaticFunc::getFileData("gameMoney.txt"), coins);
    ASSERT_EQ(restart(), 0);
    const auto size = std::filesystem::file_size(file(std::string(CoinJournal::kFileName)));
    EXPECT_LT(size, 100u * 1024u) << "folded at start";
    // The newest entries, and before them the older changes that are not shots or catches.
    const auto kept = lines();
    ASSERT_EQ(kept.size(), CoinJournal::kKeptAfterFold + 2);
    EXPECT_EQ(kept[0].cause, CoinCause::FirstRun);
    EXPECT_EQ(kept[1].cause, CoinCause::FreeGold);
    EXPECT_EQ(kept.back().cause, CoinCause::EnergyBar);
    // What the start read, and the folded file the next one reads.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        const auto& t = CoinJournal::get().totals(false);
        EXPECT_EQ(t.count[static_cast<std::size_t>(CoinCause::Shot)], n / 2);
        EXPECT_EQ(t.sum[static_cast<std::size_t>(CoinCause::Capture)], 3LL * (n / 2));
        EXPECT_EQ(t.sum[static_cast<std::size_t>(CoinCause::FreeGold)], 500);
        EXPECT_EQ(CoinJournal::get().last(false), coins);
        EXPECT_EQ(CoinJournal::get().last(true), 2);
        EXPECT_EQ(CoinJournal::get().recent().size(), CoinJournal::kRecent);
        EXPECT_EQ(CoinJournal::get().dropped(), 0);
        // The claimed setting is in the checkpoint: a lost settings file still gets it back.
        CoinJournal::get().restoreMarks();
        EXPECT_EQ(engine::Settings::get().getInt("zd_jiangli_1"), 1);
        EXPECT_EQ(restart(), 0);
    }
}

}  // namespace
}  // namespace reef::test
