#pragma once
// A headless fishing test bench: a fresh engine with a running scene (1024 x 768), fixed 1/60-s
// frames, a seeded random source, a device clock pinned to one moment (the fishing scene seeds
// rand48 from it, so with a running clock a visit depends on the second it starts in), a
// temporary writable folder with its own settings, the shared
// services at their start values, and the generated package ($REEFSHOT_PACKAGE) with the fish
// sheet, the fish and boss animations and the track, script and lineup stores loaded the way the
// fishing loading screen does it.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/game_data.h"
#include "core/static_data.h"
#include "core/static_func.h"
#include "engine/core/director.h"
#include "engine/io/audio.h"
#include "engine/io/clock.h"
#include "engine/io/log.h"
#include "engine/io/random.h"
#include "engine/res/animation_cache.h"
#include "engine/res/files.h"
#include "engine/res/settings.h"
#include "engine/res/sprite_frame_cache.h"
#include "fishing/fish.h"
#include "fishing/fish_layer.h"
#include "support/temp_record.h"
#include "track/fish_lineup.h"
#include "track/fish_script.h"
#include "track/fish_track.h"

namespace reef::test {

inline std::string printed(const char* fmt, int a, int b = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

// Frames fmt(n, 0..count-1) (or 1..count) as one animation, when the first frame is there.
inline void cacheAnimation(const std::string& name, const std::string& fmt, int number, int first,
                           int count, float delay) {
    auto& frames = engine::SpriteFrameCache::get();
    std::vector<engine::Ptr<engine::SpriteFrame>> list;
    for (int i = first; i < first + count; ++i) {
        const std::string frame = printed(fmt.c_str(), number, i);
        if (frames.has(frame)) list.push_back(frames.frame(frame));
    }
    if (!list.empty())
        engine::AnimationCache::get().add(name, engine::make<engine::Animation>(list, delay));
}

class FishingTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60;
    static constexpr std::uint64_t kSeed = 20261223;
    static constexpr long long kClock = 1'798'027'200;  // 2026-12-23 12:00 UTC

    void SetUp() override {
        ASSERT_FALSE(packageDir().empty()) << "REEFSHOT_PACKAGE is not set";
        dir_ = makeTempFolder("reef_fish");
        ASSERT_FALSE(dir_.empty());
        engine::setLogQuiet(true);
        engine::fixClock(kClock);
        engine::Files::get().setPackageDir(packageDir());
        openRecord(dir_);
        engine::Audio::get().init(true);
        StaticFunc::resume();
        StaticFunc::cFishGailv1 = StaticFunc::kBuiltinGailv;
        StaticFunc::bossGalvT.fill(StaticFunc::kDefaultBossChance);
        StaticFunc::cFishPers = {25, 50, 20, 50, 15, 50, 10, 50};
        StaticFunc::cFishTime = 60;
        StaticFunc::setOnlineServices(nullptr);
        engine::seedAll(kSeed);
        loadPackage(dir_);

        engine::Director& d = engine::Director::get();
        d.reset();
        d.setFrameSize(1024, 768);
        scene_ = engine::Scene::create();
        d.runWithScene(scene_);
    }

    void TearDown() override {
        engine::Director::get().reset();
        scene_ = nullptr;
        StaticFunc::resume();
        engine::unfixClock();
        engine::setLogQuiet(false);
        closeRecord(dir_);
    }

    // The fish sheet and animations, the boss sheets and animations and the movement data, once
    // per process (they stay cached, as after a first fishing visit). The archive is copied into
    // every fresh writable folder, as the splash does.
    static void loadPackage(const std::filesystem::path& writable) {
        const std::filesystem::path archive = engine::Files::get().packageDir() / "mimi.zip";
        std::error_code ec;
        std::filesystem::copy_file(archive, writable / "mimi.zip", ec);
        if (FishTrack::m_mapVcBigTrackPoint.empty()) {
            FishTrack::LoadAllTrackData();
            FishScript::LoadAllScriptData();
            FishLineup::LoadAllFishLieupData();
        }
        static bool loaded = false;
        if (loaded) return;
        loaded = true;
        auto& frames = engine::SpriteFrameCache::get();
        frames.addSheet("scene/fishlist.plist", "scene/fishlist.zeq");
        for (const char* sheet : {"scene/scene0.plist", "scene/scene1.plist", "scene/scene2.plist"})
            if (engine::Files::get().exists(sheet)) frames.addSheet(sheet);
        for (int t = 0; t <= 24; ++t) {
            const int n = StaticData::sharedStaticData().intFromKey(printed("fish_%d_num", t));
            cacheAnimation(printed("fish_animation_%d", t), "fish_%d_%d.png", t, 0, n, 0.1f);
            cacheAnimation(printed("dfish_animation_%d", t), "fish_%d_%d.png", t, 0, n, 0.01f);
        }
        for (int g = 1; g <= 12; ++g) {
            const std::string sheet = printed("boss/boss%d.plist", g);
            if (!engine::Files::get().exists(sheet)) continue;
            frames.addSheet(sheet, printed("boss/boss%d.zeq", g));
            const int n = GameData::sharedGameData().intFromKey(printed("fish_%d_num", 2 * g + 61));
            cacheAnimation(printed("boss_animation_%d", g), "boss%d (%d).png", g, 1, n, 0.09f);
            cacheAnimation(printed("dboss_animation_%d", g), "boss%d (%d).png", g, 1, n, 0.01f);
        }
    }

    // n frames of the fixed step.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::get().tick(kDt);
    }
    static void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    // A fish of the type standing still at `at` in `layer`: its track's points all lie there, so
    // the layer's own movement keeps it in place with its screen quarter until they run out.
    Fish& pin(FishLayer& layer, int type, engine::Vec2 at, int points = 4000) {
        const int id = kPinnedTrack + static_cast<int>(pinned_.size());
        VectorTrackInfo track;
        for (int i = 0; i < points; ++i) track.points.push_back({at, 0.0});
        FishTrack::m_mapVcBigTrackPoint[id] = std::move(track);
        pinned_.push_back(id);
        engine::Ptr<Fish> fish = Fish::create(type);
        fish->cursor().Reset(id, true, 2);
        Fish* added = layer.AddTrackFish(fish, fish->type(), id, 0);
        EXPECT_NE(added, nullptr);
        added->updateFishPos();
        return *added;
    }
    // Drops the tracks of the pinned fish.
    void unpinAll() {
        for (int id : pinned_) FishTrack::m_mapVcBigTrackPoint.erase(id);
    }

    // Collects the payloads of an event from now on.
    std::vector<std::string>& record(const std::string& event) {
        auto& list = recorded_[event];
        engine::Director::get().events().addListener(
            event, [&list](const std::string& payload) { list.push_back(payload); });
        return list;
    }

    static constexpr int kPinnedTrack = 987000;  // first id of the pinned fish's tracks
    engine::Ptr<engine::Scene> scene_;
    std::filesystem::path dir_;
    std::map<std::string, std::vector<std::string>> recorded_;
    std::vector<int> pinned_;  // tracks of the pinned fish
};

}  // namespace reef::test
