/*
 * Checks the way of a fish script from archive text to released fish. The plain tests feed text to
 * parseScriptFile and prepared random draws to replaceFishTypes, so they need no archive. The
 * FishScriptTest cases write an archive, load it into the static FishScript stores and read it
 * back from there, through a FishScript cursor or through a FishGroup that hands its fish to a
 * recording spawner. Those stores are shared and a filled one is not read again, so they have to
 * be cleared before a second archive can take effect.
 */
#include "track/fish_script.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "track/fish_group.h"
#include "track/id_rows.h"
#include "track/script_file.h"
#include "track_fixture.h"

namespace reef::test {
namespace {

// Scripts take these ids in file order, so the first class line of a text opens 4000, and a fifth
// script finds no id left.
constexpr std::array<int, 4> kIds = {4000, 4001, 4002, 4003};

// The fields are flag, fish type, frame, track, x and y, with the flag fixed at 1. The caller adds
// the line end, whose CR the reader needs to finish the last field.
std::string frameLine(int fishType, int frame, int track = 1000, int x = 0, int y = 0) {
    return "(1," + std::to_string(fishType) + "," + std::to_string(frame) + "," +
           std::to_string(track) + "," + std::to_string(x) + "," + std::to_string(y) + ")";
}

TEST(ScriptFile, FrameLinesAndClasses) {
    const auto file = parseScriptFile(crlf({"1", "(0,12,3,1500,-40,25)", "(7,13,4,1502,1,2)", "2",
                                            "(1,20,1,2000,0,0)", "5", "(1,3,1,1000,0,0)", "?"}),
                                      kIds);
    EXPECT_TRUE(file.endMarker);
    ASSERT_EQ(file.scripts.size(), 3u);
    const ScriptFrame& f = file.scripts.at(4000)[0];
    EXPECT_FALSE(f.flag);
    EXPECT_EQ(f.fishType, 12);
    EXPECT_EQ(f.frame, 3);
    EXPECT_EQ(f.trackId, 1500);
    EXPECT_EQ(f.offsetX, -40);
    EXPECT_EQ(f.offsetY, 25);
    EXPECT_TRUE(file.scripts.at(4000)[1].flag);
    // Class lists carry the type of the script's last frame line.
    ASSERT_EQ(file.class1.size(), 1u);
    EXPECT_EQ(file.class1[0].scriptId, 4000);
    EXPECT_EQ(file.class1[0].fishType, 13);
    ASSERT_EQ(file.class2.size(), 1u);
    EXPECT_EQ(file.class2[0].scriptId, 4001);
    EXPECT_EQ(file.scripts.count(4002), 1u);  // class 5 is stored but in no list
}

TEST(ScriptFile, ShortFieldsKeepZeroAndEmptyScriptsUseUpTheirId) {
    // The first script has no frames; the last frame line has no CR, so its last field is
    // dropped.
    const auto file =
        parseScriptFile("1\r\n2\r\n(1,9,2,1500)\r\n1\r\n(1,9,1,1500,5,6\n?\r\n", kIds);
    EXPECT_TRUE(file.endMarker);
    EXPECT_EQ(file.scripts.count(4000), 0u);
    ASSERT_EQ(file.class2.size(), 1u);
    EXPECT_EQ(file.class2[0].scriptId, 4001);
    const ScriptFrame& f = file.scripts.at(4001).at(0);
    EXPECT_EQ(f.trackId, 1500);
    EXPECT_EQ(f.offsetX, 0);
    const ScriptFrame& g = file.scripts.at(4002).at(0);
    // The comma ends the 5, so it is kept, while the 6 runs into a bare LF and is lost.
    EXPECT_EQ(g.offsetX, 5);
    EXPECT_EQ(g.offsetY, 0);
}

// A script holds at most 32 frame lines. One more stops the whole read: the 32 stored frames stay,
// but the next script and the end marker are not reached.
TEST(ScriptFile, ThirtyThirdFrameLineEndsTheFile) {
    const auto scriptWith = [](int frames) {
        std::string text = "1\r\n";
        for (int i = 0; i < frames; ++i) text += frameLine(12, i + 1) + "\r\n";
        return text;
    };
    const auto full = parseScriptFile(scriptWith(32) + scriptWith(1) + "?\r\n", kIds);
    EXPECT_TRUE(full.endMarker);
    EXPECT_EQ(full.scripts.size(), 2u);
    EXPECT_EQ(full.scripts.at(4000).size(), 32u);

    const auto over = parseScriptFile(scriptWith(33) + scriptWith(1) + "?\r\n", kIds);
    EXPECT_FALSE(over.endMarker);
    ASSERT_EQ(over.scripts.size(), 1u);
    EXPECT_EQ(over.scripts.at(4000).size(), 32u);
}

TEST(ScriptFile, ScriptsBeyondTheRowAreIgnored) {
    std::string text;
    for (int i = 0; i < 6; ++i) text += "1\r\n" + frameLine(12, 1) + "\r\n";
    const auto file = parseScriptFile(text + "?\r\n", kIds);
    EXPECT_EQ(file.scripts.size(), 4u);
    EXPECT_EQ(file.class1.size(), 4u);
}

// Random numbers handed out in order.
struct Draws {
    std::vector<double> values;
    std::size_t used = 0;
    // at() throws once the prepared values run out, so a redraw that asks for more numbers than
    // its case supplies fails the test.
    double operator()() { return values.at(used++); }
};

// The first frame's type decides, and the new type goes to every frame. Below 3 the draw is
// multiplied by 11, cut to a whole number and capped at 10; a result in 4..9 is replaced by 4 plus
// 11 times a second draw. A written type in 4..9 uses that second formula at once, so 0.999 gives
// 14.989 and thus 14. First types 3, 10 and 12 stay and use no draw.
TEST(ScriptFile, FishTypeRedrawByFirstFrame) {
    struct Case {
        std::vector<int> types;
        std::vector<double> draws;
        int expected;  // every frame's type afterwards; -1: unchanged
        std::size_t drawsUsed;
    };
    const Case cases[] = {
        {{1, 12, 3}, {0.5, 0.3}, 7, 2},  // 5.5 -> 5, which lies in 4..9: 7.3 -> 7
        {{0}, {0.5, 0.0}, 4, 2},
        {{1, 12}, {0.95}, 10, 1},  // 10.45 -> 10: kept
        {{2, 5}, {0.3}, 3, 1},
        {{2}, {1.0}, 10, 1},  // a draw of exactly 1 stays within 0 to 10
        {{-3}, {0.1}, 1, 1},
        {{7, 1}, {0.999}, 14, 1},  // written 4..9: one draw from 4 to 14
        {{9}, {1.0}, 14, 1},
        {{3, 1}, {}, -1, 0},
        {{12, 0}, {}, -1, 0},
        {{10}, {}, -1, 0},
    };
    for (const auto& c : cases) {
        std::vector<ScriptFrame> frames;
        for (int t : c.types) frames.push_back(ScriptFrame{true, 1, 1000, t, 0, 0});
        Draws draws{c.draws};
        // Passed by reference so that the count of used numbers ends up in this object and not in
        // a copy.
        replaceFishTypes(frames, std::ref(draws));
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].fishType, c.expected < 0 ? c.types[i] : c.expected)
                << "first type " << c.types[0];
        }
        EXPECT_EQ(draws.used, c.drawsUsed) << "first type " << c.types[0];
    }
}

