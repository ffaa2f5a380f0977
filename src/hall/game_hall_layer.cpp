#include "hall/game_hall_layer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/analytics.h"
#include "core/scene_flow.h"
#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/io/clock.h"
#include "engine/io/random.h"
#include "engine/res/animation_cache.h"
#include "engine/res/settings.h"
#include "engine/ui/animate.h"
#include "engine/ui/focus_walk.h"
#include "engine/ui/label.h"
#include "engine/ui/nine_slice.h"
#include "fruit/sg_scene.h"
#include "hall/hall_art.h"
#include "hall/tiao_zhan.h"
#include "hall/unlock_layer.h"
#include "rewards/free_gold.h"
#include "rewards/login_reward.h"
#include "rewards/reward_clock.h"
#include "shop/coin_history.h"
#include "shop/gongxi.h"
#include "shop/ji_neng.h"
#include "shop/right_dhm.h"
#include "shop/right_gg.h"
#include "shop/right_gy.h"
#include "shop/settings_panel.h"
#include "shop/shop.h"
#include "shop/vip.h"

namespace reef {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr const char* kHallEvents[] = {"HALLMONEY", "HALLVIP", "HALLGONGGAO", "HALLZUANSHI"};
// How far left of the right edge each side button starts; the settings button stands at 50.
constexpr float kSideOffset[GameHallLayer::kSideButtons] = {420, 350, 280, 210, 140, 490};
// On the info bar, in its space: a tap on the VIP title and figure opens the VIP panel, on the
// coin figure the coin history.
constexpr engine::Rect kVipSpot{{158, 50}, {96, 42}}, kCoinSpot{{90, 12}, {150, 38}};

float rnd() { return static_cast<float>(engine::random01()); }
// The cast drops the fraction, so a random value of 0.73 with a scale of 10 gives 7. Callers take
// a large scale and then a remainder to choose among a few variants.
int rndInt(float scale) { return static_cast<int>(rnd() * scale); }

// Shows the first frame of an animation at once, so the sprite has its size before it runs.
void showFirstFrame(engine::Sprite& sprite, std::string_view animation) {
    // An animation that is not in the cache leaves the sprite without a frame, and so without a
    // size taken from one.
    if (!engine::AnimationCache::get().has(animation)) return;
    auto anim = engine::AnimationCache::get().get(animation);
    if (!anim->frames().empty()) sprite.setSpriteFrame(anim->frames().front());
}

// A left-centre anchored picture-digit figure in the info bar.
engine::Ptr<engine::DigitLabel> figure(int value, std::string_view font, int gw, int gh,
                                       engine::Vec2 at, float scale) {
    auto label = engine::DigitLabel::create(std::to_string(value), font, gw, gh);
    // With the anchor on the left edge, a figure that gains digits grows to the right and keeps
    // its first digit in place.
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(at);
    label->setScale(scale);
    return label;
}

}  // namespace

engine::Ptr<engine::Scene> GameHallLayer::scene() {
    auto s = engine::Scene::create();
    s->addChild(create());
    return s;
}

engine::Ptr<GameHallLayer> GameHallLayer::create() {
    auto layer = engine::make<GameHallLayer>();
    layer->init();
    return layer;
}

// The globals are cleared only while they still point at this hall's own labels. If another hall
// has already published its labels, they must survive the end of this one.
GameHallLayer::~GameHallLayer() {
    if (left_hall_jinbi == coins_.get()) left_hall_jinbi = nullptr;
    if (left_hall_vip_level == vip_.get()) left_hall_vip_level = nullptr;
}

