#include "track/fish_track.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/io/random.h"
#include "track/id_rows.h"
#include "track_fixture.h"

namespace reef::test {
namespace {

// A track file with one track per id of the row: the fish types given for the id (type 99
// otherwise) and `points` points whose x is the point's index.
std::string trackFile(std::span<const int> ids, const std::map<int, std::string>& types,
                      const std::map<int, int>& pointCounts = {}) {
    std::string out;
    for (const int id : ids) {
        const auto t = types.find(id);
        out += (t == types.end() ? std::string("99") : t->second) + "\r\n";
        const auto n = pointCounts.find(id);
        const int count = n == pointCounts.end() ? 3 : n->second;
        for (int i = 0; i < count; ++i) {
            out += "(" + std::to_string(i) + "," + std::to_string(id) + ",0)\r\n";
        }
    }
    return out + "?\r\n";
}

class FishTrackTest : public TrackTest {
  protected:
    void SetUp() override {
        TrackTest::SetUp();
        // Type 1 lies on small tracks in and out of the random ranges, two of them excluded.
        writeArchive({
            {"track/small/small.dat",
             trackFile(smallTrackIds(),
                       {{1000, "1,5"}, {1010, "1"}, {2500, "7,1"}, {3001, "1"}, {3517, "1"}},
                       {{1000, 5}, {1001, 25}})},
            {"track/big/big.dat", trackFile(bigTrackIds(), {{4000, "2"}, {4521, "2"}})},
            {"track/task/task.dat", trackFile(taskTrackIds(), {{7000, "3"}, {7507, "3,"}})},
        });
        FishTrack::LoadAllTrackData();
    }

    static std::vector<int> ids(int fishType, int kind) {
        std::vector<int> out = {-5};
        FishTrack::GetTrackIDByFishType(fishType, kind, out);
        return out;
    }

