// The journal line of a change is in its file before any record file of the change is even asked
// to be saved: every save is looked at the moment it is asked for (SaveQueue::observe), so no
// order, merge or delay of the save queue can put a record file's new value on disk ahead of its
// line, and the check does not depend on when the queue's thread runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "core/coin_journal.h"
#include "core/core_fixture.h"
#include "core/record_files.h"
#include "engine/res/save_queue.h"

namespace reef::test {
namespace {

class JournalWriteOrder : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::SaveQueue::observe([this](const std::filesystem::path& path,
                                          std::string_view bytes) { check(path, bytes); });
    }
    void TearDown() override {
        engine::SaveQueue::observe(nullptr);
        CoreTest::TearDown();
    }

    // A record file about to be saved: the journal on disk already says the value it saves.
    void check(const std::filesystem::path& path, std::string_view bytes) {
        const std::string name = path.filename().string();
        if (std::find(kRecordFiles.begin(), kRecordFiles.end(), name) == kRecordFiles.end()) return;
        std::optional<long long> said;  // the journal's latest value of this file
        std::istringstream in(fileText(std::string(CoinJournal::kFileName)));
        for (std::string line; std::getline(in, line);) {
            ClaimMarks marks;
            const auto e = CoinJournal::parseLine(line, &marks);
            if (!e) continue;
            if (CoinJournal::journaled(name) && e->diamonds == (name == "nengLiang.txt"))
                said = e->after;
            for (const auto& [key, value] : marks)
                if (key == name) said = value;
        }
        ++saves[name];
        if (!said || std::to_string(*said) != bytes)
            ahead.push_back(name + " = " + std::string(bytes) + " before its line (journal: " +
                            (said ? std::to_string(*said) : "nothing") + ")");
    }

    std::map<std::string, int> saves;  // saves asked for, by record file
    std::vector<std::string> ahead;    // saves asked for before the journal said their value
};

TEST_F(JournalWriteOrder, EveryChangesLineIsInTheJournalBeforeItsRecordFilesAreSaved) {
    StaticFunc::setFileData("gameMoney.txt", 2000, CoinCause::FirstRun);
    StaticFunc::setFileData("nengLiang.txt", 20, CoinCause::FirstRun);
    // A burst of shots: later saves of the coin file merge into the waiting one.
    for (int i = 0; i < 50; ++i) StaticFunc::addFileData("gameMoney.txt", -5, CoinCause::Shot);
    StaticFunc::addFileData("gameMoney.txt", 220, CoinCause::LoginReward,
                            {{"prevTime", 1766073600}, {"LoginDays", 1}});
    StaticFunc::addFileData("nengLiang.txt", 1, CoinCause::EnergyBar, {{"sendMoney.txt", 0}});
    StaticFunc::addFileData("nengLiang.txt", -1, CoinCause::CannonUnlock, {{"maxpao.txt", 4}});
    StaticFunc::addFileData("gameMoney.txt", 52000, CoinCause::Shop,
                            {{"totalbuy.txt", 16}, {"vipLevel.txt", 2}});
    // A lost coin write found at start is put back to the journal's figure.
    engine::Files::get().waitForSaves();
    writeFile("gameMoney.txt", "1750");
    CoinJournal::get().reset();
    StaticFunc::reconcileCoins();
    engine::Files::get().waitForSaves();

    EXPECT_TRUE(ahead.empty()) << ahead.front();
    // Every file of the changes was looked at: a check that never ran proves nothing.
    for (const char* name : {"gameMoney.txt", "nengLiang.txt", "sendMoney.txt", "maxpao.txt",
                             "totalbuy.txt", "vipLevel.txt"})
        EXPECT_GT(saves[name], 0) << name;
    EXPECT_GE(saves["gameMoney.txt"], 53) << "the restored coin file";
    EXPECT_EQ(fileText("gameMoney.txt"), std::to_string(2000 - 250 + 220 + 52000));
}

}  // namespace
}  // namespace reef::test
