// The generated static tables, read with the engine's property-list reader: every key the game
// looks up is there, sentences carry the placeholders their screens fill, numbers make sense.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "../../tools/assetgen/data/data_text_keys.h"
#include "core/game_data.h"
#include "core/static_data.h"
#include "data_package.h"
#include "engine/res/plist.h"
#include "engine/ui/label.h"

namespace reef::test {
namespace {

using assetgen::data::key_of;

// Reads both tables afresh for each test and offers checked lookups. The lookups record failures
// without stopping, so one run can report several bad keys.
class GeneratedTables : public PackageTest {
  protected:
    void SetUp() override {
        // The base class points the engine at the package folder, which has to happen before
        // either table is loaded by its relative name.
        PackageTest::SetUp();
        auto game = engine::loadPlist("gameinfo.plist");
        auto fish = engine::loadPlist("scene/fishinfo.plist");
        ASSERT_TRUE(game.has_value());
        ASSERT_TRUE(fish.has_value());
        ASSERT_TRUE(game->isDict());
        ASSERT_TRUE(fish->isDict());
        // Copied into members because the loaded tables are locals that end with this method.
        game_ = *game;
        fish_ = *fish;
    }

    // Values are text that the game converts on lookup.
    static std::string text(const engine::PlistValue& table, const std::string& key) {
        const auto* v = table.find(key);
        EXPECT_NE(v, nullptr) << "missing key " << key;
        if (!v) return {};
        EXPECT_TRUE(v->isString()) << key;
        return v->asString();
    }
    // The whole text has to be an integer. Without the pattern, atoi would quietly read "12px" as
    // 12 and "1.5" as 1. A missing key fails in text() and comes back as 0.
    static int integer(const engine::PlistValue& table, const std::string& key) {
        const std::string t = text(table, key);
        EXPECT_TRUE(std::regex_match(t, std::regex("-?[0-9]+"))) << key << " = " << t;
        return std::atoi(t.c_str());
    }

