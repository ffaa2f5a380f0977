// The hall screen: bottom buttons, red dots, pending free-gold payments, the login offer, the
// diamond pickup, the VIP flight and the ways out.
#include "hall/game_hall_layer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/language.h"
#include "engine/io/clock.h"
#include "fruit/sg_scene.h"
#include "hall/hall_fixture.h"
#include "hall/hall_screens.h"
#include "hall/tiao_zhan.h"
#include "hall/unlock_layer.h"
#include "rewards/free_gold.h"
#include "rewards/login_reward.h"
#include "shop/coin_history.h"
#include "shop/ji_neng.h"
#include "shop/right_gg.h"
#include "shop/settings_panel.h"
#include "shop/shop.h"
#include "shop/vip.h"

namespace reef::test {
namespace {

class GameHallTest : public HallTest {
  protected:
    // Whatever the hall reads while it is built, such as player_vip or the coin file, has to be
    // set before this call. An earlier hall stays in the scene until the test removes it.
    GameHallLayer* openHall() {
        hall = GameHallLayer::create();
        scene->addChild(hall);
        ticks(1);
        return hall.get();
    }
    engine::Ptr<GameHallLayer> hall;
};

TEST_F(GameHallTest, BottomButtonsSitCentredForBuyersAndOthers) {
    struct Case {
        int playerVip;
        std::vector<float> xs;  // as fractions of the width
    };
    // Both rows keep a step of 0.13 of the width and are centred on 0.5: five buttons run from
    // 0.24 to 0.76, six from 0.175 to 0.825.
    for (const Case& c : {Case{1, {0.24f, 0.37f, 0.5f, 0.63f, 0.76f}},
                          Case{0, {0.175f, 0.305f, 0.435f, 0.565f, 0.695f, 0.825f}}}) {
        engine::Settings::get().setInt("player_vip", c.playerVip);
        openHall();
        ASSERT_EQ(hall->bottomMenus().size(), c.xs.size());
        for (std::size_t k = 0; k < c.xs.size(); ++k) {
            EXPECT_NEAR(hall->bottomMenus()[k]->positionX(), 1024 * c.xs[k], 0.01f) << k;
            EXPECT_FLOAT_EQ(hall->bottomMenus()[k]->positionY(), 60);
            // Buttons are numbered from 1, while menus and red dots are indexed from 0, so button
            // k + 1 belongs to bottomMenus()[k].
            ASSERT_NE(hall->bottomButton(static_cast<int>(k) + 1), nullptr);
        }
        EXPECT_EQ(hall->bottomButton(6) != nullptr, c.playerVip == 0);
        // The VIP-offer dot only for those who have not bought.
        if (c.playerVip == 0) {
            EXPECT_TRUE(hall->redDots()[5]->isVisible());
        }
        EXPECT_TRUE(hall->redDots()[0]->isVisible());
        EXPECT_TRUE(hall->redDots()[3]->isVisible());
        hall->removeFromParent();
    }
}

TEST_F(GameHallTest, EachBottomButtonOpensItsPanel) {
    // 30000 coins are above both limits of the boss-challenge dot (3000 and 20000), so that dot is
    // lit before button 5 is tapped and its hiding is a real change.
    StaticFunc::setFileData("gameMoney.txt", 30000);
    openHall();
    // The panel of the last tap on top of the hall, with its kind where it has one.
    auto top = [&]() -> std::pair<std::string, int> {
        auto kids = hall->children();
        // Walking from the last child back finds the topmost panel first. Children at other
        // heights belong to the hall itself and are passed over.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if ((*it)->localZOrder() != 1000) continue;
            engine::Node* n = it->get();
            if (auto* shop = dynamic_cast<Shop*>(n)) return {"Shop", shop->kind()};
            if (auto* unlock = dynamic_cast<UnLockLayer*>(n))
                return {"UnLockLayer", unlock->kind()};
            if (dynamic_cast<FreeGold*>(n)) return {"FreeGold", 0};
            if (dynamic_cast<JiNeng*>(n)) return {"JiNeng", 0};
            if (dynamic_cast<TiaoZhan*>(n)) return {"TiaoZhan", 0};
        }
        return {"none", 0};
    };
    // The number is the panel's kind and is compared only for Shop and UnLockLayer. Buttons 4 and
    // 6 both open the shop, so only the kinds 1 and 4 tell them apart.
    const std::pair<std::string, int> expected[] = {{"FreeGold", 0},    {"JiNeng", 0},
                                                    {"UnLockLayer", 1}, {"Shop", 1},
                                                    {"TiaoZhan", 0},    {"Shop", 4}};
    for (int b = 1; b <= 6; ++b) {
        engine::MenuItem* button = hall->bottomButton(b);
        tap(button->convertToWorldSpaceAR({0, 0}));
        const auto got = top();
        EXPECT_EQ(got.first, expected[b - 1].first) << b;
        if (got.first == "Shop" || got.first == "UnLockLayer") {
            EXPECT_EQ(got.second, expected[b - 1].second) << b;
        }
        // Only the dots of buttons 5 and 6 are expected to go out with the tap.
        if (b >= 5) {
            EXPECT_FALSE(hall->redDots()[static_cast<std::size_t>(b - 1)]->isVisible()) << b;
        }
        for (auto& child : hall->children())
            if (child->localZOrder() == 1000 && !dynamic_cast<engine::ParticleSystem*>(child.get()))
                child->removeFromParent();
        // The pause flag is static and outlives a removed panel, so it is cleared before the next
        // button is tapped.
        StaticFunc::isPause = false;
    }
}

TEST_F(GameHallTest, FruitButtonOpensTheTableOverTheHallAndCoversNoOtherButton) {
    openHall();
    auto* menu = hall->getChildByTag(GameHallLayer::kFruitMenuTag);
    ASSERT_NE(menu, nullptr);
    auto* button = menu->children().front().get();
    const engine::Vec2 at = button->convertToWorldSpaceAR({0, 0});
    const engine::Rect mine = button->boundingBox();
    // boundingBox is in the menu's coordinates, so only its size is used and the box is rebuilt
    // around the button's world position. A button 100 wide at x = 500 covers 450 to 550.
    const engine::Rect box({at.x - mine.size.width / 2, at.y - mine.size.height / 2}, mine.size);
    for (int b = 1; b <= 6; ++b) {
        if (auto* other = hall->bottomButton(b)) {
            const engine::Vec2 o = other->convertToWorldSpaceAR({0, 0});
            // This tests the middle of each other button, the point where the tests tap it; edges
            // may still overlap.
            EXPECT_FALSE(box.contains(o)) << b;
        }
    }
    tap(at);
    SGScene* table = nullptr;
    for (auto& child : hall->children())
        if (auto* t = dynamic_cast<SGScene*>(child.get())) table = t;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->localZOrder(), 1000);
}

