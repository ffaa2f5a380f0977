/*
 * Runs the four skill buttons of the fishing scene, two on each side of the screen. A press goes
 * through admit(), which may refuse it with a notice or a VIP popup, then pay(), which sends the
 * cost event and disables the button, and then the skill's own pictures, timers and cooldown().
 * Skills 1 and 2 raise flags in StaticFunc that keep them from overlapping, and timers lower those
 * flags again. Between presses update() launches the missiles of skill 2, drops the strikes of
 * skill 3 and hits the fish near them.
 */
#include "fishing/skill_bar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/game_data.h"
#include "core/name_format.h"
#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/io/random.h"
#include "engine/res/settings.h"
#include "engine/res/texture_cache.h"
#include "engine/ui/label.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/progress_timer.h"
#include "fishing/shell_art.h"
#include "shop/gongxi.h"
#include "shop/panel_art.h"
#include "shop/shop.h"

namespace reef {

namespace {

using engine::Vec2;

constexpr engine::Color3B kNoticeText{100, 200, 100};
// The first entry stays empty because admit() lets skill 1 through before it looks at a flag or
// the VIP level.
constexpr std::array<const char*, 4> kFlags = {"", "daodan_flag", "tianhuo_flag", "zhadan_flag"};
constexpr std::array<const char*, 4> kVipTexts = {"", "daodan_t", "tianhuo_t", "zhadan_t"};
constexpr int kMissileZ = 99;

}  // namespace

engine::Ptr<SkillBar> SkillBar::create(ControlLayer& layer) {
    auto bar = engine::make<SkillBar>();
    if (!bar->init(layer)) return nullptr;
    return bar;
}

// Covers a bar destroyed without a cleanup() before it; the listener's callback holds a plain this
// and must not outlive the bar.
SkillBar::~SkillBar() {
    if (unlockListener_) engine::Director::get().events().remove(unlockListener_);
}

void SkillBar::cleanup() {
    if (unlockListener_) engine::Director::get().events().remove(unlockListener_);
    // The zero tells the destructor that the listener is already gone, so it is not removed twice.
    unlockListener_ = 0;
    Node::cleanup();
}

float SkillBar::textFloat(const char* fmt, int level) {
    return GameData::sharedGameData().floatFromKey(formatName(fmt, level));
}

// Seconds that skills 1 and 2 run: the text value plus 3 plus half a second per VIP level. A text
// value of 5 at level 4 gives 5 + 3 + 2 = 10.
double SkillBar::runTime(int level) {
    return static_cast<double>(textFloat("jineng_cx_%d", level)) + 3 + 0.5 * level;
}

int SkillBar::vip() const { return StaticFunc::getFileData("vipLevel.txt"); }

// The clamp keeps the index inside the table: level 0 uses the first entry and levels above 10 use
// the tenth.
int SkillBar::skillValue() const {
    return ControlLayer::kSkillValue[static_cast<std::size_t>(std::clamp(vip(), 1, 10) - 1)];
}

bool SkillBar::init(ControlLayer& layer) {
    layer_ = &layer;
    const engine::Size v = engine::Director::get().visibleSize();
    const float W = v.width;
    // Skills 3 and 4 mirror 1 and 2 from the right edge: with a width of 1000 they sit at (967,
    // 99) and (901, 33).
    const std::array<Vec2, 4> at = {{{33, 99}, {99, 33}, {W - 33, 99}, {W - 99, 33}}};
    // The corner frames go first so that the buttons sit in their sockets, not under them.
    auto left = shop::picture("jineng_kuang.png");
    const engine::Size ks = left->contentSize();
    left->setFlippedX(true);
    left->setPosition(ks.width / 2, ks.height / 2);
    layer.addChild(left, 1000);
    auto right = shop::picture("jineng_kuang.png");
    right->setPosition(W - ks.width / 2, ks.height / 2);
    layer.addChild(right, 1000);

    for (int s = 1; s <= 4; ++s) {
        const std::string icon = "jineng_icon_" + std::to_string(s);
        auto item = shop::button(icon + ".png", icon + "_d.png", "", [this, s](engine::MenuItem&) {
            switch (s) {
                case 1:
                    jineng_call_1();
                    break;
                case 2:
                    jineng_call_2();
                    break;
                case 3:
                    jineng_call_3();
                    break;
                default:
                    jineng_call_4();
                    break;
            }
        });
        item->setPosition(at[idx(s)]);
        auto menu = engine::Menu::create({item});
        menu->setPosition(0, 0);
        layer.addChild(menu, 1000);
        buttons_[idx(s)] = item;
    }
    unlockListener_ = engine::Director::get().events().addListener(
        "UNLOCKJINENG", [this](const std::string&) { unlock_jineng(); }, 1);
    scheduleUpdate();
    return true;
}

// Makes the button of a newly opened skill hop three times. The order is not numeric: level 2
// points at skill 3, level 3 at skill 2, and level 4 or more at skill 4. Lower levels do nothing.
void SkillBar::unlock_jineng() {
    int skill = 0;
    const int level = vip();
    if (level == 2)
        skill = 3;
    else if (level == 3)
        skill = 2;
    else if (level >= 4)
        skill = 4;
    if (!skill) return;
    buttons_[idx(skill)]->runAction(engine::repeat(
        engine::sequence({engine::jumpBy(0.5f, {0, 0}, 10, 1),
                          engine::call([] { StaticFunc::playSound("music/button2."); })}),
        3));
}

// --- refusals ---

void SkillBar::notice(int skill, const char* textKey) {
    // Shows a refusal beside the button of the skill. The box needs no owner: it takes itself away
    // after 0.5 + 1 + 1.5 = 3 seconds.
    const float W = engine::Director::get().visibleSize().width;
    const std::array<Vec2, 4> at = {{{100, 99}, {100, 33}, {W - 100, 99}, {W - 100, 33}}};
    auto box = engine::NineSlice::create("common_srk.png", {{15, 15}, {10, 10}});
    box->setPreferredSize({200, 60});
    box->setOpacity(100);
    box->setScale(0.9f);
    box->setPosition(at[idx(skill)]);
    auto text =
        engine::Label::create(GameData::sharedGameData().stringFromKey(textKey), "Arail", 24);
    text->setColor(kNoticeText);
    text->setAnchorPoint({0.5f, 0.5f});
    text->setPosition(100, 30);
    box->addChild(text);
    layer_->addChild(box, 1000, kNoticeTag);
    box->runAction(engine::sequence({
        engine::spawn({engine::fadeIn(0.5f), engine::scaleTo(0.5f, 1)}),
        engine::delay(1),
        engine::spawn({engine::fadeOut(1.5f), engine::scaleTo(1.5f, 0.95f)}),
        engine::removeSelf(),
    }));
}

void SkillBar::vipPopup(int skill) {
    auto popup = Gongxi::create(GameData::sharedGameData().stringFromKey(kVipTexts[idx(skill)]), 3);
    if (!popup) return;
    // The popup goes on the layer's parent when there is one, so that it is drawn as a sibling of
    // the whole layer and not among its children.
    engine::Node* host = layer_->parent() ? layer_->parent() : layer_;
    host->addChild(popup, 1000, kVipPopupTag);
    engine::Node* bg = popup->background();
    if (!bg) return;
    const engine::Size bs = bg->contentSize();
    auto ok =
        shop::button("common_queding.png", "common_queding_d.png", "", [this](engine::MenuItem&) {
            // The parent is looked up again at the press, since the layer may have left it after
            // the popup was opened.
            engine::Node* parent = layer_->parent();
            if (!parent) return;
            if (auto shop = Shop::create(5)) parent->addChild(shop, 1000);
        });
    ok->setPosition(bs.width / 2, bs.height * 0.18f);
    auto menu = engine::Menu::create({ok});
    menu->setPosition(0, 0);
    bg->addChild(menu, 100);
}

// Decides whether a press may go ahead, and shows the reason when it may not. The order matters:
// the cost and overlap checks come before the free use, so a refusal there does not spend it.
bool SkillBar::admit(int skill) {
    if (StaticFunc::getFileData("nengLiang.txt") <= 0) {
        notice(skill, "scene_tishi_0");
        return false;
    }
    // Both skills change the gun's fever and end it with changeFeverOver(), so if they overlapped,
    // the first to end would cut off the other.
    if ((skill == 1 && StaticFunc::isJSing) || (skill == 2 && StaticFunc::isBFing)) {
        notice(skill, "scene_tishi_1");
        return false;
    }
    if (skill == 1) return true;
    auto& settings = engine::Settings::get();
    const char* flag = kFlags[idx(skill)];
    if (settings.getInt(flag) == 0) {
        // The first use of each of these skills is free of the VIP requirement.
        settings.setInt(flag, 1);
        // Written out at once, so that a restart does not hand out the free use again.
        settings.flush();
        return true;
    }
    if (vip() < kVipNeeded[idx(skill)]) {
        vipPopup(skill);
        return false;
    }
    return true;
}

// --- use ---

void SkillBar::pay(int skill, const char* sound) {
    // The cost is only announced here; the count that admit() reads is not written by this class.
    engine::Director::get().events().dispatch("NENGLIANG", coinPayload(-1, CoinCause::Skill));
    StaticFunc::buttonSound();
    StaticFunc::playSound(sound);
    // Blocks a second press while the skill runs. Each skill must open its button again, through
    // cooldown() or, for skill 3, at the end of its fire picture.
    buttons_[idx(skill)]->setEnabled(false);
}

// Covers the button with a shade and a radial picture that runs from 100 down to 0 over the given
// seconds. With enableAtEnd false the overlay is only a picture, and the caller opens the button
// itself.
void SkillBar::cooldown(int skill, float seconds, bool enableAtEnd) {
    engine::MenuItem& button = *buttons_[idx(skill)];
    const engine::Size bs = button.contentSize();
    const Vec2 middle{bs.width / 2, bs.height / 2};
    // An overlay from the previous use may still be there when the button was opened by other
    // means than its end.
    button.removeChildByTag(kCooldownTag);
    button.removeChildByTag(kCooldownRadialTag);
    auto shade = shop::picture("jineng_icon_cd.png");
    shade->setPosition(middle);
    button.addChild(shade, 10, kCooldownTag);
    auto radial = engine::ProgressTimer::create(
        shop::picture("jineng_icon_" + std::to_string(skill) + "_h.png"));
    radial->setType(engine::ProgressTimer::Type::Radial);
    radial->setReverseDirection(true);
    radial->setPercentage(100);
    radial->setPosition(middle);
    button.addChild(radial, 11, kCooldownRadialTag);
    // The held reference keeps the shade valid for the callback even if a later cooldown() has
    // already taken it off the button.
    engine::Ptr<engine::Sprite> shadeHeld = shade;
    engine::MenuItem* item = &button;
    radial->runAction(engine::sequence({
        engine::progressFromTo(seconds, 100, 0),
        engine::call([shadeHeld, item, enableAtEnd] {
            shadeHeld->removeFromParent(true);
            if (enableAtEnd) item->setEnabled(true);
        }),
        engine::removeSelf(),
    }));
}

// Lays a full-screen picture and four edge pieces over the scene. The fade-out starts just as the
// skill ends: for 10 seconds, 0.5 of fade-in and 9.5 of hold reach 10, and the pieces are gone at
// 10.5.
void SkillBar::frost(double seconds) {
    const engine::Size v = engine::Director::get().visibleSize();
    const float W = v.width, H = v.height;
    const float hold = static_cast<float>(seconds - 0.5);
    auto run = [&](engine::Ptr<engine::Sprite> piece) {
        piece->setOpacity(0);
        layer_->addChild(piece, 99);
        piece->runAction(engine::sequence({engine::fadeIn(0.5f), engine::delay(hold),
                                           engine::fadeOut(0.5f), engine::removeSelf()}));
    };
    auto bg = shop::picture("jinneg_bing_bg.png");
    bg->setPosition(W / 2, H / 2);
    const engine::Size bs = bg->contentSize();
    // A picture without a size keeps its scale, which avoids a division by zero.
    if (bs.width > 0 && bs.height > 0) bg->setScale(W / bs.width, H / bs.height);
    run(bg);
    struct Edge {
        Vec2 at;
        float turn;
    };
    // Each piece is anchored at the middle of its base and turned clockwise, so its base lies on
    // the screen edge and it points inward.
    for (const Edge& e : {Edge{{0, H / 2}, 90}, Edge{{W, H / 2}, 270}, Edge{{W / 2, 0}, 0},
                          Edge{{W / 2, H}, 180}}) {
        auto piece = shop::picture("jineng_bing_xh.png");
        piece->setAnchorPoint({0.5f, 0});
        piece->setRotation(e.turn);
        piece->setPosition(e.at);
        run(piece);
    }
}

void SkillBar::jineng_call_1() {
    if (!admit(1)) return;
    pay(1, "music/ice.");
    StaticFunc::playSound("music/xy_bingfeng.");
    // Read once, so that the cooldown, the picture and the end timer all agree even if the VIP
    // level changes meanwhile.
    const double D = runTime(vip());
    StaticFunc::isBFing = true;
    layer_->setFireInterval(0.08f);
    layer_->gun()->changeFever(2);
    cooldown(1, static_cast<float>(D), true);
    frost(D);
    // Undoes the three changes above: the flag, the fire interval and the fever. Anything added to
    // the start of the skill needs its reverse here.
    scheduleOnce(
        [this](float) {
            StaticFunc::isBFing = false;
            layer_->setFireInterval(ControlLayer::kFireInterval);
            layer_->gun()->changeFeverOver();
        },
        static_cast<float>(D), "freeze_end");
}

// Lays n hidden missiles in a row across the screen and reveals them from the middle outward. They
// stay in missiles_ in row order, which is the order launchMissile() takes them in.
void SkillBar::layMissiles(int n) {
    const engine::Size v = engine::Director::get().visibleSize();
    for (int i = 0; i < n; ++i) {
        auto missile = shop::picture("jineng_jisu (1).png");
        // The first sits at 0 and the last at the full width; a single missile goes to 0, as n - 1
        // would divide by zero.
        const float x = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) * v.width : 0;
        missile->setPosition(x, 0.05f * v.height);
        missile->setScale(1.5f);
        missile->setVisible(false);
        layer_->addChild(missile, kMissileZ);
        missiles_.push_back(missile);
        missile->runAction(engine::repeatForever(shellAnimation("jineng_daodan")));
        // With n = 10, missile 5 shows at once, missile 9 after 0.6 seconds and missile 0 after
        // 0.75, so the wait never passes 0.75 whatever n is.
        const float wait = static_cast<float>(std::abs(i - n / 2)) * 1.5f / static_cast<float>(n);
        const bool ring = i % 5 == 0;
        missile->runAction(engine::sequence({
            engine::delay(wait),
            engine::show(),
            engine::spawn({engine::scaleTo(0.2f, 0.5f), engine::call([ring] {
                               if (ring) StaticFunc::playSound("music/sfx_slot_appear.");
                           })}),
        }));
    }
}

