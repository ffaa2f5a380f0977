/*
 * Shows how many bosses have been caught towards the next room and opens that room when there are
 * enough. init reads the count and the room from the settings, draws the panel and subscribes.
 * Each event then runs changeMisson, which saves the new count and, at the target, saves and loads
 * the next room if there is one, announces the completion and removes the panel. The room is read
 * only once, so one panel serves one room.
 */
#include "fishing/mission_boss.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/analytics.h"
#include "core/game_data.h"
#include "core/name_format.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/res/animation_cache.h"
#include "engine/res/settings.h"
#include "engine/res/sprite_frame_cache.h"
#include "fishing/shell_art.h"
#include "shop/panel_art.h"

namespace reef {

namespace {

engine::Settings& settings() { return engine::Settings::get(); }

// Room 3 with frame 1 gives "boss3 (1).png"; the space and the brackets belong to the name.
std::string bossFrame(int room, int frame) {
    return "boss" + std::to_string(room) + " (" + std::to_string(frame) + ").png";
}

}  // namespace

engine::Ptr<BossMission> BossMission::create() {
    auto mission = engine::make<BossMission>();
    if (!mission->init()) return nullptr;
    return mission;
}

BossMission::~BossMission() { dropListener(); }

void BossMission::cleanup() {
    dropListener();
    Node::cleanup();
}

void BossMission::dropListener() {
    if (listener_) engine::Director::get().events().remove(listener_);
    listener_ = 0;
}

bool BossMission::init() {
    caught_ = settings().getInt("bossNum");
    unlocked_ = settings().getInt("unlockRoomNum");
    panel_ = shop::picture("renwu_boss_bg.png");
    addChild(panel_);
    const engine::Size ps = panel_->contentSize();

    auto boss = shop::picture(bossFrame(unlocked_, 1));
    boss->setPosition(85, 23);
    boss->setRotation(90);
    const engine::Size bs = boss->contentSize();
    // Fits the picture into 50 by 80 without ever enlarging it: 100 by 120 gives 0.5 and 0.67, and
    // the smaller factor keeps both sides inside.
    const float sx = bs.width > 50 ? 50 / bs.width : 1.f;
    const float sy = bs.height > 80 ? 80 / bs.height : 1.f;
    boss->setScale(std::min(sx, sy));
    boss->runAction(
        engine::repeatForever(shellAnimation(formatName("boss_animation_%d", unlocked_))));
    panel_->addChild(boss, 1);

    label_ = engine::DigitLabel::create("", "img/atlas_white.png", 32, 40, '0');
    label_->setAnchorPoint({0.5f, 0.5f});
    label_->setScale(0.4f);
    label_->setPosition(140, ps.height / 2);
    // The target grows by one every three rooms: 1 for rooms 1 to 3, 2 for rooms 4 to 6, and 4 for
    // rooms 10 to 12.
    label_->setString(std::to_string(caught_) + "=" + std::to_string(target()));
    panel_->addChild(label_, 2);

    listener_ = engine::Director::get().events().addListener(
        "BOSSMISSION_ADDNUM", [this](const std::string&) { changeMisson(); }, 1);
    return true;
}

void BossMission::loadBossOfRoom(int room) {
    auto& frames = engine::SpriteFrameCache::get();
    frames.addSheet("boss/boss" + std::to_string(room) + ".plist",
                    "boss/boss" + std::to_string(room) + ".zeq");
    // Room 1 reads its frame count from "fish_63_num", room 12 from "fish_85_num".
    const int count =
        GameData::sharedGameData().intFromKey("fish_" + std::to_string(2 * room + 61) + "_num");
    std::vector<engine::Ptr<engine::SpriteFrame>> list;
    for (int f = 1; f <= count; ++f)
        if (frames.has(bossFrame(room, f))) list.push_back(frames.frame(bossFrame(room, f)));
    // Frames the sheet lacks were skipped above; if none is left, no animation is added under
    // either name.
    if (list.empty()) return;
    auto& animations = engine::AnimationCache::get();
    animations.add(formatName("boss_animation_%d", room),
                   engine::make<engine::Animation>(list, 0.09f));
    animations.add(formatName("dboss_animation_%d", room),
                   engine::make<engine::Animation>(list, 0.01f));
}

void BossMission::changeMisson() {
    // Counts on from the saved number rather than the member, and flushes before the target test,
    // so a catch is kept even when it completes nothing.
    caught_ = settings().getInt("bossNum") + 1;
    settings().setInt("bossNum", caught_);
    settings().flush();
    label_->setString(std::to_string(caught_) + "=" + std::to_string(target()));
    if (caught_ < target()) return;
    Analytics::get().event("boss_mission_suc");
    // With room 12 open there is no further room, so the saved room and count stay, yet the panel
    // still reports and leaves. Otherwise the next room is saved and its boss loaded before the
    // event goes out, so listeners find both ready.
    if (unlocked_ + 1 <= kRooms) {
        settings().setInt("unlockRoomNum", unlocked_ + 1);
        settings().setInt("bossNum", 0);
        settings().flush();
        loadBossOfRoom(unlocked_ + 1);
    }
    // Holds the panel through its own removal, since removeFromParent may drop the last other
    // reference.
    engine::Ptr<BossMission> keep(this);
    dropListener();
    engine::Director::get().events().dispatch("SCENE_BOSSMISSION");
    removeFromParent(true);
}

}  // namespace reef
