#include "fishing/hello_world.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/game_data.h"
#include "core/name_format.h"
#include "core/scene_flow.h"
#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/io/random.h"
#include "engine/res/settings.h"
#include "engine/res/texture_cache.h"
#include "engine/ui/focus_walk.h"
#include "engine/ui/label.h"
#include "fishing/fish_guide.h"
#include "fishing/fishing_keys.h"
#include "fishing/shell_art.h"
#include "hall/unlock_layer.h"
#include "rewards/jiuji1.h"
#include "shop/gongxi.h"
#include "shop/panel_art.h"
#include "shop/right_dhm.h"
#include "shop/right_gg.h"
#include "shop/right_gy.h"
#include "shop/settings_panel.h"
#include "shop/shop.h"

namespace reef {

namespace {

// How far left of the right edge each side button starts; the settings button stands at 50.
constexpr float kSideOffset[] = {420, 350, 280, 210, 140, 490, 560};

using engine::Vec2;

constexpr const char* kMusicKey = "sche_bgmusic";
constexpr const char* kTideKey = "yuchaoZou";
// Nominal seconds per tide step: 100 steps of reveal take about 1.5 s, and the title goes at step
// 300, about 4.5 s in.
constexpr float kTideInterval = 0.015f;
constexpr engine::Color3B kToastText{100, 200, 100};
constexpr engine::Rect kMapRect{{0, 0}, {1024, 768}};

// A random 31-bit integer over 2^31: uniform in [0, 1).
double fraction() { return static_cast<double>(engine::rand48()) / 2147483648.0; }

int fileFigure(const char* name) { return StaticFunc::getFileData(name); }

std::string mapFile(int n) { return "scene/map" + std::to_string(n) + ".zeq"; }

// One cycle lasts a second, between opacity 180 and 255. It repeats until the node's actions are
// stopped, so whoever starts it must also reset the opacity if that matters.
engine::Ptr<engine::Action> pulse() {
    return engine::repeatForever(
        engine::sequence({engine::fadeTo(0.5f, 180), engine::fadeTo(0.5f, 255)}));
}

// The turn is given per second because the repeated rotation lasts one second; 30 makes a full
// turn in 12 seconds.
engine::Ptr<engine::Sprite> glow(Vec2 at, float degreesPerSecond) {
    auto g = shop::picture("common_guang.png");
    g->setScale(0.4f);
    g->setPosition(at);
    g->runAction(engine::repeatForever(engine::rotateBy(1, degreesPerSecond)));
    return g;
}

}  // namespace

engine::Ptr<engine::Scene> HelloWorld::scene() {
    auto layer = create();
    if (!layer) return nullptr;
    auto s = engine::Scene::create();
    s->setName("fishing");  // for the frame figures in the log
    s->setAims(true);       // a gamepad aims the cannon here, and walks only the panels
    s->addChild(layer);
    return s;
}

// Construction and init are separate so that a failed init can be answered with null. The one
// failing step, creating the control layer, comes before listen(), so no bus callback is left
// behind in that case.
engine::Ptr<HelloWorld> HelloWorld::create() {
    auto layer = engine::make<HelloWorld>();
    if (!layer->init()) return nullptr;
    return layer;
}

// The bus callbacks capture this, so they must be gone before the object is. After rightExitFunc
// the list is already empty and the loop does nothing.
HelloWorld::~HelloWorld() {
    auto& bus = engine::Director::get().events();
    for (engine::ListenerId id : listeners_) bus.remove(id);
}

bool HelloWorld::init() {
    auto& director = engine::Director::get();
    if (fileFigure("first_time.txt") == 1) StaticFunc::isXinshouTime = true;
    visible_ = director.visibleSize();
    origin_ = director.visibleOrigin();
    fillVisibleArea();
    folded_ = false;
    noMoney_ = 0;
    map_ = static_cast<int>(fraction() * 1000) % kMapCount + 1;

    buildBackground();
    buildInfoBar();
    buildMenus();
    buildShortcuts();
    buildMissions();
    // A stage's slot left up by a kill comes back, over the mission panels.
    if (Jiuji1::owed()) addPanel(Jiuji1::create(Jiuji1::kFishingKind));

    control_ = ControlLayer::create();
    if (!control_) return false;
    addChild(control_, 10);
    skills_ = SkillBar::create(*control_);
    control_->addChild(skills_);

    buildOverlays();
    listen();

    schedule([this](float dt) { sche_bgmusic(dt); }, 1.0f, engine::kRepeatForever, 0, kMusicKey);
    musicCounter_ = 0;
    StaticFunc::playMusic(1);
    return true;
}

// When the new texture cannot be loaded the map keeps the picture it had, rather than going blank.
// The rectangle is set along with the texture so that the full 1024 x 768 picture is shown.
void HelloWorld::setMapPicture(engine::ProgressTimer& map, int number) {
    engine::Sprite* picture = map.sprite();
    if (!picture) return;
    if (auto texture = engine::TextureCache::get().load(mapFile(number))) {
        picture->setTexture(texture);
        picture->setTextureRect(kMapRect);
    }
}

void HelloWorld::buildBackground() {
    const Vec2 centre{visible_.width / 2 + origin_.x, visible_.height / 2 + origin_.y};
    auto reveal = [&](int number, Vec2 from, float percent) {
        auto bar = engine::ProgressTimer::create(engine::Sprite::create(mapFile(number)));
        bar->setType(engine::ProgressTimer::Type::Bar);
        bar->setMidpoint(from);
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(percent);
        bar->setPosition(centre);
        bar->setHeightShare(0.5f);
        bar->coverVisibleArea();
        addChild(bar, 0);
        return bar;
    };
    currentMap_ = reveal(map_, {0, 0.5f}, 100);
    nextMap_ = reveal(map_ % kMapCount + 1, {1, 0.5f}, 0);
}

void HelloWorld::buildInfoBar() {
    const float h = visible_.height;
    auto bar = shop::picture("common_info_bg.png");
    bar->setAnchorPoint({0, 1});
    bar->setPosition(0, h);
    bar->setHeightShare(1);
    bar->setScale(0.9f);
    addChild(bar, 100, kInfoBarTag);

    auto face = shop::picture(
        formatName("common_touxiang%d.png", engine::Settings::get().getInt("touxiang")));
    face->setPosition(40.8f, 52);
    face->setScale(0.95f);
    bar->addChild(face);
    auto frame = shop::picture("common_touxiang_bg.png");
    frame->setPosition(40.8f, 52);
    bar->addChild(frame);

    diamondIcon_ = shop::picture("nl_icon.png");
    diamondIcon_->setPosition(103.2f, 70.4f);
    bar->addChild(diamondIcon_);
    // The anchor at the left edge keeps the first digit in place while a figure gains digits, so
    // it grows away from its icon. Positions are in the bar's own space and shrink with its 0.9
    // scale.
    auto figure = [&](const char* font, int gw, int gh, int value, Vec2 at, float scale) {
        auto label = engine::DigitLabel::create(std::to_string(value), font, gw, gh, '0');
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(at);
        label->setScale(scale);
        bar->addChild(label);
        return label;
    };
    diamondLabel_ =
        figure("img/atlas_blue.png", 32, 40, fileFigure("nengLiang.txt"), {120, 70.4f}, 0.35f);
    auto vipTitle = shop::picture("VIP_title.png");
    vipTitle->setScale(0.56f);
    vipTitle->setAnchorPoint({0, 0.5f});
    vipTitle->setPosition(161.6f, 70.4f);
    bar->addChild(vipTitle);
    vipLabel_ =
        figure("img/atlas_number_vip.png", 50, 62, fileFigure("vipLevel.txt"), {200, 70.4f}, 0.3f);
    auto coin = shop::picture("bar_coin11.png");
    coin->setScale(0.4f);
    coin->setPosition(103.2f, 32);
    coin->runAction(
        engine::repeatForever(engine::sequence({shellAnimation("jinbi_shan"), engine::delay(3)})));
    bar->addChild(coin);
    coinLabel_ =
        figure("img/atlas_gold.png", 36, 44, fileFigure("gameMoney.txt"), {121.6f, 32}, 0.36f);
}

void HelloWorld::buildMenus() {
    const float w = visible_.width, h = visible_.height;
    setButton_ = shop::button("common_set.png", "common_set_d.png", "",
                              [this](engine::MenuItem&) { rightSetFunc(); });
    setButton_->setPosition(w - 50, h - 50);
    setButton_->setHeightShare(1);
    setMenu_ = engine::Menu::create({setButton_});
    setMenu_->setPosition(0, 0);
    addChild(setMenu_, 100);

    const bool sound = StaticFunc::canPlayMusic;
    struct Side {
        const char* normal;
        const char* pressed;
        void (HelloWorld::*action)();
    };
    // The order must match kSideOffset, and other methods rely on the indices: 0, the redeem
    // button, ends the fold animation, and 1 is the sound button whose pictures rightSoundFunc
    // swaps. The pictures chosen here for sound must agree with the ones set there.
    const std::array<Side, 7> sides = {{
        {"common_dhm.png", "common_dhm_d.png", &HelloWorld::rightDuihuanFunc},
        {sound ? "common_sound_k.png" : "common_sound_g.png",
         sound ? "common_sound_k_d.png" : "common_sound_g_d.png", &HelloWorld::rightSoundFunc},
        {"common_about.png", "common_about_d.png", &HelloWorld::rightAboutFunc},
        {"common_gg.png", "common_gg_d.png", &HelloWorld::rightGonggaoFunc},
        {"common_tuichu.png", "common_tuichu_d.png", &HelloWorld::rightExitFunc},
        {"common_option.png", "common_option_d.png", &HelloWorld::rightOptionFunc},
        {"common_guide.png", "common_guide_d.png", &HelloWorld::guideFunc},
    }};
    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    for (std::size_t i = 0; i < sides.size(); ++i) {
        auto action = sides[i].action;
        side_[i] = shop::button(sides[i].normal, sides[i].pressed, "",
                                [this, action](engine::MenuItem&) { (this->*action)(); });
        side_[i]->setPosition(w - kSideOffset[i], h - 50);
        side_[i]->setHeightShare(1);
        menu->addItem(side_[i]);
    }
    addChild(menu, 99);
}

void HelloWorld::buildShortcuts() {
    auto shortcut = [this](const char* normal, const char* pressed, float glowDrop,
                           std::function<void()> open) {
        auto g = glow({0, 0}, 30);
        addChild(g, 1000);
        auto item = shop::button(normal, pressed, "", [open](engine::MenuItem&) {
            StaticFunc::buttonSound();
            open();
        });
        auto menu = engine::Menu::create({item});
        menu->setPosition(0, 0);
        addChild(menu, 1000);
        shortcuts_.push_back({g, item, glowDrop});
        return std::pair{g, menu};
    };
    shortcut("hall_item_4.png", "hall_item_4_d.png", 8, [this] { openShop(2); });
    if (engine::Settings::get().getInt("player_vip") == 0) {
        auto [g1, vip] =
            shortcut("hall_item_6.png", "hall_item_6_d.png", 9, [this] { openShop(5); });
        auto [g2, unlock] = shortcut("hall_item_3.png", "hall_item_3_d.png", 0,
                                     [this] { addPanel(UnLockLayer::create(2)); });
        extras_ = {g1, vip, g2, unlock};
    }
    placeShortcuts();
}

void HelloWorld::placeShortcuts() {
    // The column runs down from under the settings button; where it would come closer than a
    // gap to the skill buttons of the bottom right corner (21:9), its buttons shrink.
    constexpr float kTop = 122, kPitch = 89, kScale = 0.7f, kSkillsTop = 131, kGap = 8;
    if (shortcuts_.empty()) return;
    const float w = visible_.width;
    const float item = shortcuts_.front().item->contentSize().height;
    const float n = static_cast<float>(shortcuts_.size());
    const float top = visible_.height - kTop + item * kScale / 2;
    float scale = kScale, pitch = kPitch;
    if (top - (n - 1) * kPitch - item * kScale < kSkillsTop + kGap) {
        scale = std::min(kScale, (top - kSkillsTop - n * kGap) / (n * item));
        pitch = item * scale + kGap;
    }
    float y = top - item * scale / 2;
    for (Shortcut& s : shortcuts_) {
        s.item->setScale(scale);
        s.item->setPosition(w - 44, y);
        s.glow->setPosition(w - 50, y - s.glowDrop * scale / kScale);
        y -= pitch;
    }
}

void HelloWorld::buildMissions() {
    if (StaticFunc::roomType == 90) return;
    const float h = visible_.height;
    mission_ = Mission::create();
    if (mission_) {
        mission_->setPosition(0, h - 185);
        mission_->setHeightShare(1);
        addChild(mission_, 1000);
    }
    const int unlocked = engine::Settings::get().getInt("unlockRoomNum");
    if (unlocked - 1 != StaticFunc::roomType || unlocked > 11) return;
    bossMission_ = BossMission::create();
    if (!bossMission_) return;
    bossMission_->setPosition(bossMissionSpot(h));
    addChild(bossMission_, 1000);
}

Vec2 HelloWorld::bossMissionSpot(float h) const {
    // Under the mission panel; in a short window (21:9) beside it, where under it would cover
    // the skill buttons of the left edge.
    constexpr float kUnderMission = 310, kSkillsTop = 160, kHalfHeight = 28;
    if (!mission_) return {82, h - 120};
    if (h - kUnderMission - kHalfHeight >= kSkillsTop) return {82, h - kUnderMission};
    return {290, h - 120};
}

void HelloWorld::visibleSizeChanged(engine::Size from, engine::Size to) {
    visible_ = to;
    placeShortcuts();
    // Moved by the difference, so that a panel's slide (scene_laba) stays.
    if (bossMission_)
        bossMission_->setPosition(bossMission_->position() + bossMissionSpot(to.height) -
                                  bossMissionSpot(from.height));
    // The boss overlay frames the whole screen.
    if (bossOverlay_) bossOverlay_->setPreferredSize(to);
}

void HelloWorld::buildOverlays() {
    const float w = visible_.width, h = visible_.height;
    bossOverlay_ = engine::NineSlice::create("boss_come_bg.png");
    // The rim picture keeps caps of 70 at its sides and 20 at its top and bottom; its centre is
    // what stretches over the screen.
    const engine::Size rim = bossOverlay_->originalSize();
    // The insets hold the origin and size of the stretching centre, so the caps are taken off
    // twice: 2 x 70 from the width and 2 x 20 from the height.
    bossOverlay_->setCapInsets({{70, 20}, {rim.width - 140, rim.height - 40}});
    bossOverlay_->setPreferredSize({w, h});
    bossOverlay_->setPosition(w / 2, h / 2);
    bossOverlay_->setHeightShare(0.5f);
    bossOverlay_->setVisible(false);
    addChild(bossOverlay_, 1000);

    tideTitle_ = shop::picture("yuchao.png");
    tideTitle_->setPosition(w / 2, h / 2);
    tideTitle_->setHeightShare(0.5f);
    tideTitle_->setVisible(false);
    addChild(tideTitle_, 1000);

    wave_ = shop::picture("bolang_1.png");
    wave_->setVisible(false);
    wave_->setAnchorPoint({0.2f, 0.5f});
    wave_->setPosition(w, h / 2);
    wave_->setHeightShare(0.5f);
    addChild(wave_, 10, kWaveTag);
}

void HelloWorld::listen() {
    auto& bus = engine::Director::get().events();
    auto on = [&](const char* name, std::function<void(const std::string&)> fn) {
        listeners_.push_back(bus.addListener(name, std::move(fn), 1));
    };
    on("REFRASHCOIN", [this](const std::string& p) { refrashCoin(p); });
    on("NENGLIANG", [this](const std::string& p) { nengliang_change(p); });
    on("NENGLIANG_SHOW", [this](const std::string&) { showDiamondGain(); });
    on("BOSSMUSIC", [this](const std::string&) { beginBossMusic(); });
    on("COMMONMUSIC", [this](const std::string& p) { beginCommonMusic(p); });
    on("SHAKESELF", [this](const std::string&) { shakeSelf(); });
    on("YUZHENLAI", [this](const std::string&) { yuzhenLai(); });
    on("SCENE_LABA", [this](const std::string&) { scene_laba(); });
    on("SCENE_VIP", [this](const std::string&) { scene_vip(); });
    on("SCENE_NOMONEY", [this](const std::string&) { scene_nomoney(); });
    on("SCENE_BOSSMISSION", [this](const std::string&) { scene_bossmission(); });

    keys_ = engine::KeyListener::create();
    keys_->onPressed = [this](int code) { fishingKeyPressed(*this, code); };
    keys_->onReleased = [this](int code) {
        if (code == engine::kKeyBack) {
            if (!engine::FocusWalk::closeTopPanel()) rightExitFunc();
        } else if (code == engine::kKeyMenu && !engine::Director::get().touches().modalOpen())
            rightSetFunc();
        else
            fishingKeyReleased(*this, code);
    };
    engine::Director::get().keys().addListener(keys_, this);
}

// Accepts null, so callers can hand over the result of a create call directly and a panel that
// could not be built is skipped.
void HelloWorld::addPanel(engine::Ptr<engine::Node> panel, int z) {
    if (panel) addChild(panel, z);
}

void HelloWorld::openShop(int kind) { addPanel(Shop::create(kind)); }

// --- music and time ---

void HelloWorld::sche_bgmusic(float) {
    // Play time counts one per tick of the one-second timer, also during a boss or a pause, which
    // is why it stands before the return.
    StaticFunc::addFileData("onlinetime.txt", 1);
    if (StaticFunc::isBossing || StaticFunc::isPause) return;
    // The counter must exceed kMusicPeriod, so the restart comes on tick kMusicPeriod + 1,
    // counting just ticks without boss or pause. The same moment rearms the no-money notice and
    // makes a backup.
    if (++musicCounter_ > kMusicPeriod) {
        noMoney_ = 0;
        musicCounter_ = 0;
        StaticFunc::playMusic(1);
        StaticFunc::baidu_update();
    }
}

// --- figures ---

void HelloWorld::refrashCoin(const std::string& payload) {
    // The stored total is changed first, and its result drives both the label and the help limits
    // below, so they agree with the file.
    const int d = payloadNumber(payload);
    const int coins = StaticFunc::addFileData("gameMoney.txt", d, payloadCause(payload));
    coinLabel_->setString(std::to_string(coins));
    // A negative change is a spend and feeds the cannon's energy bar: a payload of -50 is sent on
    // as "50". Gains and zero changes reread the VIP level instead.
    if (d < 0)
        engine::Director::get().events().dispatch("GUN_SENDMONEY", std::to_string(-d));
    else
        vipLabel_->setString(std::to_string(fileFigure("vipLevel.txt")));
    // first_time.txt runs 0, 1, 2: help starts when coins fall below kHelpBelow at 0, and ends at
    // 2 once they reach kHelpUntil. Since the start needs a 0, help is given once; the flag and
    // the figure change together so that init can resume it.
    if (StaticFunc::isXinshouTime && coins >= kHelpUntil) {
        StaticFunc::isXinshouTime = false;
        if (fileFigure("first_time.txt") == 1) StaticFunc::setFileData("first_time.txt", 2);
    } else if (coins < kHelpBelow && fileFigure("first_time.txt") == 0) {
        StaticFunc::setFileData("first_time.txt", 1);
        StaticFunc::isXinshouTime = true;
    }
}

void HelloWorld::refreshDiamonds() {
    diamondLabel_->setString(std::to_string(fileFigure("nengLiang.txt")));
}

void HelloWorld::nengliang_change(const std::string& payload) {
    const int d = payloadNumber(payload);
    StaticFunc::addFileData("nengLiang.txt", d, payloadCause(payload));
    if (d <= 0)
        refreshDiamonds();
    else
        showDiamondGain();
}

void HelloWorld::showDiamondGain() {
    const float w = visible_.width, h = visible_.height;
    StaticFunc::playSound("music/shengji.");
    auto icon = shop::picture("nl_icon_1.png");
    icon->setPosition(w / 2, 0);
    icon->runAction(engine::repeatForever(shellAnimation("nengliang_shan")));
    addChild(icon, 1000, kDiamondFlightTag);
    StaticFunc::playSound("music/coin_huode.");
    const Vec2 target{kDiamondTarget.x, h + kDiamondTarget.y};
    icon->runAction(engine::sequence({
        engine::jumpTo(0.5f, {w / 2, 200}, 250, 1),
        engine::jumpBy(1.0f, {0, 0}, 5, 3),
        engine::spawn({engine::jumpTo(0.5f, target, 100, 1), engine::scaleTo(0.5f, 0.28f)}),
        engine::call([this, target] {
            StaticFunc::playSound("music/coin.");
            refreshDiamonds();
            auto flash = shop::picture("nl_icon.png");
            flash->setPosition(target);
            addChild(flash, 0);
            flash->runAction(
                engine::sequence({engine::spawn({engine::scaleTo(0.2f, 4), engine::fadeOut(0.2f)}),
                                  engine::removeSelf()}));
        }),
        engine::removeSelf(),
    }));
}

// --- boss ---

void HelloWorld::beginBossMusic() {
    const float w = visible_.width, h = visible_.height;
    StaticFunc::playMusic(2);
    // In about 35 of 100 boss arrivals the map also turns red and pulses; the overlay pulses each
    // time. beginCommonMusic undoes both.
    if (fraction() < 0.35) {
        currentMap_->setColor({255, 80, 80});
        currentMap_->runAction(pulse());
    }
    bossOverlay_->setVisible(true);
    bossOverlay_->stopAllActions();
    bossOverlay_->runAction(pulse());

    auto banner = shop::picture("boss_coming.png");
    banner->setPosition(w / 2, h / 2);
    addChild(banner, 1000, kBossBannerTag);
    banner->runAction(engine::sequence({
        engine::call([] { StaticFunc::playSound("music/boss_come_tishi."); }),
        engine::repeat(engine::sequence({engine::fadeTo(0.5f, 100), engine::fadeTo(0.5f, 255)}), 5),
        engine::fadeOut(1),
        engine::removeSelf(),
    }));
    const int room = StaticFunc::roomType + 1;
    auto boss = shop::picture("boss" + std::to_string(room) + " (1).png");
    boss->setScale(0.5f);
    boss->setPosition(120, banner->contentSize().height / 2);
    if (StaticFunc::roomType > 3) boss->setRotation(90);
    boss->runAction(engine::repeatForever(shellAnimation(formatName("boss_animation_%d", room))));
    // Keeps step with the banner, its parent: five one-second pulses, then a one-second fade, six
    // seconds in all.
    boss->runAction(engine::sequence({engine::delay(5), engine::fadeOut(1), engine::removeSelf()}));
    banner->addChild(boss, 1000);
}

void HelloWorld::beginCommonMusic(const std::string&) {
    // Clearing the flag lets the music counter in sche_bgmusic run again.
    StaticFunc::isBossing = false;
    StaticFunc::bossTimes = 0;
    StaticFunc::playMusic(1);
    currentMap_->stopAllActions();
    currentMap_->setColor({255, 255, 255});
    // Stopping a pulse leaves the opacity wherever it was between 180 and 255, so it is put back
    // by hand.
    currentMap_->setOpacity(255);
    bossOverlay_->setVisible(false);
    bossOverlay_->stopAllActions();
}

void HelloWorld::shakeSelf() {
    // Thirty jumps, 0.025 s apart, are queued at once as separate delayed actions. Targets are
    // absolute, from -7 up to 7 on both axes, so the offsets do not add up.
    for (int i = 0; i < 30; ++i) {
        const Vec2 to{static_cast<float>(fraction() * 14 - 7),
                      static_cast<float>(fraction() * 14 - 7)};
        runAction(engine::sequence({engine::delay(i * 0.025f), engine::moveTo(0.001f, to)}));
    }
    // The last jump starts at 29 x 0.025 = 0.725 s, so this one at 0.75 s comes after it and
    // returns the scene to its resting place at (0, 0).
    runAction(engine::sequence({engine::delay(0.75f), engine::moveTo(0.001f, {0, 0})}));
}

// --- fish tide ---

void HelloWorld::yuzhenLai() {
    wave_->setVisible(true);
    wave_->stopAllActions();
    wave_->runAction(engine::repeatForever(shellAnimation("hailang")));
    tideTitle_->setVisible(true);
    StaticFunc::pauseMusic();
    StaticFunc::playSound("music/yuchao.");
    tideStep_ = 0;
    // A tide may arrive while another runs; dropping the old timer keeps a single one counting
    // tideStep_, which starts over from 0.
    unschedule(kTideKey);
    schedule([this](float dt) { yuchaoZou(dt); }, kTideInterval, engine::kRepeatForever, 0,
             kTideKey);
}

void HelloWorld::yuchaoZou(float) {
    const float w = visible_.width, h = visible_.height;
    tideStep_ += 1;
    // Wave and reveal share the step so that the wave covers the seam: at step 25 the wave stands
    // at 0.75 w and the next map shows its right 25 percent.
    if (tideStep_ <= 100) {
        wave_->setPosition((100 - tideStep_) / 100 * w, h / 2);
        nextMap_->setPercentage(tideStep_);
    } else if (tideStep_ == 101) {
        StaticFunc::resumeMusic();
        wave_->setVisible(false);
        wave_->stopAllActions();
        wave_->setPosition(1.5f * w, h);
        // The current map takes over the picture that now covers it, then the next map is emptied
        // and given the following picture. It happens within one step, so the swap is not seen.
        // After map kMapCount comes map 1.
        map_ = map_ % kMapCount + 1;
        setMapPicture(*currentMap_, map_);
        nextMap_->setPercentage(0);
        setMapPicture(*nextMap_, map_ % kMapCount + 1);
    } else if (tideStep_ >= 300) {
        unschedule(kTideKey);
        tideTitle_->setVisible(false);
    }
}

// --- announcements ---

void HelloWorld::scene_laba() {
    addPanel(Jiuji1::create(Jiuji1::kFishingKind));
    // A finished mission may still be held by the pointer, so its parent tells whether it is on
    // screen. If it is gone, the boss mission slides up 190, from h - 310 to h - 120.
    const bool missionShown = mission_ && mission_->parent() == this;
    if (!missionShown && bossMission_ && bossMission_->parent() == this)
        bossMission_->runAction(engine::moveBy(0.5f, {0, 190}));
}

void HelloWorld::scene_vip() {
    const float w = visible_.width, h = visible_.height;
    for (auto& extra : extras_) extra->setVisible(false);
    const Vec2 T{40, h - 50};
    const std::array<const char*, 4> cannons = {"pao6.png", "pao9.png", "pao12.png", "pao15.png"};
    for (int k = 0; k < 4; ++k) {
        const Vec2 at{w * (0.38f + 0.08f * static_cast<float>(k)), h * 0.35f};
        const float s = (at - T).length() / 400;
        const float t = 0.1f * static_cast<float>(k + 1);
        auto cannon = shop::picture(cannons[static_cast<std::size_t>(k)]);
        cannon->setPosition(at);
        cannon->setScale(0.7f);
        cannon->setVisible(false);
        // Under the purchase notice (1000) that comes with them: it stays readable.
        addChild(cannon, 999);
        auto g = shop::picture("common_guang.png");
        g->setScale(0.35f);
        g->setPosition(cannon->contentSize().width / 2, cannon->contentSize().height / 2);
        g->runAction(engine::repeatForever(engine::rotateBy(1, 50)));
        g->runAction(engine::sequence({engine::delay(t), engine::delay(s + 0.9f),
                                       engine::fadeOut(0.3f), engine::removeSelf()}));
        cannon->addChild(g, -1);
        cannon->runAction(engine::sequence({
            engine::delay(t),
            engine::show(),
            engine::jumpBy(0.3f, {0, 0}, 60, 1),
            engine::jumpBy(0.3f, {0, 0}, 50, 1),
            engine::jumpBy(0.3f, {0, 0}, 15, 1),
            engine::moveTo(s, T),
            engine::call([] { StaticFunc::buttonSound(); }),
            engine::fadeOut(0.3f),
            engine::removeSelf(),
        }));
    }
}

void HelloWorld::showNoMoneyToast(Vec2 at) {
    auto toast = engine::NineSlice::create("common_srk.png", {{15, 15}, {10, 10}});
    toast->setPreferredSize({200, 60});
    toast->setOpacity(100);
    toast->setPosition(at);
    toast->setScale(0.9f);
    auto text = engine::Label::create(GameData::sharedGameData().stringFromKey("scene_tishi_2"),
                                      "Arail", 20);
    text->setColor(kToastText);
    text->setAnchorPoint({0.5f, 0.5f});
    text->setPosition(100, 30);
    toast->addChild(text);
    addChild(toast, 1000, kToastTag);
    toast->runAction(engine::sequence({
        engine::spawn({engine::fadeIn(0.5f), engine::scaleTo(0.5f, 1.0f)}),
        engine::delay(1),
        engine::spawn({engine::fadeOut(1.5f), engine::scaleTo(1.5f, 0.95f)}),
        engine::removeSelf(),
    }));
}

void HelloWorld::scene_nomoney() {
    // Shots without coins can follow each other quickly; the flag lets one notice through until
    // sche_bgmusic clears it.
    if (noMoney_) return;
    noMoney_ = 1;
    const float w = visible_.width;
    auto& settings = engine::Settings::get();
    // Two stored flags choose the answer: with tianhuo_flag at 0 a toast at height 99, else with
    // zhadan_flag at 0 a toast at height 33. When neither is 0 the shop opens, on 5 for players
    // without VIP and on 2 for the others.
    if (settings.getInt("tianhuo_flag") == 0)
        showNoMoneyToast({w - 100, 99});
    else if (settings.getInt("zhadan_flag") != 0)
        openShop(settings.getInt("player_vip") == 0 ? 5 : 2);
    else
        showNoMoneyToast({w - 100, 33});
}

void HelloWorld::scene_bossmission() {
    StaticFunc::isPause = true;
    auto popup = Gongxi::create(GameData::sharedGameData().stringFromKey("boss_tishi_0"), 2);
    if (!popup) return;
    addChild(popup, 999, kBossPopupTag);
    engine::Node* bg = popup->background();
    if (!bg) return;
    const engine::Size bs = bg->contentSize();
    auto confirm = shop::button("common_queding.png", "common_queding_d.png", "",
                                [this](engine::MenuItem&) { rightExitFunc(); });
    confirm->setPosition(bs.width * 0.5f, bs.height * 0.18f);
    // The popup is the button's ancestor: a raw pointer, or the two would hold each other.
    Gongxi* held = popup.get();
    auto close = shop::button("common_exit.png", "common_exit.png", "", [held](engine::MenuItem&) {
        StaticFunc::buttonSound();
        // Removed by its own action: the button still runs inside the popup's touch handler.
        held->runAction(engine::removeSelf());
        StaticFunc::isPause = false;
    });
    close->setPosition(bs.width - 10, bs.height * 0.86f);
    close->setName(std::string(engine::FocusWalk::kCloseButton));
    auto menu = engine::Menu::create({confirm, close});
    menu->setPosition(0, 0);
    bg->addChild(menu, 100);
}

// --- side menu ---

void HelloWorld::rightSetFunc() {
    StaticFunc::buttonSound();
    const bool fold = !folded_;
    folded_ = fold;
    // Off until the redeem button arrives, so that a second tap here cannot cut the relative moves
    // short and leave buttons out of place.
    setButton_->setEnabled(false);
    for (int i = 0; i < static_cast<int>(side_.size()); ++i) {
        // The distance to the settings button at 50, where the folded buttons gather: 370 for the
        // redeem button, 90 for the exit button.
        const float d = kSideOffset[static_cast<std::size_t>(i)] - 50;
        // Buttons beyond the redeem button travel in its time, so it still arrives last.
        const float t = std::min(d, kSideOffset[0] - 50) / (50 * std::numbers::pi_v<float>)*0.3f;
        engine::MenuItem& button = *side_[static_cast<std::size_t>(i)];
        button.stopAllActions();
        constexpr int kSpinTag = 7;
        // The buttons seem to roll: a turn takes 0.3 s, and the travel time allows one turn per 50
        // pi units, the rim of a wheel 50 across. The redeem button needs 370 / 157.1 x 0.3, about
        // 0.71 s. The spin has no end of its own and is stopped by tag on arrival.
        auto spin = engine::repeatForever(engine::rotateBy(0.3f, fold ? 360.f : -360.f));
        spin->setTag(kSpinTag);
        button.runAction(spin);
        auto arrive = engine::call([this, i, &button] {
            button.stopActionByTag(kSpinTag);
            button.setRotation(0);
            if (i == 0) setButton_->setEnabled(true);
        });
        // Folding hides a button after its move, and unfolding shows it before, so the whole way
        // is visible in both directions.
        if (fold)
            button.runAction(engine::sequence({engine::moveBy(t, {d, 0}), engine::hide(), arrive}));
        else
            button.runAction(
                engine::sequence({engine::show(), engine::moveBy(t, {-d, 0}), arrive}));
    }
}

void HelloWorld::rightDuihuanFunc() {
    // The side buttons are visible when this one is tapped, so the toggle folds them away before
    // the panel opens.
    rightSetFunc();
    addPanel(RightDHM::create(2));
}

void HelloWorld::rightAboutFunc() {
    rightSetFunc();
    addPanel(RightGY::create());
}

void HelloWorld::rightGonggaoFunc() {
    rightSetFunc();
    addPanel(RightGG::create());
}

void HelloWorld::rightOptionFunc() {
    rightSetFunc();
    addPanel(SettingsPanel::create(2, [this] { rightExitFunc(); }));
}

void HelloWorld::guideFunc() {
    // With the buttons already folded the toggle would bring them out again, so then only the
    // click sound is played.
    if (!folded_)
        rightSetFunc();
    else
        StaticFunc::buttonSound();
    addPanel(FishGuide::create(StaticFunc::roomType, 2));
}

void HelloWorld::rightSoundFunc() {
    engine::MenuItem& button = *side_[1];
    if (StaticFunc::canPlayMusic) {
        StaticFunc::canPlayMusic = false;
        StaticFunc::stopMusic();
        StaticFunc::stopEffect();
        button.setNormalImage(shop::picture("common_sound_g.png"));
        button.setPressedImage(shop::picture("common_sound_g_d.png"));
    } else {
        StaticFunc::canPlayMusic = true;
        // The flag is set before the call, and the track last chosen resumes, so boss music comes
        // back during a boss. With no track chosen yet, the common one plays.
        StaticFunc::playMusic(StaticFunc::musicNum == 0 ? 1 : StaticFunc::musicNum);
        button.setNormalImage(shop::picture("common_sound_k.png"));
        button.setPressedImage(shop::picture("common_sound_k_d.png"));
    }
    rightSetFunc();
}

// --- leaving ---

void HelloWorld::rightExitFunc() {
    // A second press in the frame before the hall's loading screen takes over does nothing.
    if (left_) return;
    left_ = true;
    StaticFunc::buttonSound();
    // Coins still flying are credited while the coin listener is there to count them, and
    // before the backup, so that it carries them.
    control_->creditInFlight();
    StaticFunc::baidu_update();
    StaticFunc::resume();
    // Holds the scene itself through the teardown, since the remaining lines still use its
    // members.
    engine::Ptr<HelloWorld> keep(this);
    // The pressed button and its menu are among the children: they stay alive until the next
    // frame, when the touch that pressed them is done with them.
    engine::Director::get().post([kept = children()] {});
    removeAllChildren();
    unscheduleAllCallbacks();
    stopAllActions();
    // Empties the whole bus, not just this scene's listeners, so it must follow creditInFlight,
    // whose coins arrive as events.
    engine::Director::get().events().removeAll();
    // The ids are no longer valid after removeAll; clearing them keeps the destructor from
    // removing them a second time.
    listeners_.clear();
    SceneFlow::go(Screen::LoadRes1);
}

}  // namespace reef
