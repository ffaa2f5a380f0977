// Art that the hall and the panels show but the fishing art draws: it must be loaded before the
// hall opens (the splash sheets and the cannon sheet), and the shared digit fonts must carry the
// glyphs the panels write with them.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "data_package.h"
#include "engine/res/image.h"

namespace reef::test {
namespace {

std::multimap<std::string, std::string> frameSheets() {
    std::multimap<std::string, std::string> out;
    std::istringstream in(readFile(packageDir() / "manifest.tsv"));
    std::string line;
    while (std::getline(in, line)) {
        const auto a = line.find('\t'), b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        if (line.compare(a + 1, b - a - 1, "frame") == 0)
            out.insert({line.substr(0, a), line.substr(b + 1)});
    }
    return out;
}

class UiArtShared : public PackageTest {};

// The splash loads the common sheets and the boss sheets, the title loads the cannon sheet; the
// hall is shown before any fishing sheet has been loaded.
TEST_F(UiArtShared, FramesTheHallPanelsShowAreLoadedBeforeTheHall) {
    const auto sheets = frameSheets();
    auto loadedBeforeHall = [](const std::string& sheet) {
        return sheet == "common/common_t1.plist" || sheet == "common/common_t2.plist" ||
               sheet == "scene/pao.plist" || sheet.rfind("boss/boss", 0) == 0;
    };
    std::set<std::string> names = {"nl_icon.png", "nl_icon_1.png", "bar_coin11.png"};
    for (int i = 1; i <= 4; ++i) names.insert("jineng_icon_" + std::to_string(i) + ".png");
    for (int i = 1; i <= 15; ++i) names.insert("pao" + std::to_string(i) + ".png");
    for (int i = 1; i <= 12; ++i) {
        names.insert("boss" + std::to_string(i) + " (1).png");
        names.insert("boss" + std::to_string(i) + "_h.png");
    }
    for (const auto& name : names) {
        const auto [lo, hi] = sheets.equal_range(name);
        ASSERT_NE(lo, hi) << name << " is in no sheet";
        for (auto it = lo; it != hi; ++it)
            EXPECT_TRUE(loadedBeforeHall(it->second))
                << name << " is in " << it->second << ", which is not loaded before the hall";
    }
}

// The shop writes "52:000": in the coin font the glyph of ':' is the thousands separator, so it
// must exist and be neither a digit nor the '>' sign the payouts use.
TEST_F(UiArtShared, CoinFontHasAThousandsSeparator) {
    const auto img = engine::loadImage("img/atlas_gold.png");
    ASSERT_TRUE(img.has_value());
    const int gw = 36, gh = 44;
    ASSERT_EQ(img->height, gh);
    ASSERT_GE(img->width, gw * ('>' - '0' + 1));
    auto glyph = [&](char c) {
        std::string out;
        const int x0 = (c - '0') * gw;
        for (int y = 0; y < gh; ++y)
            out.append(reinterpret_cast<const char*>(
                           &img->rgba[(static_cast<size_t>(y) * img->width + x0) * 4]),
                       static_cast<size_t>(gw) * 4);
        return out;
    };
    const std::string sep = glyph(':');
    EXPECT_NE(sep, glyph('>'));
    EXPECT_NE(sep, glyph('9'));
    long ink = 0;
    for (size_t i = 3; i < sep.size(); i += 4) ink += static_cast<unsigned char>(sep[i]) > 32;
    EXPECT_GT(ink, 10) << "the separator glyph is empty";
}

}  // namespace
}  // namespace reef::test