// Whatever the random edits do, a stored script must have at least one frame and no more than
// kMaxFrames. The fixed seed repeats the same edits on each run.
TEST(ScriptFile, DamagedBytesNeverBreakTheReader) {
    const std::string good =
        crlf({"1", "(1,12,1,1000,5,5)", "(1,12,5,1001,0,0)", "2", "(0,3,2,1500,1,1)", "?"});
    std::mt19937 rng(3);
    const std::string alphabet = "0123456789(),-?\r\n";
    for (int round = 0; round < 3000; ++round) {
        const std::string bytes = damagedCopy(good, alphabet, rng);
        const auto file = parseScriptFile(bytes, kIds);
        for (const auto& [id, frames] : file.scripts) {
            EXPECT_FALSE(frames.empty());
            EXPECT_LE(frames.size(), static_cast<std::size_t>(ScriptFile::kMaxFrames));
        }
    }
}

class FishScriptTest : public TrackTest {};

TEST_F(FishScriptTest, LoadsOnceAndRedrawsTypes) {
    // Script 4000 has two frames of type 1, 4001 is of class 2 with type 12, and 4002 has type 3.
    // Only the type of 4000 is redrawn.
    writeArchive({{"script/script.dat", crlf({"1", frameLine(1, 1), frameLine(1, 2), "2",
                                              frameLine(12, 1), "1", frameLine(3, 1), "?"})}});
    ASSERT_TRUE(FishScript::LoadAllScriptData());
    EXPECT_TRUE(FishScript::loadError().empty());
    ASSERT_EQ(FishScript::m_mapVcScriptFrame.size(), 3u);
    const auto& first = FishScript::m_mapVcScriptFrame.at(4000);
    EXPECT_GE(first[0].fishType, 0);
    EXPECT_LE(first[0].fishType, 14);
    EXPECT_EQ(first[0].fishType, first[1].fishType);
    EXPECT_EQ(FishScript::m_mapVcScriptFrame.at(4001)[0].fishType, 12);
    EXPECT_EQ(FishScript::m_vecRandScriptID.size(), 2u);
    EXPECT_EQ(FishScript::m_vecRandScriptID[0].fishType, 1);  // as written
    ASSERT_EQ(FishScript::m_vecRandScriptID2.size(), 1u);

    // Loaded once: a second load keeps the first draw.
    FishScript::m_mapVcScriptFrame.at(4000)[0].fishType = 99;
    EXPECT_TRUE(FishScript::LoadAllScriptData());
    EXPECT_EQ(FishScript::m_mapVcScriptFrame.at(4000)[0].fishType, 99);

    // The vector starts with one element to show both outcomes: an unknown id leaves it untouched,
    // and a known id replaces its content instead of adding to it.
    std::vector<ScriptFrame> frames = {ScriptFrame{}};
    EXPECT_FALSE(FishScript::GetScriptInfoByID(4003, frames));
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_TRUE(FishScript::GetScriptInfoByID(4002, frames));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].fishType, 3);

    EXPECT_EQ(FishScript(4000).scriptClass(), 1);
    EXPECT_EQ(FishScript(4001).scriptClass(), 2);
    EXPECT_EQ(FishScript(4003).scriptClass(), 0);
    EXPECT_EQ(FishScript(0).scriptClass(), -1);
    EXPECT_EQ(FishScript(-4000).scriptClass(), -1);
}

