#include "hall/tiao_zhan.h"

#include <algorithm>
#include <string>

#include "core/analytics.h"
#include "core/scene_flow.h"
#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/res/settings.h"
#include "engine/ui/animate.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/focus_walk.h"
#include "engine/ui/label.h"
#include "engine/ui/layer_color.h"
#include "engine/ui/particle_system.h"
#include "hall/hall_art.h"

namespace reef {

engine::Ptr<TiaoZhan> TiaoZhan::create() {
    auto panel = engine::make<TiaoZhan>();
    panel->init();
    return panel;
}

void TiaoZhan::init() {
    StaticFunc::getBossPara();
    auto& d = engine::Director::get();
    visible_ = d.visibleSize();
    const float w = visible_.width, h = visible_.height;
    fillVisibleArea();

    addChild(engine::LayerColor::create({0, 0, 0, 150}));

    auto bg = hall::picture("common_bottom.png");
    bg->setPosition(w / 2, h / 2 - 20);
    bg->setHeightShare(0.5f);
    bg->setScale(0.1f);
    bg->runAction(engine::sequence({engine::scaleTo(0.2f, 1.05f), engine::scaleTo(0.1f, 1.0f)}));
    addChild(bg);
    const engine::Size bs = bg->contentSize();

    auto frame = hall::picture("common_kuang.png");
    frame->setAnchorPoint({0.5f, 0});
    frame->setPosition(bs.width * 0.5f, 12);
    bg->addChild(frame, 100);
    auto close =
        hall::button("common_exit.png", "common_exit.png", [this](engine::MenuItem&) { exit(); });
    close->setPosition(764, 402);
    close->setName(std::string(engine::FocusWalk::kCloseButton));
    frame->addChild(hall::menuOf(close));
    auto shine = engine::ParticleSystem::create("zm_huang2.plist");
    shine->setPosition(387, 440);
    shine->setAutoRemoveOnFinish(true);
    frame->addChild(shine);
    auto title = hall::picture("tiaozhan_title.png");
    title->setPosition(387, 440);
    frame->addChild(title);

    auto girl = hall::picture("common_meinv.png");
    girl->setAnchorPoint({0, 0});
    girl->setPosition(30, 15);
    bg->addChild(girl, 99);
    box_ = hall::picture("common_tm_kuang.png");
    box_->setPosition(495, 220);
    bg->addChild(box_, 99);

    const int u = engine::Settings::get().getInt("unlockRoomNum");
    for (int i = 0; i < kBosses; ++i) buildCell(i, u);

    const engine::Size gs = box_->contentSize();
    auto go = hall::button("boss_tiaozhan.png", "boss_tiaozhan_d.png",
                           [this](engine::MenuItem&) { tiaozhan(); });
    go->setPosition(gs.width * 0.5f, 58);
    box_->addChild(hall::menuOf(go));
    // Under the button, inside the box: on its bottom edge the frame's border hid it.
    auto hint = engine::Label::create(hall::text("boss_tishi_2"), "Arail", 14);
    hint->setColor({100, 200, 100});
    hint->setPosition(gs.width * 0.5f, 21);
    box_->addChild(hint, 10);

    auto listener = engine::TouchListener::create();
    listener->swallow = true;
    listener->modal = true;
    listener->onBegan = [](const engine::Touch&) { return true; };
    d.touches().addListener(listener, this);
}

void TiaoZhan::buildCell(int i, int unlockedRooms) {
    const int k = i + 1;
    const int n = engine::Settings::get().getInt(hall::named("boss%d_dead_num", k));
    const engine::Size gs = box_->contentSize();

    auto cell = hall::picture("boss_tiaozhan_gezi.png");
    // i / 4 is a whole-number division, so the rows run 3, 2, 1 from the top down, four cells in
    // each. For i = 5 the row is int(2.5) = 2, so y = 215, and column 1 puts x 50 left of the
    // middle.
    const int row = static_cast<int>(3.5f - static_cast<float>(i / 4));
    cell->setPosition(gs.width * 0.5f + (static_cast<float>(i % 4) - 1.5f) * 100,
                      static_cast<float>(row) * 90 + 35);
    box_->addChild(cell);
    const engine::Size cs = cell->contentSize();
    const engine::Vec2 centre{cs.width / 2, cs.height / 2};

    auto plate = hall::picture("boss_tiaozhan_shu.png");
    plate->setPosition(40, 79);
    cell->addChild(plate, 1, kPlateTag);
    auto count = engine::DigitLabel::create(std::to_string(n), "img/boss_num.png", 8, 12);
    count->setAnchorPoint({0.5f, 0.5f});
    count->setPosition(plate->contentSize().width / 2, plate->contentSize().height / 2);
    plate->addChild(count);
    auto cleared = hall::picture("boss_tongguan.png");
    cleared->setPosition(64, 15);
    cleared->setVisible(false);
    cell->addChild(cleared, 1, kClearedTag);

    if (i < unlockedRooms) {
        engine::Ptr<engine::Sprite> boss;
        // Below kCleared kills the boss is shown alive and animated; from there on a still picture
        // and the cleared mark replace it.
        if (n < kCleared) {
            boss = hall::picture(hall::named("boss%d (1).png", k));
            const engine::Size ps = boss->contentSize();
            // The smaller ratio fits the picture into 70 by 70 with its shape kept: 140 by 100
            // gives min(0.5, 0.7) = 0.5. An empty picture is skipped to avoid dividing by zero.
            if (ps.width > 0 && ps.height > 0)
                boss->setScale(std::min(70 / ps.width, 70 / ps.height));
            boss->runAction(
                engine::repeatForever(engine::animate(hall::named("boss_animation_%d", k))));
        } else {
            cleared->setVisible(true);
            boss = hall::picture(hall::named("boss%d_h.png", k));
        }
        boss->setPosition(centre);
        boss->setRotation(k == 9 || k == 12 ? 90 : 45);
        cell->addChild(boss, 0, kBossTag);
    } else {
        // The count plate exists in locked cells too, but stays hidden.
        plate->setVisible(false);
        cell->setColor({150, 150, 150});
        auto shadow = hall::picture("boss1 (1).png");
        shadow->setPosition(centre);
        shadow->setColor({0, 0, 0});
        shadow->setOpacity(150);
        shadow->setScale(0.2f);
        cell->addChild(shadow, 0, kBossTag);
        auto lock = hall::picture("hall_suo1.png");
        lock->setPosition(centre);
        lock->setColor({150, 150, 150});
        cell->addChild(lock, 0, kLockTag);
    }
    cells_.push_back(cell);
}

void TiaoZhan::tiaozhan() {
    StaticFunc::buttonSound();
    // A player short of kEntryCoins is let in once: bossroom_flag is set and saved on that visit,
    // and later attempts get the notice instead. No coins are taken here.
    if (StaticFunc::getFileData("gameMoney.txt") < kEntryCoins) {
        auto& settings = engine::Settings::get();
        if (settings.getInt("bossroom_flag") != 0) {
            hall::notice(*this, "boss_tishi_1");
            return;
        }
        settings.setInt("bossroom_flag", 1);
        settings.flush();
    }
    // Rooms entered from the carousel use 0 to 11, so 90 cannot be mistaken for one of them. The
    // two bounds are fixed here instead of coming from the data table.
    StaticFunc::roomType = 90;
    StaticFunc::sceneLowPao = 1;
    StaticFunc::sceneHighPao = 15;
    // On a refusal the panel stays open and usable, though the room values above are already
    // overwritten.
    if (!SceneFlow::go(Screen::LoadRes)) return;
    removeAllChildren();
    unscheduleAllCallbacks();
    stopAllActions();
    // Clears the whole event bus, unlike the carousel, which drops only the hall's four events.
    engine::Director::get().events().removeAll();
    Analytics::get().event("enter_tiaozhan");
}

void TiaoZhan::exit() {
    StaticFunc::resumeBossPara();
    StaticFunc::buttonSound();
    // Must stay last: leaving the parent may destroy the panel, so no member may be used
    // afterwards.
    removeFromParent();
}

}  // namespace reef
