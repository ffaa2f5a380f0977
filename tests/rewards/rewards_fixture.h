#pragma once
// A fresh bench per reward test: an empty writable folder over the generated package, the common
// and hall sheets and the coin shine as the splash leaves them, a running 1024 x 768 scene, a
// fixed device clock, online services that record what was asked, and listeners that record the
// coin events.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/online_services.h"
#include "core/static_func.h"
#include "engine/core/director.h"
#include "engine/io/audio.h"
#include "engine/io/clock.h"
#include "engine/io/log.h"
#include "engine/io/random.h"
#include "engine/res/animation_cache.h"
#include "engine/res/files.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/ui/label.h"
#include "engine/ui/menu_item.h"
#include "engine/ui/sprite.h"
#include "shop/gongxi.h"
#include "support/temp_record.h"

namespace reef::test {

class OnlineRecorder : public OnlineServices {
  public:
    explicit OnlineRecorder(std::vector<std::string>* out) : out_(out) {}
    void load_gailv1() override { out_->push_back("load_gailv1"); }
    void getBossPara() override { out_->push_back("getBossPara"); }
    void getTime() override { out_->push_back("getTime"); }
    void checkGG() override { out_->push_back("checkGG"); }
    void baidu_update() override { out_->push_back("baidu_update"); }
    void startLoginWithType(int code) override { out_->push_back("host " + std::to_string(code)); }

  private:
    std::vector<std::string>* out_;
};

// Sets TZ for the life of the object, so the day boundaries can be shown not to follow it.
class TimeZone {
  public:
    explicit TimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

  private:
    std::optional<std::string> old_;
};

// Far from UTC+8 on both sides, and UTC itself.
inline constexpr const char* kTimeZones[] = {"UTC0", "XST-14", "YST11"};

// 2026-12-23 00:00:00 in UTC+8.
inline constexpr long long kDayStart = 1797955200;
inline constexpr long long at(int hour, int minute, int second) {
    return kDayStart + hour * 3600LL + minute * 60LL + second;
}

class RewardsTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        ASSERT_FALSE(packageDir().empty());
        dir_ = makeTempFolder("reef_rw");
        ASSERT_FALSE(dir_.empty());
        engine::setLogQuiet(true);
        engine::Files::get().setPackageDir(packageDir());
        openRecord(dir_);
        engine::Audio::get().init(true);
        engine::Audio::get().stopMusic();
        engine::Audio::get().clearPlayedEffects();
        StaticFunc::resume();
        StaticFunc::cFishdenglu = false;
        StaticFunc::setOnlineServices(std::make_unique<OnlineRecorder>(&online));
        engine::seedAll(7);
        engine::fixClock(at(12, 0, 0));
        engine::resetMissingResources();
        auto& d = engine::Director::get();
        d.reset();
        d.setFrameSize(1024, 768);
        loadSheets();
        scene = engine::Scene::create();
        d.runWithScene(scene);
        for (const char* name : {"REFRASHCOIN", "HALLMONEY"})
            d.events().addListener(name, [this, name](const std::string& payload) {
                events.push_back(std::string(name) + " " + payload);
            });
        StaticFunc::setFileData("gameMoney.txt", 2000);
        StaticFunc::setFileData("vipLevel.txt", 1);
    }

    void TearDown() override {
        engine::Director::get().reset();
        engine::unfixClock();
        StaticFunc::setOnlineServices(nullptr);
        StaticFunc::resume();
        closeRecord(dir_);
    }

    static void loadSheets() {
        auto& frames = engine::SpriteFrameCache::get();
        if (frames.has("denglu_bg.png")) return;
        frames.addSheet("common/common_t1.plist", "common/common_t1.pvr.ccz");
        frames.addSheet("common/common_t2.plist", "common/common_t2.pvr.ccz");
        frames.addSheet("hall/gamehall1.plist", "hall/gamehall1.pvr.ccz");
        std::vector<engine::Ptr<engine::SpriteFrame>> shine;
        for (int i = 1; i <= 7; ++i)
            shine.push_back(frames.frame("bar_coin1" + std::to_string(i) + ".png"));
        engine::AnimationCache::get().add("jinbi_shan",
                                          engine::make<engine::Animation>(shine, 0.1f));
    }

    static void ticks(int n) {
        for (int i = 0; i < n; ++i) engine::Director::get().tick(kDt);
    }
    static void seconds(float s) { ticks(static_cast<int>(s * 60 + 0.5f)); }

    static void touch(engine::TouchPhase phase, engine::Vec2 at) {
        engine::Director::get().queueTouch(phase, 0, at);
        ticks(1);
    }
    static void tap(engine::Vec2 at) {
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
    }
    // The centre of a node on the screen.
    static engine::Vec2 centreOf(const engine::Node& node) {
        const engine::Size s = node.contentSize();
        return node.convertToWorldSpace({s.width / 2, s.height / 2});
    }
    static void tap(const engine::Node& node) { tap(centreOf(node)); }

    // Every notice popup below `root`, in tree order.
    static std::vector<Gongxi*> popups(engine::Node& root) {
        std::vector<Gongxi*> out;
        for (auto& c : root.children()) {
            if (auto* g = dynamic_cast<Gongxi*>(c.get())) out.push_back(g);
            auto more = popups(*c);
            out.insert(out.end(), more.begin(), more.end());
        }
        return out;
    }
    // A popup's lines joined with '#', as the text table writes them.
    static std::string popupText(engine::Node& popup) {
        std::string out;
        for (auto& c : popup.children()) {
            std::string part;
            if (auto* l = dynamic_cast<engine::Label*>(c.get())) part = l->string();
            const std::string below = popupText(*c);
            if (!below.empty()) part += (part.empty() ? "" : "#") + below;
            if (!part.empty()) out += (out.empty() ? "" : "#") + part;
        }
        return out;
    }
    std::vector<std::string> popupTexts() {
        std::vector<std::string> out;
        for (Gongxi* g : popups(*scene)) out.push_back(popupText(*g));
        return out;
    }

    std::string analyticsLog() const { return readFile(dir_ / "analytics.log"); }

    static int coins() { return StaticFunc::getFileData("gameMoney.txt"); }

    // Whether a node shows the named sheet frame.
    static bool shows(const engine::Node& node, std::string_view frame) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
        return sprite &&
               sprite->isFrameDisplayed(engine::SpriteFrameCache::get().frame(frame).get());
    }
    // Whether any child of `node` shows the named frame.
    static bool holds(engine::Node& node, std::string_view frame) {
        for (auto& c : node.children())
            if (shows(*c, frame)) return true;
        return false;
    }

    // Where pictures of the panels go: $REEFSHOT_SHOTS when set, else the test's folder.
    std::filesystem::path shotPath(const std::string& name) const {
        if (const char* d = std::getenv("REEFSHOT_SHOTS")) return std::filesystem::path(d) / name;
        return dir_ / name;
    }

    std::filesystem::path dir_;
    engine::Ptr<engine::Scene> scene;
    std::vector<std::string> online;
    std::vector<std::string> events;
};

}  // namespace reef::test
