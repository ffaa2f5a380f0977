#include "rewards/jiuji1.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/res/settings.h"
#include "engine/ui/label.h"
#include "engine/ui/layer_color.h"
#include "rewards/random_fraction.h"
#include "rewards/reward_art.h"

namespace reef {

namespace {

constexpr int kBases[10] = {208, 408, 608, 808, 1008, 1318, 1618, 1908, 2318, 2889};
constexpr float kPi = 3.14159265358979f;
// The lever's knob, in the lever's own units.
constexpr engine::Rect kKnob{{63, 42}, {82, 55}};
// A grab released within this of where it began is a tap: it pulls the lever (a click, a
// gamepad's A on the focused knob).
constexpr float kTapTravel = 8;

// A bonus roll: 0 to 99.
int roll() { return static_cast<int>(randomFraction() * 99999) % 100; }

}  // namespace

// The level is clamped before it becomes an index: level 0 gets 208 like level 1, and level 12
// gets 2889 like level 10.
int Jiuji1::base(int vip) { return kBases[std::clamp(vip, 1, 10) - 1]; }

void Jiuji1::owe() {
    engine::Settings::get().setInt(kOwedKey, 1);
    engine::Settings::get().setInt(kSpunKey, 0);
}

bool Jiuji1::owed() { return engine::Settings::get().getInt(kOwedKey) == 1; }

engine::Ptr<Jiuji1> Jiuji1::create(int kind) {
    auto panel = engine::make<Jiuji1>();
    panel->init(kind);
    return panel;
}

void Jiuji1::init(int kind) {
    kind_ = kind;
    fillVisibleArea();
    addChild(engine::LayerColor::create({0, 0, 0, 150}));

    StaticFunc::isPause = true;
    spinsLeft_ = StaticFunc::getFileData("vipLevel.txt");
    // An owed slot reopened after a kill goes on from its last spin.
    const int spun = owed() ? std::max(engine::Settings::get().getInt(kSpunKey), 0) : 0;
    if (spun > 0) {
        spinsLeft_ = std::max(spinsLeft_ - spun, 0);
        prize_ = engine::Settings::get().getInt("last_lj_money");
    }
    leverEnabled_ = true;
    claimed_ = false;

    bg_ = shop::frameBackground(*this);
    shop::popIn(*bg_);
    const engine::Size bs = bg_->contentSize();

    auto frame = shop::frameBorder(*bg_);
    bg_->addChild(frame);
    auto close = shop::closeMenu([this] {
        StaticFunc::buttonSound();
        exit();
    });
    // Closing forfeits a drawn prize: the back key must not do that by habit. It leaves the room
    // as before, and the slot, still owed, opens again there.
    for (const auto& item : close->children()) item->setName("");
    frame->addChild(close);
    auto light = rewards::picture("jiangli_guang.png");
    light->setPosition(bs.width / 2, 330);
    light->runAction(
        engine::repeatForever(engine::sequence({engine::fadeOut(0.1f), engine::fadeIn(0.05f)})));
    bg_->addChild(light);
    machine_ = rewards::picture("jiangli_slots.png");
    machine_->setPosition(bs.width / 2, 380);
    machine_->setScale(0.97f);
    bg_->addChild(machine_, 10);

    setDigits(engine::Settings::get().getInt("last_lj_money"));
    for (int i = 0; i < kReels; ++i) {
        auto reel = SlotsItem::create(2.5f + 0.5f * static_cast<float>(i),
                                      digits_[static_cast<std::size_t>(i)]);
        reel->setPosition(135 + 86 * static_cast<float>(i), 109);
        machine_->addChild(reel, 1);
        reels_[static_cast<std::size_t>(i)] = reel;
    }

    lever_ = rewards::picture("jiangli_laba.png");
    lever_->setAnchorPoint({0, 0});
    lever_->setPosition(450, 109);
    lever_->setFocusable(true, kKnob);
    machine_->addChild(lever_, -1);

    auto box = rewards::picture("jiangli_cishu.png");
    box->setPosition(bs.width / 2, 191);
    bg_->addChild(box, 10);
    counter_ = engine::DigitLabel::create(std::to_string(spinsLeft_), "img/shop_num_2.png", 16, 30);
    counter_->setAnchorPoint({0.5f, 0.5f});
    counter_->setPosition(209, box->contentSize().height / 2);
    box->addChild(counter_);

    const float lineY[2] = {155, 57};  // the second clear of the frame's bottom border
    const char* lineKey[2] = {"jiuji_tishi_1", "jiuji_tishi_2"};
    for (int k = 0; k < 2; ++k) {
        auto line = engine::Label::create(rewards::text(lineKey[k]), "Arail", 18);
        line->setColor({100, 200, 100});
        line->setPosition(bs.width / 2, lineY[k]);
        bg_->addChild(line, 10);
    }

    claim_ = rewards::button("button_lingjiang.png", "button_lingjiang.png", "",
                             [this](engine::MenuItem&) { lingqu(); });
    claim_->setPosition(bs.width / 2, 100);
    claim_->setEnabled(false);
    bg_->addChild(rewards::menuOf(claim_));

    scheduleOnce([this](float dt) { updateTimeLabel(dt); }, kReadyDelay, "updateTimeLabel");

    StaticFunc::nowTime = 0;
    StaticFunc::getTime();

    auto listener = engine::TouchListener::create();
    listener->swallow = true;
    listener->modal = true;
    listener->onBegan = [this](const engine::Touch& t) { return touchBegan(t); };
    listener->onMoved = [this](const engine::Touch& t) { touchMoved(t); };
    listener->onEnded = [this](const engine::Touch& t) { touchEnded(t); };
    listener->onCancelled = [this](const engine::Touch&) {
        if (leverGrabbed_) setLBstatus(false);
    };
    engine::Director::get().touches().addListener(listener, this);
}

void Jiuji1::setDigits(int amount) {
    // Thousands first, with leading zeros: 756 becomes 0, 7, 5, 6.
    digits_ = {amount / 1000 % 10, amount / 100 % 10, amount / 10 % 10, amount % 10};
}

void Jiuji1::updateTimeLabel(float) {
    claim_->setEnabled(true);
    StaticFunc::playMusic(5);
}

bool Jiuji1::touchBegan(const engine::Touch& touch) {
    if (leverEnabled_ && !leverGrabbed_ &&
        kKnob.contains(lever_->convertToNodeSpace(touch.location))) {
        StaticFunc::buttonSound();
        grabAt_ = touch.location;
        grabTravel_ = 0;
        setLBstatus(true);
    }
    return true;
}

void Jiuji1::touchMoved(const engine::Touch& touch) {
    if (!leverEnabled_ || !leverGrabbed_) return;
    grabTravel_ = std::max(grabTravel_, (touch.location - grabAt_).length());
    if (touch.location.y >= grabAt_.y) return;
    const float pulled = grabAt_.y - touch.location.y;
    if (pulled <= kPullLength) {
        lever_->setRotation(std::atan(pulled / 150) * 180 / kPi);
    } else {
        setLBstatus(false);
        lj_qidong();
    }
}

void Jiuji1::touchEnded(const engine::Touch& touch) {
    if (!leverEnabled_ || !leverGrabbed_) return;
    grabTravel_ = std::max(grabTravel_, (touch.location - grabAt_).length());
    setLBstatus(false);
    if (grabTravel_ <= kTapTravel) lj_qidong();
}

void Jiuji1::setLBstatus(bool grabbed) {
    leverGrabbed_ = grabbed;
    if (grabbed) {
        lever_->setScale(1.1f);
    } else {
        lever_->setScale(1);
        lever_->setRotation(0);
    }
}

void Jiuji1::lj_qidong() {
    if (spinsLeft_ < 1) {
        rewards::notice(*this, rewards::text("jiuji_tishi_0"));
        return;
    }
    StaticFunc::playSound("music/addMoneyEnd.");
    leverEnabled_ = false;
    lever_->setRotation(kPulledAngle);
    --spinsLeft_;
    counter_->setString(std::to_string(spinsLeft_));

    // Has to run before the loop, which reads digits_. The reels get the amount without its
    // multiplier; qidongResult shows the rest.
    suiJiMoney();
    for (int i = 0; i < kReels; ++i) {
        reel(i)->setDigit(digits_[static_cast<std::size_t>(i)]);
        reel(i)->start();
    }
    scheduleOnce([this](float dt) { qidongResult(dt); }, kSpinTime, "qidongResult");
}

void Jiuji1::suiJiMoney() {
    const int vip = StaticFunc::getFileData("vipLevel.txt");
    int amount = static_cast<int>((0.5f + 0.5f * randomFraction()) * static_cast<float>(base(vip)));
    // The day's second mission stage pays double.
    if (engine::Settings::get().getInt("rw_index.txt") == 3) amount *= 2;
    setDigits(amount);
    prize_ = amount;

    int multiplier = 1;
    if (roll() >= 90)
        multiplier = 3;
    else if (roll() >= 70)
        multiplier = 2;
    auto& settings = engine::Settings::get();
    settings.setInt("last_lj_money", amount * multiplier);
    if (owed()) settings.setInt(kSpunKey, StaticFunc::getFileData("vipLevel.txt") - spinsLeft_);
    settings.flush();
    bonusPending_ = multiplier > 1;
}

void Jiuji1::qidongResult(float) {
    StaticFunc::nowTime = 0;
    StaticFunc::getTime();
    leverEnabled_ = true;
    lever_->setRotation(0);
    // Without a bonus prize_ and the reels already hold the final amount.
    if (!bonusPending_) return;
    prize_ = engine::Settings::get().getInt("last_lj_money");
    bonusPending_ = false;
    setDigits(prize_);
    for (int i = 0; i < kReels; ++i) reel(i)->setDisplayNum(digits_[static_cast<std::size_t>(i)]);
}

void Jiuji1::lingqu() {
    StaticFunc::buttonSound();
    if (prize_ == 0) {  // no spin yet
        rewards::notice(*this, rewards::text("jiuji_tishi_3"));
        return;
    }
    if (claimed_) return;
    claimed_ = true;
    // The prize and the cleared mark are one entry: a kill leaves the slot paid or still owed.
    // The mission's stage and day go with them, so a lost settings file gives back neither the
    // stage nor its prize.
    auto& settings = engine::Settings::get();
    long long day = 0;
    const std::string dayText = settings.getString("MISION_next_time", "0");
    std::from_chars(dayText.data(), dayText.data() + dayText.size(), day);
    StaticFunc::addFileData("gameMoney.txt", prize_, CoinCause::Slot,
                            {{kOwedKey, 0},
                             {kSpunKey, 0},
                             {"rw_index.txt", settings.getInt("rw_index.txt", 1)},
                             {"MISION_next_time", day}});
    if (kind_ == kFishingKind)
        engine::Director::get().events().dispatch("REFRASHCOIN", coinPayload(0, CoinCause::Slot));
    else
        engine::Director::get().events().dispatch("HALLMONEY");
    StaticFunc::playSound("music/shengji.");
    if (engine::Node* host = parent()) {
        rewards::payoutBurst(*host);
        rewards::notice(*host, rewards::withNumber(rewards::text("denglu_success"), prize_));
    }
    exit();
}

void Jiuji1::exit() {
    if (!claimed_ && owed()) {
        // Closed unclaimed: the prize is forfeit.
        engine::Settings::get().setInt(kOwedKey, 0);
        engine::Settings::get().setInt(kSpunKey, 0);
        engine::Settings::get().flush();
    }
    StaticFunc::isPause = false;
    if (kind_ == kFishingKind)
        StaticFunc::playMusic(StaticFunc::isBossing ? 2 : 1);
    else
        StaticFunc::playMusic(0);  // back to the hall's tune
    engine::Ptr<engine::Node> self(this);
    removeFromParent();
}

}  // namespace reef
