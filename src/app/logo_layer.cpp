#include "app/logo_layer.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/archive_copy.h"
#include "app/game_begin.h"
#include "app/preload_animations.h"
#include "app/preload_sounds.h"
#include "core/first_run.h"
#include "core/save_reset.h"
#include "core/scene_flow.h"
#include "core/sound_levels.h"
#include "core/static_func.h"
#include "engine/core/director.h"
#include "engine/io/audio.h"
#include "engine/io/log.h"
#include "engine/res/settings.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"
#include "engine/ui/layer_color.h"
#include "engine/ui/sprite.h"
#include "fruit/sg_scene.h"
#include "rewards/free_gold.h"
#include "rewards/login_reward.h"
#include "rewards/reward_clock.h"

namespace reef {

namespace {

// The boss sheet of every unlocked room. (Rooms 2 and 3 count too: their sheets come with the
// boss mission that unlocks them, and after a restart nothing else would load them again.)
std::vector<std::string> bossSheets() {
    std::vector<std::string> bases{"boss/boss1"};
    const int rooms = engine::Settings::get().getInt("unlockRoomNum");
    for (int g = 2; g <= std::min(rooms, 12); ++g) bases.push_back("boss/boss" + std::to_string(g));
    return bases;
}

void loadBossSheets() {
    auto& frames = engine::SpriteFrameCache::get();
    for (const auto& base : bossSheets()) frames.addSheet(base + ".plist", base + ".zeq");
}

constexpr const char* kLogo = "img/logo_title.zeq";

// The sheet textures a step adds.
std::vector<std::string> stepTextures(int step) {
    switch (step) {
        case 0:
            return {"shuiguoji/shuiguoji.zeq"};
        case 1: {
            std::vector<std::string> names;
            for (const auto& base : bossSheets()) names.push_back(base + ".zeq");
            return names;
        }
        case 3:
            return {"common/common_t1.pvr.ccz"};
        case 4:
            return {"common/common_t2.pvr.ccz"};
        case 5:
            return {"hall/gamehall1.pvr.ccz"};
        default:
            return {};
    }
}

bool stepReady(int step) {
    const auto& textures = engine::TextureCache::get();
    const auto names = stepTextures(step);
    return std::all_of(names.begin(), names.end(),
                       [&](const std::string& name) { return textures.ready(name); });
}

}  // namespace

void LogoLayer::prefetchPictures() {
    std::vector<std::string> names{kLogo};
    for (int step = 0; step <= kLastStep; ++step)
        for (auto& name : stepTextures(step)) names.push_back(std::move(name));
    // The title's pictures too: building the title ends the splash.
    for (auto& name : GameBegin::pictures()) names.push_back(std::move(name));
    engine::TextureCache::get().prefetch(names);
}

engine::Ptr<engine::Scene> LogoLayer::scene() {
    auto s = engine::Scene::create();
    s->addChild(create());
    return s;
}

engine::Ptr<LogoLayer> LogoLayer::create() {
    auto layer = engine::make<LogoLayer>();
    layer->init();
    return layer;
}

void LogoLayer::init() {
    const engine::Size v = engine::Director::get().visibleSize();
    const engine::Vec2 o = engine::Director::get().visibleOrigin();
    fillVisibleArea();

    // A reset a kill cut short is done whole before anything reads the record; the volumes it
    // keeps were applied from its half-written settings.
    if (finishInterruptedReset()) SoundLevels::apply();
    // The journal first: a crash may have left a record file or a claim behind it, and the
    // ladder must see the figures the player really has.
    StaticFunc::reconcileCoins();
    runStartupLadder();
    // Claim times an older version set from an unchecked server time (in 2100, say) would lock
    // the player out of the day's rewards until then.
    const long long now = RewardClock::now();
    if (LoginReward::repairMark(now) | FreeGold::repairMarks(now)) engine::Settings::get().flush();
    SGScene::settleLeftTable();
    // The steps come every 0.01 s: their sheets decode on worker threads (the ladder may have
    // unlocked rooms whose boss sheets were not asked for yet).
    prefetchPictures();
    StaticFunc::load_gailv1();
    StaticFunc::buy_item(34);
    counter_ = 0;

    // The white clear colour of the splash.
    addChild(engine::LayerColor::create({255, 255, 255, 255}), -1);
    auto logo = engine::Sprite::create(kLogo);
    logo->setPosition(o.x + v.width / 2, o.y + v.height / 2);
    logo->setHeightShare(0.5f);
    addChild(logo);

    schedule([this](float dt) { updataDisplay(dt); }, kTickInterval, engine::kRepeatForever, 0,
             "updataDisplay");
}

void LogoLayer::updataDisplay(float) {
    if (counter_ > kLastStep) {
        finish();
        return;
    }
    // On the wall clock a step whose sheets are still decoding waits for the next tick rather
    // than for the decoder.
    if (engine::Director::get().realTime() && !stepReady(counter_)) return;
    const auto start = std::chrono::steady_clock::now();
    runStep(counter_);
    // A step longer than its slot holds the splash up: worth a line when tuning the start-up.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms > kTickInterval * 1000) {
        engine::log("splash step %d took %.0f ms (slot %.0f ms)", counter_, ms,
                    kTickInterval * 1000);
    }
    ++counter_;
}

void LogoLayer::runStep(int step) {
    auto& frames = engine::SpriteFrameCache::get();
    switch (step) {
        case 0:
            frames.addSheet("shuiguoji/shuiguoji.plist", "shuiguoji/shuiguoji.zeq");
            break;
        case 1:
            loadBossSheets();
            break;
        case 3:
            frames.addSheet("common/common_t1.plist", "common/common_t1.pvr.ccz");
            break;
        case 4:
            frames.addSheet("common/common_t2.plist", "common/common_t2.pvr.ccz");
            break;
        case 5:
            frames.addSheet("hall/gamehall1.plist", "hall/gamehall1.pvr.ccz");
            break;
        case 12:
            load_sound_re();
            break;
        case 13:
            copyTrackArchive();
            break;
        case 14:
            load_Animate_re();
            break;
        default:
            break;
    }
}

void LogoLayer::finish() {
    unscheduleAllCallbacks();
    if (SceneFlow::go(Screen::GameBegin)) removeAllChildren();
}

void LogoLayer::load_sound_re() {
    engine::Audio::get().preloadMusic("music/hall_music1.mp3");
    for (const auto& name : splashSounds()) preloadStoredSound(name);
}

void LogoLayer::load_Animate_re() {
    loadHallFishAnimations();
    loadGullAnimation();
    loadCoinAnimations();
    loadBossAnimations(engine::Settings::get().getInt("unlockRoomNum"));
}

}  // namespace reef