TEST_F(GameHallTest, TapOnTheVipFigureOpensTheVipPanel) {
    openHall();
    tap(hall->vipFigure()->convertToWorldSpaceAR({0, 0}));
    // Counting the panels, not just finding one, also catches a tap that opens the panel twice.
    int panels = 0;
    for (auto& child : hall->children())
        if (dynamic_cast<VIP*>(child.get()) && child->localZOrder() == 1000) ++panels;
    EXPECT_EQ(panels, 1);
}

TEST_F(GameHallTest, TapOnTheCoinFigureOpensTheCoinHistory) {
    openHall();
    tap(hall->coinFigure()->convertToWorldSpaceAR({0, 0}));
    int panels = 0;
    for (auto& child : hall->children()) {
        if (dynamic_cast<CoinHistory*>(child.get()) && child->localZOrder() == 1000) ++panels;
        // The coin and VIP figures are separate touch targets, so this tap must not reach the VIP
        // one as well.
        EXPECT_FALSE(dynamic_cast<VIP*>(child.get()));
    }
    EXPECT_EQ(panels, 1);
}

// The calendar is offered on the device clock until the server's time answers; then that time
// decides, opening a reward the device clock held back or closing one it offered too early.
TEST_F(GameHallTest, TheServerTimeDecidesTheLoginOfferWhenItArrives) {
    struct Case {
        const char* what;
        long long device, server;
        bool before, after;  // a calendar on the hall before and after the answer
    };
    // prevTime holds the moment from which the next reward is due. The cases put each clock 100 or
    // 200 seconds to one side of it, so only the comparison with this moment decides.
    const long long prev = 1766073600;  // the next reward's moment
    const Case cases[] = {
        {"device ahead, server says taken", prev + 100, prev - 100, true, false},
        {"device behind, server says due", prev - 100, prev + 100, false, true},
        {"both due", prev + 100, prev + 200, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Settings::get().setInt("LoginDays", 3);
        engine::Settings::get().setInt64("prevTime", prev);
        engine::fixClock(c.device);
        openHall();
        auto calendars = [&] {
            int n = 0;
            for (auto& child : hall->children())
                if (dynamic_cast<LoginReward*>(child.get())) ++n;
            return n;
        };
        EXPECT_EQ(calendars(), c.before ? 1 : 0);
        // The event carries no time of its own; the answer is read from nowTime, which therefore
        // has to be set before the dispatch.
        StaticFunc::nowTime = c.server;
        engine::Director::get().events().dispatch("SERVERTIME");
        EXPECT_EQ(calendars(), c.after ? 1 : 0);
        hall->removeFromParent();
        // nowTime is static. Back at 0 it means that no answer has come, so the next case starts
        // on the device clock again.
        StaticFunc::nowTime = 0;
    }
}

TEST_F(GameHallTest, BossChallengeDotFollowsCoinsAndFirstEntry) {
    struct Case {
        int coins, flag;
        bool dot;
    };
    // The limit depends on whether the boss room was entered before: with flag 0 the dot needs
    // more than 3000 coins, with flag 1 more than 20000. Both limits are strict, so exactly 3000
    // or 20000 shows no dot.
    for (const Case& c : {Case{3000, 0, false}, Case{3001, 0, true}, Case{3001, 1, false},
                          Case{20000, 1, false}, Case{20001, 1, true}}) {
        StaticFunc::setFileData("gameMoney.txt", c.coins);
        engine::Settings::get().setInt("bossroom_flag", c.flag);
        openHall();
        EXPECT_EQ(hall->redDots()[4]->isVisible(), c.dot) << c.coins << " flag " << c.flag;
        engine::Node* hint = hall->bottomButton(5)->getChildByTag(GameHallLayer::kHintTag);
        // The hint on the button comes and goes with the condition of the dot, but unlike the dot
        // it removes itself after about three seconds.
        EXPECT_EQ(hint != nullptr, c.dot) << c.coins;
        if (c.dot) {
            seconds(3.1f);  // fades in, waits, fades out, goes
            EXPECT_EQ(hall->bottomButton(5)->getChildByTag(GameHallLayer::kHintTag), nullptr);
        }
        hall->removeFromParent();
    }
}

TEST_F(GameHallTest, PendingFreeGoldIsPaidOnce) {
    auto& settings = engine::Settings::get();
    // Each flag stands for its own reward of 888 coins: 1 means it waits for payment, 2 means it
    // was paid. With both waiting, one event pays 2 * 888 = 1776 and shows two notices.
    settings.setInt("deng_flag", 1);
    settings.setInt("deng_flag1", 1);
    openHall();
    auto& events = engine::Director::get().events();
    events.dispatch("HALLMONEY");
    EXPECT_EQ(StaticFunc::getFileData("gameMoney.txt"), 2000 + 1776);
    EXPECT_EQ(settings.getInt("deng_flag"), 2);
    EXPECT_EQ(settings.getInt("deng_flag1"), 2);
    EXPECT_EQ(GameHallLayer::left_hall_jinbi->string(), "3776");
    auto shown = popups(*hall);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(hasLabel(*shown[0], "You received 888 coins!"));
    // Stored at once: a reload of the settings keeps the paid state.
    engine::Settings::get().open(dir_ / "settings.txt");
    EXPECT_EQ(settings.getInt("deng_flag"), 2);

    // A second event finds both flags at 2, so neither the balance nor the number of notices may
    // grow.
    events.dispatch("HALLMONEY");
    EXPECT_EQ(StaticFunc::getFileData("gameMoney.txt"), 3776);
    EXPECT_EQ(popups(*hall).size(), 2u);
    // The online update goes out with each HALLMONEY event, whether or not it paid anything, so
    // two events give two entries.
    EXPECT_EQ(std::count(online.begin(), online.end(), "baidu_update"), 2);
}

// A kill after the review reward's journal line, before its "paid" flag reached the settings
// file: the next start marks it paid from the journal, and the hall does not pay it again.
TEST_F(GameHallTest, AReviewRewardWhoseFlagWasLostIsMarkedAgainNotPaidAgain) {
    auto& settings = engine::Settings::get();
    // Only one of the two rewards is pending here, so the expected payment is 888 and not 1776.
    settings.setInt("deng_flag", 1);
    settings.flush();
    engine::Files::get().waitForSaves();  // the file on disk is what the test copies
    std::stringstream beforeClaim;
    // Keeps the settings as they were before the claim, with deng_flag still 1.
    beforeClaim << std::ifstream(dir_ / "settings.txt").rdbuf();
    openHall();
    engine::Director::get().events().dispatch("HALLMONEY");
    ASSERT_EQ(StaticFunc::getFileData("gameMoney.txt"), 2000 + 888);
    hall->removeFromParent();
    engine::Files::get().waitForSaves();  // the claim's own saves land before the "crash"

    // Putting the old settings back while the coin file and the journal keep the payment gives the
    // state after such a kill: the coins are there, but the flag says they are still owed.
    std::ofstream(dir_ / "settings.txt", std::ios::trunc) << beforeClaim.str();
    settings.open(dir_ / "settings.txt");
    ASSERT_EQ(settings.getInt("deng_flag"), 1);
    // Reopening the settings and resetting the journal object drop what this process still
    // remembers, so reconcileCoins has to work from the files as a new start would.
    CoinJournal::get().reset();
    StaticFunc::reconcileCoins();
    EXPECT_EQ(settings.getInt("deng_flag"), 2);
    openHall();
    engine::Director::get().events().dispatch("HALLMONEY");
    // The balance stays at 2888. A second payment would make it 3776.
    EXPECT_EQ(StaticFunc::getFileData("gameMoney.txt"), 2000 + 888);
}

TEST_F(GameHallTest, DiamondPickupOnlyForPlayersWithoutDiamondsAndAtMostFive) {
    struct Case {
        int diamonds, collected;
        bool placed;
    };
    auto& settings = engine::Settings::get();
    // The first case fails on the diamond already owned, the second on the five already collected.
    // With none owned and four collected, the fifth may still appear.
    for (const Case& c : {Case{1, 0, false}, Case{0, 5, false}, Case{0, 4, true}}) {
        StaticFunc::setFileData("nengLiang.txt", c.diamonds);
        settings.setInt("zuanshiNums", c.collected);
        openHall();
        // random_fish is called directly instead of waiting for its timer. One call need not place
        // a pickup, so up to 60 are made; the refused cases run through all 60 without one.
        for (int i = 0; i < 60 && !hall->pickup(); ++i) hall->random_fish();
        EXPECT_EQ(hall->pickup() != nullptr, c.placed) << c.diamonds << " " << c.collected;
        hall->removeFromParent();
    }
}

TEST_F(GameHallTest, TappingThePickupAddsOneDiamondCountedInTheSameEntry) {
    StaticFunc::setFileData("nengLiang.txt", 0);
    engine::Settings::get().setInt("zuanshiNums", 4);
    openHall();
    for (int i = 0; i < 60 && !hall->pickup(); ++i) hall->random_fish();
    ASSERT_NE(hall->pickup(), nullptr);
    // Diamonds bought while the pickup fish swims are kept: the pickup adds one.
    StaticFunc::addFileData("nengLiang.txt", 100, CoinCause::Shop);
    ticks(1);
    const engine::Vec2 at = hall->pickup()->convertToWorldSpace({84, 85});
    touch(engine::TouchPhase::Began, at);
    touch(engine::TouchPhase::Ended, at);
    EXPECT_EQ(hall->pickup(), nullptr);
    EXPECT_EQ(StaticFunc::getFileData("nengLiang.txt"), 101);
    EXPECT_EQ(engine::Settings::get().getInt("zuanshiNums"), 5);
    std::ifstream in(dir_ / std::string(CoinJournal::kFileName));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text.pop_back();
    ClaimMarks marks;
    const auto last = CoinJournal::parseLine(text.substr(text.rfind('\n') + 1), &marks);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->cause, CoinCause::DiamondFish);
    EXPECT_EQ(last->amount, 1);
    EXPECT_EQ(marks, (ClaimMarks{{"zuanshiNums", 5}}));
    seconds(2.2f);  // the flight lands on the diamond figure
    EXPECT_EQ(hall->diamondLabel()->string(), "101");
}

