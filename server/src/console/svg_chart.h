#pragma once
// Charts drawn by the server as inline SVG: no script, nothing fetched from outside. Each has
// gridlines with their values, the unit of its values, and bars or points labelled with their
// value so that nothing needs hovering.

#include <string>
#include <vector>

namespace reefserver::svg {

struct Bar {
    std::string label;  // plain text; escaped when drawn
    long long value = 0;
};

// Bars side by side with a value axis from 0; `every` labels every n-th bar.
std::string barChart(const std::vector<Bar>& bars, const std::string& colour,
                     const std::string& unit, int every = 1);

struct Point {
    long long x = 0;  // e.g. a time
    long long y = 0;
};

// A line through the points in order, each marked; the first and last x are labelled.
std::string lineChart(const std::vector<Point>& points, const std::string& xFirst,
                      const std::string& xLast, const std::string& colour, const std::string& unit);

}  // namespace reefserver::svg