// Ends skill 2: drops the missiles that were not launched and releases the target. Setting the
// locked index to -1 also makes a missile that lands after this hit nothing.
void SkillBar::endRapidFire() {
    StaticFunc::isJSing = false;
    layer_->gun()->changeFeverOver();
    layer_->clearHomingBullets();
    for (auto& missile : missiles_) missile->removeFromParent(true);
    missiles_.clear();
    missileMode_ = false;
    FishLayer& fishes = *layer_->fishLayer();
    for (const auto& fish : fishes.fishes()) fish->eraseZhunxin();
    fishes.setLockedFishIndex(-1);
}

void SkillBar::jineng_call_2() {
    if (!admit(2)) return;
    pay(2, "music/xy_jisu.");
    // Starts from a clean state: the count indexes missiles_, so the list and the count must be
    // reset together.
    layer_->clearHomingBullets();
    for (auto& missile : missiles_) missile->removeFromParent(true);
    missiles_.clear();
    missileCount_ = 0;
    missileMode_ = false;
    missileTimer_ = 0;
    StaticFunc::isJSing = true;
    layer_->gun()->changeFever(3);
    const double D = runTime(vip());
    // The button stays closed for twice the running time: if the skill runs 10 seconds, it opens
    // again after 20.
    cooldown(2, static_cast<float>(2 * D), true);
    missileTarget_ = kMissiles[static_cast<std::size_t>(std::clamp(vip(), 1, 10) - 1)];
    layMissiles(missileTarget_);
    // Launching waits until the row is complete; the last missile has appeared and shrunk by 0.95
    // seconds at the latest.
    scheduleOnce([this](float) { missileMode_ = true; }, 1.5f, "missile_mode");
    scheduleOnce([this](float) { endRapidFire(); }, static_cast<float>(D), "rapid_end");
}

