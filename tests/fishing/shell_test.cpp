// The fishing scene shell: figures, help, tides, panels and the way back to the hall.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/director.h"
#include "engine/res/settings.h"
#include "engine/ui/edit_box.h"
#include "rewards/jiuji1.h"
#include "shell_fixture.h"
#include "shop/promo_code.h"
#include "shop/right_dhm.h"
#include "shop/right_gy.h"
#include "shop/shop.h"

namespace reef::test {
namespace {

using engine::Director;

// Reads the stored record, not the label, so a test can check the two separately.
int coins() { return StaticFunc::getFileData("gameMoney.txt"); }

TEST_F(ShellTest, CoinChangeOfZeroRefreshesTheFiguresAndSendsNothing) {
    HelloWorld& w = enter();
    auto& sent = record("GUN_SENDMONEY");
    // The level is changed behind the scene's back, so the label can show 7 only if the zero
    // change makes the scene read the record again.
    StaticFunc::setFileData("vipLevel.txt", 7);
    Director::get().events().dispatch("REFRASHCOIN", "0");
    EXPECT_EQ(coins(), 100000);
    EXPECT_EQ(w.coinLabel()->string(), "100000");
    EXPECT_EQ(w.vipLabel()->string(), "7");
    EXPECT_TRUE(sent.empty());
}

TEST_F(ShellTest, SpendingStoresTheCoinsAndTellsTheCannon) {
    HelloWorld& w = enter();
    auto& sent = record("GUN_SENDMONEY");
    Director::get().events().dispatch("REFRASHCOIN", "-250");
    // A payload that is no number must change nothing: the coins stay at 99750 and the cannon
    // hears of the first change alone. That message carries the amount spent as a positive figure,
    // 250 for a change of -250.
    Director::get().events().dispatch("REFRASHCOIN", "not a number");
    EXPECT_EQ(coins(), 99750);
    EXPECT_EQ(w.coinLabel()->string(), "99750");
    EXPECT_EQ(sent, (std::vector<std::string>{"250"}));
}

TEST_F(ShellTest, AHugeCreditStopsAtTheLargestFigure) {
    HelloWorld& w = enter();
    // Adding 150000 would give 2147633000, which is 149353 more than a 32-bit int can hold. The
    // sum must stop at 2147483647 instead of wrapping to a negative figure.
    StaticFunc::setFileData("gameMoney.txt", 2147483000);
    Director::get().events().dispatch("REFRASHCOIN", "150000");
    EXPECT_EQ(coins(), 2147483647);
    EXPECT_EQ(w.coinLabel()->string(), "2147483647");
}

TEST_F(ShellTest, NewcomerHelpStartsBelow800AndEndsForGoodAt4000) {
    // The fixture starts with stage 2, where the help is already over, so the stage has to be put
    // back to 0 before the scene is entered.
    StaticFunc::setFileData("first_time.txt", 0);
    StaticFunc::setFileData("gameMoney.txt", 1000);
    enter();
    struct Step {
        const char* change;
        int coins;
        bool help;
        int stage;
    };
    // The rows are cumulative and their order matters: each change applies to the coins left by
    // the row above, as in 1000 - 150 = 850 and then 850 - 100 = 750. The stage moves from 0 to 1
    // to 2, and the last row falls below 800 again to show that stage 2 is final.
    const Step steps[] = {
        {"-150", 850, false, 0},   // not yet below 800
        {"-100", 750, true, 1},    // help granted
        {"3000", 3750, true, 1},   // still under 4000
        {"250", 4000, false, 2},   // ends at 4000
        {"-3900", 100, false, 2},  // never again
    };
    for (const Step& s : steps) {
        Director::get().events().dispatch("REFRASHCOIN", s.change);
        EXPECT_EQ(coins(), s.coins) << s.change;
        EXPECT_EQ(StaticFunc::isXinshouTime, s.help) << s.change;
        EXPECT_EQ(StaticFunc::getFileData("first_time.txt"), s.stage) << s.change;
    }
}

TEST_F(ShellTest, LostDiamondsShowAtOnceWonDiamondsWhenTheFlightLands) {
    HelloWorld& w = enter();
    Director::get().events().dispatch("NENGLIANG", "-5");
    EXPECT_EQ(StaticFunc::getFileData("nengLiang.txt"), 15);
    EXPECT_EQ(w.diamondLabel()->string(), "15");

    Director::get().events().dispatch("NENGLIANG", "50");
    EXPECT_EQ(StaticFunc::getFileData("nengLiang.txt"), 65);
    EXPECT_EQ(w.diamondLabel()->string(), "15");
    EXPECT_EQ(tagged(HelloWorld::kDiamondFlightTag), 1);
    seconds(1.9);
    EXPECT_EQ(w.diamondLabel()->string(), "15");
    seconds(0.2);
    EXPECT_EQ(w.diamondLabel()->string(), "65");
    EXPECT_EQ(tagged(HelloWorld::kDiamondFlightTag), 0);

    // Diamonds already on the record (an energy bar, a purchase) fly without a second credit.
    StaticFunc::addFileData("nengLiang.txt", 100, CoinCause::Shop);
    Director::get().events().dispatch("NENGLIANG_SHOW", "100");
    EXPECT_EQ(StaticFunc::getFileData("nengLiang.txt"), 165);
    EXPECT_EQ(tagged(HelloWorld::kDiamondFlightTag), 1);
    seconds(2.1);
    EXPECT_EQ(w.diamondLabel()->string(), "165");
}

TEST_F(ShellTest, OneNoMoneyToastPerMusicPeriod) {
    HelloWorld& w = enter();
    Director::get().events().dispatch("SCENE_NOMONEY");
    // The second event comes while the guard is set, so there is still one toast, and no shop
    // opens on this path.
    Director::get().events().dispatch("SCENE_NOMONEY");
    EXPECT_EQ(tagged(HelloWorld::kToastTag), 1);
    EXPECT_TRUE(panels<Shop>().empty());
    StaticFunc::isPause = true;  // the music counter stands still
    seconds(4);                  // the toast is gone, the guard stays
    StaticFunc::isPause = false;
    EXPECT_EQ(w.musicCounter(), 0);
    EXPECT_EQ(tagged(HelloWorld::kToastTag), 0);
    // The first toast has gone by now, so it is the guard and not a toast still on screen that
    // blocks a new one.
    Director::get().events().dispatch("SCENE_NOMONEY");
    EXPECT_EQ(tagged(HelloWorld::kToastTag), 0);
    // The 51st counted second starts a new tune and clears the guard (ticked here by hand, so
    // that no boss of the fish layer stops the count).
    for (int i = 0; i < 50; ++i) w.sche_bgmusic(1);
    // Fifty counted seconds are not enough; the tick that follows is the one that lets the toast
    // appear again.
    EXPECT_TRUE(w.noMoneyGuard());
    w.sche_bgmusic(1);
    EXPECT_FALSE(w.noMoneyGuard());
    Director::get().events().dispatch("SCENE_NOMONEY");
    EXPECT_EQ(tagged(HelloWorld::kToastTag), 1);
    EXPECT_GE(services_.backups, 1);
}

TEST_F(ShellTest, NoMoneyOpensTheShopOnceBothFreeSkillsAreUsed) {
    struct Case {
        int vipBuyer;
        int kind;
    };
    // The shop opens on a different kind depending on player_vip: 5 when it is 0 and 2 when it is
    // 1. The settings are written before the scene is entered.
    for (const Case c : {Case{0, 5}, Case{1, 2}}) {
        auto& settings = engine::Settings::get();
        settings.setInt("tianhuo_flag", 1);
        settings.setInt("zhadan_flag", 1);
        settings.setInt("player_vip", c.vipBuyer);
        enter();
        Director::get().events().dispatch("SCENE_NOMONEY");
        // A repeated event must not stack a second shop on the first.
        Director::get().events().dispatch("SCENE_NOMONEY");
        EXPECT_EQ(tagged(HelloWorld::kToastTag), 0);
        ASSERT_EQ(panels<Shop>().size(), 1u);
        EXPECT_EQ(panels<Shop>()[0]->kind(), c.kind);
        world_->removeFromParent(true);
        // Clears the listeners between cases, so that the next events reach the new scene and not
        // one already removed.
        Director::get().events().removeAll();
    }
}

TEST_F(ShellTest, EachFishTideMovesTheMapsOnByOne) {
    HelloWorld& w = enter();
    const int first = w.mapNumber();
    for (int tide = 1; tide <= 3; ++tide) {
        Director::get().events().dispatch("YUZHENLAI");
        EXPECT_TRUE(w.wave()->isVisible());
        EXPECT_TRUE(w.tideTitle()->isVisible());
        while (w.tideStep() < 100) frames(1);
        // Step 100 is the end of the sweep, with the next map fully uncovered and the wave within
        // about 20 units of the left edge. The maps change over one step later, which is why the
        // two steps are awaited separately.
        EXPECT_FLOAT_EQ(w.nextMap()->percentage(), 100);
        EXPECT_LT(w.wave()->position().x, 0.02f * 1024);
        while (w.tideStep() < 101) frames(1);
        // Map numbers run from 1 to 3 and wrap. Starting at map 3, the first tide gives (3 + 1 -
        // 1) % 3 + 1 = 1 and the second gives 2, so three tides lead back to the start.
        EXPECT_EQ(w.mapNumber(), (first + tide - 1) % 3 + 1);
        EXPECT_FLOAT_EQ(w.nextMap()->percentage(), 0);
        EXPECT_FALSE(w.wave()->isVisible());
        seconds(5);
        EXPECT_FALSE(w.tideTitle()->isVisible());
    }
    EXPECT_EQ(w.mapNumber(), first);
}

TEST_F(ShellTest, BossComesAndGoes) {
    HelloWorld& w = enter();
    // The test sets the flag itself before sending the event, since the fish layer brings no boss
    // here.
    StaticFunc::isBossing = true;
    Director::get().events().dispatch("BOSSMUSIC");
    EXPECT_TRUE(w.bossOverlay()->isVisible());
    EXPECT_EQ(tagged(HelloWorld::kBossBannerTag), 1);
    const int online = StaticFunc::getFileData("onlinetime.txt");
    seconds(20);  // the music counter stands still while the boss is on, the online time not
    EXPECT_EQ(w.musicCounter(), 0);
    // Online time goes on through a boss fight, one count for each of the 20 seconds, although the
    // music counter has stopped.
    EXPECT_EQ(StaticFunc::getFileData("onlinetime.txt"), online + 20);
    Director::get().events().dispatch("COMMONMUSIC", "2");
    EXPECT_FALSE(StaticFunc::isBossing);
    EXPECT_FALSE(w.bossOverlay()->isVisible());
    // The map must be fully opaque again once the boss has gone, whatever the fight did to it.
    EXPECT_EQ(w.currentMap()->opacity(), 255);
    seconds(2);
    // The counter goes on from 0 as soon as the boss flag is cleared, so two seconds give 2.
    EXPECT_EQ(w.musicCounter(), 2);
}

TEST_F(ShellTest, MissionPanelsByRoom) {
    struct Case {
        int room;
        int unlocked;
        bool mission;
        bool boss;
    };
    const Case cases[] = {
        {90, 3, false, false},  // the boss-challenge room has neither
        {2, 3, true, true},     // the highest unlocked room
        {1, 3, true, false},    // a lower room
        {11, 12, true, false},  // every room open: no boss mission any more
    };
    for (const Case& c : cases) {
        // The unlocked room is stored before entering because the scene decides on its panels when
        // it is built.
        engine::Settings::get().setInt("unlockRoomNum", c.unlocked);
        HelloWorld& w = enter(c.room);
        EXPECT_EQ(w.mission() != nullptr, c.mission) << c.room;
        EXPECT_EQ(w.bossMission() != nullptr, c.boss) << c.room;
        if (w.bossMission()) {
            // With a mission panel present the boss panel takes the lower place, at 768 - 310 =
            // 458.
            EXPECT_FLOAT_EQ(w.bossMission()->position().y, 768 - 310);
        }
        world_->removeFromParent(true);
        Director::get().events().removeAll();
    }
}

TEST_F(ShellTest, TheBossPanelTakesTheTopPlaceWhenTodaysMissionsAreDone) {
    auto& settings = engine::Settings::get();
    // The stored time lies an hour ahead, so the progress written below still belongs to the
    // current round of missions.
    settings.setString("MISION_next_time", std::to_string(Mission::missionNow() + 3600));
    settings.setInt("rw_index.txt", 3);
    for (const char* key : {"rw_num_1.txt", "rw_num_2.txt", "rw_num_3.txt"})
        settings.setInt(key, 60);
    // Overrides two of the values from the loop, leaving 60, 6 and 2 as the three counts.
    settings.setInt("rw_num_2.txt", 6);
    settings.setInt("rw_num_3.txt", 2);
    HelloWorld& w = enter(0);
    EXPECT_EQ(w.mission(), nullptr);
    ASSERT_NE(w.bossMission(), nullptr);
    // With no mission panel above it the boss panel sits at 768 - 120 = 648 from the start,
    // without sliding there.
    EXPECT_FLOAT_EQ(w.bossMission()->position().y, 768 - 120);
}

TEST_F(ShellTest, SideMenuFoldsAndUnfolds) {
    HelloWorld& w = enter();
    const float x0 = w.sideButton(0)->position().x;
    w.rightSetFunc();
    EXPECT_TRUE(w.menuFolded());
    // The button is locked while the menu moves, so a second press cannot start another fold
    // halfway through.
    EXPECT_FALSE(w.settingsButton()->isEnabled());
    seconds(0.8);
    EXPECT_TRUE(w.settingsButton()->isEnabled());
    EXPECT_FALSE(w.sideButton(0)->isVisible());
    // Folded buttons are hidden as well as moved 370 to the right. The position is compared with a
    // small tolerance because it is the result of an animation.
    EXPECT_NEAR(w.sideButton(0)->position().x, x0 + 370, 0.01);
    w.rightAboutFunc();  // unfolds, then opens its panel
    seconds(0.8);
    EXPECT_FALSE(w.menuFolded());
    EXPECT_TRUE(w.sideButton(0)->isVisible());
    EXPECT_NEAR(w.sideButton(0)->position().x, x0, 0.01);
    // A rotation left over from the fold would show here: unfolding has to bring back the angle as
    // well as the place.
    EXPECT_FLOAT_EQ(w.sideButton(0)->rotation(), 0);
    EXPECT_EQ(panels<RightGY>().size(), 1u);
}

TEST_F(ShellTest, TheSoundButtonSwitchesSoundAndFoldsTheMenu) {
    HelloWorld& w = enter();
    ASSERT_TRUE(StaticFunc::canPlayMusic);
    // Keeps the image node from before the press; a different pointer afterwards shows that the
    // button's picture was replaced.
    engine::Node* before = w.sideButton(1)->normalImage();
    w.rightSoundFunc();
    EXPECT_FALSE(StaticFunc::canPlayMusic);
    EXPECT_NE(w.sideButton(1)->normalImage(), before);
    EXPECT_TRUE(w.menuFolded());
    // Lets the fold finish before the button is pressed again. The second press then finds the
    // menu folded, and so opens it.
    seconds(0.8);
    w.rightSoundFunc();
    EXPECT_TRUE(StaticFunc::canPlayMusic);
    EXPECT_FALSE(w.menuFolded());
}

TEST_F(ShellTest, TheSceneShakesAndSettlesBack) {
    HelloWorld& w = enter();
    Director::get().events().dispatch("SHAKESELF");
    float furthest = 0;
    // Each of the 42 frames, 0.7 s in all, is checked against the limit of 7 units on either axis,
    // so a single wild jump fails the test.
    for (int f = 0; f < 42; ++f) {
        frames(1);
        const engine::Vec2 p = w.position();
        EXPECT_LE(std::abs(p.x), 7.0f);
        EXPECT_LE(std::abs(p.y), 7.0f);
        furthest = std::max(furthest, std::abs(p.x) + std::abs(p.y));
    }
    // Without this a scene that never moved would pass the limits above.
    EXPECT_GT(furthest, 0.5f);
    seconds(0.2);
    // The scene has to end exactly at the origin; a remainder would add up from shake to shake.
    EXPECT_FLOAT_EQ(w.position().x, 0);
    EXPECT_FLOAT_EQ(w.position().y, 0);
}

TEST_F(ShellTest, TheBossPanelMovesUpWhenTheDaysMissionsEnd) {
    auto& settings = engine::Settings::get();
    settings.setString("MISION_next_time", std::to_string(Mission::missionNow() + 3600));
    settings.setInt("rw_index.txt", 2);
    settings.setInt("rw_fishkind_1.txt", 3);
    settings.setInt("rw_fishkind_2.txt", 16);
    settings.setInt("rw_fishkind_3.txt", 24);
    // The first mission is one catch short: it wants fish of kind 3 and stands at 59, where 60
    // counts as done. The other two already have their final counts, so a single event ends the
    // day.
    settings.setInt("rw_num_1.txt", 59);
    settings.setInt("rw_num_2.txt", 6);
    settings.setInt("rw_num_3.txt", 2);
    HelloWorld& w = enter(0);
    ASSERT_NE(w.mission(), nullptr);
    ASSERT_NE(w.bossMission(), nullptr);
    Director::get().events().dispatch("MISSION_ADDNUM", "3");
    // The scene still hands out the panel after it has been taken off, so having no parent, not a
    // null pointer, marks its removal.
    EXPECT_EQ(w.mission()->parent(), nullptr);
    EXPECT_EQ(panels<Jiuji1>().size(), 1u);
    seconds(0.6);
    // The boss panel slides up, from 768 - 310 to 768 - 120, so its new place is checked after a
    // wait.
    EXPECT_FLOAT_EQ(w.bossMission()->position().y, 768 - 120);
}

// What leaving left behind, to compare the ways out.
struct Left {
    int hallLoads;
    int backups;
    // Reaches 0 once the scene has stopped listening for coin changes; a listener left behind
    // would act on later events after the visit is over.
    std::size_t coinListeners;
    bool bossing;
    int coins;
    // The defaulted comparison covers each field, so a field added later is compared without
    // further work.
    bool operator==(const Left&) const = default;
};

class ShellLeaveTest : public ShellTest {
  protected:
    Left leave(const std::function<void(HelloWorld&)>& how) {
        HelloWorld& w = enter();
        // The boss flag is raised on purpose, so that a way out which forgets to clear it is
        // caught.
        StaticFunc::isBossing = true;
        // A catch whose coins are still flying.
        w.controlLayer()->random_coin({500, 400}, 4, 100, false, 3);
        frames(2);
        // Backups are counted from here, so any made while entering the room do not blur the
        // result.
        const int backups = services_.backups;
        how(w);
        // Two seconds give queued keys time to be handled and would also reveal a second hall load
        // or a late credit.
        frames(120);
        return {hallLoads_, services_.backups - backups,
                Director::get().events().listenerCount("REFRASHCOIN"), StaticFunc::isBossing,
                coins()};
    }
};

TEST_F(ShellLeaveTest, TheBackKeyLeavesExactlyLikeTheExitButton) {
    const Left byButton = leave([](HelloWorld& w) { w.sideButton(4)->activate(); });
    // One hall load, one backup, no listeners and no boss, and the coins still flying, 4 * 100 =
    // 400, are credited on the way out.
    EXPECT_EQ(byButton, (Left{1, 1, 0, false, 100000 + 400}));
    // Unlike the backups, hall loads are reported as a running total, so the counter must go back
    // to 0 for the second visit to compare equal.
    hallLoads_ = 0;
    StaticFunc::setFileData("gameMoney.txt", 100000);
    // The first visit ended by leaving the room, so the second gets a reset director and a new
    // running scene to enter from.
    Director::get().reset();
    scene_ = engine::Scene::create();
    Director::get().runWithScene(scene_);
    // The key is pressed twice in a row, and the result must still show one hall load and one
    // backup: leaving has to work once however often it is asked for.
    const Left byKey = leave([](HelloWorld&) {
        Director::get().queueKey(engine::kKeyBack, true);
        Director::get().queueKey(engine::kKeyBack, false);
        Director::get().queueKey(engine::kKeyBack, true);
        Director::get().queueKey(engine::kKeyBack, false);
    });
    EXPECT_EQ(byKey, byButton);
}

TEST_F(ShellLeaveTest, OtherKeysStay) {
    const Left stayed = leave([](HelloWorld&) {
        Director::get().queueKey(7, true);
        Director::get().queueKey(7, false);
    });
    EXPECT_EQ(stayed.hallLoads, 0);
    // Listeners that are still registered show that the scene is alive, not merely that the hall
    // was not loaded.
    EXPECT_GT(stayed.coinListeners, 0u);
}

// The node's content on the screen.
engine::Rect onScreen(const engine::Node& n) { return n.nodeToWorld().applyToBox(n.contentSize()); }

TEST_F(ShellTest, TheShortcutColumnKeepsAGapAboveTheSkillButtonsAtEveryShape) {
    engine::Settings::get().setInt("player_vip", 0);
    struct Case {
        float builtAt, shownAt;  // visible heights
    };
    for (const Case c : {Case{768, 768}, Case{640, 640}, Case{576, 576}, Case{439, 439},
                         Case{1365, 1365}, Case{1820, 1820}, Case{768, 439}, Case{439, 768}}) {
        Director::get().setFrameSize(1024, c.builtAt);
        HelloWorld& w = enter();
        Director::get().setFrameSize(1024, c.shownAt);
        const std::string shape =
            std::to_string(int(c.builtAt)) + " -> " + std::to_string(int(c.shownAt));
        const engine::Rect settings = onScreen(*w.settingsButton());
        const engine::Rect skyFire = onScreen(*w.skills()->button(3));
        float above = settings.minY();
        for (std::size_t i = 0; i < 3; ++i) {
            ASSERT_NE(w.shortcut(i), nullptr);
            const engine::Rect item = onScreen(*w.shortcut(i));
            EXPECT_LE(item.maxY(), above + 0.5f) << shape << ", shortcut " << i;
            EXPECT_GE(item.minY(), skyFire.maxY() + 8 - 0.5f) << shape << ", shortcut " << i;
            above = item.minY();
        }
        // Full size wherever it fits.
        if (c.shownAt >= 576) {
            EXPECT_FLOAT_EQ(w.shortcut(0)->scale(), 0.7f) << shape;
        }
        world_->removeFromParent(true);
        Director::get().events().removeAll();
    }
}

TEST_F(ShellTest, ThePurchasedVipPackHidesTheOffers) {
    engine::Settings::get().setInt("player_vip", 0);
    HelloWorld& w = enter();
    ASSERT_EQ(w.nonVipExtras().size(), 4u);
    Director::get().events().dispatch("SCENE_VIP");
    // A purchase during the visit hides the four extras but keeps them in the list, whereas a
    // visit that starts with the pack already bought has an empty list.
    for (const auto& extra : w.nonVipExtras()) EXPECT_FALSE(extra->isVisible());
    engine::Settings::get().setInt("player_vip", 1);
    world_->removeFromParent(true);
    Director::get().events().removeAll();
    EXPECT_TRUE(enter().nonVipExtras().empty());
}

TEST_F(ShellTest, APromoCodeRedeemedHereShowsInTheCoinFigureAtOnce) {
    HelloWorld& w = enter();
    engine::Settings::get().setInt("guanzhuflag", 0);
    w.rightDuihuanFunc();
    auto found = panels<RightDHM>();
    ASSERT_EQ(found.size(), 1u);
    found[0]->editBox()->setText(PromoCode::get());
    found[0]->duihuan();
    // The code is worth 2000 on top of the fixture's 100000. The test sends no coin event of its
    // own, so redeeming has to refresh the label by itself.
    EXPECT_EQ(StaticFunc::getFileData("gameMoney.txt"), 102000);
    EXPECT_EQ(w.coinLabel()->string(), "102000") << "before the next shot";
}

TEST_F(ShellTest, ACompletedStageOpensTheSlot) {
    enter();
    Director::get().events().dispatch("SCENE_LABA");
    ASSERT_EQ(panels<Jiuji1>().size(), 1u);
    // The same panel class also opens when the day's missions end, so the kind is checked as well
    // as the class.
    EXPECT_EQ(panels<Jiuji1>()[0]->kind(), 2);
}

}  // namespace
}  // namespace reef::test
