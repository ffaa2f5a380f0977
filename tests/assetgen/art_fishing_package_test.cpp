// The fishing art in the generated package, read with the engine's own readers: every picture,
// sheet, frame and font of the manifest loads; every name the fishing screens ask for sits in
// the sheet they load at that moment; the fish and boss tables agree with the drawn pictures;
// the cannon's muzzles sit where the flames go.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data_package.h"
#include "engine/res/image.h"
#include "engine/res/plist.h"
#include "fishing/muzzle_points.h"

namespace reef::test {
namespace {

// Opens the packed sheets and checks the geometry the screens rely on, from texture bounds down to
// the alpha of single pixels. loadSheet turns a plist and its texture into a LoadedSheet of named
// Rects; the FishingArt fixture keeps those sheets for the length of a test and reads the manifest
// and both number tables in SetUp. The tests ask sheet() for a plist, look up a Rect by name and,
// where pixels matter, sample it through alphaAt. Structural errors gather in sheetErrors instead
// of ending the test, so a test that loads sheets has to print that list itself.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct LoadedSheet {
    engine::Image texture;
    std::map<std::string, Rect> frames;
};

// Takes patterns with one or two %d. With one, printf ignores the spare argument, so
// fmt("pao%d.png", 3) gives pao3.png.
std::string fmt(const char* pattern, int a, int b = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

// Keeps the slash so that a file name can follow directly: scene/pao.plist gives scene/, a bare
// name gives an empty string.
std::string dirOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Loads a sheet the way the game does and checks its structure; failures go to `errors`.
std::optional<LoadedSheet> loadSheet(const std::string& plist, std::vector<std::string>& errors) {
    const auto doc = engine::loadPlist(plist);
    if (!doc || !doc->isDict()) {
        errors.push_back(plist + ": no property list");
        return std::nullopt;
    }
    const auto* meta = doc->find("metadata");
    const auto* tex = meta ? meta->find("textureFileName") : nullptr;
    const auto* frames = doc->find("frames");
    if (!tex || !frames || !frames->isDict()) {
        errors.push_back(plist + ": no metadata or frames");
        return std::nullopt;
    }
    auto image = engine::loadImage(dirOf(plist) + tex->asString());
    if (!image) {
        errors.push_back(plist + ": texture " + tex->asString() + " does not decode");
        return std::nullopt;
    }
    LoadedSheet sheet{std::move(*image), {}};
    int sw = 0, sh = 0;
    const auto* size = meta->find("size");
    // A wrong size is noted but the sheet is still returned, so its frames get their own checks.
    // Both numbers have to convert, as in {1024,512}.
    if (!size || std::sscanf(size->asString().c_str(), "{%d,%d}", &sw, &sh) != 2 ||
        sw != sheet.texture.width || sh != sheet.texture.height)
        errors.push_back(plist + ": metadata size does not match the texture");
    for (const auto& [name, f] : frames->asDict()) {
        Rect r;
        const auto* rect = f.find("frame");
        const auto* source = f.find("sourceSize");
        const auto* rotated = f.find("rotated");
        int ow = 0, oh = 0;
        // A frame must be stored upright and untrimmed, with sourceSize equal to its packed size.
        // The pixel tests depend on this, because they use picture coordinates directly as offsets
        // into the Rect. A frame that fails is left out of the map, so a later lookup of its name
        // finds nothing.
        if (!rect ||
            std::sscanf(rect->asString().c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) !=
                4 ||
            !source || std::sscanf(source->asString().c_str(), "{%d,%d}", &ow, &oh) != 2 ||
            ow != r.w || oh != r.h || !rotated || rotated->asBool()) {
            errors.push_back(plist + ": frame " + name + " is malformed");
            continue;
        }
        if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > sheet.texture.width ||
            r.y + r.h > sheet.texture.height)
            errors.push_back(plist + ": frame " + name + " lies outside the texture");
        sheet.frames[name] = r;
    }
    // No two frames may share pixels: sort by x and compare only neighbours that can touch.
    std::vector<std::pair<std::string, Rect>> byX(sheet.frames.begin(), sheet.frames.end());
    std::sort(byX.begin(), byX.end(),
              [](const auto& a, const auto& b) { return a.second.x < b.second.x; });
    // The inner loop may stop at the first frame that starts at or past the right edge of frame i,
    // as the sorted rest lies no further left. With i at x 0 and w 100, x 99 is compared and x 100
    // ends the loop.
    for (size_t i = 0; i < byX.size(); ++i)
        for (size_t j = i + 1;
             j < byX.size() && byX[j].second.x < byX[i].second.x + byX[i].second.w; ++j) {
            const Rect &a = byX[i].second, &b = byX[j].second;
            // The x ranges already meet here, so y decides. The ranges are half-open: y 0 with h
            // 50 and a frame at y 50 are neighbours, not an overlap.
            if (a.y < b.y + b.h && b.y < a.y + a.h)
                errors.push_back(plist + ": frames " + byX[i].first + " and " + byX[j].first +
                                 " overlap");
        }
    return sheet;
}

// x and y count from the frame's top-left corner, and the result is the fourth of the pixel's four
// bytes. With a 100-wide image and r at (10, 20), point (3, 2) is pixel 22 * 100 + 13 = 2213, byte
// 8855. Points outside the frame count as transparent, so a neighbouring frame cannot stand in for
// them. The Rect itself must lie inside the image.
int alphaAt(const engine::Image& img, const Rect& r, int x, int y) {
    if (x < 0 || y < 0 || x >= r.w || y >= r.h) return 0;
    return img.rgba[(static_cast<size_t>(r.y + y) * static_cast<size_t>(img.width) +
                     static_cast<size_t>(r.x + x)) *
                        4 +
                    3];
}

std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (size_t i = 0; i < v.size() && i < 25; ++i) out += "\n  " + v[i];
    if (v.size() > 25) out += "\n  ... " + std::to_string(v.size() - 25) + " more";
    return out;
}

