// The generated track archive, read the way the game reads it: the engine's zip reader, then the
// track, script and lineup loaders on a copy in a fresh writable folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "data_package.h"
#include "engine/res/files.h"
#include "support/track_stores.h"
#include "track/fish_lineup.h"
#include "track/fish_script.h"
#include "track/fish_track.h"
#include "track/id_rows.h"
#include "track/lineup_file.h"
#include "track/script_file.h"
#include "track/track_file.h"

namespace reef::test {
namespace {

// Compares what the engine's loaders make of the archive with the rules that keep fish moving
// well: hidden ends, even steps, true headings, sensible durations, and scripts and lineups that
// refer to stored ids. SetUpTestSuite copies mimi.zip, points Files at the copy and fills the
// static track, script and lineup stores, which the tests then read without changing. Two tests go
// back to the zip entries and examine their text or run the parsers on it. kTick is the seconds
// that one track point or lineup frame lasts in these checks, so 500 points take 14 s.
constexpr double kTick = 0.028;
constexpr float kW = 1024, kH = 768;

const char* const kEntries[] = {"track/small/small.dat", "track/big/big.dat", "track/task/task.dat",
                                "script/script.dat", "LineUp/LineUp.dat"};

// The edges count as on screen, so a point has to lie beyond them to pass as hidden.
bool onScreen(engine::Vec2 p) { return p.x >= 0 && p.x <= kW && p.y >= 0 && p.y <= kH; }

// The track kind a fish type asks for.
int kindOf(int type) { return type <= 4 ? 4 : type <= 14 ? 1 : 2; }

// The game loads the archive from its copy in the writable folder; the stores are loaded once
// for all tests of this suite.
class GeneratedArchive : public PackageTest {
  protected:
    // Runs once, before the first test of the suite. The writable folder has to be set before the
    // loaders run, and the stores are cleared so that tracks left by another suite in the same
    // process do not mix in. The script and lineup results are kept for the tests that assert
    // them.
    static void SetUpTestSuite() {
        dir_ = makeTempFolder("reef_archive");
        ASSERT_FALSE(dir_.empty());
        std::filesystem::copy_file(packageDir() / "mimi.zip", dir_ / "mimi.zip");
        engine::Files::get().setWritableDir(dir_);
        clearTrackStores();
        FishTrack::LoadAllTrackData();
        scriptsLoaded_ = FishScript::LoadAllScriptData();
        lineupsLoaded_ = FishLineup::LoadAllFishLieupData();
    }
    static void TearDownTestSuite() {
        clearTrackStores();
        removeTempFolder(dir_);
    }

    // Kinds 1 and 4 both fall through to the small tracks. The result refers to the engine's own
    // store, not a copy.
    static std::map<int, VectorTrackInfo>& store(int kind) {
        return kind == 2   ? FishTrack::m_mapVcBigTrackPoint
               : kind == 3 ? FishTrack::m_mapVcTaskTrackPoint
                           : FishTrack::m_mapVcSmallTrackPoint;
    }

