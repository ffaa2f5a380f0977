#pragma once
// A headless bench for the fruit machine: a fresh engine with a running 1024 x 768 scene and
// fixed 1/60 s frames, a temporary writable folder with its own settings, the generated package
// with the table's and the popups' sheets, a log of the custom events, and a scripted random
// source for the rules: queued draws come first, rand48 after them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/game_data.h"
#include "core/static_func.h"
#include "engine/core/director.h"
#include "engine/io/audio.h"
#include "engine/io/log.h"
#include "engine/io/random.h"
#include "engine/res/files.h"
#include "engine/res/settings.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/ui/label.h"
#include "fruit/sg_scene_logic.h"
#include "shop/gongxi.h"

namespace reef::test {

class FruitTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60;
    using Event = std::pair<std::string, std::string>;

    void SetUp() override {
        const char* package = std::getenv("REEFSHOT_PACKAGE");
        ASSERT_NE(package, nullptr);
        auto& files = engine::Files::get();
        files.setPackageDir(package);
        std::string tmpl = (std::filesystem::temp_directory_path() / "reef_fruit_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        files.setWritableDir(dir_);
        auto& settings = engine::Settings::get();
        settings.clear();
        settings.open(dir_ / "settings.txt");
        engine::Audio::get().init(true);
        engine::Audio::get().clearPlayedEffects();
        StaticFunc::resume();
        GameData::purge();
        SGSceneLogic::GetInstance().setRandomSource([this] {
            if (draws.empty()) return engine::rand48();
            const double u = draws.front();
            draws.pop_front();
            return static_cast<long>(std::ceil(u * 2147483648.0));
        });
        // Seeded for every test, so the draws after the scripted ones do not depend on the tests
        // that ran before.
        engine::seedRand48(12345);

        auto& frames = engine::SpriteFrameCache::get();
        ASSERT_TRUE(frames.addSheet("shuiguoji/shuiguoji.plist", "shuiguoji/shuiguoji.zeq"));
        for (const char* sheet : {"common/common_t1", "common/common_t2"})
            ASSERT_TRUE(
                frames.addSheet(std::string(sheet) + ".plist", std::string(sheet) + ".pvr.ccz"))
                << sheet;

        auto& d = engine::Director::get();
        d.reset();
        d.setFrameSize(1024, 768);
        scene = engine::Scene::create();
        d.runWithScene(scene);
        missingAtStart_ = engine::missingResourceCount();
        for (const char* name : {"HALLMONEY", "REFRESHBET", "REFRESHRIGHT"})
            d.events().addListener(
                name,
                [this, name](const std::string& payload) { events.emplace_back(name, payload); },
                0);
    }

    void TearDown() override {
        // Every picture and sound the table asked for is in the package.
        EXPECT_EQ(engine::missingResourceCount(), missingAtStart_);
        engine::Director::get().reset();
        engine::SpriteFrameCache::get().clear();
        // The source refers to this fixture, which is about to be destroyed; the rules must not
        // call it afterwards.
        SGSceneLogic::GetInstance().setRandomSource(nullptr);
        StaticFunc::resume();
        engine::Settings::get().clear();
        std::error_code ec;
        // With an error code passed in, a folder that cannot be removed does not throw out of the
        // teardown.
        std::filesystem::remove_all(dir_, ec);
    }

    static void ticks(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine::Director::get().tick(dt);
    }
    static void seconds(float s, float dt = kDt) {
        // Rounding to the nearest frame guards against a quotient like 59.99, which plain
        // truncation would turn into 59 frames.
        ticks(static_cast<int>(std::lround(s / dt)), dt);
    }
    // The touch is only queued; the tick delivers it. Pressing thus costs one frame, which counts
    // towards a hold, and a tap costs two.
    static void down(engine::Vec2 at) {
        engine::Director::get().queueTouch(engine::TouchPhase::Began, 0, at);
        engine::Director::get().tick(kDt);
    }
    static void up(engine::Vec2 at) {
        engine::Director::get().queueTouch(engine::TouchPhase::Ended, 0, at);
        engine::Director::get().tick(kDt);
    }
    static void tap(engine::Vec2 at) {
        down(at);
        up(at);
    }

    static int file(const char* name) { return StaticFunc::getFileData(name); }
    static void setFile(const char* name, int v) { StaticFunc::setFileData(name, v); }
    static int setting(const std::string& key) { return engine::Settings::get().getInt(key); }
    static void setSetting(const std::string& key, int v) {
        engine::Settings::get().setInt(key, v);
    }

    // A draw u that makes the weighted draw stop on `lamp`.
    static double weightedDraw(int lamp) {
        // The lamp's range starts where the weights of the lamps before it end. Adding a half and
        // dividing by 999999 puts the draw inside the first unit of that range, away from the
        // rounding at its edge.
        int start = 0;
        for (int i = 0; i < lamp; ++i) start += SGSceneLogic::kWeight[static_cast<std::size_t>(i)];
        return (start + 0.5) / 999999.0;
    }
    // A draw u that gives r (1 to 1000) in the luck draw.
    static double luckDraw(int r) { return (r - 0.5) / 999.99; }

    // Messages of the notice popups below `root`, lines joined by '#'.
    static std::vector<std::string> notices(engine::Node& root) {
        std::vector<std::string> out;
        // The walk calls itself, which takes a named std::function. It does not descend into a
        // popup once its text is taken.
        std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
            if (auto* popup = dynamic_cast<Gongxi*>(&n)) {
                std::string text;
                for (const auto& child : popup->background()->children())
                    if (auto* label = dynamic_cast<engine::Label*>(child.get()))
                        text += (text.empty() ? "" : "#") + label->string();
                out.push_back(text);
                return;
            }
            for (const auto& child : n.children()) walk(*child);
        };
        walk(root);
        return out;
    }
    static std::string sentence(const char* key) {
        return GameData::sharedGameData().stringFromKey(key);
    }
    static int played(const std::string& sound) {
        int n = 0;
        // The engine logs full paths, so the short name is converted the same way before
        // comparing.
        const std::string path = StaticFunc::soundPath(sound);
        for (const auto& s : engine::Audio::get().playedEffects()) n += s == path ? 1 : 0;
        return n;
    }
    int count(const std::string& name, const std::string& payload) const {
        int n = 0;
        for (const auto& e : events) n += e.first == name && e.second == payload ? 1 : 0;
        return n;
    }

    std::filesystem::path dir_;
    engine::Ptr<engine::Scene> scene;
    // Taken from the front, one for each random number asked for. Draws left over stay queued for
    // the next call.
    std::deque<double> draws;
    // Holds the name and payload of the three events listened for in SetUp, in order of arrival.
    std::vector<Event> events;

  private:
    int missingAtStart_ = 0;
};

}  // namespace reef::test
