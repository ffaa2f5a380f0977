#include "app/game_begin.h"

#include <string>
#include <vector>

#include "core/scene_flow.h"
#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "engine/io/log.h"
#include "engine/io/random.h"
#include "engine/res/files.h"
#include "engine/res/scramble.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/sprite.h"

namespace reef {

namespace {

constexpr const char* kMoreGames = "img/moreGame.png";
constexpr const char* kMoreGamesDown = "img/moreGame_d.png";
constexpr const char* kBackground = "hall/hall_bg1.zeq";
constexpr const char* kSide = "begin/begin_lz.zeq";
constexpr const char* kLogo = "begin/begin_logo.zeq";
constexpr const char* kStart = "begin/begin_button.png";
constexpr const char* kStartDown = "begin/begin_button_d.png";

}  // namespace

// Uses the same constants as init(), so a picture added there needs its entry here as well.
std::vector<std::string> GameBegin::pictures() {
    return {kMoreGames, kMoreGamesDown, kBackground, kSide, kLogo, kStart, kStartDown};
}

engine::Ptr<engine::Scene> GameBegin::scene() {
    auto s = engine::Scene::create();
    s->addChild(create());
    return s;
}

engine::Ptr<GameBegin> GameBegin::create() {
    auto layer = engine::make<GameBegin>();
    layer->init();
    return layer;
}

void GameBegin::init() {
    const engine::Size v = engine::Director::get().visibleSize();
    const float w = v.width;
    const float h = v.height;
    fillVisibleArea();

    StaticFunc::stopMusic();
    StaticFunc::playMusic(0);

    auto more = engine::MenuItem::createWithFiles(kMoreGames, kMoreGamesDown, "",
                                                  [](engine::MenuItem&) {
                                                      StaticFunc::buttonSound();
                                                      StaticFunc::buy_item(98);
                                                  });
    auto moreMenu = engine::Menu::create({more});
    moreMenu->setPosition(175, h - 40);
    moreMenu->setHeightShare(1);
    addChild(moreMenu, 11, kMoreGamesMenuTag);

    auto bg = engine::Sprite::create(kBackground);
    bg->setAnchorPoint({0.5f, 1});
    bg->setPosition(w / 2, h);
    bg->setHeightShare(1);
    bg->coverVisibleArea();
    addChild(bg);

    auto left = engine::Sprite::create(kSide);
    left->setAnchorPoint({0, 1});
    left->setPosition(0, h);
    left->setHeightShare(1);
    addChild(left, 1);
    auto right = engine::Sprite::create(kSide);
    right->setFlippedX(true);
    right->setAnchorPoint({1, 1});
    right->setPosition(w, h);
    right->setHeightShare(1);
    addChild(right, 1);

    auto logo = engine::Sprite::create(kLogo);
    logo->setPosition(w / 2, 0.75f * h);
    logo->setHeightShare(0.75f);
    logo->setScale(4);
    logo->runAction(engine::sequence({
        engine::spawn({engine::scaleTo(0.2f, 0.9f),
                       engine::call([] { StaticFunc::playSound("music/begin_logo.", false); })}),
        engine::scaleTo(0.05f, 0.94f),
        engine::scaleTo(0.05f, 0.9f),
        engine::scaleTo(0.05f, 0.92f),
        engine::scaleTo(0.05f, 0.9f),
    }));
    addChild(logo, 0, kLogoTag);

    // The flash that expands and vanishes as the logo lands.
    auto flash = engine::Sprite::create(kLogo);
    flash->setPosition(w / 2, 0.75f * h);
    flash->setHeightShare(0.75f);
    flash->setVisible(false);
    flash->runAction(engine::sequence({
        engine::delay(0.2f),
        engine::show(),
        engine::spawn({engine::scaleTo(0.2f, 4), engine::fadeOut(0.2f)}),
    }));
    addChild(flash, 0, kFlashTag);

    auto start =
        engine::MenuItem::createWithFiles(kStart, kStartDown, "",
                                          [this](engine::MenuItem&) { startGame(); });
    start->setAnchorPoint({0.5f, 0.5f});
    auto startMenu = engine::Menu::create({start});
    startMenu->setPosition(w / 2, 0.3f * h);
    startMenu->setHeightShare(0.3f);
    addChild(startMenu, 0, kStartMenuTag);

    for (int k = 0; k <= 1; ++k) {
        auto bubbles = engine::ParticleSystem::create("qipao.plist");
        bubbles->setPosition(w * (0.2f + 0.6f * static_cast<float>(k)), 0.1f * h);
        bubbles->setHeightShare(0.1f);
        addChild(bubbles, 0);
        auto glow = engine::ParticleSystem::create("qorlandating.plist");
        glow->setPosition(w * (0.22f + 0.54f * static_cast<float>(k)), 0.1f * h);
        glow->setHeightShare(0.1f);
        addChild(glow, 0);
    }

    // The title has no touch action of its own; it takes every touch the buttons leave.
    auto touches = engine::TouchListener::create();
    touches->onBegan = [](const engine::Touch&) { return true; };
    engine::Director::get().touches().addListener(touches, this);

    auto keys = engine::KeyListener::create();
    keys->onReleased = [this](int code) { keyReleased(code); };
    engine::Director::get().keys().addListener(keys, this);
}

void GameBegin::keyReleased(int code) {
    // Sounds for whichever key is released; only the back key goes further.
    StaticFunc::buttonSound();
    if (code == engine::kKeyBack) StaticFunc::buy_item(99);
}

void GameBegin::startGame() {
    StaticFunc::buttonSound();
    // Added before the scene change, so the sheet's frames are there when the hall is built.
    engine::SpriteFrameCache::get().addSheet("scene/pao.plist", "scene/pao.zeq");
    // The hall takes over at the next frame; without a hall the title stays as it is.
    if (!SceneFlow::go(Screen::GameHallLayer)) return;
    // Clearing comes after go() has succeeded; done earlier, a refused change would leave an empty
    // title.
    removeAllChildren();
    stopAllActions();
    unscheduleAllCallbacks();
}

// Replaces the last four characters of the path, so it expects a dot and three letters:
// "img/a.png" is written to "img/a.zeq". The source file is left in place. A missing or empty
// source, or a failed write, gives false.
bool GameBegin::recode_name(std::string_view path) {
    auto& files = engine::Files::get();
    auto bytes = files.read(path);
    if (!bytes || bytes->empty()) return false;
    std::string target(path.substr(0, path.size() >= 4 ? path.size() - 4 : 0));
    target += ".zeq";
    if (!files.writeAtomic(target, engine::scramble(std::move(*bytes)))) return false;
    engine::log("save file ok. path = %s", target.c_str());
    return true;
}

}  // namespace reef
