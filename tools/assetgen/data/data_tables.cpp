// The two static tables: "scene/fishinfo.plist" (fish and plate geometry) and "gameinfo.plist"
// (sentences, boss geometry, the room ladder and the skill timings). Every value is text, as the
// game converts on lookup. Geometry comes from the art's own numbers so hits match the pictures.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "art/creatures.h"
#include "data/data_text_keys.h"
#include "data/data_texts_zh.h"
#include "package/package.h"
#include "package/plist.h"

namespace assetgen::data {
namespace {

std::string num(int v) { return std::to_string(v); }

// One digit, a point and a further digit: the skill panel replaces the second character by its
// picture font's decimal point.
std::string tenths(double v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Room k lets cannons k to k + 3 in (capped at 15): shot prices climb from 5..30 coins in the
// first room to 2000..10000 in the last, and a fresh player (level 1) can enter room 1.
int room_low(int room) { return room; }
int room_high(int room) { return room + 3 > 15 ? 15 : room + 3; }

// Skill run time grows and cool-down shrinks with the VIP level; both stay below 10 s so that
// they read as one digit, a point and one more.
double skill_run(int vip) { return 2.0 + 0.5 * (vip - 1); }
double skill_cooldown(int vip) { return 9.9 - 0.3 * (vip - 1); }

PlistDict fishinfo() {
    PlistDict d;
    for (const auto& f : fish_arts()) {
        if (f.type > kLastTableFishType) continue;
        if (f.type < kOrdinaryFishTypes)
            d.emplace_back(key_of("fish_%d_num", f.type), num(f.frames));
        d.emplace_back(key_of("weight%d", f.type), num(f.width));
        d.emplace_back(key_of("height%d", f.type), num(f.height));
        d.emplace_back(key_of("yuanNum%d", f.type), num(static_cast<int>(f.circles.size())));
        for (size_t i = 0; i < f.circles.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            d.emplace_back(key_of("yuanxin%d_%d_x", f.type, n), num(f.circles[i].x));
            d.emplace_back(key_of("yuanxin%d_%d_y", f.type, n), num(f.circles[i].y));
            d.emplace_back(key_of("yuanxin%d_%d_r", f.type, n), num(f.circles[i].r));
        }
    }
    return d;
}

// Width of a line as a label lays it out: the advance of the system font (the Chinese font for
// Chinese), unhinted.
double line_width(const std::string& line, int size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    const bool cjk = std::any_of(line.begin(), line.end(),
                                 [](char c) { return static_cast<unsigned char>(c) >= 0xE0; });
    cairo_select_font_face(cr, cjk ? "WenQuanYi Micro Hei" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, line.c_str(), &ext);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ext.x_advance;
}

// A sentence that overflows its box fails the build, naming the key. A wrapping box takes any
// length.
void check_fits(const TextEntry& e, std::string text) {
    if (e.box == TextPlace::Wrapped) return;
    for (size_t at; (at = text.find("%02d")) != std::string::npos;) text.replace(at, 4, "00");
    for (size_t at; (at = text.find("%d")) != std::string::npos;) text.replace(at, 2, "250,000");
    const bool splits = e.box == TextPlace::Popup;
    if (!splits && text.find('#') != std::string::npos)
        throw GenerationError(std::string("text ") + e.key + ": '#' in a one-line box");
    if (splits && std::count(text.begin(), text.end(), '#') > 1)
        throw GenerationError(std::string("text ") + e.key + ": more than two popup lines");
    size_t from = 0;
    while (from <= text.size()) {
        const size_t to = splits ? std::min(text.find('#', from), text.size()) : text.size();
        const std::string line = text.substr(from, to - from);
        if (line_width(line, e.font_size) > e.max_width)
            throw GenerationError(std::string("text ") + e.key + ": \"" + line +
                                  "\" is wider than its box");
        from = to + 1;
    }
}

// The table in one language: a key without a Chinese sentence keeps its English one.
PlistDict gameinfo(bool chinese) {
    PlistDict d;
    for (const auto& e : text_entries()) {
        std::string text = e.text;
        if (chinese)
            if (const auto it = zh_texts().find(e.key); it != zh_texts().end()) text = it->second;
        check_fits(e, text);
        d.emplace_back(e.key, text);
    }
    for (const auto& b : boss_arts()) {
        d.emplace_back(key_of("fish_%d_num", b.type), num(b.frames));
        d.emplace_back(key_of("weight%d", b.type), num(b.width));
        d.emplace_back(key_of("height%d", b.type), num(b.height));
        d.emplace_back(key_of("QuanNum%d", b.type), num(static_cast<int>(b.circles.size())));
        for (size_t i = 0; i < b.circles.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            d.emplace_back(key_of("Dian%dx%d", b.type, n), num(b.circles[i].x));
            d.emplace_back(key_of("Dian%dy%d", b.type, n), num(b.circles[i].y));
            d.emplace_back(key_of("Radius%d_%d", b.type, n), num(b.circles[i].r));
        }
    }
    for (int room = 1; room <= kRooms; ++room) {
        d.emplace_back(key_of("boss_low_%d", room), num(room_low(room)));
        d.emplace_back(key_of("boss_high_%d", room), num(room_high(room)));
    }
    // Level 0 (a record without a VIP figure) plays like level 1 rather than a skill of no time.
    for (int v = 0; v <= kVipLevels; ++v) {
        d.emplace_back(key_of("jineng_cx_%d", v), tenths(skill_run(std::max(v, 1))));
        d.emplace_back(key_of("jineng_cd_%d", v), tenths(skill_cooldown(std::max(v, 1))));
    }
    return d;
}

}  // namespace

ASSETGEN_STEP(data_tables) {
    pkg.write("scene/fishinfo.plist", write_plist(fishinfo()));
    pkg.note("scene/fishinfo.plist", "table", "scene/fishinfo.plist");
    pkg.write("gameinfo.plist", write_plist(gameinfo(false)));
    pkg.note("gameinfo.plist", "table", "gameinfo.plist");
    pkg.write("zh/gameinfo.plist", write_plist(gameinfo(true)));
}

}  // namespace assetgen::data
