// The hall, panel, title and fruit-machine art in the generated package: every name the screens
// ask for sits in the sheet or file they load it from, every sheet resolves its frames inside
// its texture with the engine's own readers, and the pieces the layout depends on have the sizes
// the screens place things by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data_package.h"
#include "engine/res/image.h"
#include "engine/res/plist.h"

namespace reef::test {
namespace {

// Holds the generated art package against a list of names written out in code. For each test the
// manifest is read afresh into a multimap from picture name to kind and place. catalogue() gives
// the wanted names grouped by place, and the first test compares the two. The sheet tests go
// through load(), which turns a plist and its texture into pixels plus one rectangle per frame
// name, and they then check bounds, sizes, alpha values and pixel rows. Single pictures are
// decoded directly, without a sheet.
const std::string kT1 = "common/common_t1.plist";
const std::string kT2 = "common/common_t2.plist";
const std::string kHall = "hall/gamehall1.plist";
const std::string kFruit = "shuiguoji/shuiguoji.plist";

// The second and third columns of a manifest line. The tests look for the kind "frame" to pick out
// pictures that sit in a sheet; where is then the path of that sheet's plist.
struct Entry {
    std::string kind, where;
};
using Manifest = std::multimap<std::string, Entry>;

// Splits each line at its first two tabs into name, kind and place. The multimap keeps repeated
// names, which the tests need to see a picture that is noted in more than one place.
Manifest readManifest() {
    Manifest m;
    std::istringstream in(readFile(packageDir() / "manifest.tsv"));
    std::string line;
    while (std::getline(in, line)) {
        // With no tab at all, a is npos and a + 1 wraps round to 0, so the second search still has
        // a valid start and also finds nothing. The check below then skips the line.
        const auto a = line.find('\t'), b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        m.insert({line.substr(0, a), {line.substr(a + 1, b - a - 1), line.substr(b + 1)}});
    }
    return m;
}

// Fills the pattern with each number from from to to, both included: ("Lv.%d.png", 1, 10) gives
// ten names, "Lv.1.png" to "Lv.10.png". The pattern is used as a printf format, so it must hold
// exactly one %d, and a name longer than 127 characters would be cut.
std::vector<std::string> numbered(const std::string& pattern, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) {
        char buf[128];
        std::snprintf(buf, sizeof buf, pattern.c_str(), i);
        out.emplace_back(buf);
    }
    return out;
}
// A button's pictures: "stem.png" and "stem_d.png" (plus "stem_h.png" when it can be disabled).
std::vector<std::string> states(const std::string& stem, bool disabled = false) {
    std::vector<std::string> out{stem + ".png", stem + "_d.png"};
    if (disabled) out.push_back(stem + "_h.png");
    return out;
}

// One place and the names that must be found there. The place is compared as text with the
// manifest's third column, so both must spell the path the same way.
struct Expect {
    std::string where;  // sheet plist, or the file itself for single pictures and fonts
    std::vector<std::string> names;
};

// Where each screen loads its art from: the common sheets (splash, never released), the hall
// sheet (released when fishing), the fruit-machine sheet, and single files read by path.
std::vector<Expect> catalogue() {
    std::vector<Expect> c;
    // Names for a place that is already listed join its entry, so a sheet can be filled by many
    // calls and still appears once in the result. The search is linear, which is enough for this
    // short list.
    auto add = [&](const std::string& where, std::vector<std::string> names) {
        for (auto& e : c)
            if (e.where == where) {
                e.names.insert(e.names.end(), names.begin(), names.end());
                return;
            }
        c.push_back({where, std::move(names)});
    };
    add(kT1, {"common_bottom.png", "common_kuang.png", "common_tm_kuang.png", "common_meinv.png",
              "common_tishi_bg.png", "common_srk.png", "common_guang.png", "common_info_bg.png",
              "common_touxiang1.png", "common_touxiang2.png", "common_touxiang_bg.png",
              "VIP_title.png", "common_exit.png", "common_buy_down.png", "common_yuan.png"});
    for (const char* s :
         {"common_set", "common_dhm", "common_sound_k", "common_sound_g", "common_about",
          "common_gg", "common_tuichu", "common_queding", "common_buy"})
        add(kT1, states(s));
    add(kT2, {"shop_shouc.png",     "shop_hongxian.png",   "vip_libao_bg.png",
              "vip_libao_4.png",    "shop_title_name.png", "vip_libao_title.png",
              "title_dhm.png",      "title_gg.png",        "title_gy.png",
              "vip_title_name.png", "vip_scrol_bg.png",    "vip_title_guang.png",
              "vip_jnhy.png",       "vip_yijiesuo.png",    "common_jiesuo_kuang.png",
              "button_jiesuo.png",  "button_jiesuo_d.png", "common_suo.png",
              "jiangli_guang.png",  "jiangli_slots.png",   "jiangli_laba.png",
              "jiangli_cishu.png",  "slots_bg.png",        "button_lingjiang.png",
              "loading_q.png",      "loading_z.png",       "loading_guang.png"});
    add(kT2, numbered("shop_item_%d.png", 1, 4));
    add(kT2, numbered("vip_dy_%d.png", 1, 4));
    add(kT2, numbered("Lv.%d.png", 1, 10));
    add(kT2, numbered("vip_pao_name_%d.png", 1, 5));
    add(kT2, states("button_shengji"));
    add(kT2, states("hall_jiantou"));
    // Adds twelve names, from "hall_item_1.png" and "hall_item_1_d.png" up to number 6.
    for (int i = 1; i <= 6; ++i) add(kT2, states("hall_item_" + std::to_string(i)));

    add(kHall, {"hall_room_bg.png",      "hall_suo_bg.png",    "hall_suo.png",
                "hall_suo1.png",         "denglu_title.png",   "denglu_bg.png",
                "denglu_tf.png",         "denglu_ylq.png",     "denglu_wlq.png",
                "title_mfjb.png",        "mf_bg.png",          "mf_zd_dbg.png",
                "mf_zd_bg.png",          "mf_zd_tishi.png",    "mf_zd_tishi1.png",
                "mf_zd_jiantou.png",     "mf_zd_ylq.png",      "mf_pl_ms_1.png",
                "mf_pl_ms_2.png",        "tiaozhan_title.png", "boss_tiaozhan_gezi.png",
                "boss_tiaozhan_shu.png", "boss_tongguan.png",  "jineng_title.png",
                "jineng_bg.png"});
    add(kHall, numbered("hall_title_%d.png", 1, 12));
    add(kHall, numbered("denglu_jb%d.png", 1, 4));
    add(kHall, numbered("hall_fish_1 (%d).png", 1, 5));
    add(kHall, numbered("hall_fish_2 (%d).png", 1, 10));
    add(kHall, numbered("hall_fish_3 (%d).png", 1, 6));
    add(kHall, numbered("haiou (%d).png", 1, 7));
    // The true adds a third picture with "_h", so each of these three buttons needs a disabled
    // look as well as the pressed one.
    add(kHall, states("mf_zd_ptbx", true));
    add(kHall, states("mf_zd_vipbx", true));
    add(kHall, states("mf_pl_btn", true));
    add(kHall, states("boss_tiaozhan"));
    for (int t = 2; t <= 4; ++t) add(kHall, states("mf_btn_" + std::to_string(t)));

    add(kFruit, {"sgj_bg.png", "sgj_bg_blueg.png", "sgj_bg_redg.png", "sgj_bgdeng.png",
                 "sgj_bgdeng_d.png", "sgj_jp.png", "sgj_jp_d.png", "sgj_daxiao_bg.png",
                 "sgj_oc_bg.png", "sgj_menu_gj.png", "sgj_menu_gj_d.png", "sgj_beilv_100.png",
                 "sgj_beilv_500.png", "sgj_beilv_1000.png", "sgj_lucky_a.png", "sgj_lucky_l.png"});
    add(kFruit, numbered("sgj_bg_item%d.png", 1, 3));
    for (const char* s : {"sgj_menu_exit", "sgj_menu_sd", "sgj_quxiao", "sgj_go"})
        add(kFruit, states(s));
    for (const char* s : {"sgj_beilv", "sgj_jiantou", "sgj_small", "sgj_big", "sgj_all"})
        add(kFruit, states(s, true));
    for (int i = 1; i <= 8; ++i) add(kFruit, states("sgj_yz_" + std::to_string(i)));
    // Combines 2 sizes, 8 stems and 2 looks into 32 names; "d", "pg" and "_a" give
    // "sgj_dpg_a.png". The layout test below looks up two of these names, so a change of stem must
    // be made there too.
    for (const char* size : {"d", "x"})
        for (const char* stem : {"ld", "bar", "pg", "nm", "xg", "jz", "sq", "sx"})
            for (const char* look : {"_a", "_l"})
                add(kFruit, {std::string("sgj_") + size + stem + look + ".png"});

    // For a file read by path the name and the place are the same string, so its manifest line
    // must carry the path in both columns. The sheets' own texture files are listed here as well.
    for (const char* f :
         {"img/moreGame.png",       "img/moreGame_d.png",       "hall/hall_bg1.zeq",
          "hall/hall_bg2.zeq",      "begin/begin_lz.zeq",       "begin/begin_logo.zeq",
          "begin/begin_button.png", "begin/begin_button_d.png", "img/logo_title.zeq",
          "begin/LOADING.zeq",      "img/atlas_yellow.png",     "img/atlas_he.png",
          "img/boss_num.png",       "img/shop_num_2.png",       "img/style_num_3.png",
          "shuiguoji/sgj_num.png",  "common/common_t1.pvr.ccz", "common/common_t2.pvr.ccz",
          "hall/gamehall1.pvr.ccz", "shuiguoji/shuiguoji.zeq"})
        add(f, {f});
    return c;
}

// "{{x,y},{w,h}}" / "{w,h}"
bool parseRect(const std::string& s, int& x, int& y, int& w, int& h) {
    // sscanf returns how many numbers it stored, so 4 means that the whole rectangle was read:
    // "{{2,4},{85,66}}" gives x 2, y 4, w 85, h 66. On a mismatch the numbers not reached keep the
    // value the caller gave them, which is why callers start from zero.
    return std::sscanf(s.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h) == 4;
}
bool parseSize(const std::string& s, int& w, int& h) {
    return std::sscanf(s.c_str(), "{%d,%d}", &w, &h) == 2;
}

// A frame in texture pixels: x and y are its first column and row, and x + w and y + h are one
// past its last.
struct FrameRect {
    int x, y, w, h;
};
// A decoded texture with its frames by name. The rectangles only have a meaning together with this
// texture, since the pixel checks turn them into offsets in its rgba bytes.
struct LoadedSheet {
    engine::Image texture;
    std::map<std::string, FrameRect> frames;
};

class UiArtPackage : public PackageTest {
  protected:
    void SetUp() override {
        PackageTest::SetUp();
        manifest_ = readManifest();
        // A fatal failure in SetUp keeps the test body from running. Without it an empty manifest
        // would let the test for names in two sheets pass with nothing to compare.
        ASSERT_FALSE(manifest_.empty()) << "manifest.tsv is missing or empty";
    }