TEST_F(GameHallTest, LoginOfferPicksTheDay) {
    struct Case {
        int days;
        long long prev;
        int day;  // 0: none offered
    };
    // The day offered is the one after LoginDays, and 7 wraps to 1: 0 gives 1, 3 gives 4, 6 gives
    // 7. A prevTime of 0 is long past, so the reward is due; the largest 32-bit value is still
    // ahead, so nothing is offered.
    for (const Case& c :
         {Case{0, 0, 1}, Case{7, 0, 1}, Case{3, 0, 4}, Case{6, 0, 7}, Case{3, 2147483647LL, 0}}) {
        engine::Settings::get().setInt("LoginDays", c.days);
        engine::Settings::get().setInt("prevTime", static_cast<int>(c.prev));
        openHall();
        std::vector<int> offered;
        for (auto& child : hall->children())
            if (auto* panel = dynamic_cast<LoginReward*>(child.get())) {
                // Collecting the days of all calendars, not just the first, makes a second
                // calendar fail the comparison below.
                offered.push_back(panel->day());
                EXPECT_EQ(panel->localZOrder(), 1000);
            }
        if (c.day == 0) {
            EXPECT_TRUE(offered.empty()) << c.days;
        } else {
            EXPECT_EQ(offered, std::vector<int>{c.day}) << c.days;
        }
        hall->removeFromParent();
    }
}

