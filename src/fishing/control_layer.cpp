#include "fishing/control_layer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/coin_journal.h"
#include "core/game_data.h"
#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/io/log.h"
#include "engine/io/random.h"
#include "engine/res/animation_cache.h"
#include "engine/res/settings.h"
#include "engine/ui/animate.h"
#include "engine/ui/label.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/sprite.h"
#include "fishing/fish_net.h"

namespace reef {

namespace {

using engine::Vec2;

// The same key starts, stops and queries the sweep, so the scheduler entry itself serves as the
// "sweep is running" state.
constexpr const char* kChainSweepKey = "update_yiwang";
constexpr int kHomingNetKind = 10;
constexpr float kRecoil = -10;       // the barrel kicks back along the aim
constexpr float kMuzzleOffset = 10;  // bullets start this far out along the aim
constexpr engine::Color3B kNoticeText{100, 200, 100};

// The zero vector has no direction, so it comes back as zero instead of being divided by its zero
// length.
Vec2 unit(Vec2 v) {
    const float len = v.length();
    return len > 0 ? v / len : Vec2{};
}

// Read through StaticFunc on every call and not kept in the layer, so the affordability check of
// each shot sees the current figure.
int coins() { return StaticFunc::getFileData("gameMoney.txt"); }

int unlockedLevel() { return StaticFunc::getFileData("maxpao.txt"); }

// Fish that are only tested against bullets in their own screen quarter.
bool smallFish(int type) {
    return type < 19 || type == Fish::kPairPlate || type == Fish::kChainPlate;
}

// The tests run in order of priority: a homing bullet keeps its own burst whatever its kind, and
// the isBFing state overrides the kind bands. Below that the upper limits are exclusive, so kind 3
// gives zidan1, kind 4 gives zidan2 and kind 10 gives zidan4.
const char* burstOf(const Bullet& bullet) {
    if (bullet.homing()) return "zidan7.plist";
    if (StaticFunc::isBFing) return "zidan1.plist";
    const float k = bullet.kind();
    if (k < 4) return "zidan1.plist";
    if (k < 7) return "zidan2.plist";
    if (k < 10) return "zidan3.plist";
    if (k < 13) return "zidan4.plist";
    return "zidan5.plist";
}

// The burst is handed to the owner and removes itself when it finishes, so callers keep no
// reference to it.
void addBurst(engine::Node& owner, const char* file, Vec2 at, int z) {
    auto burst = engine::ParticleSystem::create(file);
    burst->setPosition(at);
    burst->setAutoRemoveOnFinish(true);
    owner.addChild(burst, z);
}

// The result keeps a trailing dot, as do the fixed names given to playSound: "music/die" and 2
// become "music/die2.".
std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n) + "."; }

}  // namespace