    // Reads a sheet with the engine's readers; failures are reported and give an empty sheet.
    LoadedSheet load(const std::string& plist) {
        // The checks here are EXPECT and not ASSERT because a fatal assertion can only stand in a
        // function that returns void. Each one that guards a pointer or an optional is therefore
        // followed by its own return.
        LoadedSheet out;
        const auto doc = engine::loadPlist(plist);
        EXPECT_TRUE(doc.has_value()) << plist;
        if (!doc) return out;
        const auto* meta = doc->find("metadata");
        const auto* frames = doc->find("frames");
        EXPECT_TRUE(meta && frames && frames->isDict()) << plist;
        if (!meta || !frames) return out;
        const auto* texName = meta->find("textureFileName");
        EXPECT_TRUE(texName) << plist;
        if (!texName) return out;
        // The texture name is relative to the plist's folder: "hall/gamehall1.plist" gives
        // "hall/". For a path without a slash, npos + 1 is 0 and the folder is empty.
        const std::string folder = plist.substr(0, plist.rfind('/') + 1);
        const auto tex = engine::loadImage(folder + texName->asString());
        EXPECT_TRUE(tex.has_value())
            << plist << ": texture " << texName->asString() << " does not decode";
        if (!tex) return out;
        out.texture = *tex;
        int mw = 0, mh = 0;
        const auto* size = meta->find("size");
        // The size noted in the plist must be that of the decoded picture. Frame positions are
        // laid out for that size, so a texture of another size would put them over the wrong
        // pixels.
        EXPECT_TRUE(size && parseSize(size->asString(), mw, mh)) << plist;
        EXPECT_EQ(mw, tex->width) << plist;
        EXPECT_EQ(mh, tex->height) << plist;
        for (const auto& [name, f] : frames->asDict()) {
            // Zeroed first, so a frame whose text cannot be read ends up with no width or height
            // and also fails the size checks later.
            FrameRect r{};
            const auto* rect = f.find("frame");
            EXPECT_TRUE(rect && parseRect(rect->asString(), r.x, r.y, r.w, r.h))
                << plist << " " << name;
            const auto* rot = f.find("rotated");
            // The key must be present and false. The pixel loops in the tests read each rectangle
            // as it stands, without turning it, so a rotated frame would be measured on its side.
            EXPECT_TRUE(rot && !rot->asBool()) << plist << " " << name;
            int sw = 0, sh = 0;
            const auto* src = f.find("sourceSize");
            EXPECT_TRUE(src && parseSize(src->asString(), sw, sh)) << name;
            // Equal sizes mean that no transparent border was trimmed off, so the rectangle's size
            // is also the full size of the picture. The layout test relies on this when it
            // compares w and h.
            EXPECT_EQ(sw, r.w) << name;
            EXPECT_EQ(sh, r.h) << name;
            out.frames[name] = r;
        }
        return out;
    }

