/*
 * Builds the grid as one flat array of fish with a table of where each cell starts. A build runs
 * begin(), then the adds, then finish(), which counts the slots per cell before filling them.
 * near() reads the tables finish() made, so it must not be called before the first finish() or
 * between begin() and the next one.
 */
#include "fishing/fish_index.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>

namespace reef {

void FishIndex::begin(engine::Rect area, float cell) {
    origin_ = area.origin;
    perCell_ = 1 / (cell > 0 ? cell : 1);
    // A 1280 wide area in cells of 100 gives 12.8, so 13 columns. The cap of 256 bounds the
    // tables; what lies past the last column counts as in it.
    columns_ = std::clamp(static_cast<int>(std::ceil(area.size.width * perCell_)), 1, 256);
    rows_ = std::clamp(static_cast<int>(std::ceil(area.size.height * perCell_)), 1, 256);
    entries_.clear();
    everywhere_.clear();
}

// The cell of a coordinate, clamped to the grid (a NaN lands in the first). Below 0 every value
// clamps to 0, so truncating is as good as rounding down.
static int cellOf(float at, int cells) {
    // The upper bound is tested before the cast, since casting a float too large for an int is
    // undefined.
    return at >= static_cast<float>(cells - 1) ? cells - 1 : at > 0 ? static_cast<int>(at) : 0;
}

int FishIndex::column(float x) const { return cellOf((x - origin_.x) * perCell_, columns_); }
int FishIndex::row(float y) const { return cellOf((y - origin_.y) * perCell_, rows_); }

void FishIndex::add(int fish, engine::Vec2 centre, float radius) {
    // A circle with no finite bounds cannot be placed in cells, so its fish is named everywhere
    // rather than missed.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(radius)) {
        addEverywhere(fish);
        return;
    }
    assert(entries_.empty() || entries_.back().fish <= fish);
    radius = std::max(radius, 0.f);
    entries_.push_back({fish, column(centre.x - radius), row(centre.y - radius),
                        column(centre.x + radius), row(centre.y + radius)});
}

void FishIndex::addEverywhere(int fish) { everywhere_.push_back(fish); }

void FishIndex::finish() {
    const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    // Counts go one slot to the right, so the running sum turns them into starts: counts 2, 0, 1
    // become 0, 2, 2, 3.
    start_.assign(cells + 1, 0);
    for (const Entry& e : entries_) {
        for (int y = e.y0; y <= e.y1; ++y)
            for (int x = e.x0; x <= e.x1; ++x)
                ++start_[static_cast<std::size_t>(y * columns_ + x) + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
    fish_.resize(static_cast<std::size_t>(start_[cells]));
    // Filled from the highest fish down, so every cell lists its fish in descending order.
    std::vector<int>& fill = scratch_;
    // Filling advances these copies; start_ must stay as it is for near().
    fill.assign(start_.begin(), start_.end() - 1);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        const Entry& e = *it;
        for (int y = e.y0; y <= e.y1; ++y)
            for (int x = e.x0; x <= e.x1; ++x)
                fish_[static_cast<std::size_t>(
                    fill[static_cast<std::size_t>(y * columns_ + x)]++)] = e.fish;
    }
    std::sort(everywhere_.begin(), everywhere_.end(), std::greater<>());
}

void FishIndex::near(engine::Vec2 point, std::vector<int>& out) const {
    out.clear();
    const std::size_t c = static_cast<std::size_t>(row(point.y) * columns_ + column(point.x));
    const int* a = fish_.data() + start_[c];
    const int* const aEnd = fish_.data() + start_[c + 1];
    auto b = everywhere_.begin();
    // Two descending lists merged; a fish in both (added twice) is named once.
    while (a != aEnd || b != everywhere_.end()) {
        int next;
        if (b == everywhere_.end() || (a != aEnd && *a > *b))
            next = *a++;
        else if (a == aEnd || *b > *a)
            next = *b++;
        else
            next = *a++, ++b;
        if (out.empty() || out.back() != next) out.push_back(next);
    }
}

}  // namespace reef
