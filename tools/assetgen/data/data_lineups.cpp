#include "data/data_lineups.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "data/data_scripts.h"
#include "data/data_tracks.h"

namespace assetgen::data {
namespace {

struct Theme {
    double seconds;  // how long the tide runs
    std::vector<Formation> formations;
    int gap_ticks;  // between group starts
};

// Each tide has its own character; the last one is the long, dense finale.
const std::vector<Theme>& themes() {
    using F = Formation;
    static const std::vector<Theme> t{
        {64, {F::Line, F::Column, F::Arrow}, 120},
        {72, {F::Ring, F::DoubleRing, F::Ring}, 140},
        {80, {F::Spiral, F::Snake}, 115},
        {88, {F::Grid, F::Line, F::Parade}, 125},
        {96, {F::Arrow, F::Ring, F::Spiral, F::Column}, 120},
        {106,
         {F::Line, F::Ring, F::Spiral, F::Grid, F::DoubleRing, F::Snake, F::Arrow, F::Parade},
         110},
        {116,
         {F::Parade, F::DoubleRing, F::Spiral, F::Ring, F::Arrow, F::Grid, F::Snake, F::Line},
         95},
    };
    return t;
}

constexpr int kStart = 25;
// The last group starts this long before the tide ends, so that it is seen crossing.
constexpr int kLastLeadTicks = 360;

Lineup build_one(size_t index, const Theme& theme) {
    const auto& all = scripts();
    Lineup l;
    l.start = kStart;
    l.end = kTideTailTicks + static_cast<int>(std::lround(theme.seconds / kTickSeconds));
    // Per formation the scripts of that kind, taken in turn from a different place per tide.
    std::vector<std::vector<int>> pools;
    for (auto f : theme.formations) {
        std::vector<int> ids;
        for (const auto& s : all)
            if (s.formation == f) ids.push_back(s.id);
        if (ids.empty()) throw std::runtime_error("no script for a tide formation");
        std::rotate(ids.begin(), ids.begin() + static_cast<long>((index * 7) % ids.size()),
                    ids.end());
        pools.push_back(std::move(ids));
    }
    std::vector<size_t> next(pools.size(), 0);
    int step = 0;
    for (int frame = l.start + 20; frame < l.end - kTideTailTicks - kLastLeadTicks;
         frame += theme.gap_ticks, ++step) {
        const size_t p = static_cast<size_t>(step) % pools.size();
        l.entries.push_back({pools[p][next[p]++ % pools[p].size()], frame});
        // Every third beat a second formation joins from another pool.
        if (step % 3 == 2) {
            const size_t q = (p + 1) % pools.size();
            l.entries.push_back({pools[q][next[q]++ % pools[q].size()], frame});
        }
    }
    return l;
}

std::vector<Lineup> build() {
    std::vector<Lineup> out;
    for (size_t i = 0; i < themes().size(); ++i) out.push_back(build_one(i, themes()[i]));
    return out;
}

}  // namespace

double tide_seconds(const Lineup& l) { return (l.end - kTideTailTicks) * kTickSeconds; }

const std::vector<Lineup>& lineups() {
    static const std::vector<Lineup> v = build();
    return v;
}

std::string lineup_file_text(const std::vector<Lineup>& lineups) {
    std::string out;
    for (const auto& l : lineups) {
        out += "{" + std::to_string(l.start) + "-" + std::to_string(l.end) + "}\r\n";
        for (const auto& e : l.entries)
            out += "(" + std::to_string(e.script_id) + "," + std::to_string(e.frame) + ")\r\n";
    }
    out += "?\r\n";
    return out;
}

}  // namespace assetgen::data
