#include "data/data_scripts.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "data/data_tracks.h"
#include "track/id_rows.h"

namespace assetgen::data {
namespace {

constexpr double kPi = 3.14159265358979323846;

// One member of a formation in the formation's own frame: `along` the direction of travel
// (positive is ahead), `across` to its left, released `delay` ticks after the first.
struct Slot {
    double along = 0, across = 0;
    int delay = 0;
    int fish_type = 0;
};

// Fish types written into scripts. 1 and 2 are drawn again by the game when the script loads
// (so a formation gets a fresh small fish each run); 3 and 10 and above stay as written.
constexpr int kSmallPalette[] = {1, 2, 3, 10, 1, 11, 12, 2, 13, 14, 1, 3};
constexpr int kBigPalette[] = {15, 16, 17, 18, 19, 20};
constexpr int kRoomFish = 25;

// Formations stay this close to their track so that every member starts and ends off screen.
constexpr double kMaxAcross = 220;

// Room between fish of a formation; random small types may grow up to type 14.
double spacing_for(int type) { return type == 3 ? 48 : type <= 2 ? 64 : 70; }

std::vector<Slot> line(int n, int type) {
    std::vector<Slot> s;
    const double gap = std::min(spacing_for(type), 2 * kMaxAcross / (n - 1));
    for (int i = 0; i < n; ++i) s.push_back({0, (i - (n - 1) / 2.0) * gap, 0, type});
    return s;
}

std::vector<Slot> column(int n, int type, int gap_ticks) {
    std::vector<Slot> s;
    for (int i = 0; i < n; ++i) s.push_back({0, 0, i * gap_ticks, type});
    return s;
}

void add_ring(std::vector<Slot>& s, int n, double radius, int type, int delay = 0) {
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        s.push_back({radius * std::cos(a), radius * std::sin(a), delay, type});
    }
}

std::vector<Slot> arrow(int n, int type) {
    std::vector<Slot> s{{0, 0, 0, type}};
    const double gap = std::min(spacing_for(type) * 0.8, kMaxAcross / (n / 2));
    for (int k = 1; 2 * k - 1 < n; ++k) {
        s.push_back({-k * gap, k * gap, 0, type});
        if (2 * k < n) s.push_back({-k * gap, -k * gap, 0, type});
    }
    return s;
}

std::vector<Slot> spiral(int n, int type) {
    std::vector<Slot> s;
    for (int i = 0; i < n; ++i) {
        const double a = i * 0.7;
        const double r = 30 + i * 8.5;
        s.push_back({r * std::cos(a), r * std::sin(a), i * 4, type});
    }
    return s;
}

std::vector<Slot> grid(int rows, int cols, int type) {
    std::vector<Slot> s;
    const double gap = spacing_for(type);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            s.push_back({-r * gap, (c - (cols - 1) / 2.0) * gap, 0, type});
    return s;
}

std::vector<Slot> snake(int n, int type) {
    std::vector<Slot> s;
    for (int i = 0; i < n; ++i) s.push_back({0, 70 * std::sin(i * 0.6), i * 7, type});
    return s;
}

Script make_script(int id, int k) {
    const auto tracks = reef::excludedTrackIds();
    const int track =
        tracks[static_cast<size_t>((k * 5 + k / 18) % static_cast<int>(tracks.size()))];
    const int small = kSmallPalette[k % 12];
    const int big = kBigPalette[(k / 9) % 6];
    Script sc;
    sc.id = id;
    sc.formation = static_cast<Formation>(k % 9);
    std::vector<Slot> slots;
    switch (sc.formation) {
        case Formation::Line:
            slots = line(5 + k % 5, small);
            break;
        case Formation::Column:
            slots = column(6 + k % 6, small, 14 + k % 3 * 2);
            break;
        case Formation::Ring:
            // Every other ring circles a big fish (written first so the types stay as they are),
            // every fifth ring is made of the room's own fish.
            if (k % 2 == 0) {
                slots.push_back({0, 0, 0, big});
                sc.klass = 2;
            }
            add_ring(slots, 8 + k % 6, 125 + (k % 3) * 15, k % 5 == 0 ? kRoomFish : small);
            break;
        case Formation::Arrow:
            slots = arrow(7 + 2 * (k % 3), small);
            break;
        case Formation::Spiral:
            slots = spiral(14 + k % 8, small);
            break;
        case Formation::Grid:
            slots = grid(3 + k % 2, 4, small);
            break;
        case Formation::DoubleRing:
            sc.klass = 2;
            slots.push_back({0, 0, 0, big});
            add_ring(slots, 8, 95, k % 4 == 0 ? 3 : 10);
            add_ring(slots, 12, 175, small, 6);
            break;
        case Formation::Parade:
            sc.klass = 2;
            for (int i = 0; i < 3 + k % 3; ++i)
                slots.push_back({0, 0, i * 55, kBigPalette[(k + i) % 6]});
            break;
        case Formation::Snake:
            slots = snake(10 + k % 7, small);
            break;
    }
    if (slots.empty() || slots.size() > kMaxScriptFrames)
        throw std::runtime_error("script " + std::to_string(id) + " has a bad frame count");

    const Direction d = start_direction(track);
    const double px = -d.y, py = d.x;  // left of the direction of travel
    for (const auto& s : slots) {
        ScriptFrame f;
        f.fish_type = s.fish_type;
        f.frame = 1 + s.delay;
        f.track_id = track;
        f.x = static_cast<int>(std::lround(s.along * d.x + s.across * px));
        f.y = static_cast<int>(std::lround(s.along * d.y + s.across * py));
        sc.frames.push_back(f);
    }
    return sc;
}

std::vector<Script> build() {
    std::vector<Script> out;
    int k = 0;
    for (int id : reef::scriptIds()) out.push_back(make_script(id, k++));
    return out;
}

}  // namespace

const std::vector<Script>& scripts() {
    static const std::vector<Script> v = build();
    return v;
}

std::string script_file_text(const std::vector<Script>& scripts) {
    std::string out;
    for (const auto& s : scripts) {
        out += std::to_string(s.klass) + "\r\n";
        for (const auto& f : s.frames) {
            out += "(" + std::to_string(f.flag) + "," + std::to_string(f.fish_type) + "," +
                   std::to_string(f.frame) + "," + std::to_string(f.track_id) + "," +
                   std::to_string(f.x) + "," + std::to_string(f.y) + ")\r\n";
        }
    }
    out += "?\r\n";
    return out;
}

}  // namespace assetgen::data
