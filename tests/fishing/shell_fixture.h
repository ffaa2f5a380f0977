#pragma once
// The fishing scene on the headless bench: the scene, skill and common sheets and animations
// loaded as the fishing loading screen loads them, a fake hall loading screen, and fake server
// services that count the requests.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/online_services.h"
#include "core/scene_flow.h"
#include "engine/core/director.h"
#include "fishing/hello_world.h"
#include "fishing_harness.h"

namespace reef::test {

struct ServiceCounts {
    int backups = 0;
    int times = 0;
};

class CountingServices : public OnlineServices {
  public:
    explicit CountingServices(ServiceCounts& counts) : counts_(counts) {}
    void load_gailv1() override {}
    void getBossPara() override {}
    void getTime() override { ++counts_.times; }
    void checkGG() override {}
    void baidu_update() override { ++counts_.backups; }
    void startLoginWithType(int) override {}

  private:
    ServiceCounts& counts_;
};

// Caches frames fmt % 1..count as one animation.
inline void cacheFrames(const std::string& name, const char* fmt, int first, int count,
                        float delay) {
    auto& frames = engine::SpriteFrameCache::get();
    std::vector<engine::Ptr<engine::SpriteFrame>> list;
    for (int i = first; i < first + count; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, fmt, i);
        if (frames.has(buf)) list.push_back(frames.frame(buf));
    }
    if (!list.empty())
        engine::AnimationCache::get().add(name, engine::make<engine::Animation>(list, delay));
}

class ShellTest : public FishingTest {
  protected:
    void SetUp() override {
        FishingTest::SetUp();
        static bool sheets = false;
        if (!sheets) {
            sheets = true;
            auto& frames = engine::SpriteFrameCache::get();
            frames.addSheet("scene/pao.plist", "scene/pao.zeq");
            frames.addSheet("scene/waves.plist", "scene/waves.zeq");
            frames.addSheet("scene/scene2.plist", "scene/scene2.zeq");
            frames.addSheet("scene/scene1.plist", "scene/scene1.zeq");
            frames.addSheet("common/common_t1.plist");
            frames.addSheet("common/common_t2.plist");
            cacheFrames("jinbi_zhuan", "jinbi_%d.png", 1, 5, 0.08f);
            cacheFrames("jinbi_shan", "bar_coin1%d.png", 1, 7, 0.1f);
            cacheFrames("nengliang_shan", "nl_icon_%d.png", 1, 7, 0.07f);
            cacheFrames("shuibo", "wave_frame_%d.png", 1, 32, 0.07f);
            cacheFrames("jineng_daodan", "jineng_jisu (%d).png", 1, 6, 0.08f);
            cacheFrames("hailang", "bolang_%d.png", 1, 4, 0.08f);
            cacheFrames("jineng_zhadan", "jineng_dd (%d).png", 1, 14, 0.08f);
            cacheFrames("jineng_tianhuo", "tianhuo (%d).png", 1, 18, 0.08f);
        }
        StaticFunc::sceneLowPao = 1;
        StaticFunc::sceneHighPao = 15;
        StaticFunc::setFileData("maxpao.txt", 15);
        StaticFunc::setFileData("gameMoney.txt", 100000);
        StaticFunc::setFileData("nengLiang.txt", 20);
        StaticFunc::setFileData("vipLevel.txt", 1);
        StaticFunc::setFileData("first_time.txt", 2);
        engine::Settings::get().setInt("unlockRoomNum", 1);
        engine::Settings::get().setInt("touxiang", 2);
        StaticFunc::setOnlineServices(std::make_unique<CountingServices>(services_));
        SceneFlow::registerScreen(Screen::LoadRes1, [this] {
            ++hallLoads_;
            return engine::Scene::create();
        });
    }

    void TearDown() override {
        unpinAll();
        world_ = nullptr;
        SceneFlow::clear();
        FishingTest::TearDown();
        StaticFunc::setOnlineServices(nullptr);
    }

    // The fishing scene of a room, entered as the loading screen enters it.
    HelloWorld& enter(int room = 0) {
        StaticFunc::roomType = room;
        world_ = HelloWorld::create();
        EXPECT_TRUE(world_);
        scene_->addChild(world_);
        return *world_;
    }

    // A fish of the type standing still at `at` (on a track whose points all lie there).
    Fish& pin(int type, engine::Vec2 at, int points = 4000) {
        return FishingTest::pin(*world_->controlLayer()->fishLayer(), type, at, points);
    }

    // Every capture draw catches (true) or none does.
    static void catchAll(bool yes) {
        for (auto& row : StaticFunc::cFishGailv1) row.fill(yes ? 101.f : 0.f);
    }

    // The panels of a class open on the scene layer.
    template <class Panel>
    std::vector<Panel*> panels() const {
        std::vector<Panel*> found;
        for (const auto& child : world_->children())
            if (auto* p = dynamic_cast<Panel*>(child.get())) found.push_back(p);
        return found;
    }

    // Children of the scene layer carrying a tag.
    int tagged(int tag) const {
        int n = 0;
        for (const auto& child : world_->children())
            if (child->tag() == tag) ++n;
        return n;
    }

    ServiceCounts services_;
    int hallLoads_ = 0;
    engine::Ptr<HelloWorld> world_;
};

}  // namespace reef::test
