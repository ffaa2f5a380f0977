// The four skills: refusals that cost nothing, first free uses, freeze, missiles, sky-fire and
// the bomb's two passes.

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/res/settings.h"
#include "shell_fixture.h"
#include "shop/gongxi.h"
#include "shop/shop.h"

namespace reef::test {
namespace {

using engine::Director;

// Each test seeds the settings, calls enter() to build the scene, then drives the skill bar
// directly and steps frames to watch the results. The accessors look through world_ on every call,
// so they follow the scene when a test enters more than once.
class SkillTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        StaticFunc::isPause = true;  // the fish layer releases and moves nothing
    }
    SkillBar& bar() { return *world_->skills(); }
    ControlLayer& layer() { return *world_->controlLayer(); }
    // Notices hang on the shooting layer, while the VIP popup hangs on the scene itself. That is
    // why the popup is counted with tagged() and not here.
    int notices() const {
        int n = 0;
        for (const auto& child : world_->controlLayer()->children())
            if (child->tag() == SkillBar::kNoticeTag) ++n;
        return n;
    }
    static int diamonds() { return StaticFunc::getFileData("nengLiang.txt"); }
    // Skills are 1 freeze, 2 rapid fire, 3 sky-fire and 4 bomb. Calling the handler directly
    // bypasses the button, so a disabled button does not stop a use here.
    static void use(SkillBar& b, int skill) {
        switch (skill) {
            case 1:
                b.jineng_call_1();
                break;
            case 2:
                b.jineng_call_2();
                break;
            case 3:
                b.jineng_call_3();
                break;
            default:
                b.jineng_call_4();
                break;
        }
    }
    // 1 marks the first use as taken and 0 leaves it open. Freeze has no such flag.
    static void setFlags(int v) {
        for (const char* f : {"daodan_flag", "tianhuo_flag", "zhadan_flag"})
            engine::Settings::get().setInt(f, v);
    }
};

