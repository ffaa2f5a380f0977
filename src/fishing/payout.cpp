/*
 * Turns a win into flying coins or spinning plates and credits the money as they reach the
 * counter. random_coin picks the small or the big form. Either way open records each amount under
 * an entry number before its animation starts, and on arrival the animation hands that number to
 * land, which credits it once. creditInFlight settles whatever is still open, after which late
 * arrivals find nothing to credit. Positions depend on visible_, so random_coin and create_panzi
 * refresh it first.
 */
#include "fishing/payout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/io/random.h"
#include "engine/res/animation_cache.h"
#include "engine/ui/animate.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/sprite.h"
#include "fishing/fish.h"

namespace reef {

namespace {

using engine::Vec2;

constexpr const char* kGoldFont = "img/atlas_gold.png";
constexpr int kGoldWidth = 36;
constexpr int kGoldHeight = 44;
constexpr float kCoinSpeed = 800;       // units per second of a coin's last flight
constexpr float kPlateSpeed = 600;      // ... of a plate's
constexpr Vec2 kPlateAim{131.4f, -72};  // plate flight time is measured to (131.4, H - 72)
// The count makes 69 pauses of 0.04 s, 2.76 s in all, so it is over before the figure flies off at
// 4.3 s (0.3 s of growth, then two swings of 2 s).
constexpr int kCountSteps = 70;
constexpr float kCountStep = 0.04f;
// Multipliers with their own plate layouts and banners.
constexpr int kLayoutOne = 120;
constexpr int kLayoutTwo = 150;
constexpr int kLayoutFour = 300;
constexpr int kFirstOrdinaryRoomAboveBoss = 12;  // rooms 0..12 draw the boss multiplier

engine::Ptr<engine::DigitLabel> goldLabel(const std::string& text) {
    return engine::DigitLabel::create(text, kGoldFont, kGoldWidth, kGoldHeight, '0');
}

engine::Ptr<engine::Action> spinForever(const char* animation) {
    return engine::repeatForever(engine::animate(animation));
}

// Plate k of n plates sharing `amount`: the shares differ by at most one and add up to it exactly.
int plateShare(int amount, int k, int n) {
    // Neighbouring plates share a cut, so rounding loses nothing: 10 on 4 plates is cut at 0, 2,
    // 5, 7 and 10, giving 2, 3, 2 and 3. The 64-bit product keeps a large amount times j from
    // overflowing.
    const auto cut = [amount, n](int j) {
        return static_cast<int>(static_cast<std::int64_t>(amount) * j / n);
    };
    return cut(k + 1) - cut(k);
}

// Only sends the event and stores nothing itself, which is why creditInFlight first checks that
// somebody listens.
void credit(int amount, CoinCause cause) {
    engine::Director::get().events().dispatch("REFRASHCOIN", coinPayload(amount, cause));
}

}  // namespace

// Values below 1 match no range and get the largest size, just like those from 5000 up.
float Payout::coinScale(int v) {
    if (v >= 1 && v <= 29) return 0.4f;
    if (v >= 30 && v <= 99) return 0.45f;
    if (v >= 100 && v <= 499) return 0.5f;
    if (v >= 500 && v <= 4999) return 0.55f;
    return 0.6f;
}

// Places coin i of m, with e as the spacing. If the row fits into W it lies around p: with e = 40
// and m = 4 the offsets are -60, -20, 20 and 60. Otherwise rows start at the left edge and stack
// downwards: with W = 960, e = 40 and m = 30 a row holds 24, so coin 24 opens the second row at x
// = 20, 40 below p.y.
Vec2 Payout::coinSpot(Vec2 p, int i, int m, float e, float W) {
    if (e * static_cast<float>(m) < W)
        return {p.x + e * (static_cast<float>(i - m / 2) + 0.5f), p.y};
    // At least one per row, because perRow divides below and a spacing wider than the view would
    // make it 0.
    const int perRow = std::max(1, static_cast<int>(std::floor(W / e)));
    return {e * (static_cast<float>(i % perRow) + 0.5f), p.y - e * static_cast<float>(i / perRow)};
}

engine::Ptr<Payout> Payout::create(engine::Node* host) {
    return engine::Ptr<Payout>(new Payout(host));
}

Vec2 Payout::counter() const { return {kCounterOffset.x, visible_.height + kCounterOffset.y}; }

std::int64_t Payout::pendingCredit() const {
    std::int64_t sum = 0;
    for (const auto& [entry, amount] : open_) sum += amount;
    return sum;
}

// The amount counts as awarded from here on, though it is credited only through land or
// creditInFlight. Each entry needs both its amount and its cause, which takeCause collects later.
int Payout::open(int amount, CoinCause cause) {
    const int entry = nextEntry_++;
    open_.emplace(entry, amount);
    causes_.emplace(entry, cause);
    awarded_ += amount;
    return entry;
}

void Payout::land(int entry) {
    auto it = open_.find(entry);
    // An entry that is gone was already settled by creditInFlight, so a coin still flying must not
    // pay again.
    if (it == open_.end()) return;
    const int amount = it->second;
    // Erased before the event goes out, so a listener that causes another settlement cannot credit
    // this entry twice.
    open_.erase(it);
    credited_ += amount;
    credit(amount, takeCause(entry));
}

void Payout::creditInFlight() {
    std::map<int, int> due;
    // Emptying open_ first means that landings during or after the loop find no entry. Without a
    // listener the event would be lost, so the amount then goes straight into the saved money.
    due.swap(open_);
    const bool heard = engine::Director::get().events().listenerCount("REFRASHCOIN") > 0;
    for (const auto& [entry, amount] : due) {
        credited_ += amount;
        const CoinCause cause = takeCause(entry);
        if (heard)
            credit(amount, cause);
        else
            StaticFunc::addFileData("gameMoney.txt", amount, cause);
    }
}

CoinCause Payout::takeCause(int entry) {
    const auto it = causes_.find(entry);
    // An entry without a recorded cause is treated as a capture; a known cause is removed as it is
    // handed out.
    if (it == causes_.end()) return CoinCause::Capture;
    const CoinCause cause = it->second;
    causes_.erase(it);
    return cause;
}

void Payout::random_coin(Vec2 p, int m, int v, bool big, int type) {
    visible_ = engine::Director::get().visibleSize();
    coinMultiplier_ = m;
    coinValue_ = v;
    // A small multiplier still gets the big form when big is set. The fish type matters only
    // there.
    if (m < kBigMultiplier && !big)
        smallPayout(p, m, v);
    else
        bigPayout(p, m, v, type);
}

void Payout::smallPayout(Vec2 p, int m, int v) {
    const float W = visible_.width;
    auto label = goldLabel(">0");
    label->setPosition(p + Vec2{40, -20});
    label->setScale(0.5f);
    host_->addChild(label, 101);
    label->runAction(engine::spawn(
        {engine::jumpTo(0.4f, p + Vec2{40, -40}, 30, 1), engine::scaleTo(0.4f, 0.75f)}));

    const float s = coinScale(v);
    const float g = m < 10 ? kStaggerFew : kStaggerMany;
    // Spacing follows the coin size: a scale of 0.5 puts the coins 40 apart.
    const float e = 80 * s;
    const Vec2 target = counter();
    engine::Ptr<Payout> self(this);

    for (int i = 0; i < m; ++i) {
        const Vec2 at = coinSpot(p, i, m, e, W);
        const float flight = at.distance(target) / kCoinSpeed;
        // Opened before the coin's delay starts, so the whole win of m * v is on the books at once
        // and creditInFlight also covers coins that have not appeared yet.
        const int entry = open(v);

        auto coin = engine::Sprite::createWithFrame("jinbi_1.png");
        coin->setPosition(at);
        coin->setScale(0.001f);
        host_->addChild(coin, 100);
        coin->runAction(spinForever("jinbi_zhuan"));
        // The label counts up as each coin pops out: three coins of 10 show >10, >20 and >30. The
        // callback runs on the coin, not on the label, so it holds its own reference to the label.
        auto grow = engine::sequence({engine::scaleTo(0.2f, s / 2), engine::call([label, i, v] {
                                          label->setString(">" + std::to_string((i + 1) * v));
                                          if (i % 5 == 0)
                                              StaticFunc::playSound("music/coin_huode.");
                                      }),
                                      engine::scaleTo(0.2f, s), engine::scaleTo(0.4f, s - 0.05f)});
        // The two staggered waits add up to g * m for every coin, so after 0.8 s of growing and
        // 0.5 s of bouncing all of them leave together at g * m + 1.3 s. Only the distance then
        // spreads their arrival. The growth steps of 0.2, 0.2 and 0.4 s match the 0.8 s jump.
        coin->runAction(engine::sequence(
            {engine::delay(g * static_cast<float>(i)),
             engine::spawn({grow, engine::jumpBy(0.8f, {0, 0}, 120, 1)}),
             engine::jumpBy(0.5f, {0, 0}, 5, 3), engine::delay(g * static_cast<float>(m - i)),
             engine::spawn({engine::jumpTo(flight, target, 100, 1), engine::scaleTo(flight, 0.3f)}),
             engine::call([self, entry, i] {
                 if (i % 7 == 0)
                     StaticFunc::playSound("music/coin.");
                 else if (i % 7 == 3)
                     StaticFunc::playSound("music/coin1.");
                 else if (i % 7 == 6)
                     StaticFunc::playSound("music/coin3.");
                 // The captured reference keeps this object alive until the coin has landed.
                 self->land(entry);
                 self->flash();
             }),
             engine::removeSelf(true)}));
    }
    // Starts to rise 0.2 s after the coins set off, when the full sum has long been shown.
    label->runAction(
        engine::sequence({engine::delay(static_cast<float>(m) * g + 1.5f),
                          engine::spawn({engine::moveBy(1, {0, 150}), engine::fadeOut(1)}),
                          engine::delay(1), engine::removeSelf(true)}));
}

void Payout::bigPayout(Vec2 p, int m, int v, int type) {
    const float W = visible_.width;
    const float H = visible_.height;
    // Only coinMultiplier_ is replaced here; m stays as passed and still selects the four-plate
    // layout below. The boss room takes a fixed multiplier, rooms 0 to 12 draw one, and other
    // rooms keep m.
    if (m == kLayoutFour) {
        if (StaticFunc::roomType == Fish::kBossRoom) {
            coinMultiplier_ = kFirstBossMultiplier;
        } else if (StaticFunc::roomType >= 0 &&
                   StaticFunc::roomType <= kFirstOrdinaryRoomAboveBoss) {
            // The added 0.999 lets the floor reach the top value: a span of 2 gives offsets from 0
            // to just under 3, so 0, 1 or 2.
            coinMultiplier_ = static_cast<int>(
                std::floor(engine::random01() * (kBossHigh - kBossLow + 0.999) + kBossLow));
            // The first such win in these rooms is fixed instead of drawn, and the saved flag
            // makes that happen once.
            if (StaticFunc::getFileData("first_boss_time.txt") == 0) {
                StaticFunc::setFileData("first_boss_time.txt", 1);
                coinMultiplier_ = kFirstBossMultiplier;
            }
        }
    }
    const int amount = coinMultiplier_ * v;
    // Keeps plate and burst 80 away from the edges. std::clamp needs its lower bound no higher
    // than its upper one, so the view must measure at least 160 each way.
    p.x = std::clamp(p.x, 80.f, W - 80);
    p.y = std::clamp(p.y, 80.f, H - 80);
    // With H = 640 a catch at (731.4, 568) is 600 from the aim and flies for 1 s. The time is
    // taken from p even where the layout puts the plates elsewhere, so all plates of one win fly
    // equally long.
    const float flight = p.distance({kPlateAim.x, H + kPlateAim.y}) / kPlateSpeed;

    engine::Director::get().events().dispatch("SHAKESELF");
    StaticFunc::playSound("music/bomb.");

    if (m == kLayoutOne) {
        StaticFunc::playSound("music/sfx_slot_rolling.");
        const Vec2 at{W / 2, 0.35f * H};
        create_panzi(at, amount, flight);
        particle("bossdie.plist", at, 1000);
        banner("boss_lihai.png", {W / 2, 0.6f * H}, 0.01f, 1000);
    } else if (m == kLayoutTwo) {
        StaticFunc::playSound("music/sfx_slot_rolling.");
        const Vec2 spots[] = {{W / 2 - 250, H / 2 - 0.15f * H}, {W / 2 + 250, H / 2 - 0.15f * H}};
        // The second plate follows half a second after the first, and plateShare makes the two add
        // up to amount.
        for (int k = 0; k < 2; ++k)
            platesLater(0.5f * static_cast<float>(k), spots[k], plateShare(amount, k, 2), flight,
                        "bossdie0.plist");
        banner("boss_zuanfanle.png", {W / 2, 0.6f * H}, 0.01f, 1000);
    } else if (m == kLayoutFour) {
        StaticFunc::playSound("music/sfx_slot_rolling.");
        const Vec2 mid{W / 2, H / 2};
        const Vec2 spots[] = {mid + Vec2{-330, 140}, mid + Vec2{330, 140}, mid + Vec2{-330, -140},
                              mid + Vec2{330, -140}};
        // The plates appear at 0, 0.5, 1 and 1.5 s, one in each quarter around the middle.
        for (int k = 0; k < 4; ++k)
            platesLater(0.5f * static_cast<float>(k), spots[k], plateShare(amount, k, 4), flight,
                        "bossdie2.plist");
        banner("boss_baoji.png", mid, 4.0f, 999);
    } else {
        create_panzi(p, amount, flight);
        // This type gets its plate but no burst.
        if (type == Fish::kTriplePlate) return;
        if (type >= 21 && type <= 23)
            particle("baozha.plist", p, 0);
        else
            particle("bossdie.plist", p, 999);
    }
}

void Payout::platesLater(float delay, Vec2 p, int amount, float flight, const char* file) {
    // Opened before the wait, so a plate that is not yet on screen already counts as pending and
    // creditInFlight can settle it.
    const int entry = open(amount, CoinCause::Plate);
    if (delay <= 0) {
        plate(p, amount, flight, entry);
        particle(file, p, 1000);
        return;
    }
    engine::Ptr<Payout> self(this);
    // The wait runs on the host because the plate's own nodes do not exist yet.
    host_->runAction(engine::sequence(
        {engine::delay(delay), engine::call([self, p, amount, flight, entry, file] {
             self->plate(p, amount, flight, entry);
             self->particle(file, p, 1000);
         })}));
}

void Payout::create_panzi(Vec2 p, int amount, float flight) {
    visible_ = engine::Director::get().visibleSize();
    plate(p, amount, flight, open(amount, CoinCause::Plate));
}

// Expects an entry that is already open; opening another here would award the amount twice. The
// disc stays in place and fades at 4.3 s, just as the separate figure leaves for the counter.
void Payout::plate(Vec2 p, int amount, float flight, int entry) {
    auto disc = engine::Sprite::createWithFrame("boss_jl_bg.png");
    disc->setPosition(p);
    disc->setScale(0.01f);
    host_->addChild(disc, 1000);
    disc->runAction(engine::sequence(
        {engine::scaleTo(0.3f, 1),
         engine::repeat(engine::sequence({engine::rotateBy(0.5f, 90), engine::rotateBy(1, -180),
                                          engine::rotateBy(0.5f, 90)}),
                        2),
         engine::fadeOut(0.2f), engine::removeSelf(true)}));

    auto figure = goldLabel("0");
    figure->setAnchorPoint({0.5f, 0.5f});
    figure->setPosition(p);
    figure->setScale(0.01f);
    host_->addChild(figure, 1000);

    std::vector<engine::Ptr<engine::Action>> counting;
    const float step = static_cast<float>(amount) / kCountSteps;
    engine::DigitLabel* shown = figure.get();  // the counting runs on the figure itself
    for (int i = 0; i < kCountSteps; ++i) {
        if (i > 0) counting.push_back(engine::delay(kCountStep));
        // The last step sets the amount itself, since 69 of 70 steps would stop short and floats
        // may round: 700 shows 0, 10, 20 and so on to 680, then 700.
        const int value =
            i == kCountSteps - 1 ? amount : static_cast<int>(static_cast<float>(i) * step);
        counting.push_back(
            engine::call([shown, value] { shown->setString(std::to_string(value)); }));
    }
    figure->runAction(engine::sequence(std::move(counting)));

    engine::Ptr<Payout> self(this);
    const Vec2 target = counter();
    // Runs alongside the counting on the same node. The swings of -20, 40 and -20 cancel out, so
    // the figure is upright when it takes off.
    figure->runAction(engine::sequence(
        {engine::scaleTo(0.3f, 1),
         engine::repeat(engine::sequence({engine::rotateBy(0.5f, -20), engine::rotateBy(1, 40),
                                          engine::rotateBy(0.5f, -20)}),
                        2),
         engine::spawn({engine::jumpTo(flight, target, 100, 1), engine::scaleTo(flight, 0.2f)}),
         engine::call([self, entry, amount] {
             StaticFunc::playSound("music/coin_huode.");
             self->land(entry);
             const float H = self->visible_.height;
             auto won = goldLabel(">" + std::to_string(amount));
             won->setAnchorPoint({0.5f, 0.5f});
             won->setPosition(234, H - 60);
             won->setScale(0.35f);
             self->host_->addChild(won, 101);
             won->runAction(engine::sequence(
                 {engine::delay(1), engine::spawn({engine::moveBy(2, {0, 50}), engine::fadeOut(2)}),
                  engine::removeSelf(true)}));
             self->flash();
         }),
         engine::removeSelf(true)}));
}

void Payout::particle(const char* file, Vec2 p, int z) {
    auto burst = engine::ParticleSystem::create(file);
    burst->setPosition(p);
    // No pointer to the burst is kept, so it has to remove itself when it finishes.
    burst->setAutoRemoveOnFinish(true);
    host_->addChild(burst, z);
}

void Payout::banner(const char* frame, Vec2 p, float scale, int z) {
    auto sprite = engine::Sprite::createWithFrame(frame);
    sprite->setPosition(p);
    sprite->setScale(scale);
    host_->addChild(sprite, z);
    const std::string name = frame;
    // This picture starts oversized and slams down to 0.8, sending a second shake after the one
    // from bigPayout. The other banners start tiny, pop up and end by growing to 3 while they
    // fade.
    if (name == "boss_baoji.png") {
        sprite->runAction(
            engine::sequence({engine::scaleTo(0.35f, 0.8f), engine::call([] {
                                  StaticFunc::playSound("music/zhadan.");
                                  engine::Director::get().events().dispatch("SHAKESELF");
                              }),
                              engine::scaleTo(0.35f, 1.0f), engine::blink(3, 9), engine::delay(1),
                              engine::scaleTo(0.35f, 0.01f), engine::removeSelf(true)}));
        return;
    }
    const bool lihai = name == "boss_lihai.png";
    sprite->runAction(engine::sequence(
        {engine::scaleTo(0.35f, 1.1f), engine::scaleTo(0.35f, 1.0f),
         lihai ? engine::blink(1, 2) : engine::blink(2, 5), engine::delay(lihai ? 3.f : 2.f),
         engine::spawn({engine::scaleTo(0.35f, 3), engine::fadeOut(0.35f)}),
         engine::removeSelf(true)}));
}

void Payout::flash() {
    auto shine = engine::Sprite::createWithFrame("bar_coin11.png");
    shine->setPosition(counter());
    shine->setScale(0.4f);
    host_->addChild(shine);
    shine->runAction(
        engine::sequence({engine::spawn({engine::scaleTo(0.2f, 1.3f), engine::fadeOut(0.2f)}),
                          engine::removeSelf(true)}));
}

}  // namespace reef
