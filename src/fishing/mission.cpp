#include "fishing/mission.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/analytics.h"
#include "core/name_format.h"
#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/io/clock.h"
#include "engine/io/random.h"
#include "engine/res/settings.h"
#include "fishing/shell_art.h"
#include "rewards/jiuji1.h"
#include "rewards/reward_clock.h"
#include "shop/panel_art.h"

namespace reef {

namespace {

constexpr const char* kStageKey = "rw_index.txt";
constexpr const char* kNextDayKey = "MISION_next_time";
// The device clock when the boundary last moved on.
constexpr const char* kNextDayClockKey = "MISION_next_clock";
constexpr std::array<const char*, 3> kCountKeys = {"rw_num_1.txt", "rw_num_2.txt", "rw_num_3.txt"};
constexpr std::array<const char*, 3> kKindKeys = {"rw_fishkind_1.txt", "rw_fishkind_2.txt",
                                                  "rw_fishkind_3.txt"};
constexpr std::array<engine::Vec2, 3> kRows = {{{75, 162}, {75, 117}, {75, 74}}};
constexpr std::array<float, 3> kLabelScale = {0.36f, 0.4f, 0.4f};
constexpr float kLabelX = 130;

// A random 31-bit integer over 2^31: uniform in [0, 1).
double fraction() { return static_cast<double>(engine::rand48()) / 2147483648.0; }

engine::Settings& settings() { return engine::Settings::get(); }

// A moment kept as decimal text (seconds outgrow an int in 2038); unreadable text reads as 0.
long long storedMoment(const char* key) {
    const std::string text = settings().getString(key, "0");
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for the type also gives 0, which init takes for a boundary long past, so
    // fresh missions begin.
    return ec == std::errc() ? value : 0;
}

}  // namespace

long long Mission::nextDayBoundary(long long now) { return RewardClock::nextMidnight(now); }

long long Mission::missionNow() { return RewardClock::now(); }

engine::Ptr<Mission> Mission::create() {
    auto mission = engine::make<Mission>();
    if (!mission->init()) return nullptr;
    return mission;
}

Mission::~Mission() { dropListener(); }

void Mission::cleanup() {
    dropListener();
    Node::cleanup();
}

// The callback holds a bare this, so it must be removed before the panel dies. The zeroed id turns
// repeated calls from Exit, cleanup and the destructor into no-ops.
void Mission::dropListener() {
    if (listener_) engine::Director::get().events().remove(listener_);
    listener_ = 0;
}

int Mission::target(int i) const {
    // Stage 1 asks for 30, 3 and 1 catches, stage 2 for 60, 6 and 2. The finished stage is 0, and
    // max keeps it from giving targets of zero.
    const int s = std::max(stage_, 1);
    switch (i) {
        case 0:
            return 30 * s;
        case 1:
            return 3 * s;
        default:
            return s;
    }
}

bool Mission::init() {
    StaticFunc::getTime();
    const long long now = missionNow();
    stage_ = settings().getInt(kStageKey, 1);
    long long stored = storedMoment(kNextDayKey);
    // A boundary further ahead than a day begun now could set: begun on a device clock set
    // ahead, that day's missions stand as today's; set by an older version from a server time
    // (in 2100, say), it would hold the missions to one day until then, and a new day begins.
    switch (RewardClock::judge(stored, RewardClock::kDay, storedMoment(kNextDayClockKey), now)) {
        case RewardClock::Mark::Keep:
            break;
        case RewardClock::Mark::ClaimedNow:
            stored = nextDayBoundary(now);
            settings().setString(kNextDayKey, std::to_string(stored));
            break;
        case RewardClock::Mark::Due:
            stored = 0;
            break;
    }
    // The boundary only moves on: a clock set back must not pull it back, or the day's missions
    // (and their slot prizes) would begin again when the clock returns.
    if (nextDayBoundary(now) > stored) {
        settings().setString(kNextDayKey, std::to_string(nextDayBoundary(now)));
        settings().setString(kNextDayClockKey, std::to_string(engine::nowSeconds()));
    }
    settings().flush();

    if (stored < now) {
        stage_ = 1;
        counts_ = {0, 0, 0};
        kinds_[0] = static_cast<int>(fraction() * 6.99);
        kinds_[1] = static_cast<int>(fraction() * 4.99 + 14);
        kinds_[2] = kLittleBoss;
        for (int i = 0; i < 3; ++i) {
            settings().setInt(kCountKeys[i], 0);
            settings().setInt(kKindKeys[i], kinds_[i]);
        }
        settings().setInt(kStageKey, 1);
    } else {
        for (int i = 0; i < 3; ++i) {
            counts_[i] = settings().getInt(kCountKeys[i]);
            kinds_[i] = std::max(settings().getInt(kKindKeys[i]), 0);
        }
    }
    settings().flush();
    // Done for the day: both stages (the stage alone when a lost settings file came back from
    // the coin journal without its counts).
    if (stage_ >= 3 || (counts_[0] >= 60 && counts_[1] >= 6 && counts_[2] >= 2)) return false;
    build();
    return true;
}

void Mission::build() {
    panel_ = shop::picture("renwu_kuang.png");
    panel_->setAnchorPoint({0, 0.5f});
    panel_->setPosition(0, 0);
    addChild(panel_);
    for (int i = 0; i < 3; ++i) {
        showFish(i);
        auto label = engine::DigitLabel::create("", "img/atlas_white.png", 32, 40, '0');
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(kLabelX, kRows[i].y);
        label->setScale(kLabelScale[i]);
        panel_->addChild(label, 2);
        labels_[i] = label;
        showCount(i);
    }
    auto reward = shop::picture("jiangli_slots.png");
    reward->setPosition(115, 30);
    if (reward->contentSize().width > 0) reward->setScale(80 / reward->contentSize().width);
    panel_->addChild(reward, 2);
    // Subscribed last, when the labels that addFishNum writes to exist.
    listener_ = engine::Director::get().events().addListener(
        "MISSION_ADDNUM", [this](const std::string& payload) { addFishNum(payload); }, 1);
}

void Mission::showFish(int i) {
    if (fishes_[i]) fishes_[i]->removeFromParent(true);
    auto fish = shop::picture(formatName("fish_%d_1.png", kinds_[i]));
    fish->setPosition(kRows[i]);
    fish->setRotation(90);
    fish->runAction(
        engine::repeatForever(shellAnimation(formatName("fish_animation_%d", kinds_[i]))));
    const float tall = fish->contentSize().height;
    const float want = i == 2 ? 70.f : 40.f;
    // The first picture is only ever shrunk, while the other two are brought to their height from
    // either side: 80 high gives 0.5 in the first two rows, 20 high gives 2 in the second but
    // stays unscaled in the first.
    const bool fit = i == 0 ? tall > 40 : true;
    if (fit && tall > 0) fish->setScale(want / tall);
    panel_->addChild(fish, 1);
    fishes_[i] = fish;
}

void Mission::showCount(int i) {
    labels_[i]->setString(std::to_string(counts_[i]) + "=" + std::to_string(target(i)));
}

void Mission::addFishNum(const std::string& payload) {
    const int type = payloadNumber(payload);
    int i = -1;
    if (type == kinds_[0])
        i = 0;
    else if (type == kinds_[1])
        i = 1;
    else if (type == kLittleBoss)
        i = 2;
    // Fish outside the three rows are ignored. A full row keeps counting, so it can read 35=30
    // while another is still short.
    if (i < 0) return;
    ++counts_[i];
    settings().setInt(kCountKeys[i], counts_[i]);
    showCount(i);
    // Exit may let go of the panel's last reference in here, so nothing after this call may use a
    // member; the flush works on the global settings.
    if (counts_[i] >= target(i)) checkMissionSuc();
    settings().flush();
}

void Mission::checkMissionSuc() {
    for (int i = 0; i < 3; ++i)
        if (counts_[i] < target(i)) return;
    Analytics::get().event("putong_mission_suc");
    if (stage_ == 1) {
        // Raised before upOn runs, because showCount works out the doubled targets from it.
        stage_ = 2;
        upOn();
    } else if (stage_ == 2) {
        stage_ = 0;
        Exit();
    }
}

void Mission::upOn() {
    // Owed with the stage's mark in the same save: a kill from here on reopens the slot.
    Jiuji1::owe();
    engine::Director::get().events().dispatch("SCENE_LABA");
    settings().setInt(kStageKey, 2);
    kinds_[0] = static_cast<int>(fraction() * 6.99 + 1);
    kinds_[1] = static_cast<int>(fraction() * 4.99 + 15);
    settings().setInt(kKindKeys[0], kinds_[0]);
    settings().setInt(kKindKeys[1], kinds_[1]);
    showFish(0);
    showFish(1);
    // The new pictures both take the height of 40.
    for (int i = 0; i < 2; ++i) {
        const float tall = fishes_[i]->contentSize().height;
        if (tall > 0) fishes_[i]->setScale(40 / tall);
    }
    counts_ = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        settings().setInt(kCountKeys[i], 0);
        showCount(i);
    }
    settings().flush();
}

void Mission::Exit() {
    dropListener();
    engine::Ptr<Mission> keep(this);
    removeFromParent(true);
    Jiuji1::owe();
    engine::Director::get().events().dispatch("SCENE_LABA");
    settings().setInt(kStageKey, 3);
    settings().flush();
}

}  // namespace reef