TEST_F(GameHallTest, DiamondRefreshAndAnnouncementEvents) {
    openHall();
    auto& events = engine::Director::get().events();
    StaticFunc::setFileData("nengLiang.txt", 42);
    events.dispatch("HALLZUANSHI");
    EXPECT_EQ(hall->diamondLabel()->string(), "42");
    // A diamond refresh asks for the online update as well, just as a coin refresh does.
    EXPECT_EQ(std::count(online.begin(), online.end(), "baidu_update"), 1);
    events.dispatch("HALLGONGGAO");
    int announcements = 0;
    for (auto& child : hall->children())
        if (dynamic_cast<RightGG*>(child.get()) && child->localZOrder() == 1000) ++announcements;
    EXPECT_EQ(announcements, 1);
    // Asked for when the hall was built.
    for (const char* call : {"load_gailv1", "checkGG", "getTime"})
        EXPECT_EQ(std::count(online.begin(), online.end(), call), 1) << call;
}

TEST_F(GameHallTest, SoundButtonSwitchesSoundAndItsPicture) {
    openHall();
    auto& frames = engine::SpriteFrameCache::get();
    // The frame is read anew on each call, so the checks see the picture the button has at that
    // moment.
    auto picture = [&] {
        return static_cast<engine::Sprite*>(hall->sideButton(1)->normalImage())->spriteFrame();
    };
    ASSERT_TRUE(StaticFunc::canPlayMusic);
    EXPECT_EQ(picture(), frames.frame("common_sound_k.png"));
    hall->rightSoundFunc();
    EXPECT_FALSE(StaticFunc::canPlayMusic);
    EXPECT_EQ(picture(), frames.frame("common_sound_g.png"));
    EXPECT_FALSE(hall->isFolded());  // the side menu stays as it is
    // The second switch also restores the static sound flag, which would otherwise stay off for
    // later tests.
    hall->rightSoundFunc();
    EXPECT_TRUE(StaticFunc::canPlayMusic);
    EXPECT_EQ(picture(), frames.frame("common_sound_k.png"));
}

