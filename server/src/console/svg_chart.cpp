#include "console/svg_chart.h"

#include <algorithm>
#include <cstdio>

#include "console/html.h"

namespace reefserver::svg {
namespace {

constexpr int kWidth = 760, kHeight = 230, kLeft = 78, kRight = 12, kBottom = 28, kTop = 36;
constexpr double kPlotW = kWidth - kLeft - kRight, kPlotH = kHeight - kBottom - kTop;

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// A round step (1, 2 or 5 times a power of ten) that splits 0..top into three to five parts.
long long gridStep(long long top) {
    long long step = 1;
    while (top / step > 5) {
        if (top / (step * 2) <= 5) return step * 2;
        if (top / (step * 5) <= 5) return step * 5;
        step *= 10;
    }
    return step;
}

// The axis top: the highest value rounded up to a whole step.
long long axisTop(long long highest) {
    const long long h = std::max(1LL, highest), step = gridStep(h);
    return (h + step - 1) / step * step;
}

double yOf(long long v, long long top) {
    return kHeight - kBottom -
           kPlotH * static_cast<double>(std::max(0LL, v)) / static_cast<double>(top);
}

std::string frame(const std::string& inner, long long top, const std::string& unit) {
    std::string grid;
    const long long step = gridStep(top);
    for (long long v = 0; v <= top; v += step) {
        const std::string y = num(yOf(v, top));
        grid += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + y + "\" x2=\"" +
                std::to_string(kWidth - kRight) + "\" y2=\"" + y + "\" stroke=\"" +
                (v == 0 ? "#2b7fb8" : "#123c5e") + "\"/><text x=\"" + std::to_string(kLeft - 6) +
                "\" y=\"" + num(yOf(v, top) + 4) + "\" text-anchor=\"end\">" + html::grouped(v) +
                "</text>";
    }
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) +
           "\" height=\"" + std::to_string(kHeight) +
           "\" role=\"img\"><rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" rx=\"8\" "
           "fill=\"#021426\"/>" +
           grid + "<text class=\"unit\" x=\"" + std::to_string(kLeft) + "\" y=\"18\">" +
           html::escape(unit) + "</text>" + inner + "</svg>";
}

std::string valueLabel(double x, double y, long long v) {
    return "<text class=\"value\" x=\"" + num(x) + "\" y=\"" + num(y - 4) +
           "\" text-anchor=\"middle\">" + html::grouped(v) + "</text>";
}

}  // namespace

std::string barChart(const std::vector<Bar>& bars, const std::string& colour,
                     const std::string& unit, int every) {
    long long highest = 0;
    for (const Bar& b : bars) highest = std::max(highest, b.value);
    const long long top = axisTop(highest);
    const double slot = bars.empty() ? kPlotW : kPlotW / static_cast<double>(bars.size());
    std::string inner;
    for (size_t i = 0; i < bars.size(); ++i) {
        const double y = yOf(bars[i].value, top);
        const double x = kLeft + slot * static_cast<double>(i) + slot * 0.15;
        inner += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(slot * 0.7) +
                 "\" height=\"" + num(kHeight - kBottom - y) + "\" fill=\"" + html::escape(colour) +
                 "\"><title>" + html::escape(bars[i].label) + ": " + html::grouped(bars[i].value) +
                 "</title></rect>";
        if (bars[i].value > 0) inner += valueLabel(x + slot * 0.35, y, bars[i].value);
        if (every > 0 && i % static_cast<size_t>(every) == 0)
            inner += "<text x=\"" + num(x + slot * 0.35) + "\" y=\"" +
                     std::to_string(kHeight - 10) + "\" text-anchor=\"middle\">" +
                     html::escape(bars[i].label) + "</text>";
    }
    return frame(inner, top, unit);
}

std::string lineChart(const std::vector<Point>& points, const std::string& xFirst,
                      const std::string& xLast, const std::string& colour,
                      const std::string& unit) {
    long long highest = 0;
    for (const Point& p : points) highest = std::max(highest, p.y);
    const long long top = axisTop(highest);
    std::string path, marks;
    if (!points.empty()) {
        const long long x0 = points.front().x, span = points.back().x - x0;
        // A single backup, or several at one second, sit in the middle.
        const bool flat = span <= 0;
        // Values are written beside the points while they stay readable.
        const bool label = points.size() <= 24;
        for (const Point& p : points) {
            const double x =
                flat ? kLeft + kPlotW / 2
                     : kLeft + kPlotW * static_cast<double>(p.x - x0) / static_cast<double>(span);
            const double y = yOf(p.y, top);
            path += (path.empty() ? "" : " ") + num(x) + "," + num(y);
            marks += "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"3.5\" fill=\"" +
                     html::escape(colour) + "\"><title>" + html::grouped(p.y) + "</title></circle>";
            if (label) marks += valueLabel(x, y, p.y);
        }
    }
    std::string inner = "<polyline fill=\"none\" stroke-width=\"2.5\" stroke=\"" +
                        html::escape(colour) + "\" points=\"" + path + "\"/>" + marks;
    inner += "<text x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(kHeight - 10) +
             "\">" + html::escape(xFirst) + "</text><text x=\"" + std::to_string(kWidth - kRight) +
             "\" y=\"" + std::to_string(kHeight - 10) + "\" text-anchor=\"end\">" +
             html::escape(xLast) + "</text>";
    return frame(inner, top, unit);
}

}  // namespace reefserver::svg