void GameHallLayer::init() {
    StaticFunc::load_gailv1();
    StaticFunc::checkGG();
    auto& d = engine::Director::get();
    visible_ = d.visibleSize();
    origin_ = d.visibleOrigin();
    const float w = visible_.width, h = visible_.height;
    fillVisibleArea();
    bubbleTimer_ = fishTimer_ = gullTimer_ = 0;
    pickup_ = nullptr;

    bg_ = engine::Sprite::create(hall::named("hall/hall_bg%d.zeq", rndInt(10000) % 2 + 1));
    bg_->setPosition(w / 2 + origin_.x, h / 2 + origin_.y);
    bg_->setHeightShare(0.5f);
    bg_->coverVisibleArea();
    addChild(bg_, 0);

    buildInfoBar();
    buildSideMenu();

    carousel_ = GameHallLayer1::create();
    addChild(carousel_, 90, kCarouselTag);

    buildBottomButtons();
    buildFruitButton();

    for (float fx : {0.1f, 0.9f}) {
        auto bubbles = engine::ParticleSystem::create("qipao.plist");
        bubbles->setPosition(w * fx, h * 0.1f);
        bubbles->setHeightShare(0.1f);
        addChild(bubbles, 0);
    }
    for (float fx : {0.08f, 0.92f}) {
        auto glow = engine::ParticleSystem::create("qorlandating.plist");
        glow->setPosition(w * fx, h * 0.1f);
        glow->setHeightShare(0.1f);
        addChild(glow, 0);
    }

    auto keys = engine::KeyListener::create();
    keys->onReleased = [this](int code) {
        if (code == engine::kKeyBack && !engine::FocusWalk::closeTopPanel()) rightExitFunc();
        const bool panelOpen = engine::Director::get().touches().modalOpen();
        if (code == engine::kKeyG && !panelOpen) guideFunc();
        if (code == engine::kKeyMenu && !panelOpen) rightSetFunc();
    };
    d.keys().addListener(keys, this);
    auto& events = d.events();
    listeners_.push_back(events.addListener(
        "HALLMONEY", [this](const std::string&) { hall_addmoney(); }, 1));
    listeners_.push_back(events.addListener(
        "HALLZUANSHI", [this](const std::string&) { hall_addzuanshi(); }, 1));
    listeners_.push_back(events.addListener(
        "HALLVIP", [this](const std::string&) { refreshVIP(); }, 1));
    listeners_.push_back(events.addListener(
        "HALLGONGGAO", [this](const std::string&) { hall_gonggao(); }, 1));
    // The login offer was made on the device clock; the server's answer may change it.
    listeners_.push_back(events.addListener(
        "SERVERTIME", [this](const std::string&) { offerLoginReward(); }, 1));
    auto touches = engine::TouchListener::create();
    touches->onBegan = [this](const engine::Touch& t) { return touchBegan(t); };
    d.touches().addListener(touches, this);

    StaticFunc::nowTime = 0;
    StaticFunc::getTime();

    init1();
    random_haiou();
    random_fish();
    scheduleUpdate();
}

void GameHallLayer::buildInfoBar() {
    const float h = visible_.height;
    auto bar = hall::picture("common_info_bg.png");
    bar->setAnchorPoint({0, 1});
    bar->setPosition(0, h);
    bar->setHeightShare(1);
    bar->setScale(0.9f);
    addChild(bar, 100, kInfoBarTag);
    // A gamepad's focus can land on the bar's two tap spots too.
    for (const engine::Rect& spot : {kVipSpot, kCoinSpot}) {
        auto target = engine::Node::create();
        target->setFocusable(true, spot);
        bar->addChild(std::move(target));
    }

    auto& settings = engine::Settings::get();
    auto face = hall::picture(hall::named("common_touxiang%d.png", settings.getInt("touxiang")));
    face->setPosition(40.8f, 52);
    face->setScale(0.95f);
    bar->addChild(face);
    auto faceFrame = hall::picture("common_touxiang_bg.png");
    faceFrame->setPosition(40.8f, 52);
    bar->addChild(faceFrame);
    auto gem = hall::picture("nl_icon.png");
    gem->setPosition(103.2f, 70.4f);
    bar->addChild(gem);
    diamonds_ = figure(StaticFunc::getFileData("nengLiang.txt"), "img/atlas_blue.png", 32, 40,
                       {116.8f, 70.4f}, 0.35f);
    bar->addChild(diamonds_);
    auto vipTitle = hall::picture("VIP_title.png");
    vipTitle->setAnchorPoint({0, 0.5f});
    vipTitle->setPosition(164, 70.4f);
    vipTitle->setScale(0.56f);
    bar->addChild(vipTitle);
    vip_ = figure(StaticFunc::getFileData("vipLevel.txt"), "img/atlas_number_vip.png", 50, 62,
                  {202.4f, 70.4f}, 0.3f);
    bar->addChild(vip_);
    auto coin = hall::picture("bar_coin11.png");
    coin->setPosition(103.2f, 32);
    coin->setScale(0.4f);
    coin->runAction(
        engine::repeatForever(engine::sequence({engine::animate("jinbi_shan"), engine::delay(3)})));
    bar->addChild(coin);
    coins_ = figure(StaticFunc::getFileData("gameMoney.txt"), "img/atlas_gold.png", 36, 44,
                    {121.6f, 32}, 0.36f);
    bar->addChild(coins_);
    left_hall_jinbi = coins_.get();
    left_hall_vip_level = vip_.get();
}

