#pragma once
// The fish tracks of the track archive: three stores (small, big, task), each track a list of the
// fish types allowed on it and one point per 0.028-s movement tick. Every track starts and ends
// outside the 1024 x 768 design screen; the heading at a point is the clockwise angle from up of
// the direction of travel, because the art faces up at rotation 0.

#include <string>
#include <vector>

namespace assetgen::data {

inline constexpr double kTickSeconds = 0.028;
inline constexpr int kScreenW = 1024;
inline constexpr int kScreenH = 768;

struct TrackPoint {
    int x = 0, y = 0;
    double angle = 0;  // degrees, clockwise from up
};

struct Track {
    int id = 0;
    std::vector<int> fish_types;
    std::vector<TrackPoint> points;
};

// The tracks of each store, in the order of the game's id rows (track/id_rows.h); the small
// tracks the game keeps from random fish are the tide formations' paths. Built once, then shared
// (thread-safe).
const std::vector<Track>& small_tracks();
const std::vector<Track>& big_tracks();
const std::vector<Track>& task_tracks();

// Unit direction of travel at the start of a small track (for laying out formations).
struct Direction {
    double x, y;
};
Direction start_direction(int small_track_id);

// The text of one track file: CR LF lines, a header of fish types per track, "(x,y,angle)" point
// lines, and the closing "?" line.
std::string track_file_text(const std::vector<Track>& tracks);

}  // namespace assetgen::data
