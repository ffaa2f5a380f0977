#pragma once
// A fresh game per test: an empty writable folder over the generated package, empty caches, a
// running scene at 1024 x 768, the shared services at their start values, and fake online
// services that record what the game asked for.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game_data.h"
#include "core/online_services.h"
#include "core/scene_flow.h"
#include "core/static_data.h"
#include "core/static_func.h"
#include "engine/core/director.h"
#include "engine/io/audio.h"
#include "engine/io/log.h"
#include "engine/res/animation_cache.h"
#include "engine/res/files.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"
#include "online/host_bridge.h"
#include "support/temp_record.h"
#include "support/track_stores.h"

namespace reef::test {

// What the game asked of the server and the host (then handed to the installed host), in order:
// "load_gailv1", "baidu_update", "host 34", ...
struct OnlineCalls {
    std::vector<std::string> calls;
    std::vector<int> hostCodes;
};

class RecordingServices : public OnlineServices {
  public:
    explicit RecordingServices(OnlineCalls* out) : out_(out) {}
    void load_gailv1() override { out_->calls.push_back("load_gailv1"); }
    void getBossPara() override { out_->calls.push_back("getBossPara"); }
    void getTime() override { out_->calls.push_back("getTime"); }
    void checkGG() override { out_->calls.push_back("checkGG"); }
    void baidu_update() override { out_->calls.push_back("baidu_update"); }
    void startLoginWithType(int code) override {
        out_->calls.push_back("host " + std::to_string(code));
        out_->hostCodes.push_back(code);
        HostBridge::startLoginWithType(code);  // as the real services do
    }

  private:
    OnlineCalls* out_;
};

inline void clearGameCaches() {
    engine::AnimationCache::get().clear();
    engine::SpriteFrameCache::get().clear();
    engine::TextureCache::get().clear();
    clearTrackStores();
}

class AppTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        dir_ = makeTempFolder("reef_app");
        ASSERT_FALSE(dir_.empty());
        engine::Files::get().setPackageDir(packageDir());
        openRecord(dir_);
        auto& audio = engine::Audio::get();
        audio.init(true);
        audio.stopMusic();
        audio.clearPlayedEffects();
        clearGameCaches();
        engine::resetMissingResources();
        StaticFunc::resume();
        StaticFunc::setOnlineServices(std::make_unique<RecordingServices>(&online));
        SceneFlow::clear();
        auto& d = engine::Director::get();
        d.reset();
        d.setFrameSize(1024, 768);
        scene = engine::Scene::create();
        d.runWithScene(scene);
    }

    void TearDown() override {
        auto& d = engine::Director::get();
        d.reset();
        SceneFlow::clear();
        HostBridge::setHost(nullptr);
        StaticFunc::setOnlineServices(nullptr);
        clearGameCaches();
        closeRecord(dir_);
    }

    static void ticks(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine::Director::get().tick(dt);
    }
    // Ticks until the running scene is no longer `from` or `limit` seconds have passed; returns
    // the game time that took.
    static double runUntilSceneChanges(const engine::Scene* from, double limit, float dt = kFrame) {
        auto& d = engine::Director::get();
        const double start = d.gameTime();
        while (d.runningScene() == from && d.gameTime() - start < limit) d.tick(dt);
        return d.gameTime() - start;
    }
    // A screen that builds an empty scene, counting its builds.
    void registerStub(Screen screen) {
        SceneFlow::registerScreen(screen, [this, screen] {
            auto s = engine::Scene::create();
            built.push_back(screen);
            lastBuilt = s.get();
            return s;
        });
    }
    static void tap(engine::Vec2 at) {
        auto& d = engine::Director::get();
        d.queueTouch(engine::TouchPhase::Began, 0, at);
        d.tick(kFrame);
        d.queueTouch(engine::TouchPhase::Ended, 0, at);
        d.tick(kFrame);
    }

    std::filesystem::path dir_;
    engine::Ptr<engine::Scene> scene;
    OnlineCalls online;
    std::vector<Screen> built;
    engine::Scene* lastBuilt = nullptr;
};

}  // namespace reef::test