// The settings button gets a menu of its own at depth 100, one above the side buttons, so they
// slide underneath it when rightSetFunc() folds them away. The order in side_ matters: entry 0 has
// the travel time that unlocks the settings button again, and entry 1 is the sound button whose
// pictures setSoundImages() swaps.
void GameHallLayer::buildSideMenu() {
    const float w = visible_.width, h = visible_.height;
    settings_ = hall::button("common_set.png", "common_set_d.png",
                             [this](engine::MenuItem&) { rightSetFunc(); });
    settings_->setPosition(w - 50, h - 50);
    settings_->setHeightShare(1);
    addChild(hall::menuOf(settings_), 100, kSettingsMenuTag);

    const bool soundOn = StaticFunc::canPlayMusic;
    side_[0] = hall::button("common_dhm.png", "common_dhm_d.png",
                            [this](engine::MenuItem&) { rightDuihuanFunc(); });
    side_[1] = hall::button(soundOn ? "common_sound_k.png" : "common_sound_g.png",
                            soundOn ? "common_sound_k_d.png" : "common_sound_g_d.png",
                            [this](engine::MenuItem&) { rightSoundFunc(); });
    side_[2] = hall::button("common_about.png", "common_about_d.png",
                            [this](engine::MenuItem&) { rightAboutFunc(); });
    side_[3] = hall::button("common_gg.png", "common_gg_d.png",
                            [this](engine::MenuItem&) { rightGonggaoFunc(); });
    side_[4] = hall::button("common_tuichu.png", "common_tuichu_d.png",
                            [this](engine::MenuItem&) { rightExitFunc(); });
    side_[5] = hall::button("common_option.png", "common_option_d.png",
                            [this](engine::MenuItem&) { rightOptionFunc(); });
    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    for (std::size_t i = 0; i < side_.size(); ++i) {
        // The same table gives rightSetFunc() its travel distances, so position and movement stay
        // in step: offset 420 means x = w - 420 and a trip of 370 to the settings button.
        side_[i]->setPosition(w - kSideOffset[i], h - 50);
        side_[i]->setHeightShare(1);
        menu->addItem(side_[i]);
    }
    addChild(menu, 99, kSideMenuTag);
    folded_ = false;
}

// Creates five buttons when player_vip is 1 and six otherwise. Every button has its own menu, so
// refreshVIP() can hide or slide one without the rest.
void GameHallLayer::buildBottomButtons() {
    const float w = visible_.width;
    const int n = engine::Settings::get().getInt("player_vip") == 1 ? 5 : 6;
    for (int k = 0; k < n; ++k) {
        const int b = k + 1;
        auto item =
            hall::button(hall::named("hall_item_%d.png", b), hall::named("hall_item_%d_d.png", b),
                         [this](engine::MenuItem& sender) { dibuFunc(sender); });
        // The button number is stored as the tag. dibuFunc() switches on it and bottomButton()
        // searches by it.
        item->setTag(b);
        auto dot = engine::ParticleSystem::create("hongdian.plist");
        dot->setPosition(40, 40);
        // The dot stays hidden until checkHongDian() finds a reason to show it.
        dot->setVisible(false);
        item->addChild(dot);
        auto menu = engine::Menu::create();
        menu->addItem(item, 0, b);
        const float fk = static_cast<float>(k);
        // Centres the row for both counts. With five buttons half is 0 and the centres run from
        // 0.24 to 0.76 of the width; with six it is 0.5 and they run from 0.175 to 0.825.
        const float half = 0.5f * static_cast<float>((n + 1) % 2);
        menu->setPosition(w * (0.5f + 0.13f * (fk - 2 - half)), 60);
        addChild(menu, 100);
        // Both lists grow together, so index k in either one belongs to button k + 1, and a size
        // check on one also holds for the other.
        bottomMenus_.push_back(menu);
        redDots_.push_back(dot);
    }
}

// These two menus are placed from the left edge, unlike the side buttons, which are measured from
// the right, so the gap between the groups changes with the visible width.
void GameHallLayer::buildFruitButton() {
    auto item = hall::button("hall_fruit.png", "hall_fruit_d.png", [this](engine::MenuItem&) {
        StaticFunc::buttonSound();
        openPanel(SGScene::create());
    });
    auto menu = engine::Menu::create();
    menu->addItem(item);
    menu->setPosition(440, visible_.height - 50);
    menu->setHeightShare(1);
    addChild(menu, 99, kFruitMenuTag);

    auto guide = hall::button("common_guide.png", "common_guide_d.png",
                              [this](engine::MenuItem&) { guideFunc(); });
    auto guideMenu = engine::Menu::create();
    guideMenu->addItem(guide);
    guideMenu->setPosition(370, visible_.height - 50);
    guideMenu->setHeightShare(1);
    addChild(guideMenu, 99, kGuideMenuTag);
}