// Sends the next missile of the row at the locked fish. Without a target it returns before
// counting, so the missile stays in the row for a later try.
void SkillBar::launchMissile() {
    FishLayer& fishes = *layer_->fishLayer();
    Fish* target = fishes.fishAt(fishes.lockedFishIndex());
    if (!target || missileCount_ >= missileTarget_ ||
        missileCount_ >= static_cast<int>(missiles_.size()))
        return;
    engine::Ptr<engine::Sprite> missile = missiles_[static_cast<std::size_t>(missileCount_)];
    const Vec2 t = target->position();
    const Vec2 d = t - missile->position();
    // The arguments are swapped on purpose: the angle is measured clockwise from straight up. A
    // target 100 right and 100 up gives 45 degrees, one straight above gives 0.
    const float turn = static_cast<float>(std::atan2(d.x, d.y) * 180 / std::numbers::pi);
    const bool loud = missileCount_ % 3 == 0;
    ++missileCount_;
    ControlLayer* layer = layer_;
    missile->runAction(engine::sequence({
        engine::rotateBy(0.3f, turn),
        engine::spawn({engine::call([loud] {
                           if (loud) StaticFunc::playSound("music/jineng_daodan.");
                       }),
                       engine::easeSineIn(engine::moveTo(0.4f, t))}),
        engine::call([layer] {
            // The missile flies to where the fish was at launch, but the hit goes to whichever
            // fish is locked on landing 0.7 seconds later, at the shot level of that moment.
            const int locked = layer->fishLayer()->lockedFishIndex();
            if (locked != -1) layer->checkCollisioned(locked, Gun::costOf(layer->shotLevel()));
        }),
        engine::removeSelf(),
    }));
}

