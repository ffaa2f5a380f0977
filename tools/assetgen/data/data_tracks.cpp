/*
 * Turns track ids into paths for fish to swim across the screen and writes them out as text. A
 * path starts as a curve over t from 0 to 1, and walk() resamples it into one point per tick with
 * a heading. Random paths are redrawn until usable() accepts them, with a generator seeded from
 * the id alone, so no track depends on another. The three lists are built on first use and kept.
 * Heights grow upwards, and headings are degrees from straight up, turning towards the right.
 */
#include "data/data_tracks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "track/id_rows.h"

namespace assetgen::data {
namespace {

struct Vec {
    double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
double length(Vec a) { return std::hypot(a.x, a.y); }

using Curve = std::function<Vec(double)>;  // t in [0, 1]

// Own generator so the tracks never depend on the standard library's distributions.
class Rand {
  public:
    explicit Rand(std::uint64_t seed) : s_(seed * 0x9e3779b97f4a7c15ull + 0x632be59bd9b4e019ull) {}
    double uniform() {
        // Every draw moves the state, so adding or dropping one anywhere shifts what later code
        // gets and changes the finished track.
        std::uint64_t z = (s_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        // The top 53 bits fit a double exactly; dividing by 2^53 keeps the result below 1.
        return static_cast<double>(z >> 11) / 9007199254740992.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

  private:
    std::uint64_t s_;
};

constexpr double kPi = 3.14159265358979323846;

// atan2 takes x first, so (0, 1) gives 0, (1, 0) gives 90 and (-1, 0) gives -90. start_direction()
// inverts this with sine and cosine; change both together.
double heading_of(Vec d) {
    const double a = std::atan2(d.x, d.y) * 180.0 / kPi;
    return std::fabs(a) < 0.005 ? 0.0 : a;
}

// Walks the curve at constant speed: one point per tick over `seconds`.
std::vector<TrackPoint> walk(const Curve& curve, double seconds) {
    // Equal steps of t are not equal distances, so the curve is first sampled finely, with arc[i]
    // holding the distance up to sample i. The second pass steps evenly along that distance.
    constexpr int kDense = 12000;
    std::vector<Vec> dense(kDense + 1);
    std::vector<double> arc(kDense + 1, 0.0);
    for (int i = 0; i <= kDense; ++i) {
        dense[i] = curve(static_cast<double>(i) / kDense);
        if (i > 0) arc[i] = arc[i - 1] + length(dense[i] - dense[i - 1]);
    }
    // At least two points, as the spacing below divides by n - 1.
    const int n = std::max(2, static_cast<int>(std::lround(seconds / kTickSeconds)));
    std::vector<TrackPoint> out;
    out.reserve(static_cast<size_t>(n));
    // Only moves forward, since s grows with i. It stops at kDense - 1, which keeps j + 1 a valid
    // index.
    size_t j = 0;
    for (int i = 0; i < n; ++i) {
        const double s = arc.back() * i / (n - 1);
        while (j + 1 < static_cast<size_t>(kDense) && arc[j + 1] < s) ++j;
        const double seg = arc[j + 1] - arc[j];
        // A segment of no length would divide by zero. Otherwise, with arc going from 10 to 14 and
        // s = 11, f is 0.25.
        const double f = seg > 0 ? std::clamp((s - arc[j]) / seg, 0.0, 1.0) : 0.0;
        const Vec p = dense[j] + (dense[j + 1] - dense[j]) * f;
        // Heading from a short chord around the point, so it turns smoothly.
        const size_t a = j >= 20 ? j - 20 : 0;
        const size_t b = std::min(j + 21, static_cast<size_t>(kDense));
        // Two decimals, as track_file_text() prints, so usable() and start_direction() see the
        // heading that is written. The test against 0 below turns a negative zero, which would
        // print as "-0.00", into a plain one.
        const double angle = std::round(heading_of(dense[b] - dense[a]) * 100.0) / 100.0;
        out.push_back({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)),
                       angle == 0.0 ? 0.0 : angle});
    }
    return out;
}

Curve bezier(Vec p0, Vec p1, Vec p2, Vec p3) {
    // Captures by value, as the curve outlives this call.
    return [=](double t) {
        const double u = 1 - t;
        return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
    };
}

// Catmull-Rom through the waypoints (the ends are doubled so the curve starts and ends on them).
Curve spline(std::vector<Vec> w) {
    // Needs at least two waypoints. The added point mirrors the second through the first: (0, 0)
    // followed by (10, 5) gets (-10, -5) before it. The far end is treated alike, so every segment
    // has a neighbour on both sides.
    w.insert(w.begin(), w.front() - (w[1] - w.front()));
    w.push_back(w.back() + (w.back() - w[w.size() - 2]));
    return [w](double t) {
        const double segs = static_cast<double>(w.size() - 3);
        const double x = std::clamp(t, 0.0, 1.0) * segs;
        // The cap matters at t = 1. Six waypoints make w eight long and segs 5, so i would be 5
        // and w[i + 3] past the end. Capped to 4, u is 1 and the result is p2, the last waypoint.
        const size_t i = std::min(static_cast<size_t>(x), w.size() - 4);
        const double u = x - static_cast<double>(i);
        const Vec p0 = w[i], p1 = w[i + 1], p2 = w[i + 2], p3 = w[i + 3];
        const double u2 = u * u, u3 = u2 * u;
        return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 +
                (p1 * 3 - p0 - p2 * 3 + p3) * u3) *
               0.5;
    };
}

Curve wave_line(Vec from, Vec to, double amplitude, double waves) {
    const Vec d = to - from;
    const double len = length(d);
    // Unit vector to the left of travel; the two ends must differ, or len is 0.
    const Vec perp{-d.y / len, d.x / len};
    // A wave ends on `to` only when `waves` is a multiple of one half; 1.25 waves end a full
    // amplitude to the side.
    return
        [=](double t) { return from + d * t + perp * (amplitude * std::sin(2 * kPi * waves * t)); };
}

bool inside(const TrackPoint& p, double margin = 0) {
    return p.x >= -margin && p.x <= kScreenW + margin && p.y >= -margin && p.y <= kScreenH + margin;
}

// A track is usable when it starts and ends off screen, spends a good share of its time on
// screen, and turns no sharper than a fish can.
bool usable(const std::vector<TrackPoint>& pts, double min_on_screen) {
    // The size test comes first because the next lines index from both ends.
    if (pts.size() < 50 || inside(pts.front()) || inside(pts.back())) return false;
    if (inside(pts[1]) || inside(pts[pts.size() - 2])) return false;
    size_t on = 0;
    for (const auto& p : pts) on += inside(p) ? 1 : 0;
    if (static_cast<double>(on) < min_on_screen * static_cast<double>(pts.size())) return false;
    for (size_t i = 1; i < pts.size(); ++i) {
        double turn = std::fabs(pts[i].angle - pts[i - 1].angle);
        // Headings jump between 180 and -180, so the shorter way round counts: 179 to -179 differ
        // by 358, which becomes a turn of 2 and just passes.
        if (turn > 180) turn = 360 - turn;
        if (turn > 2.0) return false;
    }
    return true;
}

// A point just outside one edge, `margin` units out. Edges: 0 left, 1 right, 2 bottom, 3 top.
Vec edge_point(int edge, double along, double margin) {
    switch (edge) {
        case 0:
            return {-margin, along * kScreenH};
        case 1:
            return {kScreenW + margin, along * kScreenH};
        case 2:
            return {along * kScreenW, -margin};
        default:
            return {along * kScreenW, kScreenH + margin};
    }
}
Vec inward(int edge) {
    switch (edge) {
        case 0:
            return {1, 0};
        case 1:
            return {-1, 0};
        case 2:
            return {0, 1};
        default:
            return {0, -1};
    }
}
// Swaps 0 with 1 and 2 with 3, so opposite edges must keep such paired numbers.
int opposite(int edge) { return edge ^ 1; }

struct Style {
    double margin;        // how far outside the screen a track starts and ends
    double min_s, max_s;  // time on the track
    double side_share;    // chance of leaving by a side edge instead of the opposite one
};

// A smooth random crossing: a cubic through two control points inside the screen, or a gently
// waving line. Retries until the result is usable.
std::vector<TrackPoint> random_crossing(int id, const Style& st) {
    // Lives outside the retry loop, so each attempt goes on with new draws instead of repeating
    // the rejected one.
    Rand r(static_cast<std::uint64_t>(id));
    for (int attempt = 0; attempt < 400; ++attempt) {
        // Mostly horizontal crossings: the screen is wider than tall.
        const double e = r.uniform();
        const int from = e < 0.38 ? 0 : e < 0.76 ? 1 : e < 0.88 ? 2 : 3;
        int to = opposite(from);
        // Takes one of the two edges next to the starting one instead.
        if (r.uniform() < st.side_share)
            to = (from < 2) ? (r.uniform() < 0.5 ? 2 : 3) : (r.uniform() < 0.5 ? 0 : 1);
        const Vec p0 = edge_point(from, r.range(0.12, 0.88), st.margin);
        const Vec p3 = edge_point(to, r.range(0.12, 0.88), st.margin);
        Curve c;
        if (r.uniform() < 0.3) {
            c = wave_line(p0, p3, r.range(30, 110), r.range(0.6, 1.6));
        } else {
            const Vec n0 = inward(from), n3 = inward(to);
            const Vec t0{n0.y, -n0.x}, t3{n3.y, -n3.x};
            // Adding the margin cancels the distance outside, so the control point lies 250 to 520
            // units in from its edge: with a margin of 160 and a draw of 300, a start at x = -160
            // gives x = 300. t0 shifts it along the edge.
            const Vec p1 = p0 + n0 * (st.margin + r.range(250, 520)) + t0 * r.range(-260, 260);
            const Vec p2 = p3 + n3 * (st.margin + r.range(250, 520)) + t3 * r.range(-260, 260);
            c = bezier(p0, p1, p2, p3);
        }
        auto pts = walk(c, r.range(st.min_s, st.max_s));
        if (usable(pts, 0.45)) return pts;
    }
    throw std::runtime_error("no usable track for id " + std::to_string(id));
}

// The formation tracks: simple, readable paths with a wide margin so that a formation shifted by
// its offsets still enters and leaves off screen.
constexpr double kFormationMargin = 380;
constexpr double kFm = kFormationMargin;

std::vector<TrackPoint> formation_track(int id) {
    // The ends of the paths, each kFm outside the screen. These paths do not pass through
    // usable().
    const double L = -kFm, R = kScreenW + kFm, B = -kFm, T = kScreenH + kFm;
    switch (id) {
        case 1010:
            // Zero amplitude makes a straight line.
            return walk(wave_line({L, 384}, {R, 384}, 0, 1), 20);
        case 1013:
            return walk(wave_line({R, 384}, {L, 384}, 0, 1), 20);
        case 1019:
            return walk(wave_line({L, 230}, {R, 230}, 0, 1), 19);
        case 1507:
            return walk(wave_line({R, 230}, {L, 230}, 0, 1), 19);
        case 2004:
            return walk(wave_line({L, 540}, {R, 540}, 0, 1), 19);
        case 2010:
            return walk(wave_line({R, 540}, {L, 540}, 0, 1), 19);
        case 2015:
            return walk(wave_line({512, B}, {512, T}, 0, 1), 17);
        case 3000:
            return walk(wave_line({512, T}, {512, B}, 0, 1), 17);
        case 3005:
            return walk(wave_line({L, 60}, {R, 708}, 0, 1), 22);
        case 3007:
            return walk(wave_line({R, 708}, {L, 60}, 0, 1), 22);
        case 3010:
            return walk(wave_line({300, B}, {300, T}, 0, 1), 17);
        case 3011:
            return walk(wave_line({724, T}, {724, B}, 0, 1), 17);
        case 3012:
            // One and a half waves end back at y = 384. The wave swings to the left of travel
            // first, so this path rises first while 3013 dips first.
            return walk(wave_line({L, 384}, {R, 384}, 110, 1.5), 21);
        case 3013:
            return walk(wave_line({R, 384}, {L, 384}, 110, 1.5), 21);
        case 3506:
            return walk(spline({{L, 120}, {200, 300}, {512, 430}, {824, 300}, {R, 120}}), 21);
        case 3511:
            // 3506 upside down and right to left: each height is 770 minus its counterpart, so 120
            // becomes 650.
            return walk(spline({{R, 650}, {824, 470}, {512, 340}, {200, 470}, {L, 650}}), 21);
        case 3514:  // a loop in the middle of the screen
            return walk(spline({{L, 300},
                                {150, 300},
                                {420, 240},
                                {640, 330},
                                {660, 520},
                                {470, 600},
                                {330, 470},
                                {420, 280},
                                {700, 220},
                                {R, 260}}),
                        24);
        // Catches every id without a case of its own, so a newly excluded id would silently get
        // this crossing.
        default:  // 3517: the slow straight crossing of the tide's finale
            return walk(wave_line({L, 384}, {R, 384}, 0, 1), 26);
    }
}

// Includes both ends; lo above hi gives an empty list.
std::vector<int> type_range(int lo, int hi) {
    std::vector<int> v;
    for (int t = lo; t <= hi; ++t) v.push_back(t);
    return v;
}

std::vector<Track> build_small() {
    std::vector<Track> out;
    const Style st{160, 11, 18, 0.3};
    for (int id : reef::smallTrackIds()) {
        Track t;
        t.id = id;
        // Excluded ids take the fixed formation paths, the rest a random crossing.
        if (reef::isExcludedTrack(id)) {
            t.fish_types = type_range(0, 3);
            t.points = formation_track(id);
        } else {
            // 1xxx: every small fish; 2xxx: the larger small fish; 3xxx: the tiny reef fish
            // and their schools.
            t.fish_types = id < 2000   ? type_range(0, 14)
                           : id < 3000 ? type_range(2, 14)
                                       : type_range(0, 6);
            t.points = random_crossing(id, st);
        }
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<Track> build_big() {
    std::vector<Track> out;
    const Style st{300, 23, 34, 0.2};
    for (int id : reef::bigTrackIds()) {
        Track t;
        t.id = id;
        t.fish_types = type_range(15, 24);
        t.points = random_crossing(id, st);
        out.push_back(std::move(t));
    }
    return out;
}

// Task tracks: long tours that wind through the screen.
std::vector<Track> build_task() {
    std::vector<Track> out;
    for (int id : reef::taskTrackIds()) {
        // The factor gives other draws than random_crossing() makes from the same id.
        Rand r(static_cast<std::uint64_t>(id) * 7919u);
        for (int attempt = 0;; ++attempt) {
            if (attempt > 400)
                throw std::runtime_error("no usable task track " + std::to_string(id));
            const bool ltr = (id % 2) == 0;
            const double m = 220;
            std::vector<Vec> w{{ltr ? -m : kScreenW + m, r.range(150, 620)}};
            const int inner = 4;
            for (int k = 1; k <= inner; ++k) {
                // Inner waypoints stand at fifths of the width in swimming order, with random
                // heights: k = 1 is at 0.2 of the width for even ids and 0.8 for odd ones.
                const double f = static_cast<double>(k) / (inner + 1);
                w.push_back({ltr ? f * kScreenW : (1 - f) * kScreenW, r.range(130, 640)});
            }
            w.push_back({ltr ? kScreenW + m : -m, r.range(150, 620)});
            auto pts = walk(spline(w), r.range(22, 30));
            if (!usable(pts, 0.6)) continue;
            Track t;
            t.id = id;
            t.fish_types = type_range(0, 24);
            t.points = std::move(pts);
            out.push_back(std::move(t));
            break;
        }
    }
    return out;
}

}  // namespace

// The reference stays valid for the rest of the run. If the build throws, nothing is kept and the
// next call starts again; the other two lists work alike.
const std::vector<Track>& small_tracks() {
    static const std::vector<Track> v = build_small();
    return v;
}
const std::vector<Track>& big_tracks() {
    static const std::vector<Track> v = build_big();
    return v;
}
const std::vector<Track>& task_tracks() {
    static const std::vector<Track> v = build_task();
    return v;
}

// The first call may build all the small tracks. An id outside that list throws.
Direction start_direction(int small_track_id) {
    for (const auto& t : small_tracks()) {
        if (t.id != small_track_id) continue;
        const double a = t.points.front().angle * kPi / 180.0;
        return {std::sin(a), std::cos(a)};
    }
    throw std::runtime_error("no small track " + std::to_string(small_track_id));
}

// Each track is a line of fish types, then a line per point: formation track 1010 gives "0,1,2,3",
// then "(-380,384,90.00)". Ids are not written, so only its place in `tracks` tells which track is
// which.
std::string track_file_text(const std::vector<Track>& tracks) {
    std::string out;
    char buf[64];
    for (const auto& t : tracks) {
        for (size_t i = 0; i < t.fish_types.size(); ++i) {
            if (i) out += ',';
            out += std::to_string(t.fish_types[i]);
        }
        out += "\r\n";
        for (const auto& p : t.points) {
            std::snprintf(buf, sizeof buf, "(%d,%d,%.2f)\r\n", p.x, p.y, p.angle);
            out += buf;
        }
    }
    out += "?\r\n";
    return out;
}

}  // namespace assetgen::data
