/*
 * Checks how lineup text is parsed and how a loaded lineup plays out. The LineupFile tests hand
 * text straight to parseLineupFile; the FishLineup tests put it in an archive, load it into the
 * class-level store, then step Update tick by tick or draw random lineup numbers. A filled store
 * is not replaced by a later load, so a test must write its archive before its first successful
 * one.
 */
#include "track/fish_lineup.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/io/random.h"
#include "track/lineup_file.h"
#include "track_fixture.h"

namespace reef::test {
namespace {

std::vector<int> entryIds(const LineupInfo& lineup) {
    std::vector<int> ids;
    for (const auto& e : lineup.entries) ids.push_back(e.scriptId);
    return ids;
}

// A header takes a number even when its lineup is dropped: {100-1000} is 1, {0-500} is 2 and is
// not stored, {200-300} is 3. Reading stops at "?", so {1-9} never becomes a lineup.
TEST(LineupFile, NumbersCountTheOpeningLines) {
    const auto file = parseLineupFile(crlf({
        "(4000,100)",  // before any "{": no open lineup
        "{100-1000}",
        "(4000,100)",
        "(4010,750)",
        "comment",
        "{0-500}",
        "(4001,10)",
        "{200-300}",
        "(4002,250)",
        "?",
        "{1-9}",
        "(4003,1)",
    }));
    EXPECT_TRUE(file.endMarker);
    ASSERT_EQ(file.lineups.size(), 2u);
    const LineupInfo& first = file.lineups.at(1);
    EXPECT_EQ(first.startFrame, 100);
    EXPECT_EQ(first.endFrame, 1000);
    ASSERT_EQ(first.entries.size(), 2u);
    EXPECT_EQ(first.entries[1].scriptId, 4010);
    EXPECT_EQ(first.entries[1].frame, 750);
    EXPECT_EQ(file.lineups.count(2), 0u);  // start 0: its entries never count
    EXPECT_EQ(entryIds(file.lineups.at(3)), std::vector<int>{4002});
}

TEST(LineupFile, EntriesNeedAValidOpenLineup) {
    struct Case {
        std::string header;
        bool kept;
    };
    // A lineup is kept when its start is above 0 and its end is not below its start; equal frames
    // are enough.
    const Case cases[] = {
        {"{100-100}", true},  {"{1-2}", true},     {"{0-100}", false},
        {"{500-100}", false}, {"{-5-100}", false}, {"{100}", false},  // no end read: end stays 0
    };
    for (const auto& c : cases) {
        const auto file = parseLineupFile(crlf({c.header, "(4000,100)", "?"}));
        EXPECT_EQ(file.lineups.count(1), c.kept ? 1u : 0u) << c.header;
    }
}

TEST(LineupFile, CutShortOrDamagedFilesKeepWhatCameBefore) {
    const auto cut = parseLineupFile("{100-900}\r\n(4000,100)\r\n(4001,1");
    EXPECT_FALSE(cut.endMarker);
    ASSERT_EQ(cut.lineups.size(), 1u);
    ASSERT_EQ(cut.lineups.at(1).entries.size(), 2u);
    EXPECT_EQ(cut.lineups.at(1).entries[1].frame, 0);  // "1" lacks its ")"

    std::string many = "{1-100000}\r\n";
    // The `<=` writes one entry more than the limit. The parser then reports damage but keeps the
    // entries up to the limit.
    for (std::size_t i = 0; i <= LineupFile::kMaxEntries; ++i) many += "(4000,5)\r\n";
    const auto damaged = parseLineupFile(many + "?\r\n");
    EXPECT_FALSE(damaged.damage.empty());
    ASSERT_EQ(damaged.lineups.size(), 1u);
    EXPECT_EQ(damaged.lineups.at(1).entries.size(), LineupFile::kMaxEntries);
}

TEST(LineupFile, DamagedBytesNeverBreakTheReader) {
    const std::string good =
        crlf({"{100-1000}", "(4000,100)", "(4010,750)", "{200-900}", "(5000,300)", "?"});
    std::mt19937 rng(5);
    // Characters the format itself uses, so that damaged text can still look like headers and
    // entries.
    const std::string alphabet = "0123456789(){}-,?\r\n";
    for (int round = 0; round < 3000; ++round) {
        const std::string bytes = damagedCopy(good, alphabet, rng);
        for (const auto& [number, lineup] : parseLineupFile(bytes).lineups) {
            // The rules a stored lineup keeps whatever the input: numbers start at 1, there is at
            // least one entry, and the frame range is valid.
            EXPECT_GE(number, 1);
            EXPECT_FALSE(lineup.entries.empty());
            EXPECT_GT(lineup.startFrame, 0);
            EXPECT_GE(lineup.endFrame, lineup.startFrame);
        }
    }
}

class FishLineupTest : public TrackTest {
  protected:
    // A failed ASSERT_TRUE here leaves this helper, not the test that called it.
    void load(const std::string& text) {
        writeArchive({{"LineUp/LineUp.dat", text}});
        ASSERT_TRUE(FishLineup::LoadAllFishLieupData());
    }
};

// With an end frame of 1000 the tide ends on tick 1000 - 300 = 700, so the entry at frame 750
// never starts. The two entries at frame 100 start in the same Update, the hundredth call.
TEST_F(FishLineupTest, TideEndsThreeHundredTicksBeforeTheEndFrame) {
    load(crlf({"{100-1000}", "(4000,100)", "(4010,750)", "(4020,100)", "?"}));
    StaticFunc::isYuZhen = true;
    FishLineup lineup;
    lineup.Reset(1, 0);
    std::vector<int> started;
    std::vector<int> startTicks;
    int endTick = 0;
    for (int tick = 1; tick <= 1000; ++tick) {
        std::vector<int> ids;
        const bool any = lineup.Update(ids);
        EXPECT_EQ(any, !ids.empty()) << tick;
        for (int id : ids) {
            started.push_back(id);
            startTicks.push_back(tick);
        }
        if (!StaticFunc::isYuZhen) {
            endTick = tick;
            EXPECT_FALSE(any);
            break;
        }
    }
    EXPECT_EQ(started, (std::vector<int>{4000, 4020}));
    EXPECT_EQ(startTicks, (std::vector<int>{100, 100}));
    EXPECT_EQ(endTick, 700);
    EXPECT_EQ(lineup.lineupNumber(), 0);
    EXPECT_EQ(lineup.frameCounter(), 0);

    // Number 0 is no lineup: nothing is added and the tide is never ended from here.
    StaticFunc::isYuZhen = true;
    std::vector<int> kept = {7};
    // Update returns true here although it adds nothing: the list already holds 7. A true result
    // therefore does not prove that this call started a fish.
    for (int tick = 0; tick < 2000; ++tick) EXPECT_TRUE(lineup.Update(kept));
    EXPECT_EQ(kept, std::vector<int>{7});
    EXPECT_TRUE(StaticFunc::isYuZhen);
}

TEST_F(FishLineupTest, RandomPickNamesAStoredLineupAndAdvancesTheCounter) {
    EXPECT_EQ(FishLineup::GetOneRandFixedLineupID(), 0);
    EXPECT_FALSE(FishLineup::LoadAllFishLieupData());  // no archive yet

    // The second header has no entries and is not stored, but it still uses up number 2. The pick
    // must therefore draw from the stored numbers 1, 3 and 4, not from 1 to the store's size.
    load(crlf({"{100-900}", "(4000,100)", "{1-2}", "{100-900}", "(4001,100)", "{100-900}",
               "(4002,100)", "?"}));
    ASSERT_EQ(FishLineup::m_mapVCFishInLineup.size(), 3u);
    engine::seedRand48(21);
    std::set<int> seen;
    std::vector<int> counter;
    for (int i = 0; i < 200; ++i) {
        seen.insert(FishLineup::GetOneRandFixedLineupID());
        // Read after the pick, which moves the saved counter on by one; it goes back to 0 after 2.
        if (i < 4) counter.push_back(StaticFunc::getFileData("yuzhen_index.txt"));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 3, 4}));
    EXPECT_EQ(counter, (std::vector<int>{1, 2, 0, 1}));

    // Loaded once: a later load keeps the store.
    writeArchive({{"LineUp/LineUp.dat", crlf({"{100-900}", "(4999,100)", "?"})}});
    // Succeeds without taking in the new archive, whose single lineup would have changed the size.
    EXPECT_TRUE(FishLineup::LoadAllFishLieupData());
    EXPECT_EQ(FishLineup::m_mapVCFishInLineup.size(), 3u);
}

}  // namespace
}  // namespace reef::test