    // The x of every point the cursor hands out until it returns none.
    static std::vector<int> walk(FishTrack& cursor) {
        std::vector<int> xs;
        while (const auto p = cursor.getNextTrackPoint()) {
            xs.push_back(static_cast<int>(p->position.x));
            if (xs.size() > 100) break;
        }
        return xs;
    }
};

TEST_F(FishTrackTest, LoadsEveryStoreOnceFromTheArchive) {
    EXPECT_EQ(FishTrack::m_mapVcSmallTrackPoint.size(), 75u);
    EXPECT_EQ(FishTrack::m_mapVcBigTrackPoint.size(), 44u);
    EXPECT_EQ(FishTrack::m_mapVcTaskTrackPoint.size(), 16u);
    EXPECT_EQ(FishTrack::m_mapVcSmallTrackPoint.at(3517).points[2].position.y, 3517.f);
    EXPECT_EQ(FishTrack::m_mapVcTaskTrackPoint.at(7507).fishTypes, (std::vector<int>{3, 0}));

    // A filled store is not read again, and a re-read keeps the tracks already stored.
    FishTrack::m_mapVcBigTrackPoint.at(4000).fishTypes = {42};
    FishTrack::m_mapVcTaskTrackPoint.erase(7000);
    FishTrack::LoadAllTrackData();
    EXPECT_EQ(FishTrack::m_mapVcBigTrackPoint.at(4000).fishTypes, std::vector<int>{42});
    EXPECT_EQ(FishTrack::m_mapVcTaskTrackPoint.size(), 15u);
    EXPECT_TRUE(FishTrack::initMap("task"));
    EXPECT_TRUE(FishTrack::initMap("big"));
    EXPECT_EQ(FishTrack::m_mapVcTaskTrackPoint.size(), 16u);
    EXPECT_EQ(FishTrack::m_mapVcBigTrackPoint.at(4000).fishTypes, std::vector<int>{42});
    EXPECT_FALSE(FishTrack::initMap("huge"));
}

TEST_F(FishTrackTest, MissingArchiveOrEntryLeavesStoresEmpty) {
    clearTrackStores();
    writeArchive({{"track/big/big.dat", trackFile(bigTrackIds(), {{4000, "2"}})}});
    FishTrack::LoadAllTrackData();
    EXPECT_TRUE(FishTrack::m_mapVcSmallTrackPoint.empty());
    EXPECT_EQ(FishTrack::m_mapVcBigTrackPoint.size(), 44u);
    EXPECT_EQ(FishTrack::GetRandTrackID(1, 1, {}), -1);

    clearTrackStores();
    std::filesystem::remove(dir_ / "mimi.zip");
    FishTrack::LoadAllTrackData();
    EXPECT_TRUE(FishTrack::m_mapVcBigTrackPoint.empty());
    EXPECT_EQ(FishTrack::GetRandTrackID(2, 2, {}), -1);
    FishTrack cursor(4000, true, 2);
    EXPECT_EQ(cursor.kind(), 0);
    EXPECT_EQ(cursor.GetTrackPointSize(), -1);
    EXPECT_FALSE(cursor.getNextTrackPoint());
}

TEST_F(FishTrackTest, KindsChooseStoreRangeAndExclusion) {
    EXPECT_EQ(ids(1, 1), (std::vector<int>{1000, 2500}));        // 1010 excluded, 3001 beyond
    EXPECT_EQ(ids(1, 4), (std::vector<int>{1000, 2500, 3001}));  // 3517 excluded (and the end)
    EXPECT_EQ(ids(2, 2), std::vector<int>{4000});                // 4521 is the range's end
    EXPECT_EQ(ids(3, 3), (std::vector<int>{7000, 7507}));
    EXPECT_EQ(ids(0, 3), std::vector<int>{7507});  // the trailing comma's type 0
    EXPECT_TRUE(ids(1, 0).empty());
    EXPECT_TRUE(ids(1, 5).empty());
    EXPECT_TRUE(ids(1, 2).empty());
    EXPECT_TRUE(ids(42, 4).empty());
}

TEST_F(FishTrackTest, RangeEndsAreStoredTracksNotValues) {
    // Without the end track 3000 the kind-1 range runs to the end of the small store.
    FishTrack::m_mapVcSmallTrackPoint.erase(3000);
    EXPECT_EQ(ids(1, 1), (std::vector<int>{1000, 2500, 3001}));
    // Without the first track 1000 the range is empty, though 2500 still allows type 1.
    FishTrack::m_mapVcSmallTrackPoint.erase(1000);
    EXPECT_TRUE(ids(1, 1).empty());
    EXPECT_TRUE(ids(1, 4).empty());
}

TEST_F(FishTrackTest, RandTrackIdDrawsOnlyFromTheRemainingCandidates) {
    EXPECT_EQ(FishTrack::GetRandTrackID(1, 4, {1000, 2500, 3001}), -1);
    EXPECT_EQ(FishTrack::GetRandTrackID(42, 4, {}), -1);

    engine::seedRand48(11);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(FishTrack::GetRandTrackID(1, 4, {2500, 77}));
    EXPECT_EQ(seen, (std::set<int>{1000, 3001}));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(FishTrack::GetRandTrackID(1, 4, {1000, 3001}), 2500);
}

TEST_F(FishTrackTest, CursorWalksForwardAndBackwardWithoutPointZero) {
    FishTrack forward(1000, true, 4);
    EXPECT_EQ(forward.kind(), 4);
    EXPECT_EQ(forward.GetTrackPointSize(), 5);
    EXPECT_EQ(walk(forward), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(forward.getNextTrackPoint());
    EXPECT_EQ(forward.pointIndex(), 6);  // the index moves on even without a point

    FishTrack backward(1000, false, 1);
    EXPECT_EQ(backward.pointIndex(), 5);
    EXPECT_EQ(walk(backward), (std::vector<int>{4, 3, 2, 1}));

    backward.Reset(1001, true, 4);
    StaticFunc::isJiaSu = true;
    EXPECT_EQ(walk(backward), (std::vector<int>{10, 20}));
    backward.Reset(1001, false, 4);
    EXPECT_EQ(walk(backward), (std::vector<int>{15, 5}));
}

TEST_F(FishTrackTest, ResetKeepsTheKindOnlyWhenItsStoreHoldsTheId) {
    struct Case {
        int id, kind, expectedKind;
    };
    const Case cases[] = {
        {1000, 2, 0},  // small id asked of the big store
        {3001, 1, 1},  // outside kind 1's random range, but in its store
        {4521, 2, 2}, {7000, 3, 3}, {7000, 4, 0}, {1000, 0, 0}, {1000, 7, 0}, {999, 1, 0},
    };
    for (const auto& c : cases) {
        FishTrack cursor(c.id, true, c.kind);
        EXPECT_EQ(cursor.kind(), c.expectedKind) << c.id << " kind " << c.kind;
        EXPECT_EQ(cursor.trackId(), c.id);
        EXPECT_EQ(cursor.GetTrackPointSize(), c.expectedKind ? 3 : -1) << c.id;
        EXPECT_EQ(cursor.getNextTrackPoint().has_value(), c.expectedKind != 0) << c.id;
    }
}

}  // namespace
}  // namespace reef::test
