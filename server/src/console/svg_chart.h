#pragma once
// Charts drawn by the server as inline SVG: no script, nothing fetched from outside.

#include <string>
#include <vector>

namespace reefserver::svg {

struct Bar {
    std::string label;  // plain text; escaped when drawn
    long long value = 0;
};

// Bars side by side with a value axis from 0; `every` labels every n-th bar.
std::string barChart(const std::vector<Bar>& bars, const std::string& colour, int every = 1);

struct Point {
    long long x = 0;  // e.g. a time
    long long y = 0;
};

// A line through the points in order, with the first and last x and the y range marked.
std::string lineChart(const std::vector<Point>& points, const std::string& xFirst,
                      const std::string& xLast, const std::string& colour);

}  // namespace reefserver::svg