    Manifest manifest_;
};

TEST_F(UiArtPackage, EveryNameIsInTheSheetOrFileTheScreenLoads) {
    for (const auto& e : catalogue()) {
        for (const auto& name : e.names) {
            const auto [lo, hi] = manifest_.equal_range(name);
            std::set<std::string> wheres;
            for (auto it = lo; it != hi; ++it) wheres.insert(it->second.where);
            // Comparing whole sets catches both errors at once: a name that is missing gives an
            // empty set, and a name that is also noted elsewhere gives a second place. Repeats
            // within the same place fall together in the set and do not fail here.
            EXPECT_EQ(wheres, std::set<std::string>{e.where})
                << name << " should be only in " << e.where;
        }
    }
}

TEST_F(UiArtPackage, SheetsResolveEveryFrameInsideTheirTexture) {
    for (const std::string& plist : {kT1, kT2, kHall, kFruit}) {
        ASSERT_TRUE(engine::Files::get().exists(plist)) << plist;
        const LoadedSheet sheet = load(plist);
        // load() returns early with an untouched texture when something cannot be read. Stopping
        // here keeps the frame checks from running on such an empty sheet.
        ASSERT_GT(sheet.texture.width, 0) << plist;
        std::set<std::string> noted;
        // Gathers the frames the manifest notes for this sheet. They are compared at the end with
        // the names in the plist, so a frame that only one of the two knows is reported whichever
        // side lacks it.
        for (const auto& [name, entry] : manifest_)
            if (entry.where == plist && entry.kind == "frame") noted.insert(name);
        std::set<std::string> listed;
        for (const auto& [name, r] : sheet.frames) {
            listed.insert(name);
            EXPECT_GE(r.x, 0) << name;
            EXPECT_GE(r.y, 0) << name;
            EXPECT_GT(r.w, 0) << name;
            EXPECT_GT(r.h, 0) << name;
            EXPECT_LE(r.x + r.w, sheet.texture.width) << plist << " " << name;
            EXPECT_LE(r.y + r.h, sheet.texture.height) << plist << " " << name;
            // The bounds were already reported above. This skip keeps the count below from
            // indexing past the texture's bytes.
            if (r.x < 0 || r.y < 0 || r.x + r.w > sheet.texture.width ||
                r.y + r.h > sheet.texture.height)
                continue;
            // A frame is drawn art, not an empty rectangle.
            long opaque = 0;
            // Pixels are four bytes each, row after row, and the byte at offset 3 is alpha. Only
            // alpha above 32 counts, so a faint haze does not pass as drawn art.
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x)
                    opaque +=
                        sheet.texture
                            .rgba[(static_cast<size_t>(y) * sheet.texture.width + x) * 4 + 3] > 32;
            // More than one pixel in fifty must be drawn: a 100 x 50 frame has 5000 pixels and
            // needs at least 101.
            EXPECT_GT(opaque, static_cast<long>(r.w) * r.h / 50)
                << plist << " " << name << " is nearly empty";
        }
        EXPECT_EQ(listed, noted) << plist << ": the manifest and the sheet disagree";
    }
}

