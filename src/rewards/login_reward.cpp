#include "rewards/login_reward.h"

#include <string>

#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/io/clock.h"
#include "engine/io/log.h"
#include "engine/res/settings.h"
#include "engine/ui/animate.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/layer_color.h"
#include "rewards/reward_art.h"
#include "rewards/reward_clock.h"

namespace reef {

namespace {

// The next claim time, and the device clock of the claim that set it.
constexpr std::string_view kNextKey = "prevTime";
constexpr std::string_view kClockKey = "prevTime_clock";

}  // namespace

engine::Ptr<LoginReward> LoginReward::create(int day) {
    // A day outside 1 to kDays gives null instead of a panel, so callers have to check the result.
    if (day < 1 || day > kDays) return nullptr;
    auto panel = engine::make<LoginReward>();
    panel->init(day);
    return panel;
}

int LoginReward::amount(int day, int vip) {
    // Each day adds 200 coins and each VIP level 10% on top: day 3 at VIP 5 gives 600 * 1.5 = 900.
    // Fractions are cut off.
    const float coins = static_cast<float>(day) * 200.0f * (1.0f + static_cast<float>(vip) / 10.0f);
    return static_cast<int>(coins);
}

bool LoginReward::due(long long now) { return now >= engine::Settings::get().getInt64(kNextKey); }

bool LoginReward::repairMark(long long now) {
    auto& settings = engine::Settings::get();
    const long long next = settings.getInt64(kNextKey);
    const auto mark =
        RewardClock::judge(next, RewardClock::kDay, settings.getInt64(kClockKey), now);
    if (mark == RewardClock::Mark::Keep) return false;
    const long long repaired =
        mark == RewardClock::Mark::ClaimedNow ? RewardClock::nextMidnight(now) : 0;
    settings.setInt64(kNextKey, repaired);
    engine::log("login reward: next claim time %lld repaired to %lld (%s)", next, repaired,
                mark == RewardClock::Mark::ClaimedNow ? "claimed on a clock set ahead"
                                                      : "no claim's clock was there");
    return true;
}

void LoginReward::init(int day) {
    day_ = day;
    StaticFunc::nowTime = 0;
    StaticFunc::getTime();

    fillVisibleArea();
    addChild(engine::LayerColor::create({0, 0, 0, 150}));

    bg_ = shop::frameBackground(*this);
    const engine::Size bs = bg_->contentSize();

    auto shade = engine::LayerColor::create({0, 0, 0, 150}, 735, 385);
    shade->setPosition((bs.width - 735) / 2, (bs.height - 385) / 2);
    bg_->addChild(shade, 10);

    auto frame = shop::frameBorder(*bg_);
    bg_->addChild(frame, 100);
    frame->addChild(shop::closeMenu([this] { exit(); }));
    frame->addChild(shop::frameTitle("denglu_title.png"));

    const int vip = StaticFunc::getFileData("vipLevel.txt");
    for (int i = 0; i < kDays; ++i) {
        auto item = rewards::button("denglu_bg.png", "denglu_bg.png", "",
                                    [this](engine::MenuItem& sender) { addYubi(sender); });
        item->setTag(i);
        item->setVisible(false);
        item->setScale(0.01f);
        item->setEnabled(false);
        const float col = static_cast<float>(i % 4);
        if (i <= 3)
            item->setPosition(160 + 155 * col, 300);
        else
            item->setPosition(233 + 155 * col, 140);
        auto group = rewards::menuOf(item);
        const engine::Size cs = item->contentSize();

        auto ribbon = rewards::picture("denglu_tf.png");
        ribbon->setAnchorPoint({0.5f, 1});
        ribbon->setPosition(cs.width / 2, 155);
        item->addChild(ribbon, 10);
        auto coin = rewards::picture("bar_coin11.png");
        coin->setScale(0.4f);
        coin->setAnchorPoint({0, 0.5f});
        coin->setPosition(10, 18);
        ribbon->addChild(coin);
        auto figure = engine::DigitLabel::create(std::to_string(amount(i + 1, vip)),
                                                 "img/atlas_gold.png", 36, 44);
        figure->setAnchorPoint({0.5f, 0.5f});
        figure->setPosition(80, 18);
        figure->setScale(0.45f);
        ribbon->addChild(figure);

        auto coins = rewards::picture(rewards::named("denglu_jb%d.png", i / 2 + 1));
        coins->setPosition(82, 78);
        item->addChild(coins);

        if (i < day - 1) {
            auto stamp = rewards::picture("denglu_ylq.png");
            stamp->setPosition(82, 78);
            item->addChild(stamp);
        } else {
            coin->runAction(engine::repeatForever(
                engine::sequence({engine::animate("jinbi_shan"), engine::delay(3)})));
            if (i > day - 1) {
                auto stamp = rewards::picture("denglu_wlq.png");
                stamp->setPosition(82, 78);
                item->addChild(stamp);
            } else {
                item->setEnabled(true);
            }
        }
        // Today's cell stands above the shade that dims the others.
        bg_->addChild(group, i == day - 1 ? 11 : 0);
        cells_[static_cast<std::size_t>(i)] = item;
        item->runAction(returnAction(i));
    }

    auto listener = engine::TouchListener::create();
    listener->swallow = true;
    listener->modal = true;
    listener->onBegan = [](const engine::Touch&) { return true; };
    engine::Director::get().touches().addListener(listener, this);
}

// The cells pop in one after another, 0.15 seconds apart, so index 2 starts after 0.3 seconds.
// Each overshoots to 1.05 before settling at full size.
engine::Ptr<engine::Action> LoginReward::returnAction(int index) {
    std::vector<engine::Ptr<engine::Action>> steps = {
        engine::delay(0.15f * static_cast<float>(index)),
        engine::show(),
        engine::scaleTo(0.2f, 1.05f),
        engine::call([] { StaticFunc::playSound("music/button2."); }),
        engine::delay(0.1f),
        engine::scaleTo(0.2f, 1.0f),
    };
    if (index == day_ - 1) {
        // Added for today's cell only. The moves 20, -10, 10 and -20 sum to zero, so the cell is
        // back in place after each 1.5-second round however often it repeats.
        steps.push_back(engine::repeat(engine::sequence({
                                           engine::moveBy(0.5f, {0, 20}),
                                           engine::moveBy(0.25f, {0, -10}),
                                           engine::moveBy(0.25f, {0, 10}),
                                           engine::moveBy(0.5f, {0, -20}),
                                       }),
                                       kBobs));
    }
    return engine::sequence(std::move(steps));
}

void LoginReward::addYubi(engine::MenuItem& cell) {
    StaticFunc::buttonSound();
    const long long now = RewardClock::now();
    if (!due(now)) {
        // The server's time came in after the panel opened and says today's reward is taken.
        removeFromParent();
        return;
    }
    if (StaticFunc::cFishdenglu) StaticFunc::setFileData("first_time.txt", 0);

    const long long next = RewardClock::nextMidnight(now);
    const int n = cell.tag() + 1;
    const int coins = amount(n, StaticFunc::getFileData("vipLevel.txt"));
    // The coins and the "claimed" settings travel in one journal entry, so a crash at any
    // moment leaves the reward paid and marked, or neither.
    StaticFunc::addFileData("gameMoney.txt", coins, CoinCause::LoginReward,
                            {{std::string(kNextKey), next},
                             {std::string(kClockKey), engine::nowSeconds()},
                             {"LoginDays", n},
                             {"bossBonus", 0},
                             {"m_bonus_num", 0},
                             {"zuanshiNums", 0}});
    engine::Director::get().events().dispatch("HALLMONEY");

    StaticFunc::playSound("music/shengji.");
    // Keep the panel alive until it is gone: the parent gets the flourish, then we leave it.
    engine::Ptr<engine::Node> self(this);
    if (engine::Node* host = parent()) {
        rewards::payoutBurst(*host);
        rewards::notice(*host, rewards::withNumber(rewards::text("denglu_success"), coins));
    }
    removeFromParent();
}

// Closing writes no settings, so an unclaimed reward remains due.
void LoginReward::exit() {
    StaticFunc::buttonSound();
    removeFromParent();
}

}  // namespace reef