engine::Ptr<ControlLayer> ControlLayer::create() {
    auto layer = engine::Ptr<ControlLayer>(new ControlLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

// Covers a layer destroyed without cleanup(). The listener's callback holds a raw this, so it must
// not stay registered after the layer is gone; a zero id means it was already removed.
ControlLayer::~ControlLayer() {
    if (cancelListener_) engine::Director::get().events().remove(cancelListener_);
}

// Only the vertical scale is set anew here. The height test covers both a water sprite that does
// not exist yet and a picture of no height, which would divide by zero.
void ControlLayer::visibleSizeChanged(engine::Size, engine::Size to) {
    visible_ = to;
    // The water covers the whole screen.
    const float h = water_ ? water_->contentSize().height : 0;
    if (h > 0) water_->setScaleY(to.height / h);
}

bool ControlLayer::init() {
    auto& director = engine::Director::get();
    visible_ = director.visibleSize();
    // Taken before any shot can be charged, as the opening figure of the account logged in
    // onExit().
    coinsAtStart_ = coins();
    const float W = visible_.width;
    const float H = visible_.height;
    fillVisibleArea();

    fishLayer_ = FishLayer::create();
    fishLayer_->setPosition(0, 0);
    addChild(fishLayer_, 10);

    auto water = engine::Sprite::createWithFrame("wave_frame_1.png");
    water->setPosition(W / 2, H / 2);
    water->setHeightShare(0.5f);
    water->setOpacity(150);
    const engine::Size ws = water->contentSize();
    if (ws.width > 0 && ws.height > 0) water->setScale(W / ws.width, H / ws.height);
    // A plain pointer is enough because the layer owns the sprite as its child from the next line
    // on.
    water_ = water.get();
    addChild(water, 10);
    if (engine::AnimationCache::get().has("shuibo"))
        water->runAction(engine::repeatForever(engine::animate("shuibo")));

    gun_ = Gun::create(StaticFunc::sceneLowPao);
    gun_->setPosition(W / 2, Gun::kReportedSize.height / 2);
    addChild(gun_, 1000);

    muzzle_ = {W / 2, Gun::kReportedSize.height * 0.2f};
    // The layer itself is the first host; onEnter() changes it once a parent is known.
    payout_ = Payout::create(this);

    touch_ = engine::TouchListener::create();
    touch_->onBegan = [this](const engine::Touch& t) { return touchBegan(t); };
    touch_->onMoved = [this](const engine::Touch& t) { touchMoved(t); };
    touch_->onEnded = [this](const engine::Touch& t) { touchEnded(t); };
    // A cancelled touch ends held fire exactly as a lifted finger does; otherwise the cannon would
    // go on firing with no finger down.
    touch_->onCancelled = [this](const engine::Touch& t) { touchEnded(t); };
    director.touches().addListener(touch_, this);
    cancelListener_ = director.events().addListener(
        "CONTROL_CANCEL", [this](const std::string&) { cancle_fapao(); }, 1);
    scheduleUpdate();
    return true;
}

void ControlLayer::onEnter() {
    Node::onEnter();
    // Payout pictures go on the scene layer so that they are drawn above the shooting layer.
    payout_->setHost(parent() ? parent() : this);
    // The coin history shows the visit's shots and catches as one row under the room's name.
    CoinJournal::get().markVisit(StaticFunc::roomType);
}

void ControlLayer::onExit() {
    creditInFlight();
    CoinJournal::get().markVisit(std::nullopt);
    // The visit's account, for long runs to check: every coin won was credited exactly once.
    engine::log(
        "visit ledger: coins %d -> %d, shots %lld charged %lld, awarded %lld, credited %lld",
        coinsAtStart_, coins(), static_cast<long long>(shotsFired_),
        static_cast<long long>(firedValue_), static_cast<long long>(payout_->awarded()),
        static_cast<long long>(payout_->credited()));
    Node::onExit();
}

void ControlLayer::cleanup() {
    if (cancelListener_) engine::Director::get().events().remove(cancelListener_);
    // Zeroing the id keeps the destructor from removing the same listener a second time.
    cancelListener_ = 0;
    Node::cleanup();
}

// --- touches ---

bool ControlLayer::touchBegan(const engine::Touch& touch) {
    aim_ = touch.location;
    // Outside the isJSing state a touch means held fire. In that state it only picks a target, and
    // firing_ is left alone.
    if (!StaticFunc::isJSing) {
        firing_ = true;
        return true;
    }
    const auto& fishes = fishLayer_->fishes();
    // Going from the last fish to the first makes the later one win where several overlap. A touch
    // that meets no fish leaves the current lock as it is.
    for (int i = static_cast<int>(fishes.size()) - 1; i >= 0; --i) {
        Fish& fish = *fishes[i];
        // A fish that is caught or has left cannot be a target any more.
        if (fish.isGone() || !fish.CheckRadius(aim_, 1)) continue;
        // The old marker goes before the new one is made, so touching the locked fish again still
        // leaves it with a marker.
        if (Fish* old = fishLayer_->fishAt(fishLayer_->lockedFishIndex())) old->eraseZhunxin();
        fishLayer_->setLockedFishIndex(i);
        fish.createZhunxin();
        break;
    }
    return true;
}

void ControlLayer::touchMoved(const engine::Touch& touch) { aim_ = touch.location; }

void ControlLayer::touchEnded(const engine::Touch&) { firing_ = false; }

// Both flags must fall: with keyFiring_ left set, update() would keep following the pointer and
// the next key press would be ignored as no change.
void ControlLayer::cancle_fapao() {
    firing_ = false;
    keyFiring_ = false;
}

void ControlLayer::keyFire(bool held) {
    // Repeated calls with the same state do nothing, so a held key does not start a new touch or
    // choose the target again.
    if (held == keyFiring_) return;
    keyFiring_ = held;
    if (!held) {
        firing_ = false;
        return;
    }
    engine::Touch finger;
    finger.location = finger.start = finger.previous = engine::Director::get().pointer();
    touchBegan(finger);
}

// --- the frame ---

void ControlLayer::update(float dt) {
    if (StaticFunc::isfish_all) {
        StaticFunc::isfish_all = false;
        const int vip = std::clamp(StaticFunc::getFileData("vipLevel.txt"), 1, 10);
        for (int i = static_cast<int>(fishLayer_->fishCount()) - 1; i >= 0; --i) {
            Fish* fish = fishLayer_->fishAt(i);
            if (fish && !fish->isGone()) checkCollisioned(i, kSkillValue[vip - 1]);
        }
    }

    // A locked fish that was caught or swam off the end of its track is no target: the lock
    // goes, and rapid fire fires and charges nothing until the player locks on again.
    const int locked = fishLayer_->lockedFishIndex();
    if (Fish* fish = fishLayer_->fishAt(locked); fish && fish->isGone()) releaseLock(locked);

    updateBullets();

    if (keyFiring_) {
        if (engine::Director::get().touches().modalOpen())
            keyFire(false);
        else
            aim_ = engine::Director::get().pointer();
    }
    fireTimer_ += dt;
    if (fireTimer_ > kHomingInterval && StaticFunc::isJSing &&
        fishLayer_->fishAt(fishLayer_->lockedFishIndex())) {
        fireTimer_ = 0;
        fireHoming();
    }
    if (fireTimer_ > fireInterval_ && firing_) {
        fireTimer_ = 0;
        if (!StaticFunc::isJSing && bullets_.size() < kMaxBullets) fireOrdinary();
    }

    checkBulletAndFishes();
    if (hitBulletIndex_ != -1 && hitFishIndex_ != -1) {
        currentHit_ = bullets_[hitBulletIndex_];
        showHit(*currentHit_);
        checkCollisioned(hitFishIndex_, currentHit_->value());
        auto it = std::find(bullets_.begin(), bullets_.end(), currentHit_);
        if (it != bullets_.end()) {
            currentHit_->removeFromParent(true);
            bullets_.erase(it);
        }
        currentHit_ = nullptr;
    }

    if (homingHitBulletIndex_ != -1 && homingHitFishIndex_ == fishLayer_->lockedFishIndex() &&
        homingHitFishIndex_ != -1 &&
        homingHitBulletIndex_ < static_cast<int>(homingBullets_.size())) {
        engine::Ptr<Bullet> bullet = homingBullets_[homingHitBulletIndex_];
        showHit(*bullet);
        bullet->removeFromParent(true);
        homingBullets_.erase(homingBullets_.begin() + homingHitBulletIndex_);
        checkCollisioned(fishLayer_->lockedFishIndex(), Gun::costOf(shotLevel()));
        homingHitBulletIndex_ = -1;
        homingHitFishIndex_ = -1;
    }
}

// With the cannon at level 9 and level 6 unlocked, the shot is fired, priced and valued at level
// 6.
int ControlLayer::shotLevel() const { return std::min(gun_->level(), unlockedLevel()); }

// The caller must have checked that the locked fish exists, since it is used here without a test.
// The cannon turns and recoils even when the coins do not cover the shot.
void ControlLayer::fireHoming() {
    const int locked = fishLayer_->lockedFishIndex();
    const Vec2 v = fishLayer_->fishAt(locked)->position() - muzzle_;
    const float angle = Bullet::angleOf(v);
    gun_->shootBy(angle, unit(v) * kRecoil);
    const int level = shotLevel();
    if (Gun::costOf(level) > coins()) return;
    if (gun_->level() > level) gun_->to_max_pao();
    auto bullet = Bullet::create(level, locked);
    bullet->setPos(muzzle_);
    bullet->setAngel(angle);
    addChild(bullet, 100);
    homingBullets_.push_back(bullet);
    firedValue_ += bullet->value();
    ++shotsFired_;
    // The coins are charged through this event, and only after the bullet is in the list; the
    // early return above therefore costs nothing.
    engine::Director::get().events().dispatch("REFRASHCOIN", coinPayload(-Gun::costOf(level), CoinCause::Shot));
}

void ControlLayer::fireOrdinary() {
    const Vec2 v = aim_ - muzzle_;
    const float angle = Bullet::angleOf(v);
    const Vec2 d = unit(v);
    gun_->shootBy(angle, d * kRecoil);
    // Short of coins: the cannon has said so; nothing is fired or charged.
    const int level = shotLevel();
    if (Gun::costOf(level) > coins()) return;
    if (gun_->level() > level) {
        gun_->to_max_pao();
        showUnlockNotices();
    }
    auto bullet = Bullet::create(level, -1);
    const Vec2 start = muzzle_ + d * kMuzzleOffset;
    bullet->setPos(start);
    // The same point is given as position and as beginning, 10 units out from the muzzle, so the
    // flight starts from where the bullet is first drawn.
    bullet->setBeginPos(start);
    bullet->setAngel(angle);
    bullet->flyTo(d * Bullet::kSpeed);
    addBullet(bullet);
    firedValue_ += bullet->value();
    ++shotsFired_;
    engine::Director::get().events().dispatch("REFRASHCOIN", coinPayload(-Gun::costOf(level), CoinCause::Shot));
}

void ControlLayer::updateBullets() {
    for (auto& bullet : bullets_) bullet->step(visible_);

    // A hit is found afresh every frame: one left over from a frame whose lock went would let
    // the next homing shot hit as it leaves the muzzle.
    homingHitBulletIndex_ = -1;
    homingHitFishIndex_ = -1;
    const int locked = fishLayer_->lockedFishIndex();
    Fish* target = fishLayer_->fishAt(locked);
    // Without a target the homing bullets stay where they are; they are neither moved nor removed
    // here.
    if (!target || homingBullets_.empty()) return;
    const Vec2 t = target->position();
    for (std::size_t j = 0; j < homingBullets_.size(); ++j) {
        Bullet& bullet = *homingBullets_[j];
        Vec2 p = bullet.pos();
        // The angle is taken from the position before the step, and the step follows the same
        // line, so picture and movement agree.
        bullet.setAngel(Bullet::angleOf(t - p));
        p += unit(t - p) * Bullet::kHomingSpeed;
        bullet.setPos(p);
        if (t.distance(p) < Bullet::kHomingReach) {
            homingHitBulletIndex_ = static_cast<int>(j);
            homingHitFishIndex_ = locked;
            // One homing hit is enough for a frame. Bullets later in the list are not moved until
            // the next one.
            break;
        }
    }
}

void ControlLayer::checkBulletAndFishes() {
    hitFishIndex_ = -1;
    hitBulletIndex_ = -1;
    const auto& fishes = fishLayer_->fishes();
    // Clearing the bounds also clears their known flags, so a bound never outlives the test in
    // which the fish had that position.
    bounds_.assign(fishes.size(), FishBound{});
    fishParent_ = nullptr;
    if (!bullets_.empty()) indexFish();
    for (std::size_t i = 0; i < bullets_.size(); ++i) {
        const Bullet& bullet = *bullets_[i];
        const int quarter = bullet.quarter();
        const Vec2 at = bullet.pos();
        const float reach = bullet.reach();
        // The search narrows in three stages: fish near the bullet by area, then the bounding
        // circle, then the exact test. The first two may let through a fish that is not touched,
        // but only CheckRadius() decides a hit.
        fishIndex_.near(at, nearFish_);
        for (const int j : nearFish_) {
            const Fish& fish = *fishes[j];
            if (fish.isGone() || !fish.isVisible()) continue;
            // Quarter 0 matches nothing for small fish, even when fish and bullet both have it.
            // Larger fish skip this test and can be hit from any quarter.
            if (smallFish(fish.type()) && (fish.quarter() != quarter || quarter == 0)) continue;
            const FishBound& bound = boundOf(static_cast<std::size_t>(j), fish);
            if (bound.usable) {
                const Vec2 d = at - bound.centre;
                const float outside = bound.radius + bound.perReach * reach;
                // Squared lengths are compared to save a square root for each pair.
                if (d.dot(d) > outside * outside) continue;
            }
            if (!fish.CheckRadius(at, reach)) continue;
            hitBulletIndex_ = static_cast<int>(i);
            hitFishIndex_ = j;
            // The first contact ends the test. If two bullets touch fish in the same frame, the
            // second stays in flight and is tested again in the next one.
            return;
        }
    }
}

// The largest factor by which the transform stretches a distance (its larger singular value).
static float stretchOf(const engine::Affine& m) {
    // For singular values p and q, this sum is p² + q² and the determinant is pq in size, which
    // gives the larger one directly. Scales 2 and 3 give 13 and 6, then the root of 169 - 144 = 5,
    // and the root of (13 + 5) / 2 = 3.
    const float t = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
    const float det = m.a * m.d - m.b * m.c;
    // For an even scale the inner difference is zero in theory, and rounding can push it below;
    // the max keeps the root from yielding NaN.
    return std::sqrt((t + std::sqrt(std::max(0.f, t * t - 4 * det * det))) / 2);
}

void ControlLayer::indexFish() {
    const auto& fishes = fishLayer_->fishes();
    float reach = 0;
    // The index is built once for all bullets, so each fish is entered at the widest reach. The
    // bullet test then uses each bullet's own reach.
    for (const auto& bullet : bullets_) reach = std::max(reach, bullet->reach());
    // These three values must be set before the first boundOf() call below, which uses them in
    // place of walking up the tree for each fish.
    fishParent_ = fishLayer_.get();
    fishParentWorld_ = fishLayer_->nodeToWorld();
    fishParentStretch_ = stretchOf(fishParentWorld_);
    fishIndex_.begin({0, 0, visible_.width, visible_.height}, kIndexCell);
    for (std::size_t j = 0; j < fishes.size(); ++j) {
        const Fish& fish = *fishes[j];
        // The bullet test passes over these whatever the bullet.
        if (fish.isGone() || !fish.isVisible()) continue;
        const FishBound& bound = boundOf(j, fish);
        if (bound.usable)
            fishIndex_.add(static_cast<int>(j), bound.centre,
                           bound.radius + bound.perReach * reach);
        else
            fishIndex_.addEverywhere(static_cast<int>(j));
    }
    fishIndex_.finish();
}

const ControlLayer::FishBound& ControlLayer::boundOf(std::size_t index, const Fish& fish) {
    FishBound& b = bounds_[index];
    if (b.known) return b;
    // Marked known before any early return, so a fish that gets no usable bound is not worked out
    // again; it simply goes to the exact test every time.
    b.known = true;
    if (!fish.body()) return b;
    // Each group of circles lies in a child's space (the body, or a triple plate's disc).
    // Fish share their parent: its part of the transform is worked out once per bullet test.
    const engine::Affine fishWorld = fish.parent() && fish.parent() == fishParent_
                                         ? fishParentWorld_ * fish.nodeToParent()
                                         : fish.nodeToWorld();
    // The largest stretch of a space's transform bounds how far its points move apart. A node
    // turns and scales, so its own stretch is its larger scale; a product stretches at most by
    // the product of the stretches.
    const auto scaleOf = [](const engine::Node& n) {
        return std::max(std::abs(n.scaleX()), std::abs(n.scaleY()));
    };
    const float parentStretch = !fish.parent()                ? 1
                                : fish.parent() == fishParent_ ? fishParentStretch_
                                                               : stretchOf(fish.parent()->nodeToWorld());
    const float fishStretch = parentStretch * scaleOf(fish);
    for (const Fish::CircleGroup& group : fish.circleGroups()) {
        const engine::Node* space = fish.circleSpace(group.firstCircle);
        // A group without a space is left out. If no group has one, the bound stays unusable.
        if (!space) continue;
        const engine::Affine m = fishWorld * space->nodeToParent();
        const float stretch = fishStretch * scaleOf(*space);
        const Vec2 at = m.apply(group.centre);
        // The first group fixes the centre and later ones only widen the radius. With radius 20
        // first and a group of radius 10 lying 50 away, the radius becomes max(20, 50 + 10) = 60,
        // plus the margin below.
        if (!b.usable) {
            b.usable = true;
            b.centre = at;
        }
        b.radius = std::max(b.radius, at.distance(b.centre) + group.radius * stretch);
        // A bullet's reach is measured in the fish's space, so it grows with the same stretch; the
        // largest one over the groups is kept.
        b.perReach = std::max(b.perReach, stretch);
    }
    // A margin for rounding: the exact test works in the fish's space.
    b.radius += 1;
    return b;
}

void ControlLayer::addBullet(engine::Ptr<Bullet> bullet) {
    addChild(bullet, 100);
    bullets_.push_back(std::move(bullet));
}

void ControlLayer::clearHomingBullets() {
    for (auto& bullet : homingBullets_) bullet->removeFromParent(true);
    homingBullets_.clear();
}

// --- hits ---

void ControlLayer::showHit(Bullet& bullet) {
    // The burst is chosen from the bullet's kind, so it must come before the lines below overwrite
    // that kind for the net.
    addBurst(*this, burstOf(bullet), bullet.pos(), 101);
    if (StaticFunc::isJSing)
        bullet.setKind(2);
    else if (StaticFunc::isBFing)
        bullet.setKind(1);
    const int kind = bullet.homing() ? kHomingNetKind : static_cast<int>(bullet.kind());
    addChild(FishNet::create(kind, bullet.pos()), 100);
}

void ControlLayer::notice(const char* textKey, Vec2 at, engine::Node& owner) {
    auto box = engine::NineSlice::create("common_srk.png", engine::Rect(15, 15, 10, 10));
    box->setContentSize({200, 60});
    box->setOpacity(100);
    box->setPosition(at);
    auto text =
        engine::Label::create(GameData::sharedGameData().stringFromKey(textKey), "Arail", 24);
    text->setColor(kNoticeText);
    text->setPosition(100, 30);
    box->addChild(text);
    owner.addChild(box, 1000);
    // The box lives for 3 seconds: 0.5 to appear, 1 at rest and 1.5 to fade, after which it
    // removes itself from its owner.
    box->runAction(engine::sequence(
        {engine::spawn({engine::fadeIn(0.5f), engine::scaleTo(0.5f, 1)}), engine::delay(1),
         engine::spawn({engine::fadeOut(1.5f), engine::scaleTo(1.5f, 0.95f)}),
         engine::removeSelf(true)}));
}

void ControlLayer::showUnlockNotices() {
    const float W = visible_.width;
    const float H = visible_.height;
    notice("unlock_tishi", gun_->position(), *this);
    // The two side notices go on the parent when there is one, while the notice at the cannon
    // stays on this layer.
    engine::Node& outer = parent() ? *parent() : *this;
    notice("unlock_tishi1", {W - 100, H - 211}, outer);
    notice("unlock_tishi1", {W - 100, H - 300}, outer);
}

// --- the capture step ---

void ControlLayer::checkCollisioned(int fishIndex, int value) {
    Fish* fish = fishLayer_->fishAt(fishIndex);
    // A fish already caught (or gone off its track) is not caught a second time.
    if (!fish || fish->isGone()) return;
    fish->turnRed();
    fish->countHit();
    if (fish->type() == Fish::kChainPlate) {
        chainCapture(fishIndex, value);
        return;
    }
    const int m = fish->catchMultiplier();
    if (!fish->ifCatch(value)) {
        fish->turnWhiteLater();
        return;
    }
    fish->markCaught();
    payOut(*fish, fishIndex, m, value);
}

void ControlLayer::chainCapture(int fishIndex, int value) {
    fishLayer_->set_spc_fish_info();
    fishLayer_->turn_fish_red();
    const double r = 100 * engine::random01();
    if (StaticFunc::isXinshouTime)
        fishLayer_->setChainProbability(fishLayer_->chainProbability() * 2);
    const float chance = fishLayer_->chainProbability();
    engine::log("tmpGailv : %f , spc_fish_gailv : %f", r, static_cast<double>(chance));
    if (Fish::drawCatches(r, chance)) {
        fishLayer_->dropGoneChainPlates();
        // The sweep pays exactly the plates counted in the chance, from its own list: a tide
        // clearing the screen must not take them. They are won, so they stop where they are and
        // nothing else can catch them: a tide warning speeding every fish off the screen must
        // not carry them away before the sweep reaches them.
        sweep_.clear();
        for (Fish* plate : fishLayer_->liveChainPlates()) {
            plate->setGone(true);
            plate->markCaught();
            sweep_.push_back(engine::share(plate));
        }
        chainFishIndex_ = fishIndex;
        chainValue_ = value;
        schedule([this](float dt) { update_yiwang(dt); }, kChainSweep, kChainSweepKey);
    } else {
        fishLayer_->turn_fish_red_back();
    }
}

void ControlLayer::payOut(Fish& fish, int fishIndex, int m, int value) {
    const int t = fish.type();
    // The position is copied before the fish starts to fade, so burst and coins appear where it
    // was caught.
    const Vec2 at = fish.position();
    if (t == Fish::kPairPlate) {
        addBurst(*this, "panziyuan.plist", at, 0);
        StaticFunc::playSound("music/shuangdiao.");
    }
    random_coin(at, m, value, t == Fish::kTriplePlate, t);
    deathSound(t);
    fish.fadeAway(2.0f);
    if (t == Fish::kPairPlate) fish.setVisible(false);
    if (t == Fish::kTriplePlate) tripleBlast(fish);
    // Ends the lock only if this very fish was locked; a lock on another fish survives.
    releaseLock(fishIndex);
}

void ControlLayer::deathSound(int t) {
    // One draw serves both to decide whether a sound plays and to choose which, so the two are not
    // independent.
    const double r = engine::random01();
    if (t <= 3) return;
    if (t <= 9) {
        if (r < 0.4) StaticFunc::playSound(numbered("music/die", static_cast<int>(r * 5.99 + 1)));
        return;
    }
    if (t <= 19 || t == Fish::kPairPlate) {
        if (r < 0.4) {
            StaticFunc::playSound(numbered("music/qpby_", StaticFunc::bigdie_index));
            // Steps through 1..15 and wraps: 14 % 15 + 1 = 15, then 15 % 15 + 1 = 1.
            StaticFunc::bigdie_index = StaticFunc::bigdie_index % 15 + 1;
        }
        return;
    }
    if (t < 61 || StaticFunc::roomType != Fish::kBossRoom) {
        // The factor 2.99 keeps the number within 1..3 even for a draw of exactly 1: 2.99 + 1 is
        // cut to 3.
        StaticFunc::playSound(numbered("music/boss_die_", static_cast<int>(r * 2.99 + 1)));
        return;
    }
    auto& settings = engine::Settings::get();
    // Types come in pairs here: 61 and 62 both count under boss0_dead_num, 63 and 64 under
    // boss1_dead_num.
    const std::string key = "boss" + std::to_string((t - 61) / 2) + "_dead_num";
    settings.setInt(key, settings.getInt(key, 0) + 1);
    settings.flush();
    if (r < 0.7)
        StaticFunc::playSound(numbered("music/boss_die_", static_cast<int>(r * 2.99 + 1)));
    else
        StaticFunc::playSound(numbered("music/qpby_", static_cast<int>(r * 14.99 + 1)));
}

void ControlLayer::tripleBlast(Fish& fish) {
    engine::Node& host = *payout_->host();
    // Points are converted to the host's space now, since the blasts come later, when the fish may
    // have moved or faded. A missing disc falls back to the fish's own centre.
    const auto scenePoint = [&](int tag) {
        engine::Node* disc = fish.getChildByTag(tag);
        const Vec2 world =
            disc ? disc->convertToWorldSpaceAR({0, 0}) : fish.convertToWorldSpaceAR({0, 0});
        return host.convertToNodeSpace(world);
    };
    const Vec2 left = scenePoint(Fish::kTagLeftDisc);
    const Vec2 right = scenePoint(Fish::kTagRightDisc);
    const Vec2 middle = host.convertToNodeSpace(fish.convertToWorldSpaceAR({0, 0}));
    StaticFunc::playSound(engine::random01() >= 0.5 ? "music/threekilltwo."
                                                    : "music/threekillone.");
    // The left blast is immediate, the middle one follows at 0.3 s and the right one at 0.6 s;
    // only the two delayed ones shake the screen and play the bomb sound.
    addBurst(host, "baozha.plist", left, 0);
    engine::Node* hostPtr = &host;
    const auto blast = [hostPtr](Vec2 at) {
        return engine::call([hostPtr, at] {
            engine::Director::get().events().dispatch("SHAKESELF");
            StaticFunc::playSound("music/bomb.");
            addBurst(*hostPtr, "baozha.plist", at, 0);
        });
    };
    // The sequence runs on the host and not on the fish, so it does not depend on the fish staying
    // in the scene.
    host.runAction(
        engine::sequence({engine::delay(0.3f), blast(middle), engine::delay(0.3f), blast(right)}));
}

void ControlLayer::releaseLock(int fishIndex) {
    if (fishLayer_->lockedFishIndex() != fishIndex) return;
    Fish* fish = fishLayer_->fishAt(fishIndex);
    if (!fish) return;
    // Marker, bullets and index go together: homing bullets left without a lock would hang still,
    // and would then turn to the next fish that is locked.
    fish->eraseZhunxin();
    clearHomingBullets();
    fishLayer_->setLockedFishIndex(-1);
}

// --- payout ---

void ControlLayer::random_coin(Vec2 p, int m, int v, bool big, int type) {
    payout_->random_coin(p, m, v, big, type);
}

void ControlLayer::create_panzi(Vec2 p, int amount, float flight) {
    payout_->create_panzi(p, amount, flight);
}

bool ControlLayer::chainSweeping() const { return isScheduled(kChainSweepKey); }

void ControlLayer::update_yiwang(float) {
    if (sweep_.empty()) {
        unschedule(kChainSweepKey);
        fishLayer_->refillChainPlates();
        return;
    }
    engine::Ptr<Fish> plate = sweep_.front();
    sweep_.erase(sweep_.begin());

    const double r = engine::random01();
    if (r >= 0.5)
        StaticFunc::playSound(numbered("music/qpby_", static_cast<int>(r * 14.99 + 1)));
    else
        StaticFunc::playSound(numbered("music/boss_die_", static_cast<int>(r * 1.99 + 1)));
    const int a = plate->companionA();
    engine::Director::get().events().dispatch("MISSION_ADDNUM", std::to_string(a));
    random_coin(plate->position(), Fish::multiplierOf(a), chainValue_, true, Fish::kChainPlate);

    // A plate the tide already took off the screen is paid without its spin.
    if (!plate->parent()) return;
    const float turn = plate->cursor().forward() ? 1080.f : -1080.f;
    for (engine::Sprite* part : {plate->body(), plate->shadow()})
        if (part) part->runAction(engine::spawn({engine::rotateBy(2, turn), engine::fadeOut(2)}));
    if (engine::Node* fishA = plate->getChildByTag(Fish::kTagA))
        fishA->runAction(
            engine::repeatForever(engine::animate("dfish_animation_" + std::to_string(a))));
    plate->runAction(engine::sequence({engine::delay(2), engine::hide()}));

    const int locked = fishLayer_->lockedFishIndex();
    if (locked == chainFishIndex_ && fishLayer_->fishAt(locked)) releaseLock(locked);
}

void ControlLayer::creditInFlight() {
    if (chainSweeping()) {
        // The chain was won: the plates the sweep has not reached are paid as it would have.
        for (auto& plate : sweep_)
            payout_->owe(Fish::multiplierOf(plate->companionA()) * chainValue_);
        sweep_.clear();
        unschedule(kChainSweepKey);
    }
    payout_->creditInFlight();
}

}  // namespace reef