TEST_F(FishScriptTest, UnusableStoreReportsFailureNamingArchiveAndEntry) {
    struct Case {
        const char* what;
        Entries entries;  // empty: no archive at all
        const char* reason;
    };
    const Case cases[] = {
        {"no archive", {}, "cannot be read"},
        {"no entry", {{"LineUp/LineUp.dat", "?\r\n"}}, "cannot be read"},
        {"no scripts", {{"script/script.dat", crlf({"1", "2", "?"})}}, "holds no scripts"},
        {"only class 2",
         {{"script/script.dat", crlf({"2", frameLine(12, 1), "?"})}},
         "holds no script of class 1"},
    };
    for (const auto& c : cases) {
        // All cases share one folder and the static stores, so both are reset before each case.
        // Removing an archive that is not there is no error.
        clearTrackStores();
        std::filesystem::remove(dir_ / "mimi.zip");
        if (!c.entries.empty()) writeArchive(c.entries);
        EXPECT_FALSE(FishScript::LoadAllScriptData()) << c.what;
        const std::string& error = FishScript::loadError();
        EXPECT_NE(error.find("script/script.dat"), std::string::npos) << error;
        EXPECT_NE(error.find((dir_ / "mimi.zip").string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(FishScriptTest, RequireScriptStoreExitsWithFailureWhenUnusable) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    writeArchive({{"script/script.dat", crlf({"2", frameLine(12, 1), "?"})}});
    // The call runs in a child process, so its exit does not end this test. The threadsafe style
    // starts the test binary afresh for that child.
    EXPECT_EXIT(requireScriptStore(), ::testing::ExitedWithCode(1),
                "reefshot: .*script/script.dat.*no script of class 1");

    clearTrackStores();
    writeArchive({{"script/script.dat", crlf({"1", frameLine(12, 1), "?"})}});
    // With a class 1 script present the call has to return; an exit here would end the whole test
    // program.
    requireScriptStore();
    EXPECT_EQ(FishScript::m_mapVcScriptFrame.size(), 1u);
}

// Records what a group releases.
class RecordingSpawner : public FishGroupSpawner {
  public:
    struct Fish {
        int type, track;
        float x, y;
        bool forward;
    };
    void GroupAddTrackFish(int fishType, bool forward, int trackId, float offsetX,
                           float offsetY) override {
        // The struct keeps the track second and the direction last, unlike the parameters, so the
        // values are reordered to match it.
        fish.push_back({fishType, trackId, offsetX, offsetY, forward});
    }
    std::vector<Fish> fish;
};

TEST_F(FishScriptTest, GroupReleasesFishAtTheirFramesAndFinishes) {
    // Script 4000 has two fish at frame 1 and one at frame 5; 4001 has one at frame 2 and one at
    // frame 0. Both begin with type 12, which the redraw leaves alone, so types can be compared
    // exactly.
    writeArchive({{"script/script.dat", crlf({"1", frameLine(12, 1, 1500, -30, 40),
                                              frameLine(13, 1, 1502), frameLine(14, 5, 1503, 7, -7),
                                              "1", frameLine(12, 2), frameLine(12, 0), "?"})}});
    ASSERT_TRUE(FishScript::LoadAllScriptData());

    RecordingSpawner spawner;
    FishGroup group(spawner, 4000, 0, 0);
    EXPECT_EQ(group.total(), 3);
    EXPECT_TRUE(group.Update());
    ASSERT_EQ(spawner.fish.size(), 2u);
    EXPECT_EQ(spawner.fish[0].type, 12);
    EXPECT_EQ(spawner.fish[0].track, 1500);
    EXPECT_EQ(spawner.fish[0].x, -30.f);
    EXPECT_EQ(spawner.fish[0].y, 40.f);
    EXPECT_TRUE(spawner.fish[0].forward);
    EXPECT_EQ(spawner.fish[1].track, 1502);
    for (int tick = 2; tick <= 4; ++tick) EXPECT_TRUE(group.Update()) << tick;
    EXPECT_EQ(spawner.fish.size(), 2u);
    EXPECT_TRUE(group.Update());
    ASSERT_EQ(spawner.fish.size(), 3u);
    EXPECT_EQ(spawner.fish[2].track, 1503);
    EXPECT_TRUE(group.finished());
    // The update that releases the last fish still returns true; the one after it is the first to
    // return false.
    EXPECT_FALSE(group.Update());
    EXPECT_EQ(spawner.fish.size(), 3u);

    // A frame that is never reached keeps its group alive; an unknown script releases nothing.
    FishGroup stuck(spawner, 4001, 0, 0);
    FishGroup unknown(spawner, 4999, 0, 0);
    EXPECT_EQ(unknown.total(), 0);
    // Counting starts at frame 1, so the fish at frame 0 is never due and stuck stays at 1 of 2.
    // That one fish joins the 3 already recorded, which makes 4.
    for (int tick = 0; tick < 50; ++tick) {
        EXPECT_TRUE(stuck.Update());
        EXPECT_TRUE(unknown.Update());
    }
    EXPECT_EQ(stuck.released(), 1);
    EXPECT_EQ(spawner.fish.size(), 4u);
}

TEST_F(FishScriptTest, CursorHandsOutFramesTickByTick) {
    writeArchive({{"script/script.dat", crlf({"1", frameLine(12, 3, 1000), frameLine(13, 1, 1001),
                                              frameLine(14, 3, 1002), "?"})}});
    ASSERT_TRUE(FishScript::LoadAllScriptData());
    FishScript cursor(4000);
    std::vector<int> counts;
    std::vector<ScriptFrame> frames;
    for (int tick = 1; tick <= 3; ++tick) {
        frames.clear();
        cursor.GetNextFrame(frames);
        counts.push_back(static_cast<int>(frames.size()));
    }
    // Frame 1 has one line, frame 2 none and frame 3 two, although a frame 3 line comes first in
    // the file.
    EXPECT_EQ(counts, (std::vector<int>{1, 0, 2}));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].trackId, 1000);  // file order
    EXPECT_EQ(frames[1].trackId, 1002);

    // From index 2 the next call moves to frame 3 and hands out both of its lines.
    cursor.Reset(4000, 2);
    frames.clear();
    cursor.GetNextFrame(frames);
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_EQ(cursor.frameIndex(), 3);

    FishScript missing(4321);
    missing.GetNextFrame(frames);
    EXPECT_EQ(missing.frameIndex(), 0);
}

}  // namespace
}  // namespace reef::test
