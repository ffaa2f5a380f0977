#pragma once
// Fish by area, for the hit tests: a uniform grid of square cells over the screen, each cell
// listing the fish whose bounding circle reaches into it. A point's cell then names every fish
// that can touch the point, in descending fish index, the order the tests walk them in; fish
// without a bound are named for every point. Points and circles beyond the grid fall into its
// edge cells, so any point gets a right answer; the grid only decides how few fish are named.
// Rebuilt for every test; the storage is kept between builds.

#include <vector>

#include "engine/core/geometry.h"

namespace reef {

class FishIndex {
  public:
    // Starts a build over `area` (the screen) in cells of `cell` units.
    void begin(engine::Rect area, float cell);
    // The fish `fish` may touch points within `radius` of `centre`. Fish come in ascending index.
    void add(int fish, engine::Vec2 centre, float radius);
    // The fish `fish` may touch any point.
    void addEverywhere(int fish);
    // Ends the build; near() answers from then on.
    void finish();

    // Every fish that may touch `point`, highest index first, each once, into `out`.
    void near(engine::Vec2 point, std::vector<int>& out) const;

  private:
    struct Entry {
        int fish;
        int x0, y0, x1, y1;  // cells covered, inclusive
    };
    int column(float x) const;
    int row(float y) const;

    engine::Vec2 origin_;
    float perCell_ = 1;  // cells per unit
    int columns_ = 1, rows_ = 1;
    std::vector<Entry> entries_;   // as added
    std::vector<int> everywhere_;  // fish named for every point, descending after finish()
    std::vector<int> start_;       // per cell: its first slot in fish_; one more at the end
    std::vector<int> fish_;        // per cell, descending fish index
    std::vector<int> scratch_;     // next free slot per cell while filling
};

}  // namespace reef