void SkillBar::jineng_call_3() {
    if (!admit(3)) return;
    pay(3, "music/xy_tianhuo.");
    const int level = vip();
    const float C = textFloat("jineng_cd_%d", level);
    const float run = textFloat("jineng_cx_%d", level);
    // Starts the strikes: update() drops them while this value runs down.
    StaticFunc::TH_cdtime = run;
    cooldown(3, C, false);
    const engine::Size v = engine::Director::get().visibleSize();
    auto fire = engine::Sprite::createWithTexture(
        engine::TextureCache::get().load("scene/jinneg_huo_bg.zeq"));
    fire->setPosition(v.width / 2, v.height / 2);
    const engine::Size fs = fire->contentSize();
    if (fs.width > 0 && fs.height > 0) fire->setScale(v.width / fs.width, v.height / fs.height);
    fire->setOpacity(0);
    layer_->addChild(fire, 99);
    engine::MenuItem* button = buttons_[2].get();
    // Each pulse lasts one second, so a run of 5.5 gives 5 pulses and opens the button 0.5 + 5 =
    // 5.5 seconds after the press. Below one second there are no pulses.
    const unsigned pulses = static_cast<unsigned>(std::floor(run));
    std::vector<engine::Ptr<engine::Action>> steps = {engine::fadeIn(0.5f)};
    if (pulses > 0)
        steps.push_back(engine::repeat(
            engine::sequence({engine::fadeTo(0.5f, 125), engine::fadeTo(0.5f, 255)}), pulses));
    steps.push_back(engine::call([button] { button->setEnabled(true); }));
    steps.push_back(engine::fadeOut(0.5f));
    steps.push_back(engine::removeSelf());
    fire->runAction(engine::sequence(std::move(steps)));
}

