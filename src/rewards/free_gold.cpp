#include "rewards/free_gold.h"

#include <algorithm>
#include <cstdio>

#include "core/analytics.h"
#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/io/clock.h"
#include "engine/io/log.h"
#include "engine/io/open_url.h"
#include "engine/res/settings.h"
#include "engine/ui/clipping_node.h"
#include "engine/ui/layer_color.h"
#include "engine/ui/menu.h"
#include "engine/ui/particle_system.h"
#include "rewards/random_fraction.h"
#include "rewards/review_link.h"
#include "rewards/reward_art.h"
#include "shop/gongxi.h"
#include "shop/shop.h"

namespace reef {

namespace {

// The start of the last two-hour period whose chest paid, and the device clock of that claim.
constexpr std::string_view kPaidPeriodKey = "zd_paid_period";
constexpr std::string_view kPaidClockKey = "zd_paid_clock";
// The end of the chests' day (the midnight after the panel opened).
constexpr std::string_view kDayEndKey = "zd_jiangli_time";

// Laid out like a clock face in slot order: slot 0 at the top, 3 at the right, 6 at the bottom and
// 9 at the left. The values are unscaled and need onDial before they are used on the dial.
constexpr engine::Vec2 kChestPositions[FreeGold::kSlots] = {
    {257, 259}, {346, 241}, {435, 222}, {500, 156}, {435, 90}, {346, 68},
    {257, 60},  {168, 68},  {79, 90},   {14, 156},  {79, 222}, {168, 241},
};
constexpr int kArrowBobTag = 7;
constexpr const char* kTabPictures[3] = {"mf_btn_2", "mf_btn_3", "mf_btn_4"};

// The keys count from 1, so slot 0 is stored as zd_jiangli_1; the value 1 means that the chest has
// paid.
std::string flagKey(int slot) { return rewards::named("zd_jiangli_%d", slot + 1); }

bool opened(int slot) { return engine::Settings::get().getInt(flagKey(slot)) == 1; }

std::string twoDigits(int n) {
    // 5 becomes "05" and 12 stays "12".
    char buf[16];
    std::snprintf(buf, sizeof buf, n < 10 ? "0%d" : "%d", n);
    return buf;
}

engine::Vec2 onDial(engine::Vec2 p) { return p * FreeGold::kDialScale; }

// The middle of the chest ring on the dial: the dial is placed so that it sits on the centre of
// the page, where the ring is drawn.
engine::Vec2 ringCentre() {
    // Takes the middle of the box around all chests. x runs from 14 to 500 and y from 60 to 259,
    // so the middle is (257, 159.5) before scaling.
    float x0 = kChestPositions[0].x, x1 = x0, y0 = kChestPositions[0].y, y1 = y0;
    for (const engine::Vec2& p : kChestPositions) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return onDial({(x0 + x1) / 2, (y0 + y1) / 2});
}

}  // namespace

FreeGold::Range FreeGold::chestRange(int vip) {
    // Levels up to 3 share the lowest range, and the default below serves every level from 10 up.
    if (vip <= 3) return {200, 400};
    switch (vip) {
        case 4:
            return {300, 600};
        case 5:
            return {600, 1000};
        case 6:
            return {1000, 2000};
        case 7:
            return {2000, 4000};
        case 8:
            return {4000, 6000};
        case 9:
            return {6000, 8000};
        default:
            return {10000, 20000};
    }
}

engine::Vec2 FreeGold::chestPosition(int slot) { return kChestPositions[slot]; }

// Gives the hour at which the slot begins: slot 4 gives "08:00", slot 11 gives "22:00".
std::string FreeGold::slotLabel(int slot) { return twoDigits(2 * slot) + ":00"; }

bool FreeGold::repairMarks(long long now) {
    auto& settings = engine::Settings::get();
    bool changed = false;
    // A chest day ending further ahead than a panel opened now could set it: the next panel
    // starts today's. Its stamps go with it; the paid period below still shuts a paid chest.
    const long long dayEnd = settings.getInt64(kDayEndKey);
    if (RewardClock::judge(dayEnd, RewardClock::kDay, 0, now) != RewardClock::Mark::Keep) {
        settings.setInt64(kDayEndKey, 0);
        engine::log("free gold: chest day ending at %lld repaired", dayEnd);
        changed = true;
    }
    const long long paid = settings.getInt64(kPaidPeriodKey);
    const auto mark = RewardClock::judge(paid, 0, settings.getInt64(kPaidClockKey), now);
    if (mark != RewardClock::Mark::Keep) {
        const long long repaired =
            mark == RewardClock::Mark::ClaimedNow ? RewardClock::periodStart(now) : 0;
        settings.setInt64(kPaidPeriodKey, repaired);
        engine::log("free gold: paid period %lld repaired to %lld", paid, repaired);
        changed = true;
    }
    return changed;
}

engine::Ptr<FreeGold> FreeGold::create(int) {
    auto panel = engine::make<FreeGold>();
    panel->init();
    return panel;
}

void FreeGold::init() {
    fillVisibleArea();
    addChild(engine::LayerColor::create({0, 0, 0, 150}));

    bg_ = shop::frameBackground(*this);
    shop::popIn(*bg_);
    const engine::Size bs = bg_->contentSize();

    auto frame = shop::frameBorder(*bg_);
    bg_->addChild(frame, 100);
    frame->addChild(shop::titleShine());
    frame->addChild(shop::closeMenu([this] { exit(); }));
    frame->addChild(shop::frameTitle("title_mfjb.png"));
    auto box = rewards::picture("common_tm_kuang.png");
    box->setPosition(490, 220);
    bg_->addChild(box);

    auto tabs = engine::Menu::create();
    for (int t = kChests; t <= kFollow; ++t) {
        const std::string stem = kTabPictures[t - kChests];
        auto item = rewards::button(t == kChests ? stem + "_d.png" : stem + ".png", stem + "_d.png",
                                    "", [this](engine::MenuItem& sender) {
                                        StaticFunc::buttonSound();
                                        select(sender.tag());
                                    });
        item->setTag(t);
        tabs->addItem(item, 0, t);
        tabs_[static_cast<std::size_t>(t - kChests)] = item;
    }
    tabs->alignItemsVertically(20);
    tabs->setPosition(170, bs.height / 2);
    bg_->addChild(tabs);

    const long long now = RewardClock::now();
    clock_ = RewardClock::timeOfDay(now);
    auto& settings = engine::Settings::get();
    if (settings.getInt64(kDayEndKey) < now) {
        settings.setInt64(kDayEndKey, RewardClock::nextMidnight(now));
        for (int i = 0; i < kSlots; ++i) settings.setInt(flagKey(i), 0);
    }
    settings.flush();

    initZD();
    initPL();
    initGZ();

    auto listener = engine::TouchListener::create();
    listener->swallow = true;
    listener->modal = true;
    listener->onBegan = [](const engine::Touch&) { return true; };
    engine::Director::get().touches().addListener(listener, this);
}

void FreeGold::initZD() {
    auto page = rewards::picture("mf_bg.png");
    page->setPosition(490, 270);
    bg_->addChild(page);
    pages_[0] = page;
    const engine::Size ps = page->contentSize();
    const engine::Vec2 centre{ps.width / 2, ps.height / 2};

    auto dialBack = rewards::picture("mf_zd_dbg.png");
    dialBack->setPosition(centre);
    page->addChild(dialBack);
    auto face = rewards::picture("mf_zd_bg.png");
    face->setPosition(centre);
    page->addChild(face);

    // The clipping area sits at the page's centre; the effects are placed from there, the chests
    // and the arrow from the page's corner (the dial node).
    auto stencil = rewards::picture("mf_bg.png");
    auto clip = engine::ClippingNode::create(stencil);
    // The effects and the dial are children of the clipping node, so the page picture used as
    // stencil limits where they show.
    clip->setAlphaThreshold(0);
    clip->setPosition(centre);
    page->addChild(clip, 1);
    auto stars = engine::ParticleSystem::create("mf_xing.plist");
    stars->setPosition(-243, 107);
    clip->addChild(stars);
    auto clouds = engine::ParticleSystem::create("mf_yun.plist");
    clouds->setPosition(266, -116);
    clip->addChild(clouds);
    dial_ = engine::Node::create();
    dial_->setPosition(-ringCentre());
    clip->addChild(dial_, 1);

    auto hint = rewards::picture("mf_zd_tishi.png");
    hint->setPosition(ps.width / 2, -20);
    page->addChild(hint);
    auto hint1 = rewards::picture("mf_zd_tishi1.png");
    hint1->setPosition(ps.width / 2, -40);
    page->addChild(hint1);
    clockLabel_ = engine::DigitLabel::create(returnTimeLabel(), "img/style_num_3.png", 20, 25);
    clockLabel_->setAnchorPoint({0.5f, 0.5f});
    // In the ring's middle, clear of the slot labels above and beside it.
    clockLabel_->setPosition(ps.width / 2, ps.height / 2);
    page->addChild(clockLabel_, 2);

    arrow_ = rewards::picture("mf_zd_jiantou.png");
    dial_->addChild(arrow_, 10);

    // Two hours share a slot: 12:00 to 13:59 both give 6. This has to be set before the loop,
    // because placeMark compares with it.
    slot_ = clock_.hour / 2;
    for (int i = 0; i < kSlots; ++i) {
        const char* stem = isVipChest(i) ? "mf_zd_vipbx" : "mf_zd_ptbx";
        auto item = rewards::button(std::string(stem) + ".png", std::string(stem) + "_d.png",
                                    std::string(stem) + "_h.png",
                                    [this](engine::MenuItem& sender) { lingqu(sender.tag()); });
        // The tag carries the slot number to lingqu.
        item->setTag(i);
        // Neighbours at the ring's ends stand this close; smaller chests keep their touch areas
        // apart.
        item->setScale(kChestScale);
        item->setPosition(onDial(chestPosition(i)));
        dial_->addChild(rewards::menuOf(item));
        chests_[static_cast<std::size_t>(i)] = item;
        // Chests of earlier slots are shut. Later ones stay enabled, so that pressing one brings
        // the notice from lingqu instead of no reaction.
        if (i < slot_) item->setEnabled(false);
        if (i == slot_) {
            // The arrow hangs 50 above the chest. The offset is added before onDial, so it shrinks
            // or grows with the dial.
            arrow_->setPosition(onDial(chestPosition(i) + engine::Vec2{0, 50}));
            if (opened(i))
                item->setEnabled(false);
            else
                bob();
        }
        // Comes after the reset in init, since the mark depends on the stored flag.
        placeMark(i);
    }

    // One tick a second, which updateJishi takes as exactly one second of clock time.
    schedule([this](float dt) { updateJishi(dt); }, 1.0f, engine::kRepeatForever, 0, "updateJishi");
}

// Replaces what is drawn under a chest: a stamp if it has paid, otherwise the hour at which it
// begins. The current chest, if unopened, gets no mark. Calling it again for the same slot is
// fine, as the old mark is removed first.
void FreeGold::placeMark(int slot) {
    // A reference into marks_, so assigning to it updates the stored pointer; null stands for no
    // mark.
    auto& mark = marks_[static_cast<std::size_t>(slot)];
    if (mark) mark->removeFromParent();
    mark = nullptr;
    const engine::Vec2 at = onDial(chestPosition(slot) - engine::Vec2{0, 40});
    if (opened(slot)) {
        auto stamp = rewards::picture("mf_zd_ylq.png");
        stamp->setPosition(at);
        mark = stamp;
    } else if (slot != slot_) {
        auto label = engine::DigitLabel::create(slotLabel(slot), "img/style_num_3.png", 20, 25);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setScale(0.5f);
        label->setPosition(at);
        mark = label;
    }
    if (mark) dial_->addChild(mark, 5);
}

// Moves the arrow 10 up and 10 down again, so it ends each round where it began and does not
// drift. It has to start only when the arrow stands at its chest, because the moves are relative.
void FreeGold::bob() {
    auto forever = engine::repeatForever(engine::sequence({
        engine::moveBy(0.2f, {0, 10}),
        engine::moveBy(0.2f, {0, -10}),
        engine::delay(0.1f),
    }));
    // The tag lets lingqu stop the bobbing without holding a pointer to the action.
    forever->setTag(kArrowBobTag);
    arrow_->runAction(forever);
}

engine::Ptr<engine::Sprite> FreeGold::makePage(const char* description) {
    auto page = rewards::picture("mf_bg.png");
    page->setPosition(490, 270);
    // Pages made here start hidden, since the chest page is open first; select makes them visible.
    page->setVisible(false);
    bg_->addChild(page);
    const engine::Size ps = page->contentSize();
    auto note = rewards::picture(description);
    note->setAnchorPoint({0.5f, 1});
    note->setPosition(ps.width / 2, ps.height);
    page->addChild(note);
    return page;
}

void FreeGold::initPL() {
    auto page = makePage("mf_pl_ms_2.png");
    auto rate = rewards::button("mf_pl_btn.png", "mf_pl_btn_d.png", "mf_pl_btn_h.png",
                                [this](engine::MenuItem&) { review(); });
    rate->setPosition(page->contentSize().width / 2, -50);
    page->addChild(rewards::menuOf(rate), 100);
    pages_[1] = page;
}

void FreeGold::initGZ() {
    auto page = makePage("mf_pl_ms_1.png");
    auto ok = rewards::button("common_queding.png", "common_queding_d.png", "",
                              [this](engine::MenuItem&) { follow(); });
    ok->setPosition(page->contentSize().width / 2, -50);
    page->addChild(rewards::menuOf(ok), 100);
    pages_[2] = page;
}

void FreeGold::review() {
    StaticFunc::buttonSound();
    const std::string& link = ReviewLink::get();
    // Without a link there is nothing to open, so the player gets a notice, and neither the event
    // nor the flag is recorded.
    if (link.empty()) {
        rewards::notice(*this, rewards::text("mf_tishi_0"));
        return;
    }
    Analytics::get().event("pinglun");
    auto& settings = engine::Settings::get();
    if (settings.getInt("deng_flag") == 0) {
        settings.setInt("deng_flag", 1);
        // Saved before the link opens, because the player may leave the game at that point.
        settings.flush();
    }
    engine::openUrl(link);
}

void FreeGold::follow() {
    StaticFunc::buttonSound();
    Analytics::get().event("guanzhu");
    StaticFunc::buy_item(kFollowOperation);
}

void FreeGold::select(int tab) {
    // The tab becomes an array index below, so other values are turned away first.
    if (tab < kChests || tab > kFollow) return;
    for (int t = kChests; t <= kFollow; ++t) {
        const std::size_t k = static_cast<std::size_t>(t - kChests);
        pages_[k]->setVisible(t == tab);
        const std::string stem = kTabPictures[k];
        tabs_[k]->setNormalImage(rewards::picture(t == tab ? stem + "_d.png" : stem + ".png"));
    }
}

void FreeGold::lingqu(int slot) {
    StaticFunc::buttonSound();
    const int vip = StaticFunc::getFileData("vipLevel.txt");
    if (isVipChest(slot) && vip < kVipChestLevel) {
        engine::Node* popup = rewards::notice(*this, rewards::text("mf_tishi_2"), 3);
        engine::Node* pbg = popup ? popup->getChildByTag(Gongxi::kBackgroundTag) : nullptr;
        if (pbg) {
            const engine::Size ps = pbg->contentSize();
            auto ok = rewards::button("common_queding.png", "common_queding_d.png", "",
                                      [this](engine::MenuItem&) {
                                          StaticFunc::buttonSound();
                                          if (auto shop = Shop::create(kVipOfferKind))
                                              addChild(std::move(shop), rewards::kPopupZ);
                                      });
            ok->setPosition(ps.width / 2, ps.height * 0.25f);
            pbg->addChild(rewards::menuOf(ok), 100);
        }
        return;
    }
    // The chest of a two-hour period that already paid (the clock was set back, or forward and
    // back) stays shut: each period pays once whatever the clock says. The period is the panel's
    // own: the day its chests belong to and the slot its clock shows.
    const long long period = engine::Settings::get().getInt64(kDayEndKey) - RewardClock::kDay +
                             RewardClock::kSlot * slot_;
    if (slot != slot_ || period <= engine::Settings::get().getInt64(kPaidPeriodKey)) {
        rewards::notice(*this, rewards::text("mf_tishi_3"));
        return;
    }
    Analytics::get().event(rewards::named("zdjiangli%d", slot));
    const Range range = chestRange(vip);
    int coins = static_cast<int>(randomFraction() * static_cast<float>(range.high - range.low) +
                                 static_cast<float>(range.low));
    if (isVipChest(slot)) coins *= 2;
    rewards::notice(*this, rewards::withNumber(rewards::text("mf_tishi_1"), coins));
    rewards::payoutBurst(*this);
    StaticFunc::playSound("music/shengji.");
    // Paid and marked in one journal entry.
    StaticFunc::addFileData("gameMoney.txt", coins, CoinCause::FreeGold,
                            {{flagKey(slot_), 1},
                             {std::string(kPaidPeriodKey), period},
                             {std::string(kPaidClockKey), engine::nowSeconds()}});
    engine::Director::get().events().dispatch("HALLMONEY");
    chest(slot_)->setEnabled(false);
    arrow_->stopActionByTag(kArrowBobTag);
}

// Carries seconds into minutes and minutes into hours. From 13:59:59 the next tick gives 14:00:00
// and the chest of slot 7 comes up; at 13:00:00 the hour is odd and nothing moves. From 23:59:59
// the hour returns to 0, which also starts a slot.
void FreeGold::updateJishi(float) {
    ++clock_.second;
    if (clock_.second >= 60) {
        clock_.second = 0;
        ++clock_.minute;
        if (clock_.minute >= 60) {
            clock_.minute = 0;
            ++clock_.hour;
            if (clock_.hour >= 24) {
                clock_.hour = 0;
                updateZD();
            } else if (clock_.hour % 2 == 0) {
                updateZD();
            }
        }
    }
    clockLabel_->setString(returnTimeLabel());
}

void FreeGold::updateZD() {
    slot_ = (slot_ + 1) % kSlots;
    arrow_->stopAllActions();
    arrow_->runAction(engine::sequence({
        engine::moveTo(0.5f, onDial(chestPosition(slot_) + engine::Vec2{0, 50})),
        engine::call([this] { bob(); }),
    }));
    if (slot_ != 0) return;
    auto& settings = engine::Settings::get();
    settings.setInt64(kDayEndKey, settings.getInt64(kDayEndKey) + 86400);
    for (int i = 0; i < kSlots; ++i) settings.setInt(flagKey(i), 0);
    settings.flush();
    for (int i = 0; i < kSlots; ++i) {
        chest(i)->setEnabled(true);
        // Yesterday's stamps would claim that the renewed chests are open.
        placeMark(i);
    }
}

// Each part has two digits, so 9 h 5 min 7 s reads "09:05:07" and the label keeps its length.
std::string FreeGold::returnTimeLabel() const {
    return twoDigits(clock_.hour) + ":" + twoDigits(clock_.minute) + ":" + twoDigits(clock_.second);
}

void FreeGold::exit() {
    StaticFunc::buttonSound();
    removeFromParent();
}

}  // namespace reef
