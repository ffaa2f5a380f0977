// The movement data of the generated app package, read through the game's own loaders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/res/files.h"
#include "track/id_rows.h"
#include "track/lineup_file.h"
#include "track/script_file.h"
#include "track/track_file.h"
#include "track_fixture.h"

namespace reef::test {
namespace {

class PackageArchiveTest : public TrackTest {
  protected:
    void SetUp() override {
        TrackTest::SetUp();
        const char* package = std::getenv("REEFSHOT_PACKAGE");
        ASSERT_NE(package, nullptr) << "REEFSHOT_PACKAGE is not set";
        const std::filesystem::path archive = std::filesystem::path(package) / "mimi.zip";
        ASSERT_TRUE(std::filesystem::exists(archive)) << archive << " is missing";
        // The game reads its copy in the writable folder.
        std::filesystem::copy_file(archive, dir_ / "mimi.zip");
    }

    static std::string entry(const char* name) {
        auto bytes = engine::Files::get().readZipMember(
            (engine::Files::get().writableDir() / "mimi.zip").string(), name);
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. A
        // missing entry is reported by name and then read as empty text.
        EXPECT_TRUE(bytes.has_value()) << name;
        return bytes.value_or("");
    }

    // The map gives its ids in ascending order, so a comparison with an id row holds only if the
    // row is ascending too.
    static std::vector<int> keys(const std::map<int, VectorTrackInfo>& store) {
        std::vector<int> ids;
        for (const auto& [id, track] : store) ids.push_back(id);
        return ids;
    }
};

TEST_F(PackageArchiveTest, FilesFollowTheirFormatsToTheEndMarker) {
    struct File {
        const char* name;
        std::span<const int> ids;
    };
    for (const File& f :
         {File{"track/small/small.dat", smallTrackIds()}, File{"track/big/big.dat", bigTrackIds()},
          File{"track/task/task.dat", taskTrackIds()}}) {
        const auto parsed = parseTrackFile(entry(f.name), f.ids);
        EXPECT_TRUE(parsed.endMarker) << f.name;
        EXPECT_EQ(parsed.damage, "") << f.name;
        // As many tracks as ids means that no id was used up by a header without points.
        EXPECT_EQ(parsed.tracks.size(), f.ids.size()) << f.name;
    }
    const auto scripts = parseScriptFile(entry("script/script.dat"), scriptIds());
    // This also rules out a script with too many frames, since a 33rd frame line ends the read
    // before the marker.
    EXPECT_TRUE(scripts.endMarker);
    const auto lineups = parseLineupFile(entry("LineUp/LineUp.dat"));
    EXPECT_TRUE(lineups.endMarker);
    EXPECT_EQ(lineups.damage, "");
}

TEST_F(PackageArchiveTest, LoadsEveryTrackScriptAndLineup) {
    FishTrack::LoadAllTrackData();
    const auto row = [](std::span<const int> ids) {
        return std::vector<int>(ids.begin(), ids.end());
    };
    EXPECT_EQ(keys(FishTrack::m_mapVcSmallTrackPoint), row(smallTrackIds()));
    EXPECT_EQ(keys(FishTrack::m_mapVcBigTrackPoint), row(bigTrackIds()));
    EXPECT_EQ(keys(FishTrack::m_mapVcTaskTrackPoint), row(taskTrackIds()));
    // The plain numbers catch a change made to the id rows and the data together, which the
    // comparisons above would let through.
    EXPECT_EQ(FishTrack::m_mapVcSmallTrackPoint.size(), 75u);
    EXPECT_EQ(FishTrack::m_mapVcBigTrackPoint.size(), 44u);
    EXPECT_EQ(FishTrack::m_mapVcTaskTrackPoint.size(), 16u);

    ASSERT_TRUE(FishScript::LoadAllScriptData()) << FishScript::loadError();
    EXPECT_EQ(FishScript::m_mapVcScriptFrame.size(), 285u);
    for (const auto& [id, frames] : FishScript::m_mapVcScriptFrame) {
        for (const ScriptFrame& f : frames) {
            // A group counts from 1, so a fish written at frame 0 would never be released and its
            // group would never finish.
            EXPECT_GE(f.frame, 1) << "script " << id;
            // Group fish walk small tracks by id.
            EXPECT_EQ(FishTrack::m_mapVcSmallTrackPoint.count(f.trackId), 1u)
                << "script " << id << " track " << f.trackId;
        }
    }

    ASSERT_TRUE(FishLineup::LoadAllFishLieupData());
    EXPECT_FALSE(FishLineup::m_mapVCFishInLineup.empty());
    for (const auto& [number, lineup] : FishLineup::m_mapVCFishInLineup) {
        for (const FishInLineup& e : lineup.entries) {
            // A group made for an unknown script releases nothing and never finishes, so each
            // script a lineup names has to be stored.
            EXPECT_EQ(FishScript::m_mapVcScriptFrame.count(e.scriptId), 1u)
                << "lineup " << number << " script " << e.scriptId;
        }
    }
}

TEST_F(PackageArchiveTest, EverySpawnedFishTypeFindsATrack) {
    FishTrack::LoadAllTrackData();
    // The kinds the fish take by type: 0 to 4 kind 4, 5 to 14 kind 1, 15 and above kind 2.
    // Plates and bosses ask with their type capped at 24.
    for (int type = 0; type <= 24; ++type) {
        const int kind = type <= 4 ? 4 : type <= 14 ? 1 : 2;
        std::vector<int> ids;
        FishTrack::GetTrackIDByFishType(type, kind, ids);
        // With no candidate GetRandTrackID returns -1, which would leave a fish of this type
        // without a track.
        EXPECT_FALSE(ids.empty()) << "fish type " << type << " kind " << kind;
    }
}

}  // namespace
}  // namespace reef::test