// Takes the button number counted from 1 and returns null when the row has no such button, for
// example 6 in a row of five.
engine::MenuItem* GameHallLayer::bottomButton(int number) const {
    if (number < 1 || number > static_cast<int>(bottomMenus_.size())) return nullptr;
    return static_cast<engine::MenuItem*>(
        bottomMenus_[static_cast<std::size_t>(number - 1)]->getChildByTag(number));
}

// A null panel is ignored, so callers can pass the result of a create() call straight in without
// testing it.
void GameHallLayer::openPanel(engine::Ptr<engine::Node> panel) {
    if (panel) addChild(std::move(panel), kPanelZ);
}

// Chooses the panel by the tag given in buildBottomButtons(). Buttons 5 and 6 also put out their
// red dot, since opening the panel answers the hint; the size checks cover a row that has only
// five.
void GameHallLayer::dibuFunc(engine::MenuItem& button) {
    StaticFunc::buttonSound();
    switch (button.tag()) {
        case 1:
            openPanel(FreeGold::create(0));
            break;
        case 2:
            openPanel(JiNeng::create());
            break;
        case 3:
            openPanel(UnLockLayer::create(1));
            break;
        case 4:
            openPanel(Shop::create(1));
            break;
        case 5:
            Analytics::get().event("dit_tiaozhan");
            if (redDots_.size() >= 5) redDots_[4]->setVisible(false);
            openPanel(TiaoZhan::create());
            break;
        case 6:
            openPanel(Shop::create(4));
            if (redDots_.size() >= 6) redDots_[5]->setVisible(false);
            break;
        default:
            break;
    }
}