TEST_F(UiArtPackage, PressedAndDisabledLooksDifferFromTheNormalPicture) {
    for (const std::string& plist : {kT1, kT2, kHall, kFruit}) {
        const LoadedSheet sheet = load(plist);
        // Copies the frame row by row, because its rows lie a full texture width apart in memory.
        // The result is w * h * 4 bytes, so two frames of equal size can be compared as plain
        // strings.
        auto pixels = [&](const FrameRect& r) {
            std::string out;
            for (int y = r.y; y < r.y + r.h; ++y)
                out.append(
                    reinterpret_cast<const char*>(
                        &sheet.texture
                             .rgba[(static_cast<size_t>(y) * sheet.texture.width + r.x) * 4]),
                    static_cast<size_t>(r.w) * 4);
            return out;
        };
        for (const auto& [name, r] : sheet.frames) {
            for (const char* suffix : {"_d.png", "_h.png"}) {
                const std::string tail(suffix);
                // The length check comes first, since the subtraction in compare() is unsigned and
                // would wrap for a name shorter than the suffix. compare() gives 0 on a match, so
                // any other value means another ending.
                if (name.size() <= tail.size() ||
                    name.compare(name.size() - tail.size(), tail.size(), tail))
                    continue;
                // Turns "common_set_d.png" into "common_set.png".
                const std::string normal = name.substr(0, name.size() - tail.size()) + ".png";
                const auto it = sheet.frames.find(normal);
                // Skips names that have no normal picture in the same sheet, and pairs whose sizes
                // differ, since those already look different.
                if (it == sheet.frames.end() || it->second.w != r.w || it->second.h != r.h)
                    continue;
                EXPECT_NE(pixels(r), pixels(it->second))
                    << name << " looks exactly like " << normal;
            }
        }
    }
}