    static inline std::filesystem::path dir_;
    static inline bool scriptsLoaded_ = false;
    static inline bool lineupsLoaded_ = false;
};

TEST_F(GeneratedArchive, EngineZipReaderFindsEveryEntryAsCrLfTextEndingInTheEndMarker) {
    for (const char* entry : kEntries) {
        SCOPED_TRACE(entry);
        const auto text = engine::Files::get().readZipMember("mimi.zip", entry);
        ASSERT_TRUE(text.has_value());
        // Ensures that the substr from size - 3 below starts inside the text.
        ASSERT_GT(text->size(), 10u);
        EXPECT_EQ(text->substr(text->size() - 3), "?\r\n");
        // Every LF ends a CR LF line and no line is blank: a blank line would end the reading.
        size_t lines = 0;
        for (size_t at = text->find('\n'); at != std::string::npos; at = text->find('\n', at + 1)) {
            ++lines;
            // A blank line shows as a line feed two places back: in "a\r\n\r\n" the second one is
            // at 4 and the first at 2. Hence at must be at least 2, which also rules out a blank
            // first line.
            ASSERT_GE(at, 2u);
            ASSERT_EQ((*text)[at - 1], '\r') << "line " << lines;
            ASSERT_NE((*text)[at - 2], '\n') << "blank line " << lines;
        }
        EXPECT_EQ(text->find(",\r"), std::string::npos) << "a trailing comma adds a fish type 0";
    }
}

// Each file is read to its end marker: no stray or blank line cuts it short, no field is too long.
TEST_F(GeneratedArchive, EveryFileReadsToItsEndMarkerUndamaged) {
    auto entry = [](const char* name) {
        return engine::Files::get().readZipMember("mimi.zip", name).value_or("");
    };
    const std::pair<const char*, std::span<const int>> tracks[] = {
        {"track/small/small.dat", smallTrackIds()},
        {"track/big/big.dat", bigTrackIds()},
        {"track/task/task.dat", taskTrackIds()}};
    for (const auto& [name, ids] : tracks) {
        const TrackFile f = parseTrackFile(entry(name), ids);
        EXPECT_TRUE(f.endMarker) << name;
        EXPECT_EQ(f.damage, "") << name;
        EXPECT_EQ(f.tracks.size(), ids.size()) << name;
    }
    EXPECT_TRUE(parseScriptFile(entry("script/script.dat"), scriptIds()).endMarker);
    const LineupFile l = parseLineupFile(entry("LineUp/LineUp.dat"));
    EXPECT_TRUE(l.endMarker);
    EXPECT_EQ(l.damage, "");
}

TEST_F(GeneratedArchive, TrackStoresHoldEveryIdOfTheirRows) {
    const std::pair<int, std::span<const int>> rows[] = {
        {1, smallTrackIds()}, {2, bigTrackIds()}, {3, taskTrackIds()}};
    for (const auto& [kind, ids] : rows) {
        SCOPED_TRACE(kind);
        std::vector<int> stored;
        // The map hands out ids in ascending order, so the expected row is sorted to match. An id
        // listed twice in the row would fail too, as the store holds it once.
        for (const auto& [id, track] : store(kind)) stored.push_back(id);
        std::vector<int> expected(ids.begin(), ids.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(stored, expected);
    }
    EXPECT_EQ(FishTrack::m_mapVcSmallTrackPoint.size(), 75u);
    EXPECT_EQ(FishTrack::m_mapVcBigTrackPoint.size(), 44u);
    EXPECT_EQ(FishTrack::m_mapVcTaskTrackPoint.size(), 16u);
}

// With recently used tracks excluded for a while, a type needs several tracks of its kind.
TEST_F(GeneratedArchive, EveryFishTypeFindsSeveralTracksOfItsKind) {
    std::vector<int> ids;
    for (int type = 0; type <= 24; ++type) {
        FishTrack::GetTrackIDByFishType(type, kindOf(type), ids);
        EXPECT_GE(ids.size(), 8u) << "fish type " << type;
        // The script test below demands excluded tracks for formations, so the choice by fish type
        // must not offer one.
        for (int id : ids) EXPECT_FALSE(isExcludedTrack(id)) << id;
    }
    // Schools draw types 0 to 6 on kind 4.
    for (int type = 0; type <= 6; ++type) {
        // Types 5 and 6 get kind 1 from kindOf, so the loop above does not cover them on kind 4.
        FishTrack::GetTrackIDByFishType(type, 4, ids);
        EXPECT_GE(ids.size(), 8u) << "school type " << type;
    }
}

// Fish walk from point 1 to the last point: both must be off screen, the middle on it, at a
// steady pace, turning smoothly, heading along the direction of travel.
TEST_F(GeneratedArchive, TracksEnterAndLeaveTheScreenSmoothlyWithMatchingHeadings) {
    for (int kind : {1, 2, 3}) {
        for (const auto& [id, track] : store(kind)) {
            SCOPED_TRACE(id);
            const auto& pts = track.points;
            ASSERT_GE(pts.size(), 100u);
            EXPECT_FALSE(onScreen(pts[1].position));
            EXPECT_FALSE(onScreen(pts.back().position));
            const auto on = std::count_if(pts.begin(), pts.end(),
                                          [](const TrackPoint& p) { return onScreen(p.position); });
            EXPECT_GT(on, static_cast<long>(pts.size() / 3));
            for (size_t i = 1; i < pts.size(); ++i) {
                const auto d = pts[i].position - pts[i - 1].position;
                ASSERT_LE(std::hypot(d.x, d.y), 8.0) << "jump at point " << i;
                double turn = std::fabs(pts[i].angle - pts[i - 1].angle);
                // Angles wrap at 360: from 359 to 1 the plain difference is 358, the real turn 2.
                turn = std::min(turn, 360 - turn);
                ASSERT_LE(turn, 3.0) << "sharp turn at point " << i;
            }
            // Measures direction across 20 steps around i, which evens out single steps; the
            // bounds keep i - 10 and i + 10 inside the track.
            for (size_t i = 10; i + 10 < pts.size(); i += 10) {
                const auto d = pts[i + 10].position - pts[i - 10].position;
                // x comes first in atan2, so 0 degrees points along +y and 90 along +x. The result
                // runs from -180 to 180: a travel of -90 against an angle of 270 differs by 360,
                // which the min below turns into 0.
                const double travel = std::atan2(d.x, d.y) * 180 / std::numbers::pi;
                double diff = std::fabs(travel - pts[i].angle);
                diff = std::min(diff, 360 - diff);
                ASSERT_LE(diff, 6.0) << "heading off the direction of travel at point " << i;
            }
        }
    }
}

TEST_F(GeneratedArchive, SmallFishCrossInTenToTwentySecondsAndBigFishSlower) {
    double smallSum = 0, bigSum = 0;
    for (const auto& [id, track] : FishTrack::m_mapVcSmallTrackPoint) {
        const double s = track.points.size() * kTick;
        EXPECT_GE(s, 10.0) << id;
        EXPECT_LE(s, 27.0) << id;
        // Excluded tracks may take up to 27 s; the others must stay within 20.
        if (!isExcludedTrack(id)) {
            EXPECT_LE(s, 20.0) << id;
        }
        smallSum += s;
    }
    for (const auto& [id, track] : FishTrack::m_mapVcBigTrackPoint) {
        const double s = track.points.size() * kTick;
        EXPECT_GE(s, 20.0) << id;
        EXPECT_LE(s, 40.0) << id;
        bigSum += s;
    }
    // 44 and 75 are the store sizes checked above, so this compares averages: if small tracks
    // average 15 s, big ones must average more than 20 s.
    EXPECT_GT(bigSum / 44, smallSum / 75 + 5);
}

TEST_F(GeneratedArchive, ScriptsLoadWithBothClassesAndWalkSmallTracksInFormation) {
    ASSERT_TRUE(scriptsLoaded_);
    EXPECT_EQ(FishScript::m_mapVcScriptFrame.size(), 285u);
    EXPECT_FALSE(FishScript::m_vecRandScriptID.empty());
    EXPECT_FALSE(FishScript::m_vecRandScriptID2.empty());
    std::vector<int> row(scriptIds().begin(), scriptIds().end());
    std::vector<int> stored;
    for (const auto& [id, frames] : FishScript::m_mapVcScriptFrame) stored.push_back(id);
    // stored is ascending because it comes from a map, and row is not sorted here, so scriptIds()
    // must itself be in ascending order.
    EXPECT_EQ(stored, row);
    size_t shapes = 0;
    for (const auto& [id, frames] : FishScript::m_mapVcScriptFrame) {
        SCOPED_TRACE(id);
        ASSERT_FALSE(frames.empty());
        ASSERT_LE(frames.size(), 32u);
        // A script counts as a shape once two of its fish have different offsets.
        std::set<std::pair<int, int>> offsets;
        for (const auto& f : frames) {
            EXPECT_GE(f.frame, 1);
            const auto it = FishTrack::m_mapVcSmallTrackPoint.find(f.trackId);
            // Fatal, because the iterator is dereferenced below.
            ASSERT_NE(it, FishTrack::m_mapVcSmallTrackPoint.end()) << "track " << f.trackId;
            EXPECT_TRUE(isExcludedTrack(f.trackId)) << "formations keep off the random tracks";
            // Shifted by its offset the fish still enters and leaves off screen.
            const engine::Vec2 off(static_cast<float>(f.offsetX), static_cast<float>(f.offsetY));
            EXPECT_FALSE(onScreen(it->second.points[1].position + off));
            EXPECT_FALSE(onScreen(it->second.points.back().position + off));
            const auto& pts = it->second.points;
            EXPECT_TRUE(std::any_of(pts.begin(), pts.end(), [&](const TrackPoint& p) {
                return onScreen(p.position + off);
            })) << "a member that never shows";
            EXPECT_TRUE((f.fishType >= 0 && f.fishType <= 24) || f.fishType == 25) << f.fishType;
            offsets.insert({f.offsetX, f.offsetY});
        }
        if (offsets.size() > 1) ++shapes;
    }
    EXPECT_GT(shapes, 200u) << "most scripts spread their fish into a shape";
}

TEST_F(GeneratedArchive, LineupsAreSixOrMoreTidesOfOneToTwoMinutesOfStoredScripts) {
    ASSERT_TRUE(lineupsLoaded_);
    const auto& lineups = FishLineup::m_mapVCFishInLineup;
    EXPECT_GE(lineups.size(), 6u);
    for (const auto& [number, l] : lineups) {
        SCOPED_TRACE(number);
        // The playing time leaves out the last kEndLead frames: 3000 frames before them last 84 s.
        // The limits allow roughly 2143 to 4285.
        const double seconds = (l.endFrame - FishLineup::kEndLead) * kTick;
        EXPECT_GE(seconds, 60.0);
        EXPECT_LE(seconds, 120.0);
        ASSERT_GT(l.startFrame, 0);
        ASSERT_FALSE(l.entries.empty());
        for (const auto& e : l.entries) {
            EXPECT_TRUE(FishScript::m_mapVcScriptFrame.count(e.scriptId)) << e.scriptId;
            // An entry may start at startFrame itself, but must come before endFrame - kEndLead.
            EXPECT_GE(e.frame, l.startFrame);
            EXPECT_LT(e.frame, l.endFrame - FishLineup::kEndLead) << "would never start";
        }
    }
}

}  // namespace
}  // namespace reef::test