TEST_F(GameHallTest, VipBoughtInTheHallRecentresTheRow) {
    openHall();
    ASSERT_EQ(hall->bottomMenus().size(), 6u);
    const float x0 = hall->bottomMenus()[0]->positionX();
    engine::Director::get().events().dispatch("HALLVIP");
    seconds(0.6f);
    EXPECT_FALSE(hall->bottomMenus()[5]->isVisible());
    // The row moves by a fixed 67, half a button step of 0.13 * 1024 = 133.12 rounded up.
    EXPECT_NEAR(hall->bottomMenus()[0]->positionX(), x0 + 67, 0.01f);
    // 179.2 + 67 = 246.2, while a buyer's row starts at 245.76. The rounding leaves 0.44 between
    // them, hence the wider tolerance of 0.5.
    EXPECT_NEAR(hall->bottomMenus()[0]->positionX(), 1024 * 0.24f, 0.5f);
    seconds(3);  // the four cannons have flown to the player picture and gone
    EXPECT_EQ(engine::missingResourceCount(), 0);
    hall->removeFromParent();

    // A buyer's row has no VIP button: only the cannons fly.
    engine::Settings::get().setInt("player_vip", 1);
    openHall();
    const std::size_t before = hall->childCount();
    engine::Director::get().events().dispatch("HALLVIP");
    // Exactly four new children: the cannons and nothing else. At the end the count is back to its
    // old value, so each of them has removed itself.
    EXPECT_EQ(hall->childCount(), before + 4);
    seconds(0.6f);
    // This row already stands in the buyer's place, so it must not be shifted by another 67.
    EXPECT_FLOAT_EQ(hall->bottomMenus()[0]->positionX(), 1024 * 0.24f);
    seconds(3);
    EXPECT_EQ(hall->childCount(), before);
}