// A frame name in two sheets that are loaded together is replaced by the later one and released
// with the wrong sheet, so each name lives in one sheet only.
TEST_F(UiArtPackage, NoFrameNameIsInTwoSheets) {
    // Built from the manifest alone, without opening any sheet, so it covers every sheet noted
    // there and not just the four loaded by the other tests.
    std::map<std::string, std::set<std::string>> sheetsOf;
    for (const auto& [name, entry] : manifest_)
        if (entry.kind == "frame") sheetsOf[name].insert(entry.where);
    for (const auto& [name, sheets] : sheetsOf) {
        std::string list;
        for (const auto& s : sheets) list += s + " ";
        EXPECT_EQ(sheets.size(), 1u) << name << " is in " << list;
    }
}

TEST_F(UiArtPackage, SinglePicturesAndFontsDecodeAtTheirSizes) {
    // A zero leaves that side unchecked. The font widths are glyph width times 17, because '0' to
    // '@' are the character codes 48 to 64: 32 * 17 makes a row of 544 pixels.
    struct Size {
        const char* name;
        int w, h;  // 0: any
    };
    // Full screens are design size; the fonts are one row of glyphs from '0' to '@'.
    const Size sizes[] = {
        {"hall/hall_bg1.zeq", 1024, 768},
        {"hall/hall_bg2.zeq", 1024, 768},
        {"begin/LOADING.zeq", 1024, 768},
        {"begin/begin_lz.zeq", 0, 768},
        {"begin/begin_logo.zeq", 0, 0},
        {"img/logo_title.zeq", 0, 0},
        {"begin/begin_button.png", 0, 0},
        {"begin/begin_button_d.png", 0, 0},
        {"img/moreGame.png", 0, 0},
        {"img/moreGame_d.png", 0, 0},
        {"img/atlas_yellow.png", 32 * 17, 40},
        {"img/atlas_he.png", 32 * 17, 38},
        {"img/boss_num.png", 8 * 17, 12},
        {"img/shop_num_2.png", 16 * 17, 30},
        {"img/style_num_3.png", 20 * 17, 25},
        {"shuiguoji/sgj_num.png", 22 * 17, 35},
    };
    for (const auto& s : sizes) {
        const auto img = engine::loadImage(s.name);
        // Fatal, because the size checks below read through the optional.
        ASSERT_TRUE(img.has_value()) << s.name << " does not decode";
        if (s.w) {
            EXPECT_EQ(img->width, s.w) << s.name;
        }
        if (s.h) {
            EXPECT_EQ(img->height, s.h) << s.name;
        }
    }
    // A scrambled picture is not readable as a plain PNG.
    EXPECT_FALSE(engine::decodeImage(readFile(packageDir() / "hall/hall_bg1.zeq")).has_value());
}

