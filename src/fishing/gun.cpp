#include "fishing/gun.h"

#include <algorithm>

#include "core/name_format.h"
#include "core/static_func.h"
#include "engine/core/director.h"
#include "engine/ui/menu_item.h"
#include "fishing/muzzle_points.h"

namespace reef {

namespace {

constexpr float kFlameFactor = static_cast<float>(kMuzzleScale);
// Locked levels up to this one are greyed; above it they are blacked out under the title.
constexpr int kLastGreyLevel = 12;
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kGrey{127, 127, 127};
constexpr engine::Color3B kBlack{0, 0, 0};

// Keeps level - 1 a valid index into the cost, energy and muzzle tables.
int clampLevel(int level) { return std::clamp(level, Gun::kMinLevel, Gun::kMaxLevel); }

// Three levels share a plate: 1 to 3 give 1, and 13 to 15 give 5.
int plateOf(int level) { return (level + 2) / 3; }

bool skillRunning() { return StaticFunc::isBFing || StaticFunc::isJSing; }

}  // namespace

int Gun::costOf(int level) { return kCost[clampLevel(level) - 1]; }

int Gun::energyOf(int level) { return kEnergy[clampLevel(level) - 1]; }

Gun::Gun(int level) : level_(clampLevel(level)) {}

engine::Ptr<Gun> Gun::create(int level) {
    auto gun = engine::Ptr<Gun>(new Gun(level));
    gun->build();
    return gun;
}

Gun::~Gun() {
    // The listener captures this, so it must not outlive the gun. cleanup normally removes it and
    // zeroes the id; this covers a gun destroyed without cleanup.
    if (energyListener_) engine::Director::get().events().remove(energyListener_);
}

void Gun::cleanup() {
    if (energyListener_) engine::Director::get().events().remove(energyListener_);
    energyListener_ = 0;
    Node::cleanup();
}

void Gun::build() {
    setContentSize(kReportedSize);

    auto holder = engine::Node::create();
    addChild(holder);
    // The base comes first because the positions below, and barrelRest, are taken from its size.
    base_ = engine::Sprite::createWithFrame("paobg1.png");
    holder->addChild(base_);
    const engine::Size bs = base_->contentSize();

    energyBar_ = engine::ProgressTimer::create(engine::Sprite::createWithFrame("paobg_nl.png"));
    energyBar_->setType(engine::ProgressTimer::Type::Bar);
    energyBar_->setAnchorPoint({0.5f, 0});
    energyBar_->setPosition(142, 41);
    // With the midpoint at x = 0 and change along x only, the bar grows from its left edge at full
    // height.
    energyBar_->setMidpoint({0, 0.5f});
    energyBar_->setBarChangeRate({1, 0});
    energyBar_->setPercentage(static_cast<float>(StaticFunc::getFileData("sendMoney.txt")) /
                              kFullEnergy * 100);
    base_->addChild(energyBar_, -1);

    auto minus = engine::MenuItem::createWithFrames("paoonejian.png", "paoonejian_d.png", "",
                                                    [this](engine::MenuItem&) { jian_pao_fun(); });
    auto plus = engine::MenuItem::createWithFrames("paoonejia.png", "paoonejia_d.png", "",
                                                   [this](engine::MenuItem&) { jia_pao_fun(); });
    menu_ = engine::Menu::create({minus, plus});
    menu_->alignItemsHorizontally(104);
    menu_->setPosition(bs.width / 2, 23);
    base_->addChild(menu_);

    barrel_ = engine::Sprite::createWithFrame(formatName("pao%d.png", level_));
    // The anchor is also the pivot for the rotation in shootBy, so the barrel turns about a point
    // near its foot.
    barrel_->setAnchorPoint({0.5f, 0.2f});
    barrel_->setPosition(barrelRest());
    base_->addChild(barrel_);

    for (auto& flame : flames_) {
        flame = engine::Sprite::createWithFrame("cannon_fire.png");
        flame->setAnchorPoint({0.5f, 0});
        flame->setVisible(false);
        // As children of the barrel the flames turn and kick with it; the negative order puts them
        // behind it.
        barrel_->addChild(flame, -1);
    }
    placeFlames();

    plate_ = engine::Sprite::createWithFrame(formatName("pao_fenshu_%d.png", plateOf(level_)));
    plate_->setPosition(bs.width / 2, 18);
    base_->addChild(plate_);
    costLabel_ = engine::DigitLabel::create(std::to_string(costOf(level_)), "img/fengshunum.png",
                                            11, 17, '0');
    costLabel_->setAnchorPoint({0.5f, 0.5f});
    costLabel_->setPosition(bs.width / 2, 18);
    base_->addChild(costLabel_);

    locked_ = engine::Sprite::createWithFrame("locked.png");
    locked_->setPosition(bs.width / 2, 40);
    locked_->setVisible(false);
    base_->addChild(locked_, 10);
    lockedTitle_ = engine::Sprite::createWithFrame("locked_title.png");
    lockedTitle_->setPosition(bs.width / 2, 88);
    lockedTitle_->setVisible(false);
    base_->addChild(lockedTitle_, 10);

    energyListener_ = engine::Director::get().events().addListener(
        "GUN_SENDMONEY", [this](const std::string& payload) { nengliang_cal(payload); }, 1);
    // Without the frame update a kick would never end and the flames would stay lit.
    scheduleUpdate();
}

engine::Vec2 Gun::barrelRest() const {
    const engine::Size bs = base_->contentSize();
    return {bs.width / 2, bs.height * 0.2f};
}

void Gun::placeFlames() {
    for (int k = 0; k < 3; ++k) {
        const auto& p = kMuzzlePoints[level_ - 1][k];
        flames_[k]->setPosition(engine::Vec2(static_cast<float>(p[0]), static_cast<float>(p[1])) *
                                kFlameFactor);
    }
}

void Gun::playSwitchSound() const {
    StaticFunc::playSound(level_ % 2 == 0 ? "music/sfx_switch." : "music/sfx_switch1.");
}

void Gun::jia_pao_fun() {
    // A level change would end in showLevel, which would replace the fever barrel while the skill
    // still runs.
    if (skillRunning()) return;
    playSwitchSound();
    stepTo(level_ + 1);
}

void Gun::jian_pao_fun() {
    if (skillRunning()) return;
    playSwitchSound();
    stepTo(level_ - 1);
}

void Gun::stepTo(int level) {
    // Wraps within the room's range: in a room of levels 4 to 6, up from 6 leads to 4 and down
    // from 4 to 6. The clamp comes afterwards, to keep the table index valid.
    if (level > StaticFunc::sceneHighPao) level = StaticFunc::sceneLowPao;
    if (level < StaticFunc::sceneLowPao) level = StaticFunc::sceneHighPao;
    level_ = clampLevel(level);

    // A level beyond the unlocked one can still be selected and is shown as locked. Level 12 is
    // greyed; level 13 is blacked out and also gets the title.
    if (level_ > StaticFunc::getFileData("maxpao.txt")) {
        locked_->setVisible(true);
        const bool grey = level_ <= kLastGreyLevel;
        const engine::Color3B shade = grey ? kGrey : kBlack;
        costLabel_->setColor(shade);
        plate_->setColor(shade);
        barrel_->setColor(shade);
        lockedTitle_->setVisible(!grey);
        base_->setColor(kGrey);
    } else {
        locked_->setVisible(false);
        lockedTitle_->setVisible(false);
        showUnlocked();
    }
    // Runs for both branches, since a locked level shows its own barrel and cost too.
    showLevel();
}

void Gun::showUnlocked() {
    base_->setColor(kWhite);
    costLabel_->setColor(kWhite);
    plate_->setColor(kWhite);
    barrel_->setColor(kWhite);
}

void Gun::showLevel() {
    barrel_->setSpriteFrame(formatName("pao%d.png", level_));
    plate_->setSpriteFrame(formatName("pao_fenshu_%d.png", plateOf(level_)));
    costLabel_->setString(std::to_string(costOf(level_)));
    placeFlames();
}

void Gun::to_max_pao() {
    if (skillRunning()) return;
    playSwitchSound();
    locked_->setVisible(false);
    lockedTitle_->setVisible(false);
    showUnlocked();
    // The lower of the two limits applies: with level 7 unlocked and a room top of 10 the gun goes
    // to 7. Because the unlocked level is not exceeded, the locked look could be cleared
    // beforehand.
    level_ = clampLevel(std::min(StaticFunc::getFileData("maxpao.txt"), StaticFunc::sceneHighPao));
    showLevel();
}

// Cycles 1, 2, 3 and back to 1, so successive shots use different sounds.
void Gun::advanceShotSound() { shotSound_ = shotSound_ % 3 + 1; }

void Gun::shootBy(float angle, engine::Vec2 recoil) {
    barrel_->setRotation(angle);
    // The recoil is added to the current position, so a shot fired during a kick pushes the barrel
    // further until update puts it back at rest.
    barrel_->setPosition(barrel_->position() + recoil);
    // Coins are only compared here, not taken. Too few still turn and kick the barrel, but light
    // no flames and raise SCENE_NOMONEY.
    if (StaticFunc::getFileData("gameMoney.txt") < costOf(level_)) {
        StaticFunc::playSound(formatName("music/shootok1%d.", shotSound_));
        advanceShotSound();
        engine::Director::get().events().dispatch("SCENE_NOMONEY");
    } else {
        if (!skillRunning())
            for (auto& flame : flames_) flame->setVisible(true);
        StaticFunc::playSound(formatName("music/shootok2%d.", shotSound_));
        advanceShotSound();
    }
    // Restarting the count makes a new shot extend a kick already under way.
    recoilTimer_ = 0;
    recoilState_ = 2;
}

void Gun::update(float) {
    if (recoilState_ != 2) return;
    // Counted in frames, not time: the kick lasts three frames whatever the frame rate.
    recoilTimer_ += 1;
    if (recoilTimer_ >= kRecoilFrames) {
        recoilTimer_ = 0;
        recoilState_ = 0;
        for (auto& flame : flames_) flame->setVisible(false);
        // Set to the rest position outright instead of subtracting the recoil, so kicks that added
        // up leave no offset.
        barrel_->setPosition(barrelRest());
    }
}

void Gun::changeFever(int kind) {
    // level_ is left alone, which lets changeFeverOver restore the ordinary barrel from it.
    barrel_->setSpriteFrame(formatName("pao_fever_%d_%d.png", plateOf(level_), kind));
    plate_->setVisible(false);
    costLabel_->setVisible(false);
}

void Gun::changeFeverOver() {
    barrel_->setSpriteFrame(formatName("pao%d.png", level_));
    plate_->setVisible(true);
    costLabel_->setVisible(true);
}

void Gun::nengliang_cal(const std::string&) {
    const int e = StaticFunc::getFileData("sendMoney.txt") + energyOf(level_);
    if (e <= kFullEnergy) {
        energyBar_->setPercentage(static_cast<float>(e) / kFullEnergy * 100);
        StaticFunc::setFileData("sendMoney.txt", e);
        return;
    }
    // The diamond and the emptied bar in one journal entry; the scene shows the diamond's flight.
    StaticFunc::addFileData("nengLiang.txt", 1, CoinCause::EnergyBar,
                            {{"sendMoney.txt", e - kFullEnergy}});
    energyBar_->setPercentage(static_cast<float>(e - kFullEnergy) / kFullEnergy * 100);
    engine::Director::get().events().dispatch("NENGLIANG_SHOW", "1");
}

}  // namespace reef
