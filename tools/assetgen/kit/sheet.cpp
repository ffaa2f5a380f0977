#include "kit/sheet.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "engine/res/scramble.h"
#include "package/lang.h"
#include "package/plist.h"

namespace assetgen {
namespace {

constexpr int kPad = 2;  // transparent gap between frames, so filtering never bleeds
constexpr int kMaxSide = 4096;

bool ends_with(const std::string& s, const std::string& tail) {
    // The length test comes first, because the subtraction would wrap around for a string shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string base_name(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string rect_text(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}
std::string size_text(int w, int h) {
    return "{" + std::to_string(w) + "," + std::to_string(h) + "}";
}

// Borrows the name and image from the sheet's frames, so it is valid only while those stay in
// place; write() holds the sheet's lock for that time.
struct Placed {
    const std::string* name;
    const Image* img;
    int x = 0, y = 0;
};

// Shelf packing: tallest first, rows of a width chosen from the total area.
void pack(std::vector<Placed>& items, int& out_w, int& out_h) {
    // The first frame on a shelf sets its height, so falling heights waste little space. Equal
    // sizes are ordered by name, which makes the layout independent of the order of adding.
    std::sort(items.begin(), items.end(), [](const Placed& a, const Placed& b) {
        if (a.img->height() != b.img->height()) return a.img->height() > b.img->height();
        if (a.img->width() != b.img->width()) return a.img->width() > b.img->width();
        return *a.name < *b.name;
    });
    double area = 0;
    int widest = 0;
    for (const auto& it : items) {
        area += double(it.img->width() + kPad) * (it.img->height() + kPad);
        widest = std::max(widest, it.img->width() + kPad);
    }
    // Aims for a roughly square texture with 15% spare for gaps: a padded area of 10000 gives a
    // row width of 108, unless a single frame is wider.
    int row_w = std::max(widest, static_cast<int>(std::ceil(std::sqrt(area * 1.15))));
    row_w = std::min(std::max(row_w, widest), kMaxSide);
    int x = 0, y = 0, shelf_h = 0, used_w = 0;
    for (auto& it : items) {
        const int w = it.img->width() + kPad, h = it.img->height() + kPad;
        // The test on x lets a frame wider than the row still take a shelf of its own; used_w then
        // exceeds the limit and write() throws.
        if (x > 0 && x + w > row_w) {
            y += shelf_h;
            x = 0;
            shelf_h = 0;
        }
        it.x = x;
        it.y = y;
        x += w;
        used_w = std::max(used_w, x);
        shelf_h = std::max(shelf_h, h);
    }
    // A sheet without frames still gets a valid 1 x 1 texture.
    out_w = std::max(1, used_w);
    out_h = std::max(1, y + shelf_h);
}

}  // namespace

Sheet::Sheet(std::string plist, std::string texture)
    : plist_(std::move(plist)), texture_(std::move(texture)) {}

void Sheet::add(const std::string& frame, Image img) {
    if (img.empty() || img.width() <= 0 || img.height() <= 0)
        throw GenerationError(plist_ + ": empty frame " + frame);
    std::lock_guard lock(mutex_);
    // emplace keeps the existing frame and reports false for a repeated name, so a duplicate
    // raises an error instead of replacing the picture.
    if (!frames_.emplace(frame, std::move(img)).second)
        throw GenerationError(plist_ + ": frame " + frame + " added twice");
}

bool Sheet::has(const std::string& frame) const {
    std::lock_guard lock(mutex_);
    return frames_.count(frame) != 0;
}

void Sheet::write(Package& pkg) const {
    std::lock_guard lock(mutex_);
    std::vector<Placed> items;
    for (const auto& [name, img] : frames_) items.push_back({&name, &img});
    int w = 1, h = 1;
    pack(items, w, h);
    if (w > kMaxSide || h > kMaxSide)
        throw GenerationError(plist_ + ": texture would be " + std::to_string(w) + "x" +
                              std::to_string(h));

    Canvas tex(w, h);
    for (const auto& it : items) {
        // Whole-pixel offsets without scaling copy the frame one to one; the plist rectangle uses
        // the same x and y.
        cairo_set_source_surface(tex, it.img->get(), it.x, it.y);
        cairo_paint(tex);
    }
    pkg.write(texture_, encode_for(texture_, tex.image()));

    // Frames in name order in the plist, for a stable diff.
    std::sort(items.begin(), items.end(),
              [](const Placed& a, const Placed& b) { return *a.name < *b.name; });
    PlistDict frames;
    for (const auto& it : items) {
        const int fw = it.img->width(), fh = it.img->height();
        // Frames are packed untrimmed and upright, so the offset is zero, rotated is false and the
        // source size equals the frame size.
        frames.emplace_back(*it.name, PlistDict{{"frame", rect_text(it.x, it.y, fw, fh)},
                                                {"offset", "{0,0}"},
                                                {"rotated", false},
                                                {"sourceSize", size_text(fw, fh)}});
        pkg.note(*it.name, "frame", plist_);
    }
    PlistDict root{{"frames", frames},
                   {"metadata", PlistDict{{"format", 2},
                                          {"textureFileName", base_name(texture_)},
                                          {"size", size_text(w, h)}}}};
    pkg.write(plist_, write_plist(root));
    pkg.note(plist_, "sheet", plist_);
    // The game also names the texture itself (loads and releases it by path).
    pkg.note(texture_, "picture", texture_);
}

namespace {
std::mutex g_sheets_mutex;
std::map<std::string, std::unique_ptr<Sheet>>& sheets() {
    // Entries are never removed here, so a reference from shared_sheet stays usable while the
    // program runs.
    static std::map<std::string, std::unique_ptr<Sheet>> all;
    return all;
}
}  // namespace

Sheet& shared_sheet(const std::string& given_plist, const std::string& given_texture) {
    const std::string plist = lang_path(given_plist), texture = lang_path(given_texture);
    std::lock_guard lock(g_sheets_mutex);
    auto& slot = sheets()[plist];
    if (!slot)
        slot = std::make_unique<Sheet>(plist, texture);
    else if (slot->texture() != texture)
        throw GenerationError(plist + ": texture " + texture + " asked, but it holds " +
                              slot->texture());
    return *slot;
}

void write_shared_sheets(Package& pkg, unsigned threads) {
    std::lock_guard lock(g_sheets_mutex);
    // English sheets first: a Chinese sheet is compared with its English one when written.
    std::vector<const Sheet*> english, chinese;
    for (const auto& [name, sheet] : sheets()) {
        if (!name.starts_with("zh/")) {
            english.push_back(sheet.get());
            continue;
        }
        // A Chinese sheet holds only the frames of the steps that drew words; the game loads it
        // in place of the English one, so it takes every other frame from there.
        const auto en = sheets().find(name.substr(3));
        if (en != sheets().end()) sheet->take_missing(*en->second);
        chinese.push_back(sheet.get());
    }
    for (const auto* all : {&english, &chinese}) {
        std::atomic<size_t> next{0};
        std::mutex err_mutex;
        std::string error;
        auto worker = [&] {
            for (size_t i; (i = next++) < all->size();) {
                try {
                    (*all)[i]->write(pkg);
                } catch (const std::exception& e) {
                    std::lock_guard el(err_mutex);
                    if (error.empty()) error = e.what();
                }
            }
        };
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(worker);
        for (auto& t : pool) t.join();
        if (!error.empty()) throw GenerationError(error);
    }
}

void Sheet::take_missing(const Sheet& other) {
    std::scoped_lock lock(mutex_, other.mutex_);
    for (const auto& [name, img] : other.frames_) frames_.try_emplace(name, img);
}

std::string encode_for(const std::string& path, const Image& img) {
    std::string png = img.png();
    // The path's ending alone decides: ".zeq" files hold the scrambled PNG bytes, others the plain
    // PNG.
    return ends_with(path, ".zeq") ? engine::scramble(std::move(png)) : png;
}

void write_picture(Package& pkg, const std::string& path, const Image& img) {
    pkg.write(path, encode_for(path, img));
    pkg.note(path, "picture", path);
}

Image write_digit_font(Package& pkg, const std::string& path, int glyph_w, int glyph_h,
                       const std::string& extra, const GlyphFn& glyph) {
    std::string glyphs = "0123456789";
    char last = '9';
    for (char ch : extra) last = std::max(last, ch);
    // A glyph's cell number is its character code minus '0', so codes between the extras need
    // cells too. An extra of "<" fills ':', ';' and '<' with "<", making 13 cells. Extras with
    // codes up to '9' add none. The second condition ends the loop if ch wraps round to a low
    // value.
    for (char ch = ':'; ch <= last && ch > '9'; ++ch) {
        char shown = last;
        for (char e : extra)
            if (e >= ch && e < shown) shown = e;
        glyphs += shown;
    }
    Canvas c(glyph_w * static_cast<int>(glyphs.size()), glyph_h);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        cairo_save(c);
        // The clip stops a glyph from spilling into its neighbours, and the translation lets each
        // one draw from (0, 0).
        cairo_rectangle(c, double(i) * glyph_w, 0, glyph_w, glyph_h);
        cairo_clip(c);
        cairo_translate(c, double(i) * glyph_w, 0);
        glyph(c, glyphs[i], glyph_w, glyph_h);
        cairo_restore(c);
    }
    Image img = c.image();
    pkg.write(path, encode_for(path, img));
    pkg.note(path, "font", path);
    return img;
}

GlyphFn text_glyphs(TextStyle st) {
    // The style is captured by value, so the returned function stays valid after this call.
    return [st](cairo_t* cr, char ch, double w, double h) {
        TextStyle s = st;
        s.size = std::min(s.size, h * 0.9);
        const std::string t(1, ch);
        // Fit the tallest digit to the cell height, then the glyph to the width.
        const TextBox box = measure_text("0", s);
        if (box.height > h * 0.92) {
            // All glyphs use the height of "0", so they shrink alike: a box of 46 in a 40-pixel
            // cell gives 36.8 / 46 = 0.8.
            const double k = h * 0.92 / box.height;
            s.size *= k;
            s.outline_width *= k;
        }
        // The width fit is per glyph, so a wide character may come out smaller than the rest.
        s = fit_text(t, s, w * 0.96);
        draw_text(cr, t, w / 2, h / 2, s);
    };
}

}  // namespace assetgen
