// The fishing scene's keys and wheel, as they arrive from the window or a script: the cannon
// level steps within the room and what is unlocked, space fires toward the pointer while held,
// 1 to 4 press the skill buttons, G opens the room's guide, and a panel over the scene keeps
// them all from acting.

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "fishing/control_layer.h"
#include "fishing/fish_guide.h"
#include "fishing/gun.h"
#include "fishing/skill_bar.h"
#include "shell_fixture.h"
#include "shop/shop.h"

namespace reef::test {
namespace {

class FishingKeysTest : public ShellTest {
  protected:
    // Press and release, as the script's `key NAME` does, each on its own frame.
    void key(int code) {
        engine::Director::get().queueKey(code, true);
        frames(1);
        engine::Director::get().queueKey(code, false);
        frames(1);
    }
};

TEST_F(FishingKeysTest, WheelAndPlusMinusStepWithinTheRoomAndWhatIsUnlocked) {
    StaticFunc::setFileData("maxpao.txt", 2);
    HelloWorld& w = enter(0);
    StaticFunc::sceneLowPao = 1;
    StaticFunc::sceneHighPao = 4;
    Gun& gun = *w.controlLayer()->gun();
    ASSERT_EQ(gun.level(), 1);
    struct Step {
        int code, level;
    };
    // Up stops at the highest unlocked level 2, down at the room's lowest 1 (the buttons would
    // wrap round instead).
    for (const Step s :
         {Step{engine::kKeyPlus, 2}, Step{engine::kKeyWheelUp, 2}, Step{engine::kKeyMinus, 1},
          Step{engine::kKeyWheelDown, 1}, Step{engine::kKeyWheelUp, 2}}) {
        key(s.code);
        EXPECT_EQ(gun.level(), s.level) << s.code;
    }
    // Above the room's highest level nothing steps up either.
    StaticFunc::setFileData("maxpao.txt", 15);
    for (int i = 0; i < 5; ++i) key(engine::kKeyPlus);
    EXPECT_EQ(gun.level(), 4);
}

TEST_F(FishingKeysTest, SpaceFiresTowardThePointerWhileHeld) {
    HelloWorld& w = enter(0);
    ControlLayer& control = *w.controlLayer();
    auto& d = engine::Director::get();
    d.setPointer({200, 600});
    d.queueKey(engine::kKeySpace, true);
    seconds(0.5);
    EXPECT_TRUE(control.firing());
    EXPECT_EQ(control.aim(), engine::Vec2(200, 600));
    const auto fired = control.shotsFired();
    EXPECT_GE(fired, 3);  // one shot every 0.12 s
    d.setPointer({900, 500});
    seconds(0.3);
    EXPECT_EQ(control.aim(), engine::Vec2(900, 500));
    d.queueKey(engine::kKeySpace, false);
    frames(1);
    EXPECT_FALSE(control.firing());
    const auto afterRelease = control.shotsFired();
    seconds(0.5);
    EXPECT_EQ(control.shotsFired(), afterRelease);
    EXPECT_GT(afterRelease, fired);
}

TEST_F(FishingKeysTest, DigitsPressTheSkillButtonsAndGOpensTheGuide) {
    enter(0);
    key(engine::kKey1);
    EXPECT_TRUE(StaticFunc::isBFing);
    EXPECT_EQ(StaticFunc::getFileData("nengLiang.txt"), 19);
    // The button is cooling down: a second press does nothing, as a tap on it would not.
    key(engine::kKey1);
    EXPECT_EQ(StaticFunc::getFileData("nengLiang.txt"), 19);
    key(engine::kKey1 + 3);  // the bomb's first use is free of its VIP level
    EXPECT_EQ(StaticFunc::getFileData("nengLiang.txt"), 18);

    key(engine::kKeyG);
    ASSERT_EQ(panels<FishGuide>().size(), 1u);
    EXPECT_EQ(panels<FishGuide>()[0]->room(), 0);
    EXPECT_TRUE(StaticFunc::isPause);  // the fish wait while the guide is open
}

// A gamepad's Start: the side menu folds and comes back, not while a panel is open.
TEST_F(FishingKeysTest, TheMenuKeyFoldsTheSideMenu) {
    HelloWorld& w = enter(0);
    const bool folded = w.menuFolded();
    key(engine::kKeyMenu);
    EXPECT_NE(w.menuFolded(), folded);
    frames(60);
    w.addChild(Shop::create(2), 1000);
    frames(1);
    key(engine::kKeyMenu);
    EXPECT_NE(w.menuFolded(), folded) << "a panel keeps the key from acting";
}

TEST_F(FishingKeysTest, APanelOverTheSceneKeepsTheKeysFromActing) {
    HelloWorld& w = enter(0);
    StaticFunc::sceneLowPao = 1;
    StaticFunc::sceneHighPao = 4;
    w.addChild(Shop::create(2), 1000);
    frames(1);
    auto& d = engine::Director::get();
    d.queueKey(engine::kKeySpace, true);
    frames(30);
    d.queueKey(engine::kKeySpace, false);
    key(engine::kKeyPlus);
    key(engine::kKey1);
    key(engine::kKeyG);
    EXPECT_EQ(w.controlLayer()->shotsFired(), 0);
    EXPECT_EQ(w.controlLayer()->gun()->level(), 1);
    EXPECT_FALSE(StaticFunc::isBFing);
    EXPECT_TRUE(panels<FishGuide>().empty());

    // Held fire stops when a panel opens over it.
    for (auto* shop : panels<Shop>()) shop->removeFromParent(true);
    StaticFunc::isPause = false;
    d.queueKey(engine::kKeySpace, true);
    seconds(0.3);
    ASSERT_TRUE(w.controlLayer()->firing());
    w.addChild(Shop::create(2), 1000);
    frames(2);
    EXPECT_FALSE(w.controlLayer()->firing());
}

}  // namespace
}  // namespace reef::test