TEST_F(GameHallTest, SideMenuFoldsAndTheSettingsButtonWaitsForTheLastButton) {
    openHall();
    const float x0 = hall->sideButton(0)->positionX();
    hall->rightSetFunc();
    EXPECT_TRUE(hall->isFolded());
    // The settings button is disabled while the side buttons travel, so a tap cannot turn the fold
    // round halfway. It comes back only when the last button, number 0, has arrived.
    EXPECT_FALSE(hall->settingsButton()->isEnabled());
    seconds(0.5f);  // button 4 is home, button 0 still travels
    EXPECT_FALSE(hall->sideButton(4)->isVisible());
    EXPECT_TRUE(hall->sideButton(0)->isVisible());
    EXPECT_FALSE(hall->settingsButton()->isEnabled());
    seconds(0.3f);
    EXPECT_FALSE(hall->sideButton(0)->isVisible());
    // Folding hides the button 370 to the right of its place and leaves its rotation at 0;
    // unfolding has to bring it back to exactly x0.
    EXPECT_NEAR(hall->sideButton(0)->positionX(), x0 + 370, 0.01f);
    EXPECT_FLOAT_EQ(hall->sideButton(0)->rotation(), 0);
    EXPECT_TRUE(hall->settingsButton()->isEnabled());
    hall->rightSetFunc();
    seconds(0.8f);
    EXPECT_TRUE(hall->sideButton(0)->isVisible());
    EXPECT_NEAR(hall->sideButton(0)->positionX(), x0, 0.01f);
}