// Sizes the screens lay out by: the panel frame carries the close button at (764, 402) and the
// title at (387, 440); room cards fit the 363 x 334 carousel cell; the lamps fit the ring's 85 x 66
// pitch; shop cards are 185 x 301; the slot lever's grab box (63..145, 42..97) lies on the picture.
TEST_F(UiArtPackage, FramesHaveTheSizesTheLayoutPlacesThingsBy) {
    // Frames of all four sheets in one map, so the bounds need not say which sheet holds a name.
    // If two sheets had the same name, the later one would win.
    std::map<std::string, FrameRect> all;
    for (const std::string& plist : {kT1, kT2, kHall, kFruit})
        for (const auto& [name, r] : load(plist).frames) all[name] = r;
    // Limits in pixels, both ends allowed. Equal minimum and maximum pin a size exactly, as for
    // the shop cards; otherwise the picture may vary within the range.
    struct Bound {
        const char* name;
        int min_w, min_h, max_w, max_h;
    };
    // Minimums keep fixed points on the picture and maximums keep it within its cell. The frame of
    // 774 x 441 just holds x 764 and y 440, and 145 x 97 is the far corner of the lever's grab
    // box.
    const Bound bounds[] = {
        {"common_kuang.png", 774, 441, 800, 480},    {"common_bottom.png", 760, 440, 800, 500},
        {"common_tm_kuang.png", 430, 350, 480, 380}, {"hall_room_bg.png", 300, 280, 363, 334},
        {"shop_item_1.png", 185, 301, 185, 301},     {"shop_item_4.png", 185, 301, 185, 301},
        {"sgj_dpg_a.png", 60, 50, 85, 66},           {"sgj_xbar_l.png", 60, 50, 85, 66},
        {"jiangli_laba.png", 145, 97, 400, 400},     {"sgj_beilv_1000.png", 101, 40, 101, 40},
        {"jineng_bg.png", 380, 250, 432, 325},       {"vip_scrol_bg.png", 380, 250, 432, 325},
        {"common_tishi_bg.png", 400, 250, 800, 500}, {"hall_fish_2 (1).png", 60, 30, 400, 300},
    };
    for (const auto& b : bounds) {
        const auto it = all.find(b.name);
        ASSERT_NE(it, all.end()) << b.name;
        EXPECT_GE(it->second.w, b.min_w) << b.name;
        EXPECT_GE(it->second.h, b.min_h) << b.name;
        EXPECT_LE(it->second.w, b.max_w) << b.name;
        EXPECT_LE(it->second.h, b.max_h) << b.name;
    }
    // All frames of one animation share a size, so the sprite does not jump.
    for (const char* stem : {"hall_fish_1 (", "hall_fish_2 (", "hall_fish_3 (", "haiou ("}) {
        // Exactly one size is wanted, so a stem that matches no frame fails too, with a count of
        // 0.
        std::set<std::pair<int, int>> sizes;
        for (const auto& [name, r] : all)
            if (name.rfind(stem, 0) == 0) sizes.insert({r.w, r.h});
        EXPECT_EQ(sizes.size(), 1u) << stem;
    }
}

