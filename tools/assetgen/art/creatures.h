#pragma once
// The geometry of every fish, plate and boss picture: the one source for the art and for the
// tables the game reads ("scene/fishinfo.plist" for fish and plates, "gameinfo.plist" for
// bosses). Pictures face up; lengths are pixels of the picture, y up as the game measures.

#include <vector>

namespace assetgen {

struct Circle {
    int x, y, r;
};

// The body outline seen from above: half widths along the length, nose at the top. The art
// fills this outline; the collision circles are fitted inside it.
struct Body {
    double rx, ry;          // half width at the widest point, half length
    double cy;              // centre above the picture's middle (negative: below)
    double widest = 0.4;    // where the body is widest, 0 = nose, 1 = tail end
    double nose = 0.5;      // roundness of the head: 0.5 elliptic, higher blunter, lower pointed
    double tail_end = 0.3;  // width at the tail end, fraction of rx
};
// Half width (fraction of rx) at t along the body, t = 0 at the nose, 1 at the tail end.
double body_profile(const Body& b, double t);

struct FishArt {
    int type;
    int width, height;  // the picture, "weight%d" and "height%d"
    int frames;         // swimming animation frames, "fish_%d_num"; 1 for still pictures
    Body body;
    // "yuanxin%d_%d_x/y/r": centre relative to the picture's middle, y up; "yuanNum%d" = size.
    std::vector<Circle> circles;
};

struct BossArt {
    int room;  // 1..12
    int type;  // 61 + 2 * room, the key number in the text table
    int width, height;
    int frames;  // "fish_%d_num" of the type; pictures "boss%d (1..frames).png"
    Body body;
    // "Dian%dx%d", "Dian%dy%d", "Radius%d_%d": centre from the picture's bottom-left corner,
    // y up; "QuanNum%d" = size.
    std::vector<Circle> circles;
};

// Ordinary fish 0..24, the room fish 25..36 other than 30..32 (pictures "fish_24_%d_0.png" with
// %d = type - 24), and the plates 30..32 ("fish_sp_%dbg.png" with %d = type - 29). The room fish
// of rooms 6..8 share their numbers with the plates and therefore use the plates' entries.
const std::vector<FishArt>& fish_arts();
// Throws std::out_of_range for a type without art.
const FishArt& fish_art(int type);
// Rooms 1..12.
const std::vector<BossArt>& boss_arts();
const BossArt& boss_art(int room);

}  // namespace assetgen
