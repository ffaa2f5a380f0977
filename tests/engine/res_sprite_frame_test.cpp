/*
 * Loads a sprite sheet, a property list of named frames over one texture, and checks the frames
 * and an animation built from them. The fixture writes the sheet and its picture to a temporary
 * package folder. Adding the sheet fills the frame cache and takes the picture through the texture
 * cache, while animations are kept by name in a third cache. These caches are shared by the whole
 * process, so they are emptied when each test ends.
 */
#include <gtest/gtest.h>

#include "engine/res/animation_cache.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"
#include "res_png.h"
#include "res_temp_dir.h"

using engine::Rect;
using engine::Size;
using engine::SpriteFrameCache;
using engine::Vec2;
using enginetest::TempDir;

namespace {

// The rectangle of fish_2.png has a space after its comma, which must still parse, while the size
// in broken.png has one number in place of two.
constexpr const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>fish_1.png</key>
    <dict>
      <key>frame</key><string>{{2,4},{30,20}}</string>
      <key>offset</key><string>{1.5,-2}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{34,26}</string>
    </dict>
    <key>fish_2.png</key>
    <dict>
      <key>frame</key><string>{{40, 0},{16,24}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{16,24}</string>
    </dict>
    <key>broken.png</key>
    <dict><key>frame</key><string>{{1,2},{3}}</string></dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>fish.pvr.ccz</string>
    <key>size</key><string>{64,32}</string>
  </dict>
</dict>
</plist>)";

class SpriteSheet : public ::testing::Test {
  protected:
    void SetUp() override {
        // The ".pvr.ccz" texture is an ordinary PNG under that name.
        TempDir::write(dir.pkg() / "scene/fish.pvr.ccz",
                       enginetest::encode(enginetest::patternImage(64, 32)));
        TempDir::write(dir.pkg() / "scene/fish.plist", kSheet);
        // Entries left by earlier tests could answer for the same names, so the caches start
        // empty.
        SpriteFrameCache::get().clear();
        engine::TextureCache::get().clear();
    }
    void TearDown() override {
        SpriteFrameCache::get().clear();
        engine::TextureCache::get().clear();
        engine::AnimationCache::get().clear();
    }
    TempDir dir;
};

TEST_F(SpriteSheet, ResolvesFramesFromTheSheet) {
    auto& cache = SpriteFrameCache::get();
    ASSERT_TRUE(cache.addSheet("scene/fish.plist"));
    EXPECT_EQ(cache.size(), 2u);  // the malformed frame is skipped

    const auto f1 = cache.frame("fish_1.png");
    ASSERT_TRUE(f1);
    EXPECT_EQ(f1->rect(), Rect(2, 4, 30, 20));
    EXPECT_EQ(f1->offset(), Vec2(1.5f, -2));
    EXPECT_FALSE(f1->rotated());
    EXPECT_EQ(f1->originalSize(), Size(34, 26));
    ASSERT_TRUE(f1->texture());
    EXPECT_EQ(f1->texture()->width(), 64);
    // The sheet gives the bare name fish.pvr.ccz. It is looked up beside the sheet, so the cache
    // knows it with the scene folder in front.
    EXPECT_EQ(f1->texture(), engine::TextureCache::get().find("scene/fish.pvr.ccz"));

    const auto f2 = cache.frame("fish_2.png");
    ASSERT_TRUE(f2);
    EXPECT_TRUE(f2->rotated());
    // The rectangle keeps the width and height written in the sheet, 16 by 24, even for a rotated
    // frame; swapping them is not done here.
    EXPECT_EQ(f2->rect(), Rect(40, 0, 16, 24));
    // Comparing pointers shows that both frames share one texture and hold no copies.
    EXPECT_EQ(f2->texture(), f1->texture());
}

TEST_F(SpriteSheet, ExplicitTextureNameWins) {
    TempDir::write(dir.pkg() / "other.png", enginetest::encode(enginetest::patternImage(8, 8)));
    // A texture passed here replaces the one named in the metadata, and is found at the package
    // root although the sheet lies in a folder.
    ASSERT_TRUE(SpriteFrameCache::get().addSheet("scene/fish.plist", "other.png"));
    EXPECT_EQ(SpriteFrameCache::get().frame("fish_1.png")->texture()->name(), "other.png");
}

TEST_F(SpriteSheet, MissingFrameIsNullAndReportedOnce) {
    SpriteFrameCache::get().addSheet("scene/fish.plist");
    enginetest::LogCapture logs;
    // The count runs on across tests, so only the change is checked. A name is reported once, so
    // two misses add 1.
    const int before = engine::missingResourceCount();
    EXPECT_FALSE(SpriteFrameCache::get().frame("sheet_test_no_such_frame.png"));
    EXPECT_FALSE(SpriteFrameCache::get().frame("sheet_test_no_such_frame.png"));
    EXPECT_EQ(engine::missingResourceCount(), before + 1);
    EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(SpriteSheet, RemoveSheetDropsOnlyItsFrames) {
    auto& cache = SpriteFrameCache::get();
    ASSERT_TRUE(cache.addSheet("scene/fish.plist"));
    // This frame shares the texture but is a different object. Removal must therefore compare the
    // frame held under a name, not the name alone.
    const auto kept = engine::make<engine::SpriteFrame>(cache.frame("fish_1.png")->texture());
    cache.addFrame("fish_2.png", kept);  // replaced by someone else: survives the sheet
    // Taken before the removal, this pointer keeps the frame alive once the cache has let go of
    // it.
    const auto held = cache.frame("fish_1.png");
    cache.removeSheet("scene/fish.plist");
    EXPECT_FALSE(cache.has("fish_1.png"));
    EXPECT_EQ(cache.frame("fish_2.png"), kept);
    EXPECT_EQ(held->rect(), Rect(2, 4, 30, 20));  // a frame in use stays valid
}

TEST_F(SpriteSheet, BadSheetsAreRefused) {
    TempDir::write(dir.pkg() / "noframes.plist",
                   "<plist><dict><key>metadata</key><dict/></dict></plist>");
    TempDir::write(dir.pkg() / "notexture.plist",
                   "<plist><dict><key>frames</key><dict/><key>metadata</key><dict>"
                   "<key>textureFileName</key><string>gone.png</string></dict></dict></plist>");
    // The picture named here exists, so a missing texture cannot be the cause of the refusal.
    TempDir::write(dir.pkg() / "format3.plist",
                   "<plist><dict><key>frames</key><dict/><key>metadata</key><dict>"
                   "<key>format</key><integer>3</integer><key>textureFileName</key>"
                   "<string>scene/fish.pvr.ccz</string></dict></dict></plist>");
    TempDir::write(dir.pkg() / "broken.plist", "<plist><dict>");
    for (const char* sheet :
         {"noframes.plist", "notexture.plist", "format3.plist", "broken.plist", "absent.plist"}) {
        EXPECT_FALSE(SpriteFrameCache::get().addSheet(sheet)) << sheet;
    }
    // A refused sheet must leave no frames behind, whichever step it failed at.
    EXPECT_EQ(SpriteFrameCache::get().size(), 0u);
}

TEST_F(SpriteSheet, AnimationsByName) {
    auto& frames = SpriteFrameCache::get();
    ASSERT_TRUE(frames.addSheet("scene/fish.plist"));
    auto& cache = engine::AnimationCache::get();
    auto swim = engine::make<engine::Animation>(
        std::vector<engine::Ptr<engine::SpriteFrame>>{frames.frame("fish_1.png"),
                                                      frames.frame("fish_2.png")},
        0.1f);
    cache.add("fish_1_swim", swim);
    EXPECT_EQ(cache.get("fish_1_swim"), swim);
    // Two frames at 0.1 each last 0.2 in all.
    EXPECT_FLOAT_EQ(swim->duration(), 0.2f);
    EXPECT_EQ(swim->frames()[1]->rect(), Rect(40, 0, 16, 24));
    cache.remove("fish_1_swim");
    EXPECT_FALSE(cache.has("fish_1_swim"));
    // The local pointer still holds the animation, so a null here shows that the name is gone, not
    // the object.
    EXPECT_FALSE(cache.get("fish_1_swim"));
}

}  // namespace
