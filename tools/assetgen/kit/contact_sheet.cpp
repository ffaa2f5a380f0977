#include "kit/contact_sheet.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <mutex>
#include <vector>

#include "package/lang.h"
#include "package/package.h"

namespace assetgen {
namespace {

struct Piece {
    std::string group, name;
    Image img;
};

std::mutex g_mutex;
std::vector<Piece>& pieces() {
    static std::vector<Piece> all;
    return all;
}

// Fixed rows first, in this order; any other group after them by name.
int group_rank(const std::string& g) {
    static const char* order[] = {"fish", "boss", "cannon", "panel"};
    for (int i = 0; i < 4; ++i)
        if (g == order[i]) return i;
    // Unlisted groups all share this rank, so the sort falls back to their names.
    return 4;
}

// "fish_10" after "fish_9": digit runs compare by value.
bool natural_less(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ie = i, je = j;
            while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
            while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
            // At most 18 digits are converted, because std::stoll throws once a value no longer
            // fits in a long long.
            const long long va = std::stoll(a.substr(i, std::min<size_t>(ie - i, 18)));
            const long long vb = std::stoll(b.substr(j, std::min<size_t>(je - j, 18)));
            // Equal values such as "07" and "7" skip both runs, whatever their lengths, and the
            // comparison goes on behind them.
            if (va != vb) return va < vb;
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // At least one name is used up here; the one with nothing left sorts first, so "fish" comes
    // before "fish_2".
    return a.size() - i < b.size() - j;
}

double cell_for(const std::string& group) {
    if (group == "fish") return 200;
    if (group == "boss") return 300;
    if (group == "cannon") return 150;
    return 240;
}

}  // namespace

void review(const std::string& group, const std::string& name, const Image& img) {
    if (current_lang() != Lang::En) return;  // the sheet shows the English pieces once
    std::lock_guard lock(g_mutex);
    pieces().push_back({group, name, img});
}

void write_contact_sheet(const std::string& path) {
    std::vector<Piece> all;
    {
        std::lock_guard lock(g_mutex);
        all = pieces();
    }
    std::sort(all.begin(), all.end(), [](const Piece& a, const Piece& b) {
        if (group_rank(a.group) != group_rank(b.group))
            return group_rank(a.group) < group_rank(b.group);
        if (a.group != b.group) return a.group < b.group;
        return natural_less(a.name, b.name);
    });

    constexpr double kWidth = 2400, kMargin = 24, kLabel = 18, kHeading = 44;
    struct Spot {
        double x, y, s, cell;
    };
    // spots[i] belongs to all[i]; the drawing loop relies on both keeping the same order.
    std::vector<Spot> spots;
    std::vector<std::pair<std::string, double>> headings;
    double x = kMargin, y = kMargin, row_h = 0;
    std::string group;
    for (const auto& p : all) {
        const double cell = cell_for(p.group);
        if (p.group != group) {
            // Closes the last row of the previous group; the first group has none to close.
            if (!group.empty()) y += row_h + kMargin;
            headings.emplace_back(p.group, y);
            y += kHeading;
            x = kMargin;
            row_h = 0;
            group = p.group;
        }
        // Cells must end by x = 2376. Fish cells of 200 advance by 208 from x = 24, so eleven fit
        // and the twelfth, at 2312, wraps.
        if (x + cell > kWidth - kMargin) {
            x = kMargin;
            y += row_h + 8;
            row_h = 0;
        }
        // Pieces shrink to fit but are never enlarged: 400 x 100 in a 200 cell gives 0.5. The max
        // with 1 avoids dividing by zero for an empty image.
        const double s = std::min(
            1.0, std::min(cell / std::max(1, p.img.width()), cell / std::max(1, p.img.height())));
        spots.push_back({x, y, s, cell});
        x += cell + 8;
        row_h = std::max(row_h, cell + kLabel);
    }
    const int height = static_cast<int>(y + row_h + kMargin);

    Canvas c(static_cast<int>(kWidth), std::max(height, 64));
    cairo_rectangle(c, 0, 0, kWidth, c.height());
    fill_linear(c, 0, 0, 0, c.height(), {{0, pal::sea_mid}, {1, pal::sea_deep}});
    cairo_new_path(c);
    for (const auto& [name, hy] : headings) {
        TextStyle st{
            .size = 30, .fill = pal::gold_light, .fill_bottom = pal::gold, .outline_width = 2};
        // draw_text centres its text, so half the measured width is added to line headings up at
        // the left margin.
        const TextBox box = measure_text(name, st);
        draw_text(c, name, kMargin + box.width / 2, hy + kHeading / 2 - 4, st);
    }
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& p = all[i];
        const auto& sp = spots[i];
        rounded_rect(c, sp.x, sp.y, sp.cell, sp.cell + kLabel, 8);
        fill_solid(c, pal::white.alpha(0.07));
        cairo_new_path(c);
        const double w = p.img.width() * sp.s, h = p.img.height() * sp.s;
        paint_image(c, p.img, sp.x + (sp.cell - w) / 2, sp.y + (sp.cell - h) / 2, sp.s, 1, true);
        TextStyle st{.size = 12, .bold = false, .fill = pal::foam, .fill_bottom = pal::foam};
        draw_text(c, p.name, sp.x + sp.cell / 2, sp.y + sp.cell + kLabel / 2 - 2,
                  fit_text(p.name, st, sp.cell - 4));
    }
    const std::string png = c.image().png();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closing flushes buffered bytes, so the check after it also catches a write that fails at the
    // very end.
    out.close();
    if (!out) throw GenerationError("cannot write contact sheet " + path);
}

}  // namespace assetgen
