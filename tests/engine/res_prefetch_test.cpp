// Pictures decoded ahead on worker threads: a load that takes one must give what a plain load
// gives, with the same log lines, whatever the timing; names are held once and let go on load,
// release and clear.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/res/image.h"
#include "engine/res/image_prefetch.h"
#include "engine/res/scramble.h"
#include "engine/res/texture_cache.h"
#include "res_png.h"
#include "res_temp_dir.h"

using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

class PrefetchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        cache().clear();
        // Large enough that the workers are still busy when the loads come.
        for (int i = 0; i < 6; ++i) {
            const std::string png = enginetest::encode(enginetest::patternImage(300 + i, 200 + i));
            TempDir::write(dir.pkg() / ("p" + std::to_string(i) + ".png"), png);
            TempDir::write(dir.pkg() / ("s" + std::to_string(i) + ".zeq"), engine::scramble(png));
            names.push_back("p" + std::to_string(i) + ".png");
            names.push_back("s" + std::to_string(i) + ".zeq");
        }
        engine::Image opaque = enginetest::patternImage(64, 48);
        for (std::size_t i = 3; i < opaque.rgba.size(); i += 4) opaque.rgba[i] = 255;
        TempDir::write(dir.pkg() / "photo.jpg", enginetest::encode(opaque, 90));
        names.push_back("photo.jpg");
    }
    void TearDown() override { cache().clear(); }
    static engine::TextureCache& cache() { return engine::TextureCache::get(); }
    static engine::ImagePrefetch& prefetch() { return engine::ImagePrefetch::get(); }

    TempDir dir;
    std::vector<std::string> names;
};

TEST_F(PrefetchTest, LoadsGiveWhatAPlainLoadGivesInAnyOrder) {
    cache().prefetch(names);
    EXPECT_EQ(prefetch().held(), names.size());
    // Last first: those are likely still queued, and are decoded by the loading thread itself.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        const auto texture = cache().load(*it);
        const auto plain = engine::loadImage(*it);
        ASSERT_TRUE(texture) << *it;
        ASSERT_TRUE(plain) << *it;
        EXPECT_EQ(texture->width(), plain->width) << *it;
        EXPECT_EQ(texture->height(), plain->height) << *it;
        EXPECT_EQ(texture->image().rgba, plain->rgba) << *it;
        EXPECT_FALSE(prefetch().holds(*it));
    }
    EXPECT_EQ(prefetch().held(), 0u);
}

// Missing, broken and scrambled-but-broken pictures: prefetched or not, the same result and the
// same log lines, once per name.
TEST_F(PrefetchTest, BadPicturesAreReportedAsAPlainLoadReportsThem) {
    TempDir::write(dir.pkg() / "broken.png", "not a picture");
    TempDir::write(dir.pkg() / "broken.zeq", engine::scramble("not a picture either"));
    const std::string png = enginetest::encode(enginetest::patternImage(50, 50));
    TempDir::write(dir.pkg() / "cut.png", png.substr(0, png.size() / 2));
    for (const std::string name : {"absent.png", "broken.png", "broken.zeq", "cut.png"}) {
        std::vector<std::string> lines[2];
        for (const bool ahead : {false, true}) {
            cache().clear();
            engine::resetMissingResources();
            LogCapture logs;
            if (ahead) cache().prefetch({name});
            EXPECT_FALSE(cache().load(name)) << name;
            EXPECT_FALSE(cache().load(name)) << name;
            EXPECT_EQ(engine::missingResourceCount(), 1) << name;
            lines[ahead] = logs.lines();
        }
        EXPECT_EQ(lines[true], lines[false]) << name;
        EXPECT_FALSE(lines[true].empty()) << name;
        EXPECT_EQ(prefetch().held(), 0u) << name;
    }
}

TEST_F(PrefetchTest, ANameIsHeldOnceAndNotWhenCachedOrMissing) {
    cache().prefetch({names[0], names[1]});
    cache().prefetch({names[1], names[0], "absent.png"});
    EXPECT_EQ(prefetch().held(), 2u);
    EXPECT_FALSE(prefetch().holds("absent.png"));  // left to the plain load to report
    const auto first = cache().load(names[0]);
    ASSERT_TRUE(first);
    cache().prefetch({names[0]});  // cached: nothing to decode
    EXPECT_FALSE(prefetch().holds(names[0]));
    EXPECT_EQ(cache().load(names[0]), first);
    EXPECT_TRUE(cache().load(names[1]));
    EXPECT_EQ(prefetch().held(), 0u);
}

// A step that waits for `ready` instead of loading at once finds the decode done and still held:
// the load then only wraps it. Names not held or already cached never hold anyone up.
TEST_F(PrefetchTest, ReadyOnceTheWorkersAreDone) {
    EXPECT_TRUE(cache().ready("absent.png"));
    cache().prefetch(names);
    for (const auto& name : names) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!cache().ready(name) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(cache().ready(name)) << name;
        EXPECT_TRUE(prefetch().holds(name)) << name;
    }
    for (const auto& name : names) {
        const auto texture = cache().load(name);
        ASSERT_TRUE(texture) << name;
        EXPECT_EQ(texture->image().rgba, engine::loadImage(name)->rgba) << name;
        EXPECT_TRUE(cache().ready(name));
    }
    EXPECT_EQ(prefetch().held(), 0u);
}

// Whatever lets go of a name while its decode is pending: the next load is a correct one, and
// nothing stays held.
TEST_F(PrefetchTest, ReleaseAddAndClearWhilePendingLetGo) {
    const auto plain = engine::loadImage(names[2]);
    ASSERT_TRUE(plain);

    cache().prefetch(names);
    cache().release(names[2]);
    EXPECT_FALSE(prefetch().holds(names[2]));
    const auto reloaded = cache().load(names[2]);
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->image().rgba, plain->rgba);

    const auto added = cache().add(names[3], enginetest::patternImage(2, 2));
    EXPECT_FALSE(prefetch().holds(names[3]));
    EXPECT_EQ(cache().load(names[3]), added);

    cache().clear();
    EXPECT_EQ(prefetch().held(), 0u);
    const auto again = cache().load(names[2]);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->image().rgba, plain->rgba);
}

// Many rounds of prefetching and letting go; the sanitizer build checks that no decoded picture
// outlives its job.
TEST_F(PrefetchTest, RepeatedPrefetchAndDropLeavesNothingHeld) {
    for (int round = 0; round < 20; ++round) {
        cache().prefetch(names);
        for (std::size_t i = static_cast<std::size_t>(round) % 3; i < names.size(); i += 3) {
            prefetch().drop(names[i]);
        }
        if (round % 2) cache().clear();
    }
    cache().clear();
    EXPECT_EQ(prefetch().held(), 0u);
    cache().prefetch(names);
    for (const auto& name : names) EXPECT_TRUE(cache().load(name)) << name;
    EXPECT_EQ(prefetch().held(), 0u);
}

}  // namespace