// The hall mirrors its ambient fish and gulls for the other side, so their art has one facing:
// fish to the right, gulls to the left. The front (nose, beak) is the narrow end of the
// silhouette; the back carries the tail fin or the tail and wing tips.
TEST_F(UiArtPackage, HallFishFaceRightAndGullsFaceLeft) {
    const LoadedSheet sheet = load(kHall);
    ASSERT_GT(sheet.texture.width, 0);
    // Opaque height of the silhouette in the outer tenth of its width on each side.
    auto ends = [&](const FrameRect& r) {
        // Starts with the edges crossed over, so the first opaque pixel sets both. Measuring from
        // the drawn silhouette, not from the frame, keeps transparent margins from shifting the
        // bands.
        int left = r.x + r.w, right = r.x - 1;
        auto alpha = [&](int x, int y) {
            return sheet.texture.rgba[(static_cast<size_t>(y) * sheet.texture.width + x) * 4 + 3];
        };
        for (int x = r.x; x < r.x + r.w; ++x)
            for (int y = r.y; y < r.y + r.h; ++y)
                if (alpha(x, y) > 64) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // At least one column, even for a very narrow picture. With left 10 and right 209 the band
        // is 19, so the columns compared are 10 to 28 and 191 to 209.
        const int band = std::max(1, (right - left) / 10);
        // Spans from the topmost to the lowest opaque pixel in columns x0 up to but not including
        // x1, gaps included, so the two tips of a forked tail count as one tall end.
        auto height = [&](int x0, int x1) {
            int top = r.y + r.h, bottom = r.y - 1;
            for (int x = x0; x < x1; ++x)
                for (int y = r.y; y < r.y + r.h; ++y)
                    if (alpha(x, y) > 64) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            return bottom - top;
        };
        return std::pair{height(left, left + band), height(right - band + 1, right + 1)};
    };
    int fish = 0, gulls = 0;
    for (const auto& [name, r] : sheet.frames) {
        if (name.rfind("hall_fish_", 0) == 0) {
            const auto [left, right] = ends(r);
            // The taller end must be the back, so a fish needs it on the left. Equal heights fail
            // as well, since they do not tell the facing.
            EXPECT_GT(left, right) << name << " does not face right";
            ++fish;
        } else if (name.rfind("haiou (", 0) == 0) {
            const auto [left, right] = ends(r);
            EXPECT_LT(left, right) << name << " does not face left";
            ++gulls;
        }
    }
    // 5 + 10 + 6 frames of the three fish. The counts make sure that the loop did meet the
    // pictures; if frames are added to an animation, these numbers and the catalogue must change
    // with it.
    EXPECT_EQ(fish, 21);
    EXPECT_EQ(gulls, 7);
}

}  // namespace
}  // namespace reef::test