    // Ordinary fish are looked up in fish_, while sentences, room limits, skill timings and bosses
    // are looked up in game_.
    engine::PlistValue game_, fish_;
};

// Moves on by one character after each hit, so overlapping matches count too: "##" occurs twice in
// "###".
int countOf(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

TEST_F(GeneratedTables, EverySentenceIsThereWithThePlaceholdersItsScreenFills) {
    using assetgen::data::TextPlace;
    ASSERT_GE(assetgen::data::text_entries().size(), 51u);
    for (const auto& e : assetgen::data::text_entries()) {
        SCOPED_TRACE(e.key);
        const std::string t = text(game_, e.key);
        EXPECT_EQ(t, e.text);
        EXPECT_EQ(countOf(t, "%d") + countOf(t, "%02d"), e.numbers);
        EXPECT_EQ(countOf(t, "%"), e.numbers + countOf(t, "%s") + 2 * countOf(t, "%%"))
            << "a stray % would break the format";
        if (e.box != TextPlace::Popup) {
            EXPECT_EQ(t.find('#'), std::string::npos);
        }
        EXPECT_EQ(t.find("##"), std::string::npos);
        EXPECT_NE(t.front(), '#');
        EXPECT_NE(t.back(), '#');
    }
}

// Measured with the game's own label in the system font (Chinese from its fallback), numbers
// filled in as wide as they get, in both languages. A wrapping box takes any length.
TEST_F(GeneratedTables, EverySentenceFitsItsBoxAsTheGameDrawsIt) {
    using assetgen::data::TextPlace;
    auto zh = engine::loadPlist("zh/gameinfo.plist");
    ASSERT_TRUE(zh.has_value());
    for (const auto& e : assetgen::data::text_entries()) {
        if (e.box == TextPlace::Wrapped) continue;
        for (std::string text : {std::string(e.text), GeneratedTables::text(*zh, e.key)}) {
            for (size_t at; (at = text.find("%02d")) != std::string::npos;)
                text.replace(at, 4, "00");
            for (size_t at; (at = text.find("%d")) != std::string::npos;)
                text.replace(at, 2, "250,000");
            size_t lines = 0;
            for (size_t from = 0; from <= text.size(); ++lines) {
                const size_t to = e.box == TextPlace::Popup
                                      ? std::min(text.find('#', from), text.size())
                                      : text.size();
                const auto label = engine::Label::create(text.substr(from, to - from), "Arail",
                                                         static_cast<float>(e.font_size));
                ASSERT_TRUE(label);
                EXPECT_GT(label->contentSize().width, 0.0f) << e.key << ": nothing drawn";
                EXPECT_LE(label->contentSize().width, static_cast<float>(e.max_width))
                    << e.key << ": \"" << text.substr(from, to - from) << "\" overflows";
                from = to + 1;
            }
            EXPECT_LE(lines, 2u) << e.key << ": the popup's button sits under the second line";
        }
    }
}

TEST_F(GeneratedTables, RoomLadderClimbsWithoutGapsFromTheFirstCannon) {
    // Carry the limits of the previous room; they are first compared in room 2.
    int lastLow = 0, lastHigh = 0;
    for (int room = 1; room <= assetgen::data::kRooms; ++room) {
        SCOPED_TRACE(room);
        const int low = integer(game_, key_of("boss_low_%d", room));
        const int high = integer(game_, key_of("boss_high_%d", room));
        EXPECT_GE(low, 1);
        EXPECT_LE(low, high);
        EXPECT_LE(high, 15);
        if (room == 1) {
            EXPECT_EQ(low, 1) << "a new player owns only level 1";
        } else {
            // The lower limit must rise with each room, while the upper one may stay level. If the
            // previous room ends at 4, this one may start at 5 at the latest, because a start at 6
            // would leave level 5 without a room.
            EXPECT_GT(low, lastLow);
            EXPECT_GE(high, lastHigh);
            EXPECT_LE(low, lastHigh + 1) << "the room is out of reach of the previous one";
        }
        lastLow = low;
        lastHigh = high;
    }
    EXPECT_EQ(lastHigh, 15);
}

TEST_F(GeneratedTables, SkillTimingsAreOneDigitAPointAndMoreDigits) {
    // Matches "0.5" and "3.25", but not "12.0", "5" or ".5".
    const std::regex form("[0-9]\\.[0-9]+");
    for (int v = 1; v <= assetgen::data::kVipLevels; ++v) {
        for (const char* pattern : {"jineng_cx_%d", "jineng_cd_%d"}) {
            const std::string t = text(game_, key_of(pattern, v));
            EXPECT_TRUE(std::regex_match(t, form)) << key_of(pattern, v) << " = " << t;
            EXPECT_GT(std::atof(t.c_str()), 0.0);
        }
    }
    // Only the presence of these keys is checked here, not their values.
    for (const auto& key : assetgen::data::gameinfo_number_keys())
        EXPECT_NE(game_.find(key), nullptr) << key;
}

struct Circle {
    int x, y, r;
};

// Circles in the picture's own space (origin bottom-left) must lie inside the picture.
void expectInside(const std::vector<Circle>& circles, int w, int h, const std::string& what) {
    // A circle that touches the border still passes: with radius 10 and x at 10 the left edge is
    // exactly 0.
    for (const auto& c : circles) {
        EXPECT_GT(c.r, 0) << what;
        EXPECT_GE(c.x - c.r, 0) << what;
        EXPECT_LE(c.x + c.r, w) << what;
        EXPECT_GE(c.y - c.r, 0) << what;
        EXPECT_LE(c.y + c.r, h) << what;
    }
}

TEST_F(GeneratedTables, FishGeometryFramesAndCirclesFitTheirPictures) {
    // The last type is included. Only types below kOrdinaryFishTypes must have a frame count here;
    // size and circles are checked for all of them.
    for (int type = 0; type <= assetgen::data::kLastTableFishType; ++type) {
        SCOPED_TRACE(type);
        if (type < assetgen::data::kOrdinaryFishTypes) {
            EXPECT_GE(integer(fish_, key_of("fish_%d_num", type)), 2)
                << "fish swim with an animation";
        }
        const int w = integer(fish_, key_of("weight%d", type));
        const int h = integer(fish_, key_of("height%d", type));
        EXPECT_GT(w, 0);
        EXPECT_GT(h, 0);
        const int n = integer(fish_, key_of("yuanNum%d", type));
        if (type == 31) {
            EXPECT_EQ(n, 3) << "the triple plate tests one circle per disc";
        }
        std::vector<Circle> circles;
        // Circle keys count from 1. Adding half the size moves the origin from the middle to the
        // bottom-left corner that expectInside works from: with a width of 120, an x of -20
        // becomes 40, and a radius of 30 then spans 10 to 70. Halves are whole numbers, so a width
        // of 101 adds 50.
        for (int i = 1; i <= n; ++i) {
            // Stored relative to the picture's middle.
            circles.push_back({integer(fish_, key_of("yuanxin%d_%d_x", type, i)) + w / 2,
                               integer(fish_, key_of("yuanxin%d_%d_y", type, i)) + h / 2,
                               integer(fish_, key_of("yuanxin%d_%d_r", type, i))});
        }
        expectInside(circles, w, h, "fish " + std::to_string(type));
    }
    // Fish grow with their value: the predators and the little boss dwarf the reef fish.
    EXPECT_GT(integer(fish_, "height22") * integer(fish_, "weight22"),
              4 * integer(fish_, "height0") * integer(fish_, "weight0"));
}

TEST_F(GeneratedTables, BossGeometryAndFramesFitTheirPictures) {
    for (int room = 1; room <= assetgen::data::kRooms; ++room) {
        // Bosses are found through their room, and the type that comes back is what goes into the
        // keys.
        const int type = assetgen::data::boss_type(room);
        SCOPED_TRACE(type);
        EXPECT_GE(integer(game_, key_of("fish_%d_num", type)), 2);
        const int w = integer(game_, key_of("weight%d", type));
        const int h = integer(game_, key_of("height%d", type));
        EXPECT_GT(w, 0);
        EXPECT_GT(h, 0);
        const int n = integer(game_, key_of("QuanNum%d", type));
        std::vector<Circle> circles;
        for (int i = 1; i <= n; ++i) {
            // Unlike the ordinary fish, no half size is added here: boss centres are checked as
            // already measured from the bottom-left corner. The type comes first in the key and
            // the circle second, so type 50 and circle 2 give "Dian50x2".
            circles.push_back({integer(game_, key_of("Dian%dx%d", type, i)),
                               integer(game_, key_of("Dian%dy%d", type, i)),
                               integer(game_, key_of("Radius%d_%d", type, i))});
        }
        expectInside(circles, w, h, "boss " + std::to_string(type));
    }
}

// The game's own table singletons read the files as the screens will.
TEST_F(GeneratedTables, GameTablesAnswerTheScreensLookups) {
    // Both singletons are purged before and after the lookups. game and fish are references
    // obtained from them, so nothing may use them after the second purge.
    GameData::purge();
    StaticData::purge();
    const auto& game = GameData::sharedGameData();
    const auto& fish = StaticData::sharedStaticData();
    for (const auto& e : assetgen::data::text_entries())
        EXPECT_EQ(game.stringFromKey(e.key), e.text);
    EXPECT_EQ(game.intFromKey("boss_low_1"), 1);
    EXPECT_EQ(game.intFromKey("boss_high_12"), 15);
    // Starts at level 0, whereas the test of the text form starts at 1. The run must last more
    // than 1 and the cool-down longer than the run.
    for (int v = 0; v <= assetgen::data::kVipLevels; ++v) {
        EXPECT_GT(game.floatFromKey(key_of("jineng_cx_%d", v)), 1.0f);
        EXPECT_GT(game.floatFromKey(key_of("jineng_cd_%d", v)),
                  game.floatFromKey(key_of("jineng_cx_%d", v)))
            << "sky-fire's cool-down outlasts its run";
    }
    // Compares two routes to the same number: the singleton's own conversion and the checked text
    // read by the fixture.
    EXPECT_EQ(game.intFromKey("fish_63_num"), integer(game_, "fish_63_num"));
    EXPECT_EQ(fish.intFromKey("weight22"), integer(fish_, "weight22"));
    EXPECT_EQ(fish.intFromKey("yuanNum31"), 3);
    GameData::purge();
    StaticData::purge();
}

// The table sizes are the drawn pictures' sizes, so circles and hit tests match what is seen.
TEST_F(GeneratedTables, FishSizesMatchTheFramesInTheFishSheet) {
    auto sheet = engine::loadPlist("scene/fishlist.plist");
    // A sheet that does not load skips the test; once it has loaded, a missing frame or size is a
    // failure.
    if (!sheet) GTEST_SKIP() << "the fish sheet is not in the package yet";
    const auto* frames = sheet->find("frames");
    ASSERT_NE(frames, nullptr);
    for (int type = 0; type < assetgen::data::kOrdinaryFishTypes; ++type) {
        SCOPED_TRACE(type);
        // The first frame stands for the whole animation of a type.
        const auto* frame = frames->find(key_of("fish_%d_0.png", type));
        ASSERT_NE(frame, nullptr);
        const auto* size = frame->find("sourceSize");
        ASSERT_NE(size, nullptr);
        int w = 0, h = 0;
        // Reads text such as "{120,80}" into 120 and 80. The result must be 2, as a partial match
        // would leave a size at 0.
        ASSERT_EQ(std::sscanf(size->asString().c_str(), "{%d,%d}", &w, &h), 2);
        EXPECT_EQ(w, integer(fish_, key_of("weight%d", type)));
        EXPECT_EQ(h, integer(fish_, key_of("height%d", type)));
    }
}

}  // namespace
}  // namespace reef::test
