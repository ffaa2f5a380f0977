#include "hall/game_hall_layer1.h"

#include <algorithm>
#include <cmath>

#include "core/analytics.h"
#include "core/game_data.h"
#include "core/scene_flow.h"
#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/res/settings.h"
#include "engine/ui/animate.h"
#include "hall/hall_art.h"

namespace reef {

namespace {

constexpr engine::Color3B kDim{150, 150, 150};
constexpr engine::Color3B kLit{250, 250, 250};
constexpr engine::Color3B kBlack{0, 0, 0};

void tint(engine::Node* node, engine::Color3B c) {
    if (node) node->setColor(c);
}

}  // namespace

engine::Ptr<GameHallLayer1> GameHallLayer1::create() {
    auto layer = engine::make<GameHallLayer1>();
    layer->init();
    return layer;
}

// The screen size must be stored before initZhongJian() lays out by it, and raised_ must be false
// by then, or the first card would not be lit.
void GameHallLayer1::init() {
    auto& d = engine::Director::get();
    visible_ = d.visibleSize();
    origin_ = d.visibleOrigin();
    touching_ = moving_ = raised_ = leftward_ = false;
    lastOffset_ = curOffset_ = -1;
    initZhongJian();

    // Not swallowing: the scroll view hears the same touches and does the dragging.
    auto listener = engine::TouchListener::create();
    listener->onBegan = [this](const engine::Touch& t) { return touchBegan(t); };
    listener->onMoved = [this](const engine::Touch& t) { touchMoved(t); };
    listener->onEnded = [this](const engine::Touch& t) { touchEnded(t); };
    d.touches().addListener(listener, this);
    scheduleUpdate();
}

void GameHallLayer1::initZhongJian() {
    margin_ = std::trunc((visible_.width - 3 * (kCellWidth + kGap)) * 0.5f);
    strip_ = engine::Node::create();
    strip_->setContentSize({2 * margin_ + 14 * kPitch, kCellHeight});
    checkRooms();

    scroll_ = engine::ScrollView::create({visible_.width, kCellHeight + 10}, strip_);
    scroll_->setDirection(engine::ScrollView::Direction::Horizontal);
    scroll_->setTouchEnabled(true);
    scroll_->setAnchorPoint({0.5f, 0.5f});
    fitToWindow();
    addChild(scroll_);

    const int unlockedRooms = engine::Settings::get().getInt("unlockRoomNum");
    for (int i = 0; i < kRooms; ++i) {
        const int r = i + 1;
        auto card = hall::picture("hall_room_bg.png");
        card->setPosition(margin_ + (static_cast<float>(i) + 1.5f) * kPitch, kCellHeight * 0.5f);
        card->setScale(0.75f);
        card->setColor(kDim);
        card->setFocusable(true);  // a gamepad's A taps it as a finger would
        strip_->addChild(card);
        const engine::Size cs = card->contentSize();

        auto title = hall::picture(hall::named("hall_title_%d.png", r));
        title->setPosition(cs.width * 0.5f, cs.height * 0.865f);
        title->setColor(kDim);
        card->addChild(title, 0, kTitleTag);

        unlocked_[static_cast<std::size_t>(i)] = i < unlockedRooms ? 1 : 0;
        if (i < unlockedRooms) {
            auto boss = hall::picture(hall::named("boss%d (1).png", r));
            boss->setPosition(cs.width * 0.5f, cs.height * 0.5f);
            boss->setColor(kDim);
            const float bh = boss->contentSize().height;
            if (bh > 170) boss->setScale(170 / bh);
            if (i > 2) boss->setRotation(90);
            boss->runAction(
                engine::repeatForever(engine::animate(hall::named("boss_animation_%d", r))));
            card->addChild(boss, 0, kBossTag);
        } else {
            auto shadow = hall::picture("boss1 (1).png");
            shadow->setPosition(cs.width * 0.5f, cs.height * 0.5f);
            shadow->setColor(kBlack);
            shadow->setOpacity(150);
            shadow->setScale(0.45f);
            card->addChild(shadow, 0, kBossTag);
            auto lockBg = hall::picture("hall_suo_bg.png");
            lockBg->setPosition(cs.width * 0.5f, cs.height * 0.5f - 20);
            lockBg->setColor(kDim);
            card->addChild(lockBg, 0, kLockBgTag);
            auto lock = hall::picture("hall_suo.png");
            lock->setPosition(cs.width * 0.5f, cs.height * 0.5f - 20);
            lock->setColor(kDim);
            card->addChild(lock, 0, kLockTag);
            title->setColor(kBlack);
            title->setOpacity(150);
        }
        cards_[static_cast<std::size_t>(i)] = card;
    }
    hall_gengzheng();
}

void GameHallLayer1::fitToWindow() {
    // The centre card stands at 55 % of the height; where that puts it under a row of buttons, it
    // shrinks and centres in the band between the rows.
    const float top = visible_.height - kTopRowReach - kRowGap, bottom = kBottomRowReach + kRowGap;
    const float half = kCellHeight / 2;
    float y = 0.55f * visible_.height, scale = 1;
    if (y + half > top || y - half < bottom) {
        scale = std::min(1.0f, (top - bottom) / kCellHeight);
        y = (top + bottom) / 2;
    }
    scroll_->setScale(scale);
    scroll_->setPosition(visible_.width / 2 + origin_.x, y + origin_.y);
}

engine::Rect GameHallLayer1::slot(int offset) const {
    // The centred card, snapped, stands at full size where the strip puts it; its neighbours a
    // pitch either side at three quarters.
    const engine::Vec2 mid{margin_ + 1.5f * kPitch + static_cast<float>(offset) * kPitch,
                           strip_->positionY() + kCellHeight / 2};
    const float s = offset == 0 ? 1.0f : 0.75f;
    const engine::Size card = cards_[0]->contentSize();
    const engine::Size size{card.width * s, card.height * s};
    return {{mid.x - size.width / 2, mid.y - size.height / 2}, size};
}

engine::Vec2 GameHallLayer1::slotCentre(int offset) const {
    const engine::Rect r = slot(offset);
    return convertToWorldSpace(scroll_->nodeToParent().apply({r.midX(), r.midY()}));
}

std::vector<engine::Rect> GameHallLayer1::tapAreas() const {
    std::vector<engine::Rect> out;
    const engine::Affine toHere = scroll_->nodeToParent();
    for (int offset : {-1, 0, 1}) {
        const int room = current_ + offset;
        if (room < 1 || room > kRooms) continue;
        const engine::Rect r = slot(offset);
        const engine::Rect box =
            (toHere * engine::Affine::translation(r.minX(), r.minY())).applyToBox(r.size);
        out.push_back(box);
    }
    return out;
}

// With unlockRoomNum at 0 the strip starts one pitch to the right, and hall_gengzheng() reads a
// positive offset as room 1.
void GameHallLayer1::checkRooms() {
    displayRoom(engine::Settings::get().getInt("unlockRoomNum") - 1);
}

// The index counts from 0: 2 puts the strip at -726, with room 3 in the centre. current_ follows
// only when hall_gengzheng() runs.
void GameHallLayer1::displayRoom(int index) {
    strip_->setPosition(-kPitch * static_cast<float>(index), 0);
}

void GameHallLayer1::scaleCard(int room, float scale, float seconds) {
    if (room < 1 || room > kRooms) return;
    card(room)->runAction(engine::scaleTo(seconds, scale));
}

void GameHallLayer1::hall_gengzheng() {
    const float x = strip_->positionX();
    const float d = x > 0 ? 0 : std::fabs(x);
    // e counts half pitches, shifted by a quarter pitch. Even means a room is within 90.75 of the
    // centre and wins whatever the direction; odd means the strip stands between two rooms and
    // leftward_ decides. At x = -200, e = int(290.75 / 181.5) = 1: room 2 after a leftward drag,
    // else room 1. At -300, e = 2: room 2 either way.
    const int e = static_cast<int>((d + kPitch * 0.25f) / (kPitch * 0.5f));
    int k = e / 2 + 1;
    if (e % 2 == 1 && leftward_) k = e / 2 + 2;
    current_ = std::clamp(k, 1, kRooms);

    // The snap takes over from the scroll view's glide.
    scroll_->setContentOffset(scroll_->contentOffset());
    strip_->stopAllActions();
    strip_->runAction(engine::moveTo(0.2f, {static_cast<float>(1 - current_) * kPitch, 0}));
    scaleCard(current_, 1.0f, 0.2f);
    if (current_ >= 2) scaleCard(current_ - 1, 0.75f, 0.2f);
    if (current_ <= kRooms - 1) scaleCard(current_ + 1, 0.75f, 0.2f);
    hall_room_moveUp();
}

// raised_ limits this to once per stop, so the room's sound is not restarted while its card stays
// lit.
void GameHallLayer1::hall_room_moveUp() {
    if (raised_) return;
    raised_ = true;
    engine::Sprite* c = card(current_);
    c->setColor(kLit);
    StaticFunc::playSound(hall::named("music/hall_room_%d.", current_));
    if (isUnlocked(current_)) {
        tint(c->getChildByTag(kBossTag), kLit);
        tint(c->getChildByTag(kTitleTag), kLit);
        return;
    }
    tint(c->getChildByTag(kLockBgTag), kLit);
    engine::Node* lock = c->getChildByTag(kLockTag);
    tint(lock, kLit);
    if (engine::Node* shadow = c->getChildByTag(kBossTag))
        shadow->runAction(engine::repeat(engine::animate("dboss_animation_1"), 10));
    if (lock)
        lock->runAction(engine::repeat(
            engine::sequence({engine::rotateTo(0.15f, 10), engine::rotateTo(0.15f, -10)}), 3));
}

// update() calls this on each moving frame, but only the first finds raised_ set and does the
// work.
void GameHallLayer1::hall_room_moveDown() {
    if (!raised_) return;
    raised_ = false;
    for (int r = 1; r <= kRooms; ++r) {
        engine::Sprite* c = card(r);
        c->setColor(kDim);
        if (isUnlocked(r)) {
            tint(c->getChildByTag(kBossTag), kDim);
            tint(c->getChildByTag(kTitleTag), kDim);
        } else {
            tint(c->getChildByTag(kLockBgTag), kDim);
            tint(c->getChildByTag(kLockTag), kDim);
            tint(c->getChildByTag(kBossTag), kBlack);
            tint(c->getChildByTag(kTitleTag), kBlack);
        }
    }
}

void GameHallLayer1::update(float) {
    if (moving_) {
        // -1 means no offset has been sampled yet, so that frame only records one.
        if (lastOffset_ == -1) {
            lastOffset_ = static_cast<int>(strip_->positionX());
        } else {
            curOffset_ = static_cast<int>(strip_->positionX());
            // Both offsets are whole numbers, so rest means the same unit in two frames running.
            // Offsets of 1 or more, or below -4174.5 (room 12 rests at -3993), are overscroll and
            // still count as moving.
            if (std::abs(curOffset_ - lastOffset_) < 0.1 && curOffset_ < 1 &&
                !(static_cast<float>(curOffset_) < -11.5f * kCellWidth)) {
                moving_ = false;
            } else {
                lastOffset_ = curOffset_;
                hall_room_moveDown();
                const float centre = margin_ + 1.5f * kPitch;
                for (int r = 1; r <= kRooms; ++r) {
                    const float x = card(r)->positionX() + static_cast<float>(curOffset_);
                    const float off = std::fabs(x - centre);
                    // Falls evenly from 1 at the centre to 0.75 at half a pitch, so cards do not
                    // jump in size: 90.75 away gives 0.875.
                    card(r)->setScale(off <= kPitch / 2 ? 1 - off / (2 * kPitch) : 0.75f);
                }
            }
        }
    }
    // A finger held still ends moving_ but not touching_, so the snap waits for the release. The
    // snap sets raised_, which keeps it from repeating every frame.
    if (!moving_ && !touching_ && !raised_) hall_gengzheng();
}

bool GameHallLayer1::touchBegan(const engine::Touch& touch) {
    touching_ = true;
    began_ = touch.location;
    return true;
}

void GameHallLayer1::touchMoved(const engine::Touch& touch) {
    const float y = scroll_->convertToNodeSpace(touch.location).y;
    if (y > 0 && y < scroll_->contentSize().height && !moving_) moving_ = true;
}

void GameHallLayer1::touchEnded(const engine::Touch& touch) {
    ended_ = touch.location;
    leftward_ = ended_.x <= began_.x;
    touching_ = false;
    if (std::fabs(ended_.x - began_.x) >= kTapSlop) return;
    const engine::Vec2 at = scroll_->convertToNodeSpace(ended_);
    if (slot(0).contains(at)) {
        if (isUnlocked(current_))
            enterFishManage();
        else
            hall::notice(*this, "room_tishi_0");
    } else if (slot(1).contains(at)) {
        moveToLeft();
    } else if (slot(-1).contains(at)) {
        moveToRight();
    }
}

void GameHallLayer1::moveToLeft() {
    if (current_ >= kRooms) return;
    StaticFunc::buttonSound();
    // moving_ holds off the snap during the move, and raised_ must be true for
    // hall_room_moveDown() to dim the old card.
    raised_ = moving_ = true;
    leftward_ = false;
    scroll_->setContentOffset(scroll_->contentOffset());
    strip_->stopAllActions();
    // The extra 5 is harmless, as the snap corrects it: from room 1 the strip stops at -368, where
    // e = int(458.75 / 181.5) = 2, room 2.
    strip_->runAction(engine::sequence({
        engine::easeOut(engine::moveBy(0.2f, {-kPitch - 5, 0}), 2),
        engine::delay(0.21f),
        engine::call([this] { canMove(); }),
    }));
    scaleCard(current_, 0.75f, 0.1f);
    scaleCard(current_ + 1, 1.0f, 0.1f);
}

void GameHallLayer1::moveToRight() {
    if (current_ <= 1) return;
    StaticFunc::buttonSound();
    raised_ = moving_ = true;
    leftward_ = true;
    scroll_->setContentOffset(scroll_->contentOffset());
    strip_->stopAllActions();
    // From room 2 the strip stops at +5, which update() does not accept as rest, so there the
    // closing canMove() ends the movement.
    strip_->runAction(engine::sequence({
        engine::easeOut(engine::moveBy(0.2f, {kPitch + 5, 0}), 2),
        engine::delay(0.21f),
        engine::call([this] { canMove(); }),
    }));
    scaleCard(current_, 0.75f, 0.1f);
    scaleCard(current_ - 1, 1.0f, 0.1f);
}

// If update() notices the rest first, its snap stops the strip's actions and this call is dropped.
// raised_ must be cleared before the snap, or the new card would stay dim.
void GameHallLayer1::canMove() {
    raised_ = false;
    moving_ = false;
    hall_gengzheng();
}

// The caller has already checked the lock; here the player's "maxpao.txt" value must also reach
// the room's lower bound.
void GameHallLayer1::enterFishManage() {
    StaticFunc::buttonSound();
    auto& table = GameData::sharedGameData();
    StaticFunc::sceneLowPao = table.intFromKey(hall::named("boss_low_%d", current_));
    StaticFunc::sceneHighPao = table.intFromKey(hall::named("boss_high_%d", current_));
    if (StaticFunc::getFileData("maxpao.txt") < StaticFunc::sceneLowPao) {
        hall::notice(*this, "unlock_tishi2");
        return;
    }
    StaticFunc::roomType = current_ - 1;
    Analytics::get().event(hall::named("enter_putong_room%d", current_));
    // Nothing is torn down until the screen change is accepted, so a refusal leaves the hall
    // working.
    if (!SceneFlow::go(Screen::LoadRes)) return;
    auto& events = engine::Director::get().events();
    // Removal goes by event name, so it takes other objects' listeners for these events too.
    for (const char* name : {"HALLMONEY", "HALLVIP", "HALLGONGGAO", "HALLZUANSHI"})
        events.removeListeners(name);
    removeAllChildren();
    unscheduleAllCallbacks();
    stopAllActions();
}

}  // namespace reef