TEST_F(GameHallTest, BackKeyLeavesForTheTitleAndEndsTheHallListeners) {
    // The hall has to be entered through SceneFlow here, as the back key leaves by changing the
    // screen and the old scene must really end.
    registerHallScreens();
    ASSERT_TRUE(SceneFlow::go(Screen::GameHallLayer));
    ticks(1);
    auto& events = engine::Director::get().events();
    // Exactly one listener: a second one would handle each coin event twice.
    EXPECT_EQ(events.listenerCount("HALLMONEY"), 1u);
    // Press and release are both queued, as a real key stroke gives both.
    engine::Director::get().queueKey(engine::kKeyBack, true);
    engine::Director::get().queueKey(engine::kKeyBack, false);
    ticks(2);
    EXPECT_TRUE(changedTo(Screen::GameBegin));
    for (const char* name : {"HALLMONEY", "HALLVIP", "HALLGONGGAO", "HALLZUANSHI"})
        EXPECT_EQ(events.listenerCount(name), 0u) << name;
    events.dispatch("HALLMONEY");  // no hall handler runs any more
    // The coin label is reached through a static pointer. It must be null once the hall has gone,
    // as the label it pointed to belonged to the hall.
    EXPECT_EQ(GameHallLayer::left_hall_jinbi, nullptr);
}

// With a panel open the back key (a gamepad's B) closes it and the hall stays; with none open it
// leaves for the title.
TEST_F(GameHallTest, BackKeyClosesAnOpenPanelBeforeLeaving) {
    registerHallScreens();
    openHall();
    const auto back = [this] {
        engine::Director::get().queueKey(engine::kKeyBack, true);
        engine::Director::get().queueKey(engine::kKeyBack, false);
        seconds(0.6f);
    };
    const struct {
        const char* panel;
        void (GameHallLayer::*open)();
    } panels[] = {{"about", &GameHallLayer::rightAboutFunc},
                  {"redeem", &GameHallLayer::rightDuihuanFunc},
                  {"announcements", &GameHallLayer::rightGonggaoFunc}};
    for (const auto& p : panels) {
        (hall.get()->*p.open)();
        seconds(0.6f);
        ASSERT_TRUE(engine::Director::get().touches().modalOpen()) << p.panel;
        back();
        EXPECT_FALSE(engine::Director::get().touches().modalOpen()) << p.panel;
        EXPECT_FALSE(changedTo(Screen::GameBegin)) << p.panel;
    }
    back();
    EXPECT_TRUE(changedTo(Screen::GameBegin));
}

TEST_F(GameHallTest, AmbientTimersCountHallTimeAndSendSchools) {
    openHall();
    // Set after the hall is open, so the 20 below comes from the frames run here alone.
    StaticFunc::setFileData("onlinehalltime.txt", 0);
    const std::size_t before = hall->background()->childCount();
    // The extra 0.1 s keeps rounding in the summed frame times from leaving the twentieth second
    // uncounted.
    seconds(20.1f);
    EXPECT_EQ(StaticFunc::getFileData("onlinehalltime.txt"), 20);
    EXPECT_GT(hall->background()->childCount(), before);  // a second school since 15 s
    EXPECT_EQ(engine::missingResourceCount(), 0);
}

// A language chosen in the hall's settings: a new hall in that language replaces this one, with
// the settings still open on it.
TEST_F(GameHallTest, ANewLanguageBuildsTheHallAgainWithTheSettingsOpen) {
    openHall();
    hall->openSettings().languageButton(Language::Zh)->activate();
    ticks(2);
    engine::Scene* running = engine::Director::get().runningScene();
    ASSERT_NE(running, scene.get());
    GameHallLayer* fresh = nullptr;
    for (const auto& child : running->children())
        if (auto* h = dynamic_cast<GameHallLayer*>(child.get())) fresh = h;
    ASSERT_NE(fresh, nullptr);
    int panels = 0;
    for (const auto& child : fresh->children())
        panels += dynamic_cast<SettingsPanel*>(child.get()) != nullptr;
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(Languages::current(), Language::Zh);
    Languages::apply(Language::En);
}

}  // namespace
}  // namespace reef::test