// Drops one flame at a random point, which strikeHits() treats as burning until its animation
// ends.
void SkillBar::strike() {
    const engine::Size v = engine::Director::get().visibleSize();
    // Keeps flames off the borders: x falls between 15 and 85 percent of the width, y between 20
    // and 80 percent of the height.
    const float x = static_cast<float>(engine::random01()) * v.width * 0.7f + 0.15f * v.width;
    const float y = static_cast<float>(engine::random01()) * v.height * 0.6f + 0.2f * v.height;
    strikes_.push_back({x, y});
    auto flame = engine::Sprite::create();
    flame->setPosition(x, y);
    flame->setScale(1.5f);
    layer_->addChild(flame, 100);
    flame->runAction(engine::sequence({
        shellAnimation("jineng_tianhuo", 1.0f),
        engine::call([this] {
            // Removing the oldest point is right only because all flames last equally long and so
            // end in the order they started.
            if (!strikes_.empty()) strikes_.erase(strikes_.begin());
        }),
        engine::removeSelf(),
    }));
    flame->runAction(engine::sequence({engine::delay(0.24f), engine::call([] {
                                           StaticFunc::playSound("music/jineng_tianhuo1.");
                                       })}));
}

// Hits the fish near every burning flame once per kStrikeHitEvery seconds. One timer serves all
// flames, and it stands still while none burns.
void SkillBar::strikeHits(float dt) {
    if (strikes_.empty()) return;
    if (strikeTimer_ <= 0) {
        strikeTimer_ = kStrikeHitEvery;
        FishLayer& fishes = *layer_->fishLayer();
        // A copy, so the loop does not depend on strikes_ staying unchanged during the hits.
        const std::vector<Vec2> points = strikes_;
        for (const Vec2& p : points) {
            // Runs backward so that a fish taken out of the list by its hit does not make the loop
            // skip another.
            for (int i = static_cast<int>(fishes.fishCount()) - 1; i >= 0; --i) {
                Fish* fish = fishes.fishAt(i);
                if (!fish || fish->isGone()) continue;
                const Vec2 at = fish->position();
                // The reach is a square, not a circle, and a fish within reach of two flames is
                // hit by both.
                if (std::abs(at.x - p.x) <= kStrikeReach && std::abs(at.y - p.y) <= kStrikeReach)
                    layer_->checkCollisioned(i, skillValue());
            }
        }
    }
    strikeTimer_ -= dt;
}

