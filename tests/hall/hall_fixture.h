/*
 * Lets hall tests drive the real Director frame by frame and look at what the game did. The touch
 * helpers queue an event and run the frame that delivers it, so its direct effects can be checked
 * when they return. Results come back by three ways: the node tree, searched by popups and
 * hasLabel; `screens`, filled by the stub screens; and `online`, filled by the recorder. Much of
 * the game's state is static, so SetUp puts it back before each test, with the folders set before
 * anything is read or written in them. Sheets and animations are loaded only while the frame cache
 * is empty.
 */
#pragma once
// A fresh hall bench per test: an empty writable folder over the generated package, the hall's
// sheets and animations loaded as the splash and the loading screens load them, a running scene
// at 1024 x 768, a seeded random source, stub screens that record the screen changes, and online
// services that record what was asked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/coin_journal.h"
#include "core/game_data.h"
#include "core/online_services.h"
#include "core/scene_flow.h"
#include "core/static_func.h"
#include "engine/core/director.h"
#include "engine/io/audio.h"
#include "engine/io/log.h"
#include "engine/io/random.h"
#include "engine/res/animation_cache.h"
#include "engine/res/files.h"
#include "engine/res/settings.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"
#include "engine/ui/label.h"
#include "shop/gongxi.h"

namespace reef::test {

// Notes each request and answers none of them. A test that needs an answer sets the data and
// dispatches the event itself.
class Recorder : public OnlineServices {
  public:
    // The list is not owned. It belongs to the fixture and must outlive this object, which is why
    // TearDown takes the services away first.
    explicit Recorder(std::vector<std::string>* out) : out_(out) {}
    void load_gailv1() override { out_->push_back("load_gailv1"); }
    void getBossPara() override { out_->push_back("getBossPara"); }
    void getTime() override { out_->push_back("getTime"); }
    void checkGG() override { out_->push_back("checkGG"); }
    void baidu_update() override { out_->push_back("baidu_update"); }
    void startLoginWithType(int code) override { out_->push_back("host " + std::to_string(code)); }

  private:
    std::vector<std::string>* out_;
};

// Results longer than 95 characters are cut. A format with a single %d simply ignores b, so both
// kinds of name work: "boss%d (%d).png" with 3 and 2 gives "boss3 (2).png".
inline std::string fmt1(const char* f, int a, int b = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

// Frames f(number, first..) as one animation; number < 0 for names with one number only.
inline void cacheFrames(const std::string& name, const char* f, int number, int first, int count,
                        float delay) {
    auto& frames = engine::SpriteFrameCache::get();
    std::vector<engine::Ptr<engine::SpriteFrame>> list;
    for (int i = first; i < first + count; ++i) {
        const std::string frame = number < 0 ? fmt1(f, i) : fmt1(f, number, i);
        // Frames that no loaded sheet has are left out, so the animation may be shorter than
        // `count`. If none is found, no animation is added under the name.
        if (frames.has(frame)) list.push_back(frames.frame(frame));
    }
    if (!list.empty())
        engine::AnimationCache::get().add(name, engine::make<engine::Animation>(list, delay));
}

// The sheets and animations the hall's screens use, as the splash leaves them.
inline void loadHallPackage() {
    // The sheets have to come first, because cacheFrames looks its frames up in the cache they
    // fill.
    auto& frames = engine::SpriteFrameCache::get();
    frames.addSheet("common/common_t1.plist", "common/common_t1.pvr.ccz");
    frames.addSheet("common/common_t2.plist", "common/common_t2.pvr.ccz");
    frames.addSheet("hall/gamehall1.plist", "hall/gamehall1.pvr.ccz");
    frames.addSheet("scene/pao.plist", "scene/pao.zeq");
    for (int g = 1; g <= 12; ++g)
        frames.addSheet(fmt1("boss/boss%d.plist", g), fmt1("boss/boss%d.zeq", g));
    cacheFrames("hall_fish_1", "hall_fish_%d (%d).png", 1, 1, 5, 0.1f);
    cacheFrames("hall_fish_2", "hall_fish_%d (%d).png", 2, 1, 10, 0.1f);
    cacheFrames("hall_fish_3", "hall_fish_%d (%d).png", 3, 1, 6, 0.1f);
    cacheFrames("xiaoniao", "haiou (%d).png", -1, 1, 7, 0.125f);
    cacheFrames("jinbi_shan", "bar_coin1%d.png", -1, 1, 7, 0.1f);
    cacheFrames("nengliang_shan", "nl_icon_%d.png", -1, 1, 7, 0.07f);
    for (int g = 1; g <= 12; ++g) {
        // The frame count of boss g is stored under the fish number 2 * g + 61: boss 1 reads
        // fish_63_num, boss 12 reads fish_85_num.
        const int n = GameData::sharedGameData().intFromKey(fmt1("fish_%d_num", 2 * g + 61));
        cacheFrames(fmt1("boss_animation_%d", g), "boss%d (%d).png", g, 1, n, 0.09f);
        // The same frames as the line above under a second name, at 0.01 s a frame instead of
        // 0.09.
        cacheFrames(fmt1("dboss_animation_%d", g), "boss%d (%d).png", g, 1, n, 0.01f);
    }
}

class HallTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        // The package folder must be given in the environment. A failed ASSERT in SetUp ends it
        // here and the test body is not run.
        const char* package = std::getenv("REEFSHOT_PACKAGE");
        ASSERT_NE(package, nullptr);
        std::string tmpl = (std::filesystem::temp_directory_path() / "reef_hall_XXXXXX").string();
        // mkdtemp writes the chosen name over the six X in place, so it needs the string's own
        // buffer; tmpl holds the real path afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        engine::setLogQuiet(std::getenv("HALL_TEST_LOG") == nullptr);
        auto& files = engine::Files::get();
        files.setPackageDir(package);
        files.setWritableDir(dir_);
        // The journal is reset only after the writable folder has changed, so nothing kept from
        // the previous test's folder is carried into this one.
        CoinJournal::get().reset();
        auto& settings = engine::Settings::get();
        settings.clear();
        settings.open(dir_ / "settings.txt");
        engine::Audio::get().init(true);
        StaticFunc::resume();
        StaticFunc::bossGalvT.fill(StaticFunc::kDefaultBossChance);
        StaticFunc::setOnlineServices(std::make_unique<Recorder>(&online));
        engine::seedAll(7);
        engine::resetMissingResources();
        auto& d = engine::Director::get();
        d.reset();
        d.setFrameSize(1024, 768);
        // Loading the sheets is needed once per process; later tests find the cache filled and
        // reuse it.
        if (engine::SpriteFrameCache::get().size() == 0) loadHallPackage();
        SceneFlow::clear();
        for (Screen s : {Screen::GameBegin, Screen::LoadRes}) {
            // The stub notes the change and returns an empty scene, so a test can leave the hall
            // without building the title or the loading screen. It captures this fixture, so
            // SceneFlow must be cleared before the fixture goes.
            SceneFlow::registerScreen(s, [this, s] {
                screens.push_back(s);
                return engine::Scene::create();
            });
        }
        scene = engine::Scene::create();
        d.runWithScene(scene);
        // A fresh record: what the first start writes.
        settings.setInt("unlockRoomNum", 1);
        settings.setInt("touxiang", 1);
        settings.setInt("LoginDays", 1);
        settings.setInt("prevTime", 2147483647);  // today's login reward already taken
        StaticFunc::setFileData("gameMoney.txt", 2000);
        StaticFunc::setFileData("nengLiang.txt", 20);
        StaticFunc::setFileData("vipLevel.txt", 1);
        StaticFunc::setFileData("maxpao.txt", 1);
    }

