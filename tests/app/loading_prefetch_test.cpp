// What the loading screens decode and parse ahead on worker threads: every picture they start
// is taken by one of their steps, and the track stores come out as a plain read fills them.

#include <algorithm>
#include <filesystem>
#include <map>

#include "app/game_begin.h"
#include "app/load_res.h"
#include "app/load_res1.h"
#include "app/logo_layer.h"
#include "app_fixture.h"
#include "engine/res/image_prefetch.h"
#include "track/track_prefetch.h"

namespace reef::test {
namespace {

using engine::Director;
using engine::ImagePrefetch;

bool sameStore(const std::map<int, VectorTrackInfo>& a, const std::map<int, VectorTrackInfo>& b) {
    const auto samePoint = [](const TrackPoint& p, const TrackPoint& q) {
        return p.position.x == q.position.x && p.position.y == q.position.y && p.angle == q.angle;
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const auto& x, const auto& y) {
        return x.first == y.first && x.second.fishTypes == y.second.fishTypes &&
               std::equal(x.second.points.begin(), x.second.points.end(), y.second.points.begin(),
                          y.second.points.end(), samePoint);
    });
}

class LoadingPrefetchTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(engine::SpriteFrameCache::get().addSheet("common/common_t2.plist",
                                                             "common/common_t2.pvr.ccz"));
        std::filesystem::copy_file(packageDir() / "mimi.zip", dir_ / "mimi.zip");
        registerStub(Screen::HelloWorld);
        registerStub(Screen::GameHallLayer);
    }
    void TearDown() override {
        TrackPrefetch::clear();
        AppTest::TearDown();
    }
    // Ticks until the screen's steps are over.
    static void runSteps(const LoadingScreen* screen) {
        auto& d = Director::get();
        const double start = d.gameTime();
        while (screen->stepCounter() < LoadingScreen::kLastStep && d.gameTime() - start < 10) {
            d.tick(kFrame);
        }
    }
};

TEST_F(LoadingPrefetchTest, EveryPictureALoadingScreenStartsIsTakenByItsSteps) {
    struct Case {
        engine::Ptr<engine::Scene> (*scene)();
        const char* sheet;  // the heaviest one it loads
    };
    for (const Case c : {Case{&LoadRes::scene, "scene/fishlist.zeq"},
                         Case{&LoadRes1::scene, "hall/gamehall1.pvr.ccz"}}) {
        auto s = c.scene();
        Director::get().runWithScene(s);
        ticks(1, 0);
        const auto* screen = dynamic_cast<const LoadingScreen*>(s->children()[0].get());
        ASSERT_NE(screen, nullptr);
        ticks(7);  // past the start: the hall's set released, the prefetch started
        EXPECT_EQ(screen->stepCounter(), 0) << c.sheet;
        EXPECT_TRUE(ImagePrefetch::get().holds(c.sheet)) << c.sheet;
        runSteps(screen);
        EXPECT_EQ(ImagePrefetch::get().held(), 0u) << c.sheet;
        EXPECT_TRUE(engine::TextureCache::get().find(c.sheet)) << c.sheet;
        EXPECT_EQ(engine::missingResourceCount(), 0) << c.sheet;
    }
}

TEST_F(LoadingPrefetchTest, EveryPictureTheSplashStartsIsTakenByItsStepsOrTheTitle) {
    registerStub(Screen::GameBegin);
    auto splash = LogoLayer::create();
    for (const char* name : {"shuiguoji/shuiguoji.zeq", "boss/boss1.zeq", "hall/gamehall1.pvr.ccz",
                             "begin/begin_logo.zeq"}) {
        EXPECT_TRUE(ImagePrefetch::get().holds(name)) << name;
    }
    for (int i = 0; i <= LogoLayer::kLastStep; ++i) splash->updataDisplay(LogoLayer::kTickInterval);
    EXPECT_TRUE(ImagePrefetch::get().holds("begin/begin_logo.zeq"));
    GameBegin::create();  // the title the splash ends with
    EXPECT_EQ(ImagePrefetch::get().held(), 0u);
    EXPECT_TRUE(engine::TextureCache::get().find("shuiguoji/shuiguoji.zeq"));
}

TEST_F(LoadingPrefetchTest, TrackStoresReadAheadEqualAPlainRead) {
    FishTrack::LoadAllTrackData();
    const auto small = FishTrack::m_mapVcSmallTrackPoint;
    const auto big = FishTrack::m_mapVcBigTrackPoint;
    const auto task = FishTrack::m_mapVcTaskTrackPoint;
    ASSERT_FALSE(small.empty());
    ASSERT_FALSE(task.empty());
    clearGameCaches();

    TrackPrefetch::start({"small", "big", "task"});
    FishTrack::LoadAllTrackData();
    EXPECT_TRUE(sameStore(FishTrack::m_mapVcSmallTrackPoint, small));
    EXPECT_TRUE(sameStore(FishTrack::m_mapVcBigTrackPoint, big));
    EXPECT_TRUE(sameStore(FishTrack::m_mapVcTaskTrackPoint, task));
    EXPECT_FALSE(TrackPrefetch::take("small"));  // taken once
}

// A copy replaced after the read is read again by the store, which then reports what it finds.
TEST_F(LoadingPrefetchTest, ATrackCopyChangedSinceTheReadIsReadAgain) {
    TrackPrefetch::start({"small"});
    std::filesystem::resize_file(dir_ / "mimi.zip", 100);
    EXPECT_FALSE(TrackPrefetch::take("small"));
    TrackPrefetch::start({"small"});  // a damaged copy gives nothing ahead
    EXPECT_FALSE(TrackPrefetch::take("small"));
}

}  // namespace
}  // namespace reef::test
