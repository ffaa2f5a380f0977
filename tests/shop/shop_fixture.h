#pragma once
// A headless bench for the shop's panels: a fresh engine with a running 1024 x 768 scene and
// fixed frames, a temporary writable folder with its own settings, the generated package with
// the sheets the panels draw from, a host that records the purchases asked of it, and a log of
// the custom events the panels send.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/game_data.h"
#include "core/static_func.h"
#include "core/texts.h"
#include "engine/core/director.h"
#include "engine/io/audio.h"
#include "engine/res/files.h"
#include "engine/res/settings.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "shop/gongxi.h"
#include "support/temp_record.h"

namespace reef::test {

// Records the host operations StaticFunc::buy_item asks for.
class RecordingServices : public OnlineServices {
  public:
    // Keeps a reference, so the vector must outlive this object: it is the fixture's hostCodes,
    // and TearDown takes the services away before the fixture is destroyed.
    explicit RecordingServices(std::vector<int>& codes) : codes_(codes) {}
    void load_gailv1() override {}
    void getBossPara() override {}
    void getTime() override {}
    void checkGG() override {}
    void baidu_update() override {}
    // Notes the code and gives no answer, so a purchase stays open until the test sends a result.
    // The code is one less than the number given to Shop::buyYuBi: buyYuBi(2) records 1.
    void startLoginWithType(int code) override { codes_.push_back(code); }

  private:
    std::vector<int>& codes_;
};

class ShopTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60;
    using Event = std::pair<std::string, std::string>;

    void SetUp() override {
        ASSERT_FALSE(packageDir().empty());
        engine::Files::get().setPackageDir(packageDir());
        dir_ = makeTempFolder("reef_shop");
        ASSERT_FALSE(dir_.empty());
        openRecord(dir_);
        engine::Audio::get().init(true);
        engine::Audio::get().clearPlayedEffects();
        StaticFunc::resume();
        StaticFunc::setOnlineServices(std::make_unique<RecordingServices>(hostCodes));
        GameData::purge();

        auto& frames = engine::SpriteFrameCache::get();
        for (const char* sheet : {"common/common_t1", "common/common_t2", "hall/gamehall1"})
            ASSERT_TRUE(
                frames.addSheet(std::string(sheet) + ".plist", std::string(sheet) + ".pvr.ccz"))
                << sheet;
        ASSERT_TRUE(frames.addSheet("scene/pao.plist", "scene/pao.zeq"));

        auto& d = engine::Director::get();
        d.reset();
        d.setFrameSize(1024, 768);
        scene = engine::Scene::create();
        d.runWithScene(scene);
        for (const char* name :
             {"HALLMONEY", "HALLZUANSHI", "HALLVIP", "REFRASHCOIN", "NENGLIANG", "NENGLIANG_SHOW",
              "UNLOCKJINENG", "SCENE_VIP", "REFRASHSGJCOIN"})
            d.events().addListener(name, [this, name](const std::string& payload) {
                events.emplace_back(name, payload);
            });
    }

    void TearDown() override {
        engine::Director::get().reset();
        engine::SpriteFrameCache::get().clear();
        StaticFunc::setOnlineServices(nullptr);
        StaticFunc::resume();
        // Comes last because it deletes the folder that holds the player's files.
        closeRecord(dir_);
    }

    static void ticks(int n) {
        for (int i = 0; i < n; ++i) engine::Director::get().tick(kDt);
    }
    // Takes two frames: Began is handled in the first, Moved and Ended together in the second. A
    // tap sends Moved too, with no distance.
    static void touch(engine::Vec2 from, engine::Vec2 to) {
        auto& d = engine::Director::get();
        d.queueTouch(engine::TouchPhase::Began, 0, from);
        d.tick(kDt);
        d.queueTouch(engine::TouchPhase::Moved, 0, to);
        d.queueTouch(engine::TouchPhase::Ended, 0, to);
        d.tick(kDt);
    }
    static void tap(engine::Vec2 at) { touch(at, at); }
    // Listeners run before this returns, with no tick needed. The payload is the bought item's
    // index as text, such as "1"; "-1" is a failure.
    static void result(std::string_view payload) {
        engine::Director::get().events().dispatch("BUYRESULT", payload);
    }

    static int file(const char* name) { return StaticFunc::getFileData(name); }
    static void setFile(const char* name, int v) { StaticFunc::setFileData(name, v); }
    static int setting(const std::string& key) { return engine::Settings::get().getInt(key); }
    static void setSetting(const std::string& key, int v) {
        engine::Settings::get().setInt(key, v);
    }

    // Messages of the notice popups below `root`, lines joined by '#'.
    static std::vector<std::string> notices(engine::Node& root) {
        std::vector<std::string> out;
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
    // Whether `node` or one of its descendants is a sprite showing the frame.
    static bool showsFrame(engine::Node& node, std::string_view frame) {
        const auto want = engine::SpriteFrameCache::get().frame(frame);
        if (auto* sprite = dynamic_cast<engine::Sprite*>(&node))
            if (want && sprite->isFrameDisplayed(want.get())) return true;
        for (const auto& child : node.children())
            if (showsFrame(*child, frame)) return true;
        return false;
    }
    // The direct children of `node` of type T, in draw order.
    template <class T>
    static std::vector<T*> childrenOf(engine::Node& node) {
        std::vector<T*> out;
        for (const auto& child : node.children())
            if (auto* t = dynamic_cast<T*>(child.get())) out.push_back(t);
        return out;
    }
    // The sentence of a key with "%d" filled in.
    // The figure as the language writes it ("150,000" in English).
    static std::string sentence(const char* key, int n) { return textWith(key, {n}); }
    // "analytics.log" lines that start with `kind` ("event", "payment").
    std::vector<std::string> analytics(const std::string& kind) const {
        std::vector<std::string> out;
        std::istringstream in(
            engine::Files::get().read((dir_ / "analytics.log").string()).value_or(""));
        for (std::string line; std::getline(in, line);)
            if (line.rfind(kind + " ", 0) == 0) out.push_back(line);
        return out;
    }

    std::filesystem::path dir_;
    engine::Ptr<engine::Scene> scene;
    std::vector<int> hostCodes;
    std::vector<Event> events;
};

}  // namespace reef::test