void GameHallLayer::checkHongDian() {
    // Buttons 1 and 4 get their dot without any condition beyond the row being long enough.
    if (redDots_.size() >= 4) {
        redDots_[0]->setVisible(true);
        redDots_[3]->setVisible(true);
    }
    auto& settings = engine::Settings::get();
    const int coins = StaticFunc::getFileData("gameMoney.txt");
    // With bossroom_flag at 0, more than 3000 coins is enough; otherwise it takes more than 20000.
    // So 5000 coins light the dot at flag 0 but not at flag 1, and exactly 20000 at flag 1 does
    // not either.
    const bool bossDot = coins > 20000 || (coins > 3000 && settings.getInt("bossroom_flag") == 0);
    if (bossDot && redDots_.size() >= 5) {
        redDots_[4]->setVisible(true);
        auto toast = engine::NineSlice::create("common_srk.png", {{15, 15}, {10, 10}});
        toast->setContentSize({200, 60});
        toast->setOpacity(100);
        toast->setPosition(40, 140);
        auto label =
            engine::Label::create(hall::text("boss_tishi_3"), "Arail", 16, {},
                                  engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        label->setColor({100, 200, 100});
        label->setPosition(100, 30);
        toast->addChild(label);
        // The hint lives for three seconds: 0.5 to appear, 1 at rest and 1.5 to fade, after which
        // it removes itself from the button.
        toast->runAction(engine::sequence({
            engine::spawn({engine::fadeIn(0.5f), engine::scaleTo(0.5f, 1.0f)}),
            engine::delay(1),
            engine::spawn({engine::fadeOut(1.5f), engine::scaleTo(1.5f, 0.95f)}),
            engine::removeSelf(),
        }));
        // The lookup cannot give null here, because redDots_ having five entries means that button
        // 5 was built.
        bottomButton(5)->addChild(toast, 1000, kHintTag);
    }
    if (settings.getInt("player_vip") == 0 && redDots_.size() >= 6) redDots_[5]->setVisible(true);
}

void GameHallLayer::init1() {
    offerLoginReward();
    checkHongDian();
}

// Runs once from init1() and again on each SERVERTIME event, so it must cope with a panel that is
// already up. An open panel that is still due is left alone, and nothing happens when no panel is
// open and none is due.
void GameHallLayer::offerLoginReward() {
    // A panel that was closed may still be held by loginPanel_, so having a parent is what counts
    // as being open.
    const bool open = loginPanel_ && loginPanel_->parent();
    const int days = engine::Settings::get().getInt("LoginDays");
    // With LoginDays at 0 the reward is due whatever the clock says.
    const bool due = days == 0 || LoginReward::due(RewardClock::now());
    if (open && !due) {
        // The server's time says the reward the device clock offered is already taken.
        loginPanel_->removeFromParent();
        loginPanel_ = nullptr;
    } else if (!open && due) {
        // The argument cycles through 1 to 7: 0 days gives 1, 6 gives 7, 7 starts again at 1 and 9
        // gives 3.
        if (auto panel = LoginReward::create(days % 7 + 1)) {
            panel->setPosition(0, 0);
            // Stored before the move below, which hands the local pointer over to openPanel().
            loginPanel_ = panel;
            openPanel(std::move(panel));
        }
    }
}

// Pays out pending rewards first and then refreshes the labels, so the coin figure already
// includes them. A flag at 1 means a payment is waiting and 2 means it was made. With both flags
// at 1 the loop pays 888 twice, 1776 in all, with a burst for each.
void GameHallLayer::hall_addmoney() {
    auto& settings = engine::Settings::get();
    for (const char* flag : {"deng_flag", "deng_flag1"}) {
        if (settings.getInt(flag) != 1) continue;
        StaticFunc::playSound("music/shengji.");
        // Paid and marked in one journal entry: a crash between the two cannot pay it again.
        StaticFunc::addFileData("gameMoney.txt", 888, CoinCause::ReviewReward, {{flag, 2}});
        auto burst = engine::ParticleSystem::create("bossdie.plist");
        burst->setPosition(visible_.width / 2, visible_.height / 2);
        burst->setScale(1.5f);
        burst->setAutoRemoveOnFinish(true);
        addChild(burst, kPanelZ);
        if (auto popup = Gongxi::create(hall::withNumber(hall::text("denglu_success"), 888), 1))
            addChild(popup, kPanelZ);
    }
    if (left_hall_jinbi) {
        // The figure is read from storage and not added to the old text, so it is right whatever
        // changed the amount.
        left_hall_jinbi->setString(std::to_string(StaticFunc::getFileData("gameMoney.txt")));
        if (left_hall_vip_level)
            left_hall_vip_level->setString(std::to_string(StaticFunc::getFileData("vipLevel.txt")));
    }
    StaticFunc::baidu_update();
}

void GameHallLayer::hall_addzuanshi() {
    if (diamonds_) diamonds_->setString(std::to_string(StaticFunc::getFileData("nengLiang.txt")));
    StaticFunc::baidu_update();
}

void GameHallLayer::refreshVIP() {
    const float w = visible_.width, h = visible_.height;
    // Turns the row of six into the centred row of five. The first button stands at 0.175 of the
    // width in one layout and at 0.24 in the other, a shift of 0.065, which is about 67 at a width
    // of 1024.
    if (bottomMenus_.size() >= 6) {
        bottomMenus_[5]->setVisible(false);
        for (std::size_t k = 0; k < 5; ++k)
            bottomMenus_[k]->runAction(engine::moveBy(0.5f, {67, 0}));
    }
    const engine::Vec2 target{40, h - 50};
    const char* cannons[] = {"pao6.png", "pao9.png", "pao12.png", "pao15.png"};
    for (int k = 0; k < 4; ++k) {
        const engine::Vec2 from{w * (0.38f + 0.08f * static_cast<float>(k)), h * 0.35f};
        // Flight time follows the distance at 400 units a second, so a picture 600 away takes 1.5
        // seconds and all of them fly at the same speed.
        const float s = (from - target).length() / 400;
        // Staggers the four pictures, which appear after 0.1, 0.2, 0.3 and 0.4 seconds.
        const float t = 0.1f * static_cast<float>(k + 1);
        auto pic = hall::picture(cannons[k]);
        pic->setPosition(from);
        pic->setScale(0.7f);
        pic->setVisible(false);
        auto glow = hall::picture("common_guang.png");
        glow->setPosition(pic->contentSize().width / 2, pic->contentSize().height / 2);
        glow->setScale(0.35f);
        glow->runAction(engine::repeatForever(engine::rotateBy(1, 50)));
        // The glow waits as long as its picture needs: t until it appears, 0.9 for the three hops
        // of 0.3 and s for the flight. Both then fade during the same 0.3 seconds. A change to the
        // sequence below has to be copied here.
        glow->runAction(engine::sequence({engine::delay(t), engine::delay(s + 0.9f),
                                          engine::fadeOut(0.3f), engine::removeSelf()}));
        pic->addChild(glow, -1);
        pic->runAction(engine::sequence({
            engine::delay(t),
            engine::show(),
            engine::jumpBy(0.3f, {0, 0}, 60, 1),
            engine::jumpBy(0.3f, {0, 0}, 50, 1),
            engine::jumpBy(0.3f, {0, 0}, 15, 1),
            engine::moveTo(s, target),
            engine::call([] { StaticFunc::buttonSound(); }),
            engine::fadeOut(0.3f),
            engine::removeSelf(),
        }));
        addChild(pic, kPanelZ);
    }
}

void GameHallLayer::hall_gonggao() { openPanel(RightGG::create()); }

void GameHallLayer::placePickup(engine::Sprite& fish) {
    auto& settings = engine::Settings::get();
    if (StaticFunc::getFileData("nengLiang.txt") != 0) return;
    if (settings.getInt("zuanshiNums") > kMaxPickups - 1) return;
    if (!(rnd() < 0.1f) || pickup_) return;
    pickup_ = hall::picture("nl_icon_1.png");
    pickup_->setName("diamond_pickup");  // what a test script taps
    pickup_->setAnchorPoint({0.5f, 0});
    pickup_->setPosition(fish.contentSize().width / 2, fish.contentSize().height);
    pickup_->runAction(engine::repeatForever(engine::animate("nengliang_shan")));
    fish.addChild(pickup_);
    fish.setTag(1);
    pickupFish_ = engine::Ptr<engine::Sprite>(&fish);
}

// Sends one shoal across the background. Kind, side and base height are drawn once for the whole
// shoal, while speed, size, opacity and a small height offset differ for each fish.
void GameHallLayer::random_fish() {
    const std::string anim = hall::named("hall_fish_%d", rndInt(10000) % 3 + 1);
    // Truncation gives 3 to 6 fish: a random value of 0.5 makes 4.995 and so 4, and 0.99 makes
    // 6.95 and so 6.
    const int count = static_cast<int>(rnd() * 3.99f + 3);
    const int side = rndInt(10000) % 2;
    const float y0 = rnd() * 90 + 322;
    for (int i = 0; i < count; ++i) {
        // Crossing 1200 units takes 30 to 33 seconds, so the fish of a shoal slowly drift apart.
        const float t = rnd() * 3 + 30;
        auto fish = engine::Sprite::create();
        showFirstFrame(*fish, anim);
        fish->runAction(engine::repeatForever(engine::animate(anim)));
        fish->setScale(rnd() * 0.1f + 0.2f);
        fish->setOpacity(static_cast<std::uint8_t>(static_cast<int>(rnd() * 50 + 50)));
        bg_->addChild(fish);
        placePickup(*fish);
        const float dy = rnd() * 30 - 15;
        engine::Vec2 by;
        if (side == 0) {
            fish->setPosition(-50, y0 + dy);
            by = {1200, rnd() * 20};
        } else {
            fish->setPosition(1100, y0 + dy);
            fish->setFlippedX(true);
            by = {-1200, rnd() * 20};
        }
        fish->runAction(engine::sequence({
            engine::moveBy(t, by),
            engine::call([this](engine::Node& self) {
                // A fish that leaves takes an uncollected pickup with it, which frees the slot for
                // a later one. The pointer test matters because a fish whose pickup was collected
                // keeps tag 1; without it, that fish could remove a pickup now carried by another.
                if (self.tag() == 1 && pickupFish_.get() == &self) {
                    if (pickup_) pickup_->removeFromParent();
                    pickup_ = nullptr;
                    pickupFish_ = nullptr;
                }
            }),
            engine::removeSelf(),
        }));
    }
}

// Works like random_fish(), but the gulls start in view, within 15 units of a common point, and
// drift 300 units in 100 to 120 seconds. Those starting on the right are mirrored and move right.
void GameHallLayer::random_haiou() {
    StaticFunc::playSound("music/haiou.");
    const int count = static_cast<int>(rnd() * 3.99f + 3);
    const int side = rndInt(10000) % 2;
    for (int i = 0; i < count; ++i) {
        const float dx = rnd() * 30 - 15;
        const float dy = rnd() * 30 - 15;
        const float t = rnd() * 20 + 100;
        auto gull = hall::picture("haiou (1).png");
        gull->setScale(0.2f);
        gull->setOpacity(static_cast<std::uint8_t>(static_cast<int>(rnd() * 50 + 150)));
        bg_->addChild(gull);
        gull->runAction(engine::repeatForever(engine::animate("xiaoniao")));
        engine::Vec2 by;
        if (side == 0) {
            gull->setPosition(300 + dx, 565 + dy);
            by = {-300, -30};
        } else {
            gull->setPosition(740 + dx, 565 + dy);
            gull->setFlippedX(true);
            by = {300, -40};
        }
        gull->runAction(engine::sequence({engine::moveBy(t, by), engine::removeSelf()}));
    }
}

// Runs three independent timers. Each is set back to zero when it fires, so any excess time is
// dropped and a single long frame starts at most one round of each kind.
void GameHallLayer::update(float dt) {
    bubbleTimer_ += dt;
    fishTimer_ += dt;
    gullTimer_ += dt;
    if (bubbleTimer_ > kBubblePeriod) {
        bubbleTimer_ = 0;
        StaticFunc::playSound("music/paopao.");
        auto bubbles = engine::ParticleSystem::create("qipao1.plist");
        bubbles->setPosition(visible_.width * (rnd() * 0.8f + 0.1f), visible_.height * 0.1f);
        bubbles->setAutoRemoveOnFinish(true);
        addChild(bubbles, 0);
        // The stored hall time grows by 20 with each round of bubbles, so changing kBubblePeriod
        // also changes how fast it counts. Time since the last round is not counted when the hall
        // is left.
        StaticFunc::addFileData("onlinehalltime.txt", 20);
    }
    if (fishTimer_ > kFishPeriod) {
        fishTimer_ = 0;
        random_fish();
    }
    if (gullTimer_ > kGullPeriod) {
        gullTimer_ = 0;
        random_haiou();
    }
}

bool GameHallLayer::touchBegan(const engine::Touch& touch) {
    // The VIP title and figure of the info bar open the VIP panel.
    if (auto* bar = getChildByTag(kInfoBarTag)) {
        const engine::Vec2 p = bar->convertToNodeSpace(touch.location);
        if (kVipSpot.contains(p)) {
            StaticFunc::buttonSound();
            openPanel(VIP::create());
            return true;
        }
        // The coin figure opens the coin history.
        if (kCoinSpot.contains(p)) {
            StaticFunc::buttonSound();
            openPanel(CoinHistory::create());
            return true;
        }
    }
    if (pickup_) {
        const engine::Vec2 p = pickup_->convertToNodeSpace(touch.location);
        if (engine::Rect{{0, 0}, {168, 170}}.contains(p)) collectPickup();
    }
    return true;
}

void GameHallLayer::collectPickup() {
    const float w = visible_.width, h = visible_.height;
    // One more diamond on whatever the player holds, counted in the same journal entry.
    StaticFunc::addFileData("nengLiang.txt", 1, CoinCause::DiamondFish,
                            {{"zuanshiNums", engine::Settings::get().getInt("zuanshiNums") + 1}});

    engine::Vec2 from = pickupFish_ ? pickupFish_->position() : engine::Vec2{w / 2, h / 2};
    if (pickupFish_ && pickupFish_->parent())
        from = convertToNodeSpace(pickupFish_->parent()->convertToWorldSpace(from));
    auto flight = hall::picture("nl_icon_1.png");
    flight->setPosition(from);
    flight->runAction(engine::repeatForever(engine::animate("nengliang_shan")));
    pickup_->removeFromParent();
    pickup_ = nullptr;
    StaticFunc::playSound("music/coin_huode.");
    const engine::Vec2 icon{92.88f, h - 23.04f};
    flight->runAction(engine::sequence({
        engine::jumpTo(0.5f, {w / 2, 200}, 250, 1),
        engine::jumpBy(1, {0, 0}, 5, 3),
        engine::spawn({engine::jumpTo(0.5f, icon, 100, 1), engine::scaleTo(0.5f, 0.28f)}),
        engine::call([this, icon] {
            StaticFunc::playSound("music/coin.");
            if (diamonds_)
                diamonds_->setString(std::to_string(StaticFunc::getFileData("nengLiang.txt")));
            auto flash = hall::picture("nl_icon.png");
            flash->setPosition(icon);
            flash->runAction(engine::sequence({
                engine::spawn({engine::scaleTo(0.2f, 4), engine::fadeOut(0.2f)}),
                engine::removeSelf(),
            }));
            addChild(flash, kPanelZ);
        }),
        engine::removeSelf(),
    }));
    addChild(flight, kPanelZ);
}

// Reads the current flag, so it has to be called after canPlayMusic has changed.
void GameHallLayer::setSoundImages() {
    const bool on = StaticFunc::canPlayMusic;
    side_[1]->setNormalImage(hall::picture(on ? "common_sound_k.png" : "common_sound_g.png"));
    side_[1]->setPressedImage(hall::picture(on ? "common_sound_k_d.png" : "common_sound_g_d.png"));
}

// Folds the side buttons under the settings button, or rolls them out again. The settings button
// is locked meanwhile, because the moves are relative: a new fold that cut one short would leave
// the buttons away from their places.
void GameHallLayer::rightSetFunc() {
    StaticFunc::buttonSound();
    settings_->setEnabled(false);
    const bool folding = !folded_;
    folded_ = folding;
    for (int i = 0; i < kSideButtons; ++i) {
        engine::MenuItem* item = side_[static_cast<std::size_t>(i)].get();
        const float d = kSideOffset[i] - 50;
        // Buttons beyond the redeem button travel in its time, so it still arrives last.
        const float t = std::min(d, kSideOffset[0] - 50) / (50 * kPi) * 0.3f;
        item->stopAllActions();
        auto spin = engine::repeatForever(engine::rotateBy(0.3f, folding ? 360.f : -360.f));
        engine::Action* spinning = item->runAction(spin);
        // The spin repeats forever and has to be stopped by hand. It usually ends partway through
        // a turn, so the rotation is set back to upright.
        auto arrive = engine::call([this, item, spinning, i] {
            item->stopAction(spinning);
            item->setRotation(0);
            // No button has a longer travel time than entry 0, so its arrival is the signal to
            // unlock the settings button.
            if (i == 0) settings_->setEnabled(true);
        });
        // A button is hidden after rolling in but shown before rolling out, so the movement is
        // visible both ways.
        if (folding)
            item->runAction(engine::sequence({engine::moveBy(t, {d, 0}), engine::hide(), arrive}));
        else
            item->runAction(engine::sequence({engine::show(), engine::moveBy(t, {-d, 0}), arrive}));
    }
}

void GameHallLayer::rightDuihuanFunc() {
    StaticFunc::buttonSound();
    openPanel(RightDHM::create(1));
}

// The flag is changed before the music is started or stopped, and the pictures are swapped last
// because they are chosen from the new flag.
void GameHallLayer::rightSoundFunc() {
    StaticFunc::buttonSound();
    if (!StaticFunc::canPlayMusic) {
        StaticFunc::canPlayMusic = true;
        StaticFunc::playMusic(0);
    } else {
        StaticFunc::canPlayMusic = false;
        StaticFunc::stopMusic();
        StaticFunc::stopEffect();
    }
    setSoundImages();
}

void GameHallLayer::rightAboutFunc() {
    StaticFunc::buttonSound();
    openPanel(RightGY::create());
}

void GameHallLayer::rightGonggaoFunc() {
    StaticFunc::buttonSound();
    openPanel(RightGG::create());
}

void GameHallLayer::rightOptionFunc() {
    StaticFunc::buttonSound();
    openSettings();
}

SettingsPanel& GameHallLayer::openSettings() {
    auto panel = SettingsPanel::create(
        1, [this] { rightExitFunc(); }, [](bool kept) { showInNewLanguage(kept); });
    SettingsPanel& raw = *panel;
    openPanel(std::move(panel));
    return raw;
}

void GameHallLayer::showInNewLanguage(bool kept) {
    // A new hall, every word and picture read again, with the settings still open on it.
    auto scene = engine::Scene::create();
    auto layer = create();
    SettingsPanel& panel = layer->openSettings();
    if (!kept) panel.showNotSaved();
    scene->addChild(std::move(layer));
    engine::Director::get().replaceScene(std::move(scene));
}

void GameHallLayer::guideFunc() {
    StaticFunc::buttonSound();
    // The carousel counts rooms from 1 and the guide from 0, so room 3 is passed as 2. Without a
    // carousel the guide opens at 0.
    const int room = carousel_ ? carousel_->currentRoom() - 1 : 0;
    openPanel(SceneFlow::panel(Panel::FishGuide, room));
}

void GameHallLayer::rightExitFunc() {
    StaticFunc::buttonSound();
    // The hall is taken apart only once the change of screen is accepted. If it is refused, the
    // hall stays whole and usable.
    if (!SceneFlow::go(Screen::GameBegin)) return;
    removeAllChildren();
    unscheduleAllCallbacks();
    stopAllActions();
    removeHallListeners();
}

void GameHallLayer::removeHallListeners() {
    auto& events = engine::Director::get().events();
    for (const char* name : kHallEvents) events.removeListeners(name);
    listeners_.clear();
}

void GameHallLayer::cleanup() {
    // The handlers point at this hall: none may run once it is gone, however it was left.
    auto& events = engine::Director::get().events();
    for (engine::ListenerId id : listeners_) events.remove(id);
    listeners_.clear();
    // The destructor makes the same test, but it may run later if something still holds the hall,
    // and by then the labels should no longer be reachable through the globals.
    if (left_hall_jinbi == coins_.get()) left_hall_jinbi = nullptr;
    if (left_hall_vip_level == vip_.get()) left_hall_vip_level = nullptr;
    engine::Node::cleanup();
}

}  // namespace reef