// Plays three pictures that share one clock by their delays alone, so a changed duration in one
// must be matched in the others. It deals no hits itself; it raises isfish_all before and after
// the blast animation.
void SkillBar::jineng_call_4() {
    if (!admit(4)) return;
    pay(4, "music/xy_zhadan1.");
    const float C = textFloat("jineng_cd_%d", vip());
    cooldown(4, C, true);
    const engine::Size v = engine::Director::get().visibleSize();
    const float W = v.width, H = v.height;

    auto bomb = shop::picture("jineng_dd.png");
    bomb->setPosition(W / 2, 0.9f * H);
    bomb->setScale(4);
    layer_->addChild(bomb, 99);
    // The bomb lands at 0.2 seconds, shakes until 0.4 and reaches the centre at 0.5, when the
    // blast below appears.
    bomb->runAction(engine::sequence({
        engine::spawn({engine::scaleTo(0.2f, 0.9f),
                       engine::call([] { StaticFunc::playSound("music/begin_logo."); })}),
        engine::scaleTo(0.05f, 0.94f),
        engine::scaleTo(0.05f, 0.9f),
        engine::scaleTo(0.05f, 0.92f),
        engine::scaleTo(0.05f, 0.9f),
        engine::moveTo(0.1f, {W / 2, H / 2}),
        engine::call([] { StaticFunc::playSound("music/zhadan."); }),
        engine::scaleTo(0.05f, 0.01f),
        engine::removeSelf(),
    }));

    auto echo = shop::picture("jineng_dd.png");
    echo->setPosition(W / 2, 0.9f * H);
    echo->setVisible(false);
    layer_->addChild(echo, 99);
    // A growing, fading copy that starts at 0.2 seconds, the moment the bomb lands.
    echo->runAction(engine::sequence({
        engine::delay(0.2f),
        engine::show(),
        engine::spawn({engine::scaleTo(0.2f, 4), engine::fadeOut(0.2f)}),
        engine::removeSelf(),
    }));

    auto blast = shop::picture("jineng_dd (1).png");
    blast->setPosition(W / 2, 0.7f * H);
    blast->setScale(2);
    blast->setVisible(false);
    layer_->addChild(blast, 99);
    ControlLayer* layer = layer_;
    blast->runAction(engine::sequence({
        engine::delay(0.5f),
        engine::show(),
        engine::call([] { StaticFunc::isfish_all = true; }),
        engine::spawn(
            {shellAnimation("jineng_zhadan", 1.4f), engine::call([layer] {
                 StaticFunc::playSound("music/zhadan1.");
                 for (const auto& fish : layer->fishLayer()->fishes()) {
                     if (fish->isGone()) continue;
                     // The moves up and down by 20 cancel out, and 1080 degrees are three full
                     // turns, so the fish keeps its course and heading.
                     fish->runAction(engine::sequence({
                         engine::spawn(
                             {engine::scaleTo(0.2f, 1.3f), engine::moveBy(0.2f, {0, 20})}),
                         engine::rotateBy(1, 1080),
                         engine::spawn({engine::scaleTo(0.2f, 1), engine::moveBy(0.2f, {0, -20})}),
                     }));
                 }
             })}),
        engine::call([] { StaticFunc::isfish_all = true; }),
        engine::removeSelf(),
    }));
}

// --- frame step ---

void SkillBar::update(float dt) {
    if (StaticFunc::isJSing && missileMode_) {
        missileTimer_ += dt;
        if (missileTimer_ > kMissileStep) {
            // Set to zero instead of reduced by the step, so a long frame launches one missile and
            // not a burst later.
            missileTimer_ = 0;
            launchMissile();
        }
    }
    if (StaticFunc::TH_cdtime >= 0.1f) {
        StaticFunc::TH_cdtime -= dt;
        StaticFunc::TH_cdtime_cha += dt;
        if (StaticFunc::TH_cdtime_cha >= kStrikeEvery) {
            // Only the interval is taken off, so the remainder counts toward the next strike and
            // the average pace holds at uneven frame times.
            StaticFunc::TH_cdtime_cha -= kStrikeEvery;
            strike();
        }
    }
    // Called outside the countdown above, because flames dropped near its end still burn and hit
    // after it is over.
    strikeHits(dt);
}

}  // namespace reef
