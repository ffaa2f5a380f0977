// The two static tables: typed lookups, load failures, and the tables of the generated package.

#include "core/key_table.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/game_data.h"
#include "core/static_data.h"
#include "core_fixture.h"
#include "engine/res/files.h"
#include "engine/res/plist.h"

namespace reef::test {
namespace {

// Exercises key tables in three stages: typed lookups on a table built from the inline plist
// below, then the two shared tables loaded from a temporary package folder, then the tables of a
// real package. The inline text serves both the direct lookups and the shared-table test, which
// writes it out as a file. A shared table keeps what it loaded until it is purged, so the fixtures
// that redirect the package folder purge both tables around the redirect. Failed lookups give
// zero, false or empty text, which shapes many of the checks.
constexpr const char* kFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>fish_5_num</key><string>12</string>
  <key>yuanNum5</key><string>0</string>
  <key>weight5</key><string>88abc</string>
  <key>height5</key><string>  -7</string>
  <key>letters</key><string>abc</string>
  <key>jineng_cx_3</key><string>2.75s</string>
  <key>real</key><real>1.5</real>
  <key>int</key><integer>42</integer>
  <key>yes</key><true/>
  <key>zero</key><string>0</string>
  <key>falseText</key><string>false</string>
  <key>point</key><string>{3.5, -2}</string>
  <key>size</key><string>{10,20}</string>
  <key>rect</key><string>{{1,2},{30,40}}</string>
  <key>room_tishi_0</key><string>Reach cannon %d first#then come back</string>
</dict>
</plist>
)";

// EXPECT_TRUE only records a failure and runs on, and ASSERT macros cannot be used in a function
// that returns a value. The empty dictionary therefore stands in when parsing fails, so the
// optional is never dereferenced while empty.
KeyTable fixtureTable() {
    auto root = engine::parsePlist(kFixture);
    EXPECT_TRUE(root.has_value());
    return KeyTable("fixture.plist", root ? *root : engine::PlistValue::dict());
}

TEST(KeyTableTest, TypedLookups) {
    const KeyTable t = fixtureTable();
    EXPECT_EQ(t.path(), "fixture.plist");

    // Text counts up to the first character that does not belong to the number: "88abc" gives 88,
    // "  -7" gives -7 and "abc" gives 0. A real is cut to its whole part, so 1.5 gives 1, and a
    // true element counts as 1. A missing key gives the same 0 as a stored "0", so callers cannot
    // tell the two apart.
    struct IntCase {
        const char* key;
        int value;
    } const ints[] = {{"fish_5_num", 12}, {"yuanNum5", 0}, {"weight5", 88},
                      {"height5", -7},    {"letters", 0},  {"real", 1},
                      {"int", 42},        {"yes", 1},      {"missing", 0}};
    for (const auto& c : ints) EXPECT_EQ(t.intFromKey(c.key), c.value) << c.key;

    // Trailing text is dropped here too, so "2.75s" reads as 2.75, and a stored integer widens to
    // 42.0.
    EXPECT_FLOAT_EQ(t.floatFromKey("jineng_cx_3"), 2.75f);
    EXPECT_FLOAT_EQ(t.floatFromKey("real"), 1.5f);
    EXPECT_FLOAT_EQ(t.floatFromKey("int"), 42.f);
    EXPECT_FLOAT_EQ(t.floatFromKey("letters"), 0.f);
    EXPECT_FLOAT_EQ(t.floatFromKey("missing"), 0.f);

    // The %d and # marks come back untouched; the lookup does no formatting or splitting. A number
    // element is also available as text.
    EXPECT_EQ(t.stringFromKey("room_tishi_0"), "Reach cannon %d first#then come back");
    EXPECT_EQ(t.stringFromKey("int"), "42");
    EXPECT_EQ(t.stringFromKey("missing"), "");

    // Of the texts tried, "0" and "false" are false, while "abc" is true although it reads as 0
    // through intFromKey. Code that swaps one lookup for the other would change the answer for
    // such keys.
    struct BoolCase {
        const char* key;
        bool value;
    } const bools[] = {{"yes", true},      {"zero", false},   {"falseText", false},
                       {"missing", false}, {"letters", true}, {"fish_5_num", true}};
    for (const auto& c : bools) EXPECT_EQ(t.booleanFromKey(c.key), c.value) << c.key;

    // The outer parentheses keep the preprocessor from splitting the braced values at their
    // commas. A space after the comma in the stored text is accepted.
    EXPECT_EQ(t.pointFromKey("point"), (engine::Vec2{3.5f, -2.f}));
    EXPECT_EQ(t.sizeFromKey("size"), (engine::Size{10.f, 20.f}));
    EXPECT_EQ(t.rectFromKey("rect"), (engine::Rect{1, 2, 30, 40}));
    // "{10,20}" lacks the nested pairs of a rectangle, so the result is a zero rectangle and not
    // one half filled with 10 and 20.
    EXPECT_EQ(t.rectFromKey("size"), engine::Rect{});
    EXPECT_EQ(t.pointFromKey("missing"), engine::Vec2{});
}

TEST(KeyTableTest, ARootThatIsNotADictionaryGivesAnEmptyTable) {
    // An array root is a valid plist, so parsing succeeds and it is the table that must refuse it.
    // Looking up "0" shows that array positions do not turn into keys.
    auto root = engine::parsePlist(
        R"(<?xml version="1.0"?><plist version="1.0"><array><string>x</string></array></plist>)");
    ASSERT_TRUE(root.has_value());
    const KeyTable t("array.plist", *root);
    EXPECT_EQ(t.size(), 0u);
    EXPECT_EQ(t.stringFromKey("0"), "");
}

// The singletons read their fixed names from the package folder.
class TableSingletonTest : public CoreTest {
  protected:
    // The base set-up has to run first because it creates dir_. Purging after the redirect drops
    // any table an earlier test loaded, so the next use reads from the temporary package.
    void SetUp() override {
        CoreTest::SetUp();
        savedPackage_ = engine::Files::get().packageDir();
        package_ = dir_ / "package";
        std::filesystem::create_directories(package_ / "scene");
        engine::Files::get().setPackageDir(package_);
        GameData::purge();
        StaticData::purge();
    }
    // Both tables are dropped before the old package folder returns, so no later test sees values
    // from here. The base tear-down comes last, as the package lies inside its folder.
    void TearDown() override {
        GameData::purge();
        StaticData::purge();
        engine::Files::get().setPackageDir(savedPackage_);
        CoreTest::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // out before the next line can load a table.
    void writePackageFile(const std::string& name, const std::string& bytes) {
        std::ofstream(package_ / name, std::ios::binary | std::ios::trunc) << bytes;
    }

    std::filesystem::path package_;
    // The package folder is process-wide state; this holds the earlier one until TearDown puts it
    // back.
    std::filesystem::path savedPackage_;
};

TEST_F(TableSingletonTest, LoadOnFirstUseAndAgainAfterPurge) {
    writePackageFile("gameinfo.plist", kFixture);
    writePackageFile("scene/fishinfo.plist",
                     R"(<?xml version="1.0"?><plist version="1.0"><dict>)"
                     R"(<key>fish_0_num</key><string>6</string></dict></plist>)");

    // The path is the name relative to the package folder, not the full temporary path.
    EXPECT_EQ(GameData::sharedGameData().getGameDataPath(), "gameinfo.plist");
    EXPECT_EQ(StaticData::sharedStaticData().getStaticDataPath(), "scene/fishinfo.plist");
    EXPECT_EQ(GameData::sharedGameData().intFromKey("fish_5_num"), 12);
    EXPECT_EQ(StaticData::sharedStaticData().intFromKey("fish_0_num"), 6);
    // Each table answers only from its own file.
    EXPECT_EQ(StaticData::sharedStaticData().intFromKey("fish_5_num"), 0);

    // Loaded once: a changed file shows only after purge.
    writePackageFile("scene/fishinfo.plist",
                     R"(<?xml version="1.0"?><plist version="1.0"><dict>)"
                     R"(<key>fish_0_num</key><string>9</string></dict></plist>)");
    EXPECT_EQ(StaticData::sharedStaticData().intFromKey("fish_0_num"), 6);
    StaticData::purge();
    EXPECT_EQ(StaticData::sharedStaticData().intFromKey("fish_0_num"), 9);
}

TEST_F(TableSingletonTest, AMissingOrBrokenFileLeavesTheTableEmpty) {
    // Two failures are covered at once: this file breaks off inside its dictionary, and
    // gameinfo.plist is not written at all. Both must give an empty table whose lookups still
    // answer with defaults.
    writePackageFile("scene/fishinfo.plist", "<plist><dict><key>x</key>");
    EXPECT_EQ(GameData::sharedGameData().size(), 0u);
    EXPECT_EQ(GameData::sharedGameData().stringFromKey("shop_success"), "");
    EXPECT_EQ(StaticData::sharedStaticData().size(), 0u);
    EXPECT_EQ(StaticData::sharedStaticData().intFromKey("weight5"), 0);
}

// The tables the asset generator wrote into the package of this build.
class PackageTablesTest : public ::testing::Test {
  protected:
    // The test needs REEFSHOT_PACKAGE to name a folder that holds both tables, and skips
    // otherwise. The null check comes first because a path must not be built from a null pointer.
    void SetUp() override {
        const char* dir = std::getenv("REEFSHOT_PACKAGE");
        if (!dir || !std::filesystem::exists(std::filesystem::path(dir) / "gameinfo.plist") ||
            !std::filesystem::exists(std::filesystem::path(dir) / "scene/fishinfo.plist")) {
            GTEST_SKIP() << "the package has no tables yet";
        }
        saved_ = engine::Files::get().packageDir();
        engine::Files::get().setPackageDir(dir);
        // Tables loaded earlier in the same process would otherwise answer in place of the package
        // under test.
        GameData::purge();
        StaticData::purge();
    }
    void TearDown() override {
        GameData::purge();
        StaticData::purge();
        engine::Files::get().setPackageDir(saved_);
    }
    std::filesystem::path saved_;
};

TEST_F(PackageTablesTest, EveryKeyTheGameReadsHasAUsableValue) {
    // A missing key reads as 0, so asking for more than 0 proves both that the key exists and that
    // its value is usable. Circles are numbered from 1: a yuanNum5 of 2 calls for yuanxin5_1_r and
    // yuanxin5_2_r, and a count of 0 calls for none.
    const auto& fish = StaticData::sharedStaticData();
    for (int t = 0; t <= 24; ++t) {
        const std::string n = std::to_string(t);
        EXPECT_GT(fish.intFromKey("fish_" + n + "_num"), 0) << t;
        EXPECT_GT(fish.intFromKey("weight" + n), 0) << t;
        EXPECT_GT(fish.intFromKey("height" + n), 0) << t;
        const int circles = fish.intFromKey("yuanNum" + n);
        EXPECT_GE(circles, 0) << t;
        for (int i = 1; i <= circles; ++i) {
            EXPECT_GT(fish.intFromKey("yuanxin" + n + "_" + std::to_string(i) + "_r"), 0)
                << t << " circle " << i;
        }
    }

    const auto& game = GameData::sharedGameData();
    for (int g = 1; g <= 12; ++g) {
        // Gives the odd numbers 63 to 85: g = 1 gives 63 and g = 12 gives 85. These entries use
        // the QuanNum and Radius keys, not the yuanNum and yuanxin keys of the loop above.
        const int boss = 2 * g + 61;
        EXPECT_GT(game.intFromKey("fish_" + std::to_string(boss) + "_num"), 0) << boss;
        EXPECT_GT(game.intFromKey("weight" + std::to_string(boss)), 0) << boss;
        EXPECT_GT(game.intFromKey("height" + std::to_string(boss)), 0) << boss;
        const int circles = game.intFromKey("QuanNum" + std::to_string(boss));
        EXPECT_GE(circles, 0) << boss;
        for (int i = 1; i <= circles; ++i) {
            EXPECT_GT(game.intFromKey("Radius" + std::to_string(boss) + "_" + std::to_string(i)), 0)
                << boss << " circle " << i;
        }
    }
    for (int room = 1; room <= 12; ++room) {
        // Low and high may be equal but not crossed, and both must lie in 1 to 15. A missing low
        // key reads as 0 and fails the lower bound.
        const int low = game.intFromKey("boss_low_" + std::to_string(room));
        const int high = game.intFromKey("boss_high_" + std::to_string(room));
        EXPECT_GE(low, 1) << room;
        EXPECT_LE(low, high) << room;
        EXPECT_LE(high, 15) << room;
    }
    for (int v = 1; v <= 10; ++v) {
        EXPECT_GT(game.floatFromKey("jineng_cx_" + std::to_string(v)), 0.f) << v;
        EXPECT_GT(game.floatFromKey("jineng_cd_" + std::to_string(v)), 0.f) << v;
    }
    // These texts are looked up by exact name, and a missing one comes back empty without any
    // error, so a non-empty result is the proof that the key is present.
    for (const char* key : {"boss_tishi_0",
                            "boss_tishi_1",
                            "boss_tishi_2",
                            "boss_tishi_3",
                            "daodan_t",
                            "tianhuo_t",
                            "zhadan_t",
                            "denglu_success",
                            "duihuan_success",
                            "duihuan_tishi",
                            "duihuan_tishi0",
                            "duihuan_tishi1",
                            "gamehall_zuanshi_low",
                            "gg_content1",
                            "gg_content2",
                            "gg_content3",
                            "gg_content4",
                            "gg_content5",
                            "gg_content6",
                            "gg_content7",
                            "gg_content11",
                            "gg_content22",
                            "jiesuo_dide",
                            "jiesuo_tishi1",
                            "jiesuo_tishi2",
                            "jiuji_tishi_0",
                            "jiuji_tishi_1",
                            "jiuji_tishi_2",
                            "jiuji_tishi_3",
                            "jiuji_tishi_4",
                            "jn_shengji",
                            "mf_tishi_0",
                            "mf_tishi_1",
                            "mf_tishi_2",
                            "mf_tishi_3",
                            "room_tishi_0",
                            "scene_tishi_0",
                            "scene_tishi_1",
                            "scene_tishi_2",
                            "sgj_tishi_0",
                            "sgj_tishi_1",
                            "sgj_tishi_3",
                            "sgj_tishi_4",
                            "shop_fail",
                            "shop_success",
                            "shop_success1",
                            "tishi_qidai",
                            "unlock_tishi",
                            "unlock_tishi1",
                            "unlock_tishi2",
                            "wangluo_1"}) {
        EXPECT_FALSE(game.stringFromKey(key).empty()) << key;
    }
}

}  // namespace
}  // namespace reef::test
