// Picture-digit fonts of the hall, the panels and the fruit machine (the fonts the fishing scene
// shares are drawn with the fishing art). Every strip runs from '0' to '@' so the extra
// characters the screens use all have a glyph: ':' is the thousands separator
// (a colon on the clock and machine fonts), '=' a slash for "3/30" progress, '>' a plus for
// "+500" figures, '@' the decimal point and '<' a minus.
#include <algorithm>
#include <string>

#include "kit/contact_sheet.h"
#include "kit/draw.h"
#include "kit/sheet.h"

namespace assetgen {
namespace {

constexpr const char* kExtras = ":;<=>?@";

char shown_char(char ch, bool colon) {
    switch (ch) {
        case ':':
            return colon ? ':' : ',';
        case ';':
            return '.';
        case '<':
            return '-';
        case '=':
            return '/';
        case '>':
            return '+';
        case '?':
            return 'x';
        case '@':
            return '.';
        default:
            return ch;
    }
}

GlyphFn mapped(TextStyle st, bool colon) {
    GlyphFn inner = text_glyphs(st);
    return [inner, colon](cairo_t* cr, char ch, double w, double h) {
        const char c = shown_char(ch, colon);
        if (c == ',' || c == '.') {
            // Punctuation sits on the baseline, not in the middle of the cell.
            cairo_save(cr);
            cairo_translate(cr, 0, h * 0.3);
            inner(cr, c, w, h * 0.7);
            cairo_restore(cr);
            return;
        }
        inner(cr, c, w, h);
    };
}

TextStyle style(Rgba top, Rgba bottom, Rgba line, double outline_px) {
    TextStyle st;
    st.size = 400;
    st.bold = true;
    st.fill = top;
    st.fill_bottom = bottom;
    st.outline = line;
    st.outline_width = outline_px;
    return st;
}

// The fruit machine's counters: red seven-segment digits with a glow.
void seven_segment(cairo_t* cr, char ch, double w, double h) {
    static const char* segs[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                   "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    const double t = w * 0.16, x0 = w * 0.16, x1 = w * 0.84, y0 = h * 0.1, y1 = h * 0.5,
                 y2 = h * 0.9;
    auto seg = [&](double ax, double ay, double bx, double by) {
        cairo_move_to(cr, ax, ay);
        cairo_line_to(cr, bx, by);
    };
    std::string on;
    if (ch >= '0' && ch <= '9') on = segs[ch - '0'];
    if (ch == '<') on = "g";
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    auto path = [&](const std::string& which) {
        for (char s : which) {
            switch (s) {
                case 'a':
                    seg(x0 + t * 0.6, y0, x1 - t * 0.6, y0);
                    break;
                case 'b':
                    seg(x1, y0 + t * 0.6, x1, y1 - t * 0.6);
                    break;
                case 'c':
                    seg(x1, y1 + t * 0.6, x1, y2 - t * 0.6);
                    break;
                case 'd':
                    seg(x0 + t * 0.6, y2, x1 - t * 0.6, y2);
                    break;
                case 'e':
                    seg(x0, y1 + t * 0.6, x0, y2 - t * 0.6);
                    break;
                case 'f':
                    seg(x0, y0 + t * 0.6, x0, y1 - t * 0.6);
                    break;
                case 'g':
                    seg(x0 + t * 0.6, y1, x1 - t * 0.6, y1);
                    break;
            }
        }
    };
    path("abcdefg");
    stroke_solid(cr, hex(0x3a0d0d, 0.55), t);  // unlit segments
    cairo_new_path(cr);
    path(on);
    stroke_solid(cr, hex(0xff3b30, 0.35), t * 1.9);
    stroke_solid(cr, hex(0xff4d3d), t);
    stroke_solid(cr, hex(0xffd0c0), t * 0.35);
    cairo_new_path(cr);
    if (ch == ':' || ch == ';' || ch == '@') {
        const double dots[2] = {h * 0.32, h * 0.68};
        const int first = ch == ':' ? 0 : 1;
        for (int i = first; i < 2; ++i) {
            cairo_arc(cr, w / 2, ch == ':' ? dots[i] : h * 0.88, t * 0.7, 0, 6.2832);
            fill_solid(cr, hex(0xff4d3d));
            cairo_new_path(cr);
        }
    }
}

struct FontSpec {
    const char* path;
    int w, h;
    Rgba top, bottom, line;
    double outline;
    bool colon;
};

}  // namespace

ASSETGEN_STEP(ui_fonts) {
    const FontSpec fonts[] = {
        {"img/atlas_yellow.png", 32, 40, pal::yellow.lighter(0.3), pal::orange, pal::brown, 14,
         false},
        {"img/atlas_he.png", 32, 38, hex(0xa0522d), hex(0x5a2a0e), pal::gold_light, 10, false},
        {"img/boss_num.png", 8, 12, pal::white, pal::foam, pal::ink, 8, false},
        {"img/shop_num_2.png", 16, 30, pal::gold_light, pal::orange, pal::ink, 14, false},
        {"img/style_num_3.png", 20, 25, pal::white, pal::cyan, pal::navy, 14, true},
    };
    for (const auto& f : fonts) {
        const Image strip = write_digit_font(
            pkg, f.path, f.w, f.h, kExtras,
            mapped(style(f.top, f.bottom, f.line, std::max(1.0, f.h * f.outline / 200)), f.colon));
        review("font", f.path, strip);
    }
    const Image sgj =
        write_digit_font(pkg, "shuiguoji/sgj_num.png", 22, 35, kExtras, seven_segment);
    review("font", "shuiguoji/sgj_num.png", sgj);
}

}  // namespace assetgen