    void TearDown() override {
        engine::Director::get().reset();
        SceneFlow::clear();
        // Destroys the recorder while the `online` list it points to still exists.
        StaticFunc::setOnlineServices(nullptr);
        engine::Settings::get().clear();
        // With an error code, a folder that cannot be removed does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static void ticks(int n) {
        for (int i = 0; i < n; ++i) engine::Director::get().tick(kDt);
    }
    // Rounds to the nearest whole frame at 60 a second: 0.3 s is 18 frames, 3.1 s is 186.
    static void seconds(float s) { ticks(static_cast<int>(s * 60 + 0.5f)); }
    static void touch(engine::TouchPhase phase, engine::Vec2 at) {
        // One finger, with id 0. The touch is only queued here and reaches the nodes in the frame
        // run next.
        engine::Director::get().queueTouch(phase, 0, at);
        ticks(1);
    }
    // Finger down at `from`, a move to `to`, up at `to`, one frame each.
    static void swipe(engine::Vec2 from, engine::Vec2 to) {
        touch(engine::TouchPhase::Began, from);
        touch(engine::TouchPhase::Moved, to);
        touch(engine::TouchPhase::Ended, to);
    }
    static void tap(engine::Vec2 at) { swipe(at, at); }

    // Every notice popup below `root`, in tree order.
    static std::vector<Gongxi*> popups(engine::Node& root) {
        std::vector<Gongxi*> out;
        for (auto& c : root.children()) {
            // A popup is listed before the popups inside it, and the search goes on below each
            // child whether or not it is a popup.
            if (auto* g = dynamic_cast<Gongxi*>(c.get())) out.push_back(g);
            auto more = popups(*c);
            out.insert(out.end(), more.begin(), more.end());
        }
        return out;
    }

    // Whether a popup shows the first line of the text of `key`.
    static bool shows(Gongxi& g, const std::string& key) {
        std::string first = GameData::sharedGameData().stringFromKey(key);
        // The text ends at the first '#'. Without one, find returns npos and substr keeps the
        // whole text.
        first = first.substr(0, first.find('#'));
        return hasLabel(g, first);
    }
    static bool hasLabel(engine::Node& n, const std::string& text) {
        for (auto& c : n.children()) {
            // The whole string must match, and only nodes below `n` are searched, not `n` itself.
            if (auto* l = dynamic_cast<engine::Label*>(c.get()); l && l->string() == text)
                return true;
            if (hasLabel(*c, text)) return true;
        }
        return false;
    }

    // True if the screen was entered at any time in this test, not only last, since the list is
    // not emptied between steps.
    bool changedTo(Screen s) const {
        return std::find(screens.begin(), screens.end(), s) != screens.end();
    }

    std::filesystem::path dir_;
    engine::Ptr<engine::Scene> scene;
    std::vector<std::string> online;
    std::vector<Screen> screens;
};

}  // namespace reef::test
