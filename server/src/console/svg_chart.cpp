/*
 * Builds bar and line charts as SVG text. Both chart functions find the largest value, scale their
 * data into the same fixed plot area and hand the shapes to a shared frame, which adds the
 * background, the base line and the axis figures. Labels and colours are escaped before they enter
 * the markup.
 */
#include "console/svg_chart.h"

#include <algorithm>
#include <cstdio>

#include "console/html.h"

namespace reefserver::svg {
namespace {

// The plot is 760 - 64 - 8 = 688 wide and 200 - 28 - 12 = 160 high, with its base line at y = 172.
constexpr int kWidth = 760, kHeight = 200, kLeft = 64, kBottom = 28, kTop = 12;

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Inserts inner as it stands, so callers must have escaped any text in it. The value top must be
// the one they scaled by, or the axis figure is wrong.
std::string frame(const std::string& inner, long long top) {
    const int plotBottom = kHeight - kBottom;
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) + "\" height=\"" +
           std::to_string(kHeight) + "\" role=\"img\"><rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" rx=\"8\" fill=\"#021426\"/>"
           "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + std::to_string(plotBottom) + "\" x2=\"" +
           std::to_string(kWidth - 8) + "\" y2=\"" + std::to_string(plotBottom) + "\" stroke=\"#2b7fb8\"/>"
           "<text x=\"" + std::to_string(kLeft - 6) + "\" y=\"" + std::to_string(kTop + 8) + "\" text-anchor=\"end\">" +
           html::grouped(top) + "</text><text x=\"" + std::to_string(kLeft - 6) + "\" y=\"" +
           std::to_string(plotBottom) + "\" text-anchor=\"end\">0</text>" + inner + "</svg>";
}

}  // namespace

std::string barChart(const std::vector<Bar>& bars, const std::string& colour, int every) {
    // Starting at 1 avoids a division by zero when there are no bars or no positive values.
    long long top = 1;
    for (const Bar& b : bars) top = std::max(top, b.value);
    const double plotW = kWidth - kLeft - 8, plotH = kHeight - kBottom - kTop;
    const double slot = bars.empty() ? plotW : plotW / static_cast<double>(bars.size());
    std::string inner;
    for (size_t i = 0; i < bars.size(); ++i) {
        // A negative value is drawn with no height, though its tooltip still shows it. With top =
        // 200, a value of 50 gives h = 40 and y = 132.
        const double h = plotH * static_cast<double>(std::max(0LL, bars[i].value)) / static_cast<double>(top);
        // The bar fills the middle 70% of its slot. With four bars a slot is 172 wide, so the
        // second bar starts at 64 + 172 + 25.8 = 261.8.
        const double x = kLeft + slot * static_cast<double>(i) + slot * 0.15;
        inner += "<rect x=\"" + num(x) + "\" y=\"" + num(kHeight - kBottom - h) + "\" width=\"" + num(slot * 0.7) +
                 "\" height=\"" + num(h) + "\" fill=\"" + html::escape(colour) + "\"><title>" +
                 html::escape(bars[i].label) + ": " + html::grouped(bars[i].value) + "</title></rect>";
        // With every = 3, bars 0, 3 and 6 get a label; 0 or less gives none.
        if (every > 0 && i % static_cast<size_t>(every) == 0)
            inner += "<text x=\"" + num(x + slot * 0.35) + "\" y=\"" + std::to_string(kHeight - 10) +
                     "\" text-anchor=\"middle\">" + html::escape(bars[i].label) + "</text>";
    }
    return frame(inner, top);
}

std::string lineChart(const std::vector<Point>& points, const std::string& xFirst,
                      const std::string& xLast, const std::string& colour) {
    long long top = 1;
    for (const Point& p : points) top = std::max(top, p.y);
    const double plotW = kWidth - kLeft - 8, plotH = kHeight - kBottom - kTop;
    std::string path;
    if (!points.empty()) {
        // Points must come in ascending x, since the first and last set the scale. For x = 100,
        // 150, 300 the span is 200 and the middle point lands at 64 + 688 * 50 / 200 = 236. A span
        // of at least 1 lets a single point sit at the left edge.
        const long long x0 = points.front().x, span = std::max(1LL, points.back().x - x0);
        for (const Point& p : points) {
            const double x = kLeft + plotW * static_cast<double>(p.x - x0) / static_cast<double>(span);
            const double y = kHeight - kBottom - plotH * static_cast<double>(std::max(0LL, p.y)) / static_cast<double>(top);
            path += (path.empty() ? "" : " ") + num(x) + "," + num(y);
        }
    }
    std::string inner = "<polyline fill=\"none\" stroke-width=\"2.5\" stroke=\"" + html::escape(colour) +
                        "\" points=\"" + path + "\"/>";
    inner += "<text x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(kHeight - 10) + "\">" +
             html::escape(xFirst) + "</text><text x=\"" + std::to_string(kWidth - 8) + "\" y=\"" +
             std::to_string(kHeight - 10) + "\" text-anchor=\"end\">" + html::escape(xLast) + "</text>";
    return frame(inner, top);
}

}  // namespace reefserver::svg
