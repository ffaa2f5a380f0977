/*
 * Checks how parseTrackFile turns text into tracks. A header line of fish types opens a track and
 * takes the next id of the row, the point lines after it fill that track, and a line with ? ends
 * the file. The first tests vary a single line, the middle ones cover the ids and the ways reading
 * can end, and the last ones go past the size limits and feed randomly damaged text. The parser
 * gets its text and ids as arguments, so no archive or shared store is involved.
 */
#include "track/track_file.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "track_fixture.h"

namespace reef::test {
namespace {

constexpr std::array<int, 3> kIds = {10, 11, 12};

struct HeaderCase {
    // Holds the CR itself so that a case can leave it out; the test adds only the LF.
    std::string line;
    std::vector<int> types;
};

TEST(TrackFile, HeaderLineGivesFishTypes) {
    const HeaderCase cases[] = {
        {"3,4,5\r", {3, 4, 5}},
        {"3,4,\r", {3, 4, 0}},  // a comma before the CR adds type 0
        {"17\r", {17}},
        {"3,4,5", {3, 4}},  // no CR: the last field has no terminator and is dropped
        {"2, 8 ,x9\r", {2, 8, 0}},
    };
    for (const auto& c : cases) {
        // The point line is needed because a header without points stores no track. In the last
        // case the spaces around 8 are ignored and x9 reads as 0.
        const auto file = parseTrackFile(c.line + "\n(1,2,3)\r\n?\r\n", kIds);
        ASSERT_EQ(file.tracks.count(10), 1u) << c.line;
        EXPECT_EQ(file.tracks.at(10).fishTypes, c.types) << c.line;
    }
}

struct PointCase {
    std::string line;
    float x, y;
    double angle;
};

TEST(TrackFile, PointLineGivesPositionAndHeading) {
    const PointCase cases[] = {
        {"(100,200,45.5)\r", 100, 200, 45.5},
        {"(100.7,200,45)\r", 100, 200, 45},       // positions are read as integers
        {"(-5,7,-90.25,99,1)\r", -5, 7, -90.25},  // fields after the third are ignored
        {"(1,2)\r", 1, 2, 0},                     // a missing heading stays 0
        {"(1,2,33.5)", 1, 2, 0},                  // without CR the heading is not terminated
    };
    for (const auto& c : cases) {
        const auto file = parseTrackFile("1\r\n" + c.line + "\n?\r\n", kIds);
        ASSERT_EQ(file.tracks.count(10), 1u) << c.line;
        ASSERT_EQ(file.tracks.at(10).points.size(), 1u) << c.line;
        const TrackPoint& p = file.tracks.at(10).points[0];
        EXPECT_EQ(p.position.x, c.x) << c.line;
        EXPECT_EQ(p.position.y, c.y) << c.line;
        EXPECT_DOUBLE_EQ(p.angle, c.angle) << c.line;
    }
}

TEST(TrackFile, TracksTakeIdsByHeaderCount) {
    // The second header has no points: its id is used up and nothing is stored under it.
    const auto file =
        parseTrackFile(crlf({"1,2", "(0,0,0)", "(5,5,90)", "3", "4", "(9,9,9)", "?"}), kIds);
    EXPECT_TRUE(file.endMarker);
    EXPECT_TRUE(file.damage.empty());
    ASSERT_EQ(file.tracks.size(), 2u);
    EXPECT_EQ(file.tracks.at(10).points.size(), 2u);
    EXPECT_EQ(file.tracks.count(11), 0u);
    // Headers are counted, not stored tracks, so the third header gets 12 although nothing is
    // stored under 11.
    EXPECT_EQ(file.tracks.at(12).fishTypes, std::vector<int>{4});
}

TEST(TrackFile, ReadingEndsAtBlankCrLfLineOrForeignLine) {
    // A blank CR LF line still holds its CR, so it is not skipped: it ends the file.
    const auto blank = parseTrackFile(crlf({"1", "(0,0,0)", "", "2", "(1,1,1)", "?"}), kIds);
    EXPECT_EQ(blank.tracks.size(), 1u);
    EXPECT_EQ(blank.tracks.count(10), 1u);
    EXPECT_FALSE(blank.endMarker);

    // Bare LF blank lines are skipped.
    const auto lf = parseTrackFile("1\r\n(0,0,0)\r\n\n\n2\r\n(1,1,1)\r\n?\r\n", kIds);
    EXPECT_EQ(lf.tracks.size(), 2u);
    EXPECT_TRUE(lf.endMarker);

    // The x line is neither a header nor a point line, so reading stops there and the track after
    // it is lost.
    const auto foreign = parseTrackFile(crlf({"1", "(0,0,0)", "x", "2", "(1,1,1)", "?"}), kIds);
    EXPECT_EQ(foreign.tracks.size(), 1u);

    // "?" right after a point line ends the file; nothing after it is read.
    const auto early = parseTrackFile(crlf({"1", "(0,0,0)", "?", "2", "(1,1,1)"}), kIds);
    EXPECT_EQ(early.tracks.size(), 1u);
    EXPECT_TRUE(early.endMarker);
}

TEST(TrackFile, TracksBeyondTheIdRowAreIgnored) {
    const auto file = parseTrackFile(
        crlf({"1", "(0,0,0)", "2", "(0,0,0)", "3", "(0,0,0)", "4", "(0,0,0)", "?"}), kIds);
    EXPECT_EQ(file.tracks.size(), 3u);
    EXPECT_EQ(file.tracks.rbegin()->first, 12);
}

TEST(TrackFile, DamageStopsReadingAndKeepsWhatCameBefore) {
    // One character over the limit counts as damage, while a field of exactly the limit still
    // reads.
    const std::string longField(TrackFile::kMaxFieldLength + 1, '7');
    const std::string okField(TrackFile::kMaxFieldLength, '7');

    const auto ok = parseTrackFile(crlf({"1", "(" + okField + ",0,0)", "?"}), kIds);
    EXPECT_TRUE(ok.damage.empty());
    EXPECT_EQ(ok.tracks.size(), 1u);

    // The damage lies in the second point of the second track: that track keeps its first point,
    // and the third track is not read.
    const auto longPoint = parseTrackFile(
        crlf({"1", "(0,0,0)", "2", "(1,1,1)", "(1," + longField + ",1)", "3", "(0,0,0)", "?"}),
        kIds);
    EXPECT_FALSE(longPoint.damage.empty());
    ASSERT_EQ(longPoint.tracks.size(), 2u);
    EXPECT_EQ(longPoint.tracks.at(11).points.size(), 1u);

    const auto longHeader = parseTrackFile(crlf({"1", "(0,0,0)", longField, "(0,0,0)", "?"}), kIds);
    EXPECT_FALSE(longHeader.damage.empty());
    EXPECT_EQ(longHeader.tracks.size(), 1u);

    std::string manyTypes;
    // Counting up to and including the limit writes one type too many. A damaged header stores no
    // track, even though a good point line follows.
    for (std::size_t i = 0; i <= TrackFile::kMaxFishTypes; ++i) manyTypes += "1,";
    const auto types = parseTrackFile(crlf({manyTypes, "(0,0,0)", "?"}), kIds);
    EXPECT_FALSE(types.damage.empty());
    EXPECT_TRUE(types.tracks.empty());

    std::string manyPoints = "1\r\n";
    // Again one line more than the limit, but here the track stays and keeps the points up to the
    // limit.
    for (std::size_t i = 0; i <= TrackFile::kMaxPoints; ++i) manyPoints += "(1,1,1)\r\n";
    const auto points = parseTrackFile(manyPoints + "?\r\n", kIds);
    EXPECT_FALSE(points.damage.empty());
    ASSERT_EQ(points.tracks.size(), 1u);
    EXPECT_EQ(points.tracks.at(10).points.size(), TrackFile::kMaxPoints);
}

TEST(TrackFile, DamagedBytesNeverBreakTheReader) {
    const std::string good = crlf({"1,2,3", "(10,20,30.5)", "(11,21,31)", "4,", "(0,0,0)", "?"});
    std::mt19937 rng(7);
    const std::string alphabet = "0123456789(),-.?\r\n{}x";
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = good;
        // Each round makes one to six edits: overwrite a character, delete up to four, or insert
        // up to 60 copies of one digit, since the first ten characters of the alphabet are the
        // digits.
        const int edits = 1 + static_cast<int>(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = rng() % bytes.size();
            switch (rng() % 3) {
                case 0:
                    bytes[at] = alphabet[rng() % alphabet.size()];
                    break;
                case 1:
                    bytes.erase(at, 1 + rng() % 4);
                    break;
                default:
                    bytes.insert(at, std::string(1 + rng() % 60, alphabet[rng() % 10]));
                    break;
            }
            // The next edit takes a remainder by the text's size, which must not be 0.
            if (bytes.empty()) bytes = "?";
        }
        const auto file = parseTrackFile(bytes, kIds);
        for (const auto& [id, track] : file.tracks) {
            // Whatever the damage, a stored track has at least one point and an id from the row.
            EXPECT_FALSE(track.points.empty());
            EXPECT_NE(std::find(kIds.begin(), kIds.end(), id), kIds.end());
        }
    }
}

}  // namespace
}  // namespace reef::test