// GoogleTest builds a new fixture object for each test, so the sheet cache and the error list
// start empty each time.
class FishingArt : public PackageTest {
  protected:
    void SetUp() override {
        PackageTest::SetUp();
        std::istringstream in(readFile(packageDir() / "manifest.tsv"));
        std::string line;
        while (std::getline(in, line)) {
            // One check on b covers both tabs: without a first tab a is npos, a + 1 wraps to 0,
            // and the second search finds nothing either. The three columns become name, kind and
            // where; a further tab would stay in where.
            const auto a = line.find('\t'), b = line.find('\t', a + 1);
            ASSERT_NE(b, std::string::npos) << "bad manifest line: " << line;
            manifest.push_back(
                {line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
        }
        ASSERT_FALSE(manifest.empty());
        fishinfo = engine::loadPlist("scene/fishinfo.plist");
        gameinfo = engine::loadPlist("gameinfo.plist");
    }

    // Keeps the outcome of the first load, a failure included, so the errors of a sheet are
    // recorded once however often it is asked for. Returns null after a failure. The pointer stays
    // valid as more sheets come in, because std::map does not move its elements.
    const LoadedSheet* sheet(const std::string& plist) {
        auto it = sheets.find(plist);
        if (it == sheets.end()) it = sheets.emplace(plist, loadSheet(plist, sheetErrors)).first;
        return it->second ? &*it->second : nullptr;
    }

    // A missing table or key gives -1. That fails the minimum frame counts, and a loop that counts
    // up to it does not run.
    int fishInt(const std::string& key) const {
        const auto* v = fishinfo ? fishinfo->find(key) : nullptr;
        return v ? v->asInt() : -1;
    }
    int gameInt(const std::string& key) const {
        const auto* v = gameinfo ? gameinfo->find(key) : nullptr;
        return v ? v->asInt() : -1;
    }

    // The meaning of where depends on kind: the plist that holds a frame, the sheet's own path for
    // a sheet, the file to read for a picture or font.
    struct Entry {
        std::string name, kind, where;
    };
    std::vector<Entry> manifest;
    std::optional<engine::PlistValue> fishinfo, gameinfo;
    std::map<std::string, std::optional<LoadedSheet>> sheets;
    std::vector<std::string> sheetErrors;
};

TEST_F(FishingArt, EveryPictureSheetFrameAndFontOfTheManifestLoads) {
    std::vector<std::string> errors;
    // A frame name in two sheets would be replaced by whichever loads last and released with
    // the wrong one.
    std::map<std::string, std::string> frameSheet;
    for (const auto& e : manifest)
        if (e.kind == "frame" && !frameSheet.emplace(e.name, e.where).second)
            errors.push_back(e.name + ": in both " + frameSheet[e.name] + " and " + e.where);
    for (const auto& e : manifest) {
        if (e.kind == "sheet") {
            if (e.name != e.where) errors.push_back(e.name + ": a sheet must be noted at itself");
            sheet(e.where);
        } else if (e.kind == "frame") {
            const LoadedSheet* s = sheet(e.where);
            if (s && !s->frames.count(e.name)) errors.push_back(e.name + ": not in " + e.where);
        } else if (e.kind == "font" && (e.where.ends_with(".ttf") || e.where.ends_with(".ttc"))) {
            // The system font stand-in and the Chinese font: TrueType files (the Chinese one a
            // collection), not pictures.
            const auto bytes = engine::Files::get().read(e.where);
            const std::string magic =
                e.where.ends_with(".ttc") ? "ttcf" : std::string("\0\1\0\0", 4);
            if (!bytes || bytes->size() < 12 || bytes->compare(0, 4, magic) != 0)
                errors.push_back(e.name + ": not a TrueType font");
        } else if (e.kind == "picture" || e.kind == "font") {
            if (!engine::loadImage(e.where))
                errors.push_back(e.name + ": " + e.where + " does not decode");
        }
    }
    errors.insert(errors.end(), sheetErrors.begin(), sheetErrors.end());
    EXPECT_TRUE(errors.empty()) << joined(errors);
}

// Where each fishing name has to be: the sheet the fishing loading screen, the title or the
// splash loads before the name is used, or the file read by path.
TEST_F(FishingArt, FishingNamesSitInTheSheetsTheyAreLoadedFrom) {
    ASSERT_TRUE(fishinfo && gameinfo);
    std::map<std::string, std::vector<std::string>> want;
    auto add = [&](const std::string& where, const char* pattern, int from, int to) {
        for (int i = from; i <= to; ++i) want[where].push_back(fmt(pattern, i));
    };
    for (int t = 0; t <= 24; ++t) {
        const int n = fishInt(fmt("fish_%d_num", t));
        // The missions show frame 1, so every fish needs at least two.
        EXPECT_GE(n, 2) << "fish_" << t << "_num";
        // Fish frames count from 0, so the last one is n - 1; the boss frames below count from 1
        // and end at n.
        for (int f = 0; f < n; ++f)
            want["scene/fishlist.plist"].push_back(fmt("fish_%d_%d.png", t, f));
    }
    add("scene/fishlist.plist", "fish_24_%d_0.png", 1, 12);
    add("scene/fishlist.plist", "fish_sp_%dbg.png", 1, 3);
    for (int g = 1; g <= 12; ++g) {
        const std::string plist = fmt("boss/boss%d.plist", g);
        // Boss g is type 2 * g + 61 in the table: 63 for boss 1, 85 for boss 12.
        const int n = gameInt(fmt("fish_%d_num", 2 * g + 61));
        EXPECT_GE(n, 2) << "boss " << g;
        for (int f = 1; f <= n; ++f) want[plist].push_back(fmt("boss%d (%d).png", g, f));
        want[plist].push_back(fmt("boss%d_h.png", g));
    }
    add("scene/pao.plist", "pao%d.png", 1, 15);
    add("scene/pao.plist", "pao_fenshu_%d.png", 1, 5);
    for (int f = 1; f <= 5; ++f)
        for (int k = 2; k <= 3; ++k)
            want["scene/pao.plist"].push_back(fmt("pao_fever_%d_%d.png", f, k));
    for (const char* n :
         {"paobg1.png", "paobg_nl.png", "paoonejia.png", "paoonejia_d.png", "paoonejian.png",
          "paoonejian_d.png", "cannon_fire.png", "locked.png", "locked_title.png"})
        want["scene/pao.plist"].push_back(n);
    add("scene/scene0.plist", "zd%d.png", 1, 15);
    add("scene/scene0.plist", "net_%d.png", 1, 5);
    add("scene/scene0.plist", "net_bao%d.png", 1, 3);
    for (const char* n : {"bullet_fever_2_2.png", "bullet_fever_3_1.png", "fever_net_2.png",
                          "fever_net_3.png", "js_zhunxin.png"})
        want["scene/scene0.plist"].push_back(n);
    add("common/common_t2.plist", "jineng_icon_%d.png", 1, 4);
    add("common/common_t2.plist", "jineng_icon_%d_d.png", 1, 4);
    add("scene/scene1.plist", "jineng_icon_%d_h.png", 1, 4);
    for (const char* n :
         {"jineng_icon_cd.png", "jineng_kuang.png", "renwu_kuang.png", "renwu_boss_bg.png",
          "yuchao.png", "boss_come_bg.png", "boss_coming.png", "boss_lihai.png",
          "boss_zuanfanle.png", "boss_baoji.png", "boss_jl_bg.png"})
        want["scene/scene1.plist"].push_back(n);
    add("scene/scene2.plist", "jineng_jisu (%d).png", 1, 6);
    add("scene/scene2.plist", "jineng_dd (%d).png", 1, 14);
    add("scene/scene2.plist", "tianhuo (%d).png", 1, 18);
    // Names are matched letter for letter, so the spelling jinneg has to be the same in the sheet.
    for (const char* n : {"jineng_dd.png", "jinneg_bing_bg.png", "jineng_bing_xh.png"})
        want["scene/scene2.plist"].push_back(n);
    add("scene/waves.plist", "wave_frame_%d.png", 1, 32);
    add("scene/waves.plist", "bolang_%d.png", 1, 4);
    // Loaded at the splash and shown by hall and fishing alike.
    add("common/common_t2.plist", "jinbi_%d.png", 1, 5);
    // The 1 before %d belongs to the name: the range gives bar_coin11.png to bar_coin17.png.
    add("common/common_t2.plist", "bar_coin1%d.png", 1, 7);
    add("common/common_t2.plist", "nl_icon_%d.png", 1, 7);
    want["common/common_t2.plist"].push_back("nl_icon.png");

    std::vector<std::string> errors;
    for (const auto& [plist, names] : want) {
        const LoadedSheet* s = sheet(plist);
        if (!s) continue;
        for (const auto& n : names)
            if (!s->frames.count(n)) errors.push_back(n + " missing from " + plist);
    }
    // The sheets' textures are the files the loading steps name.
    for (const char* tex :
         {"scene/scene0.pvr.ccz", "scene/scene1.zeq", "scene/scene2.zeq", "scene/waves.zeq",
          "scene/fishlist.zeq", "scene/pao.zeq", "boss/boss1.zeq", "boss/boss12.zeq"})
        if (!engine::loadImage(tex)) errors.push_back(std::string(tex) + " does not decode");
    for (const char* pic :
         {"scene/map1.zeq", "scene/map2.zeq", "scene/map3.zeq", "scene/jinneg_huo_bg.zeq"}) {
        const auto img = engine::loadImage(pic);
        if (!img)
            errors.push_back(std::string(pic) + " does not decode");
        else if (img->width != 1024 || img->height != 768)
            errors.push_back(std::string(pic) + " is not 1024 x 768");
    }
    errors.insert(errors.end(), sheetErrors.begin(), sheetErrors.end());
    EXPECT_TRUE(errors.empty()) << joined(errors);
}

// Sizes and collision circles of the tables against the pictures: the size is the frame's, each
// circle lies inside the picture, and its centre and a ring at 60 % of its radius fall on drawn
// (non-transparent) pixels, so a bullet that hits a circle hits the creature.
TEST_F(FishingArt, FishAndBossCirclesLieOnTheDrawnBodies) {
    ASSERT_TRUE(fishinfo && gameinfo);
    struct Case {
        std::string label, plist;
        std::vector<std::string> frames;  // every frame of the animation: the circles do not move
        int w, h;
        std::vector<std::array<int, 3>> circles;  // x, y from the bottom-left, r
    };
    std::vector<Case> cases;
    // fishinfo gives circle centres relative to the middle of the picture, so half the size is
    // added to reach the bottom-left origin that Case uses: in a picture 100 wide, an x of -20
    // becomes 30. The size must therefore be set before the circles.
    auto fishCase = [&](int type, std::vector<std::string> frames) {
        Case c{"type " + std::to_string(type), "scene/fishlist.plist",         std::move(frames),
               fishInt(fmt("weight%d", type)), fishInt(fmt("height%d", type)), {}};
        const int n = fishInt(fmt("yuanNum%d", type));
        for (int i = 1; i <= n; ++i)
            c.circles.push_back({fishInt(fmt("yuanxin%d_%d_x", type, i)) + c.w / 2,
                                 fishInt(fmt("yuanxin%d_%d_y", type, i)) + c.h / 2,
                                 fishInt(fmt("yuanxin%d_%d_r", type, i))});
        // A count of 0 means one circle in the middle, as large as the shorter side allows: 120 x
        // 60 gives centre (60, 30) and radius 30. A missing count is -1, adds no circle, and fails
        // the check for empty circles below.
        if (n == 0) c.circles.push_back({c.w / 2, c.h / 2, std::min(c.w, c.h) / 2});
        cases.push_back(c);
    };
    for (int t = 0; t <= 24; ++t) {
        std::vector<std::string> frames;
        for (int f = 0; f < fishInt(fmt("fish_%d_num", t)); ++f)
            frames.push_back(fmt("fish_%d_%d.png", t, f));
        fishCase(t, frames);
    }
    // Types 30, 31 and 32 have one picture each, fish_sp_1bg.png to fish_sp_3bg.png.
    for (int k = 1; k <= 3; ++k) fishCase(29 + k, {fmt("fish_sp_%dbg.png", k)});
    EXPECT_EQ(fishInt("yuanNum31"), 3) << "the triple plate tests one circle per disc";
    for (int g = 1; g <= 12; ++g) {
        const int type = 2 * g + 61;
        std::vector<std::string> frames;
        for (int f = 1; f <= gameInt(fmt("fish_%d_num", type)); ++f)
            frames.push_back(fmt("boss%d (%d).png", g, f));
        // Boss circles come from gameinfo and are already measured from the bottom-left corner, so
        // no half size is added, unlike in fishCase.
        Case c{"boss " + std::to_string(g),    fmt("boss/boss%d.plist", g),    frames,
               gameInt(fmt("weight%d", type)), gameInt(fmt("height%d", type)), {}};
        const int n = gameInt(fmt("QuanNum%d", type));
        EXPECT_GT(n, 0) << c.label;
        for (int i = 1; i <= n; ++i)
            c.circles.push_back({gameInt(fmt("Dian%dx%d", type, i)),
                                 gameInt(fmt("Dian%dy%d", type, i)),
                                 gameInt(fmt("Radius%d_%d", type, i))});
        cases.push_back(c);
    }

    for (const auto& c : cases) {
        const LoadedSheet* s = sheet(c.plist);
        ASSERT_NE(s, nullptr) << c.plist << joined(sheetErrors);
        ASSERT_FALSE(c.frames.empty()) << c.label;
        ASSERT_FALSE(c.circles.empty()) << c.label;
        // This part needs the table alone, so it runs once per creature and not once per frame.
        for (const auto& [x, y, rad] : c.circles) {
            EXPECT_GT(rad, 0) << c.label;
            EXPECT_TRUE(x - rad >= 0 && x + rad <= c.w && y - rad >= 0 && y + rad <= c.h)
                << c.label << ": circle (" << x << ", " << y << ", " << rad
                << ") leaves the picture";
        }
        for (const auto& frame : c.frames) {
            const auto it = s->frames.find(frame);
            ASSERT_NE(it, s->frames.end()) << frame;
            const Rect& r = it->second;
            EXPECT_EQ(r.w, c.w) << frame << ": table width";
            EXPECT_EQ(r.h, c.h) << frame << ": table height";
            for (const auto& [x, y, rad] : c.circles) {
                // Picture rows run from the top; the tables measure y from the bottom.
                int empty = alphaAt(s->texture, r, x, c.h - y) <= 40;
                // Eight points, 45 degrees apart, join the centre tested above. Alpha of 40 or
                // less counts as empty, and one empty point fails the circle.
                for (int k = 0; k < 8; ++k) {
                    const double a = k * 3.14159265 / 4;
                    const int px = x + static_cast<int>(0.6 * rad * std::cos(a));
                    // With centre (60, 40), radius 50 and height 100, k = 1 shifts both ways by 21
                    // (0.6 * 50 * 0.707, cut to a whole number), so px is 81 and py is 100 - 61 =
                    // 39.
                    const int py = c.h - (y + static_cast<int>(0.6 * rad * std::sin(a)));
                    empty += alphaAt(s->texture, r, px, py) <= 40;
                }
                EXPECT_EQ(empty, 0) << frame << ": circle (" << x << ", " << y << ", " << rad
                                    << ") reaches past the drawn body";
            }
        }
    }
}

// The cannon places its flames at fixed muzzle points (x 0.8) in the barrel picture and reports
// itself 285 x 82: the muzzle of every barrel has to be drawn right below its flame point.
TEST_F(FishingArt, CannonMuzzlesSitUnderTheFlamePoints) {
    const LoadedSheet* s = sheet("scene/pao.plist");
    ASSERT_NE(s, nullptr) << joined(sheetErrors);
    for (int level = 1; level <= 15; ++level) {
        const auto it = s->frames.find(fmt("pao%d.png", level));
        ASSERT_NE(it, s->frames.end()) << level;
        const Rect& r = it->second;
        for (const auto& p : kMuzzlePoints[level - 1]) {
            // Muzzle points count y from the bottom, pixel rows from the top. A point (100, 200)
            // in a frame 180 high gives x 80 and y 180 - 160 = 20.
            const int x = static_cast<int>(p[0] * 0.8), y = r.h - static_cast<int>(p[1] * 0.8);
            EXPECT_GT(alphaAt(s->texture, r, x, y + 3), 200)
                << "level " << level << ": no barrel under the flame at " << x;
            // Four rows above the point must be nearly clear. Where that lies above the frame,
            // alphaAt returns 0 and the check passes, so a muzzle may sit at the very top of its
            // picture.
            EXPECT_LT(alphaAt(s->texture, r, x, y - 4), 60)
                << "level " << level << ": barrel runs past its muzzle";
        }
    }
    const auto base = s->frames.find("paobg1.png");
    ASSERT_NE(base, s->frames.end());
    EXPECT_EQ(base->second.w, 285);
    EXPECT_EQ(base->second.h, 82);
}

// Digit fonts: glyph g of character c at index c - '0', so the strip is as wide as the highest
// glyph it must hold.
TEST_F(FishingArt, DigitFontsHaveTheirGlyphSizes) {
    struct Font {
        const char* path;
        int w, h;
        char last;
    };
    for (const Font& f :
         {Font{"img/atlas_gold.png", 36, 44, '>'}, Font{"img/atlas_blue.png", 32, 40, ':'},
          Font{"img/atlas_white.png", 32, 40, '='}, Font{"img/atlas_number_vip.png", 50, 62, '9'},
          Font{"img/fengshunum.png", 11, 17, '9'}}) {
        const auto img = engine::loadImage(f.path);
        ASSERT_TRUE(img) << f.path;
        EXPECT_EQ(img->height, f.h) << f.path;
        // In atlas_gold the last character is 14 places after '0', so the strip has 15 cells and
        // is 15 * 36 = 540 wide. The characters in between take up cells too.
        EXPECT_EQ(img->width, f.w * (f.last - '0' + 1)) << f.path;
        // Each glyph cell holds ink.
        for (int g = 0; g <= f.last - '0'; ++g) {
            int inked = 0;
            for (int y = 0; y < f.h; ++y)
                for (int x = g * f.w; x < (g + 1) * f.w; ++x)
                    inked += img->rgba[(static_cast<size_t>(y) * static_cast<size_t>(img->width) +
                                        static_cast<size_t>(x)) *
                                           4 +
                                       3] > 128;
            // More than a twentieth of the cell must have alpha above 128, over 79 pixels for 36 x
            // 44, so a few stray dots do not pass for a glyph.
            EXPECT_GT(inked, f.w * f.h / 20) << f.path << " glyph " << g << " is empty";
        }
    }
}

}  // namespace
}  // namespace reef::test