TEST_F(SkillTest, RefusalsCostNothing) {
    struct Case {
        const char* what;
        int skill;
        int diamonds;
        bool rapid;   // rapid fire runs
        bool frozen;  // freeze runs
        int vip;
        bool popup;  // the VIP popup rather than a notice
    };
    // Each row has one reason to refuse: VIP 10 keeps the level out of the diamond and
    // running-skill cases, 5 diamonds keep the purse out of the others, and the VIP rows sit one
    // level below the skill's minimum.
    const Case cases[] = {
        {"freeze without diamonds", 1, 0, false, false, 10, false},
        {"rapid fire without diamonds", 2, 0, false, false, 10, false},
        {"sky-fire without diamonds", 3, 0, false, false, 10, false},
        {"bomb without diamonds", 4, 0, false, false, 10, false},
        {"freeze during rapid fire", 1, 5, true, false, 10, false},
        {"rapid fire during freeze", 2, 5, false, true, 10, false},
        {"rapid fire below VIP 3", 2, 5, false, false, 2, true},
        {"sky-fire below VIP 2", 3, 5, false, false, 1, true},
        {"bomb below VIP 4", 4, 5, false, false, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setFlags(1);  // the free first uses are taken
        StaticFunc::setFileData("nengLiang.txt", c.diamonds);
        StaticFunc::setFileData("vipLevel.txt", c.vip);
        enter();
        // Set again after enter(), as in the other tests that use a skill, so the pause is in
        // force whatever entering did to it.
        StaticFunc::isPause = true;
        StaticFunc::isJSing = c.rapid;
        StaticFunc::isBFing = c.frozen;
        auto& paid = record("NENGLIANG");
        // Drops anything recorded before the use, so a payment found below can only come from the
        // skill call.
        paid.clear();
        use(bar(), c.skill);
        EXPECT_EQ(diamonds(), c.diamonds);
        EXPECT_TRUE(paid.empty());
        EXPECT_TRUE(bar().button(c.skill)->isEnabled());
        EXPECT_EQ(notices(), c.popup ? 0 : 1);
        EXPECT_EQ(tagged(SkillBar::kVipPopupTag), c.popup ? 1 : 0);
        if (c.popup) {
            // Its OK button opens the VIP pack page of the shop.
            auto* popup = dynamic_cast<Gongxi*>(world_->getChildByTag(SkillBar::kVipPopupTag));
            ASSERT_NE(popup, nullptr);
            // The button is found by type, as the first item of a menu on the popup's background.
            // With several menus the last would win.
            engine::MenuItem* ok = nullptr;
            for (const auto& child : popup->background()->children())
                if (auto* menu = dynamic_cast<engine::Menu*>(child.get()))
                    ok = dynamic_cast<engine::MenuItem*>(menu->children().at(0).get());
            ASSERT_NE(ok, nullptr);
            ok->activate();
            ASSERT_EQ(panels<Shop>().size(), 1u);
            EXPECT_EQ(panels<Shop>()[0]->kind(), 5);
        }
        // A refusal must also leave a skill that is already running as it was.
        EXPECT_EQ(StaticFunc::isJSing, c.rapid);
        EXPECT_EQ(StaticFunc::isBFing, c.frozen);
        EXPECT_FLOAT_EQ(StaticFunc::TH_cdtime, 0);
        EXPECT_TRUE(bar().missiles().empty());
        // Runs past the 0.5 s at which an accepted bomb makes its first pass; no pass may be
        // pending afterwards.
        seconds(0.6);
        EXPECT_FALSE(StaticFunc::isfish_all);
        // The scene and its listeners go before the next case enters a new one. Listeners left
        // behind would answer that case's events as well.
        world_->removeFromParent(true);
        Director::get().events().removeAll();
        StaticFunc::resume();
    }
}

// VIP 1 is below the minimum of all three skills (2, 3 and 4), so only the open flags let these
// uses through. What is free is the level, not the price: each use still takes a diamond, and
// three of them leave 17 of 20.
TEST_F(SkillTest, AVip1PlayerGetsOneFreeUseOfEachVipSkill) {
    setFlags(0);
    StaticFunc::setFileData("vipLevel.txt", 1);
    enter();
    StaticFunc::isPause = true;
    for (int skill : {3, 4, 2}) {
        use(bar(), skill);
        EXPECT_FALSE(bar().button(skill)->isEnabled()) << skill;
    }
    EXPECT_EQ(diamonds(), 17);
    auto& s = engine::Settings::get();
    EXPECT_EQ(s.getInt("daodan_flag"), 1);
    EXPECT_EQ(s.getInt("tianhuo_flag"), 1);
    EXPECT_EQ(s.getInt("zhadan_flag"), 1);
    // The flags are now 1, so the same calls end in three popups and the diamonds stay at 17.
    for (int skill : {2, 3, 4}) use(bar(), skill);
    EXPECT_EQ(diamonds(), 17);
    EXPECT_EQ(tagged(SkillBar::kVipPopupTag), 3);
}

TEST_F(SkillTest, FreezeHoldsTheSceneForItsRunTime) {
    enter();
    StaticFunc::isPause = true;
    const double D = SkillBar::runTime(1);  // 2.0 + 3 + 0.5
    EXPECT_DOUBLE_EQ(D, 5.5);
    bar().jineng_call_1();
    seconds(0.1);  // the diamond is paid through the scene
    EXPECT_EQ(diamonds(), 19);
    EXPECT_EQ(world_->diamondLabel()->string(), "19");
    EXPECT_TRUE(StaticFunc::isBFing);
    // The shorter interval belongs to the freeze and has to be given back when it ends, as checked
    // below.
    EXPECT_FLOAT_EQ(layer().fireInterval(), 0.08f);
    EXPECT_FALSE(bar().button(1)->isEnabled());
    EXPECT_NE(bar().button(1)->getChildByTag(SkillBar::kCooldownTag), nullptr);
    // 0.1 + 5.3 = 5.4 s is just inside the 5.5 s run, and the 0.2 s after it reaches 5.6 s, just
    // past the end.
    seconds(5.3);
    EXPECT_TRUE(StaticFunc::isBFing);
    seconds(0.2);
    EXPECT_FALSE(StaticFunc::isBFing);
    EXPECT_FLOAT_EQ(layer().fireInterval(), ControlLayer::kFireInterval);
    EXPECT_TRUE(bar().button(1)->isEnabled());
    EXPECT_EQ(bar().button(1)->getChildByTag(SkillBar::kCooldownTag), nullptr);
}

TEST_F(SkillTest, RapidFireAtVip10LaysThirtyMissilesAndLaunchesOneAtATime) {
    setFlags(1);
    StaticFunc::setFileData("vipLevel.txt", 10);
    enter();
    StaticFunc::isPause = true;
    catchAll(false);  // the target survives every hit
    Fish& target = pin(15, {512, 500});
    bar().jineng_call_2();
    const auto& missiles = bar().missiles();
    ASSERT_EQ(missiles.size(), 30u);
    // The row spans the full width: missile 0 stands at x = 0, missile 29 at 1024, about 35.3
    // apart, all at y = 38.4. They start hidden and appear over time.
    for (int i = 0; i < 30; ++i) {
        EXPECT_NEAR(missiles[i]->position().x, i / 29.0 * 1024, 0.01) << i;
        EXPECT_NEAR(missiles[i]->position().y, 0.05 * 768, 0.01) << i;
        EXPECT_FALSE(missiles[i]->isVisible()) << i;
    }
    frames(2);
    EXPECT_TRUE(missiles[15]->isVisible());  // the middle first
    EXPECT_FALSE(missiles[0]->isVisible());
    EXPECT_FALSE(missiles[29]->isVisible());

    // Lock the target the way a touch does.
    Director::get().queueTouch(engine::TouchPhase::Began, 0, target.position());
    // Press and release are queued for the same frame, so the tap sets the lock without leaving a
    // touch held.
    Director::get().queueTouch(engine::TouchPhase::Ended, 0, target.position());
    frames(1);
    ASSERT_NE(layer().fishLayer()->lockedFishIndex(), -1);
    seconds(1.5);
    for (const auto& m : missiles) EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(bar().missileMode());

    // Starting at -100 lets the first launch or shot pass the gap check even at f = 0.
    int lastLaunch = -100, lastShot = -100;
    int launches = 0;
    std::int64_t shots = layer().shotsFired();
    const int start = bar().missileCount();
    for (int f = 0; f < 120; ++f) {
        const int before = bar().missileCount();
        frames(1);
        ASSERT_LE(bar().missileCount() - before, 1);
        if (bar().missileCount() > before) {
            // Six frames of 1/60 s make 0.1 s. Missiles and homing shots keep separate clocks, so
            // one of each may fall in the same frame.
            EXPECT_GE(f - lastLaunch, 6) << "missiles closer than 0.1 s";
            lastLaunch = f;
            ++launches;
        }
        ASSERT_LE(layer().shotsFired() - shots, 1);
        if (layer().shotsFired() > shots) {
            EXPECT_GE(f - lastShot, 6) << "homing shots closer than 0.1 s";
            lastShot = f;
            shots = layer().shotsFired();
        }
    }
    // With a gap of at least 6 frames, 120 frames hold at most 20 launches; 15 leaves room for
    // slower ones.
    EXPECT_GE(launches, 15);
    EXPECT_LE(bar().missileCount(), 30);
    EXPECT_GT(bar().missileCount(), start);

    // More than 3 s of the run are already over, so waiting a whole run time again goes well past
    // its end. The lock, its mark and the homing bullets must go with the skill.
    seconds(SkillBar::runTime(10));
    EXPECT_FALSE(StaticFunc::isJSing);
    EXPECT_TRUE(bar().missiles().empty());
    EXPECT_EQ(layer().fishLayer()->lockedFishIndex(), -1);
    EXPECT_TRUE(layer().homingBullets().empty());
    EXPECT_FALSE(target.hasZhunxin());
}

// Rapid fire locked on a fish that is caught, or swims off the end of its track: the lock goes
// with the fish, and not one more homing shot is fired or charged until the player locks on again.
TEST_F(SkillTest, RapidFireStopsWithTheLockedFishUntilTheNextLock) {
    for (const bool offTrack : {false, true}) {
        SCOPED_TRACE(offTrack ? "off its track" : "caught");
        setFlags(1);
        StaticFunc::setFileData("vipLevel.txt", 10);
        enter();
        StaticFunc::isPause = true;
        catchAll(false);
        // Two seconds of track: 72 movement ticks.
        Fish& target = pin(15, {512, 500}, offTrack ? 72 : 4000);
        bar().jineng_call_2();
        ASSERT_GT(SkillBar::runTime(10), 8.0);
        Director::get().queueTouch(engine::TouchPhase::Began, 0, target.position());
        Director::get().queueTouch(engine::TouchPhase::Ended, 0, target.position());
        frames(1);
        ASSERT_EQ(layer().fishLayer()->lockedFishIndex(), 0);
        seconds(0.5);
        ASSERT_GT(layer().shotsFired(), 0);

        if (offTrack)
            StaticFunc::isPause = false;  // the fish layer moves its fish again
        else
            catchAll(true);  // the next homing hit catches it
        for (int f = 0; f < 300 && !target.isGone(); ++f) frames(1);
        ASSERT_TRUE(target.isGone());
        StaticFunc::isPause = true;
        frames(1);
        const std::int64_t shots = layer().shotsFired();
        const int coins = StaticFunc::getFileData("gameMoney.txt");
        seconds(3);
        EXPECT_EQ(layer().shotsFired(), shots);
        EXPECT_GE(StaticFunc::getFileData("gameMoney.txt"), coins);
        EXPECT_EQ(layer().fishLayer()->lockedFishIndex(), -1);
        EXPECT_TRUE(layer().homingBullets().empty());
        EXPECT_FALSE(target.hasZhunxin());
        ASSERT_TRUE(StaticFunc::isJSing);

        // A new lock fires again.
        catchAll(false);
        Fish& next = pin(16, {300, 400});
        Director::get().queueTouch(engine::TouchPhase::Began, 0, next.position());
        Director::get().queueTouch(engine::TouchPhase::Ended, 0, next.position());
        seconds(0.5);
        EXPECT_GT(layer().shotsFired(), shots);
        world_->removeFromParent(true);
        unpinAll();
    }
}

// Whether the next frame runs a bomb pass.
bool passRuns() {
    // The flag is read before the tick because the pass clears it: set before and clear after
    // means the pass ran in this frame. Each call advances the game by one frame, so callers can
    // count calls as time.
    const bool pending = StaticFunc::isfish_all;
    engine::Director::get().tick(1.0f / 60);
    return pending && !StaticFunc::isfish_all;
}

TEST_F(SkillTest, TheBombsSecondPassCatchesAFishTheFirstMissed) {
    setFlags(1);
    StaticFunc::setFileData("vipLevel.txt", 4);
    enter();
    StaticFunc::isPause = true;
    auto& caught = record("MISSION_ADDNUM");
    catchAll(false);
    Fish& fish = pin(5, {300, 300});
    bar().jineng_call_4();
    int f = 0;
    while (!passRuns()) ASSERT_LT(++f, 120) << "no first pass";
    // The tolerance of 0.05 s is three frames, so the first pass must come after 27 to 33 of them.
    EXPECT_NEAR(f / 60.0, 0.5, 0.05);
    EXPECT_FALSE(fish.isGone());
    // The odds change between the passes, so only the second can catch the fish. f keeps counting
    // from the use, which makes 300 a limit of 5 s in all.
    catchAll(true);
    while (!passRuns()) ASSERT_LT(++f, 300) << "no second pass";
    EXPECT_TRUE(fish.isGone());
    // Exactly one entry, the fish's type, shows that two passes do not count a catch twice.
    EXPECT_EQ(caught, (std::vector<std::string>{"5"}));
}

TEST_F(SkillTest, SkyFireStrikesWhereItBurns) {
    setFlags(1);
    StaticFunc::setFileData("vipLevel.txt", 2);
    enter();
    StaticFunc::isPause = true;
    catchAll(true);
    bar().jineng_call_3();
    EXPECT_FLOAT_EQ(StaticFunc::TH_cdtime, SkillBar::textFloat("jineng_cx_%d", 2));
    int f = 0;
    while (bar().strikePoints().empty()) {
        frames(1);
        ASSERT_LT(++f, 120) << "no strike";
    }
    EXPECT_NEAR(f / 60.0, 0.8, 0.05);
    const engine::Vec2 p = bar().strikePoints().front();
    EXPECT_GE(p.x, 0.15f * 1024);
    EXPECT_LE(p.x, 0.85f * 1024);
    EXPECT_GE(p.y, 0.2f * 768);
    EXPECT_LE(p.y, 0.8f * 768);
    // The strike point is random, so the fish are placed once it is known. The near one is about
    // 212 away on the diagonal and still on screen at the extremes (870.4 + 150 = 1020.4). The far
    // one is 260 away, on the side toward the middle so that it stays on screen too.
    Fish& near = pin(5, {p.x + 150, p.y - 150});
    Fish& far = pin(5, {p.x > 512 ? p.x - 260 : p.x + 260, p.y});
    seconds(0.6);
    EXPECT_TRUE(near.isGone());
    EXPECT_FALSE(far.isGone());
    // The button comes back when the fire picture has burnt out, before the cool-down ends.
    EXPECT_FALSE(bar().button(3)->isEnabled());
    // About 0.8 + 0.6 = 1.4 s have passed since the use, so this waits until 3.2 s: 0.5 + 2.5 for
    // the picture and 0.2 to spare.
    seconds(0.5 + 2.5 + 0.2 - 1.4);
    EXPECT_TRUE(bar().button(3)->isEnabled());
}

TEST_F(SkillTest, ARisenVipLevelMakesItsButtonHop) {
    // Levels 2, 3 and 4 are the minimums of sky-fire, rapid fire and the bomb, and level 5 hops
    // the bomb again. 0 matches no skill, so at levels 0 and 1 all four buttons must stay still.
    const int hops[] = {0, 0, 3, 2, 4, 4};  // skill by VIP level 0..5
    for (int v = 0; v <= 5; ++v) {
        StaticFunc::setFileData("vipLevel.txt", v);
        enter();
        Director::get().events().dispatch("UNLOCKJINENG");
        for (int s = 1; s <= 4; ++s)
            EXPECT_EQ(bar().button(s)->numberOfRunningActions() > 0, s == hops[v])
                << "vip " << v << " skill " << s;
        world_->removeFromParent(true);
        Director::get().events().removeAll();
    }
}

}  // namespace
}  // namespace reef::test
