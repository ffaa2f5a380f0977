// The fruit-machine table's bookkeeping: coins, house balance and bets through betting, bet all,
// cancel, go, collecting, doubling, the stake chooser, auto play, shop coins and leaving.

#include <algorithm>
#include <functional>

#include "fruit/fruit_help.h"
#include "fruit/fruit_odds.h"
#include "fruit/table_fixture.h"
#include "shop/purchase_keeper.h"
#include "shop/purchase_rules.h"
#include "shop/shop.h"

namespace reef::test {
namespace {

int bonus() { return engine::Settings::get().getInt("m_bonus_num"); }

TEST_F(TableTest, OpeningReadsTheCoinsAndReadiesTheBetButtons) {
    SGScene& t = open(50000);
    EXPECT_EQ(t.coins(), 50000);
    EXPECT_EQ(t.coinLabel()->string(), "50000");
    EXPECT_EQ(t.winLabel()->string(), "0");
    EXPECT_EQ(played("sgj_bj1"), 1);
    for (int tag : {99, 100, 101, 102}) EXPECT_FALSE(t.centreButton(tag)->isEnabled()) << tag;
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(t.betButton(i)->isEnabled());
    EXPECT_TRUE(t.goButton()->isEnabled());
    // Apple at the right, BAR at the left; lamp 0 blinks, the other lights are off.
    EXPECT_GT(t.betButton(0)->parent()->position().x, t.betButton(7)->parent()->position().x);
    EXPECT_GT(t.light(0)->numberOfRunningActions(), 0u);
    for (int i = 1; i < 24; ++i) EXPECT_FALSE(t.light(i)->isVisible()) << i;
}

TEST_F(TableTest, BettingNeedsThirtyThousandCoins) {
    SGScene& t = open(30000);
    t.selectBet(2);
    EXPECT_EQ(t.bets()[2], 100);
    EXPECT_EQ(t.counts()[2], 1);
    EXPECT_EQ(t.countLabel(2)->string(), "1");
    EXPECT_EQ(file("gameMoney.txt"), 29900);
    EXPECT_EQ(bonus(), 100);
    EXPECT_EQ(played("ft_bet_fruit_3"), 1);

    // Now below 30000: one "sgj_tishi_4" popup however often it is asked, nothing staked.
    t.selectBet(2);
    t.allBet();
    EXPECT_EQ(t.bets()[2], 100);
    EXPECT_EQ(file("gameMoney.txt"), 29900);
    EXPECT_EQ(popups(), std::vector<std::string>{sentence("sgj_tishi_4")});

    // Its OK button opens the table's shop on the table.
    auto* popup = dynamic_cast<Gongxi*>(t.getChildByTag(SGScene::kLowCoinsTag));
    ASSERT_NE(popup, nullptr);
    seconds(0.4f);
    const engine::Size bg = popup->background()->contentSize();
    tap(popup->background()->convertToWorldSpace({bg.width * 0.5f, bg.height * 0.18f}));
    Shop* shop = nullptr;
    for (const auto& child : t.children())
        if (auto* s = dynamic_cast<Shop*>(child.get())) shop = s;
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->kind(), 3);
    EXPECT_EQ(shop->localZOrder(), SGScene::kPanelZ);
}

TEST_F(TableTest, StakesMustBeCoveredWithCoinsToSpare) {
    // The table's coins fall to the stake while the record still holds enough.
    SGScene& t = open(100);
    setFile("gameMoney.txt", 30000);
    t.selectBet(0);
    EXPECT_EQ(t.getMyBet(), 0);
    EXPECT_TRUE(showsNotice("sgj_tishi_1"));

    table->removeFromParent();
    SGScene& u = open(8000);
    setFile("gameMoney.txt", 30000);
    u.selectBeilv(1000);
    u.allBet();  // eight stakes of 1000 equal the coins
    EXPECT_EQ(u.getMyBet(), 0);
    EXPECT_TRUE(showsNotice("sgj_tishi_1"));
}

TEST_F(TableTest, BetAllAddsOneStakePerFruitUntilAFruitReaches99) {
    SGScene& t = open(1000000);
    for (int i = 0; i < 99; ++i) t.selectBet(4);
    t.selectBet(4);  // the 100th press on a fruit is ignored
    EXPECT_EQ(t.counts()[4], 99);
    EXPECT_EQ(t.bets()[4], 9900);
    t.allBet();  // nothing while a fruit stands at 99
    EXPECT_EQ(t.getMyBet(), 9900);
    t.cancleBet();
    t.allBet();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(t.bets()[static_cast<std::size_t>(i)], 100);
    EXPECT_EQ(file("gameMoney.txt"), 1000000 - 800);
}

TEST_F(TableTest, CancelRefundsBeforeAPlayAndNothingAfterIt) {
    SGScene& t = open(50000);
    t.selectBet(0);
    t.selectBet(1);
    EXPECT_EQ(bonus(), 200);
    t.cancleBet();
    EXPECT_EQ(file("gameMoney.txt"), 50000);
    EXPECT_EQ(bonus(), 0);
    EXPECT_EQ(t.getMyBet(), 0);

    t.selectBet(0);  // 100 on the apple, the play stops on a lemon
    go(5);
    untilSettled();
    EXPECT_EQ(t.winScore(), 0);
    EXPECT_EQ(played("sorry"), 1);
    t.cancleBet();
    EXPECT_EQ(file("gameMoney.txt"), 49900);
    EXPECT_EQ(bonus(), 100);
    EXPECT_EQ(t.countLabel(0)->string(), "0");
}

TEST_F(TableTest, GoAfterAPlayChargesTheSameBetsAgainUnlessTheyReachTheCoins) {
    SGScene& t = open(60001);
    t.selectBeilv(1000);
    for (int i = 0; i < 30; ++i) t.selectBet(i % 8);
    EXPECT_EQ(t.coins(), 30001);
    go(13);  // small double seven: 3 x 1000 on fruit 7 pays 9000
    untilSettled();
    EXPECT_EQ(t.winScore(), 9000);
    table->startBet1();  // collects only
    EXPECT_EQ(t.coins(), 39001);
    EXPECT_FALSE(t.isRunActive());
    go(5);  // charges 30000 again
    EXPECT_TRUE(t.isRunActive());
    EXPECT_EQ(t.coins(), 9001);
    EXPECT_EQ(bonus(), 30000 - 9000 + 30000);
    untilSettled();

    // Settled bets of 30000 against 30000 coins: refused, nothing charged.
    table->removeFromParent();
    SGScene& u = open(60000);
    setSetting("m_bonus_num", 0);
    u.selectBeilv(1000);
    for (int i = 0; i < 30; ++i) u.selectBet(0);
    go(5);
    untilSettled();
    u.startBet1();
    EXPECT_FALSE(u.isRunActive());
    EXPECT_EQ(u.coins(), 30000);
    EXPECT_TRUE(showsNotice("sgj_tishi_1"));
}

TEST_F(TableTest, TheFirstBetAfterASettledPlayClearsTheOldBetsWithoutRefund) {
    SGScene& t = open(50000);
    t.selectBet(0);
    t.selectBet(1);
    go(5);
    untilSettled();
    const int betSounds = played("ft_bet_fruit_4");
    t.selectBet(3);
    EXPECT_EQ(t.bets(), (SGSceneLogic::Bets{0, 0, 0, 100, 0, 0, 0, 0}));
    EXPECT_EQ(t.countLabel(0)->string(), "0");
    EXPECT_EQ(file("gameMoney.txt"), 50000 - 300);
    EXPECT_EQ(played("ft_bet_fruit_4"), betSounds);  // no bet sound for the clearing press
    EXPECT_FALSE(t.isSettled());
}

TEST_F(TableTest, GoWithoutBetsSaysSo) {
    SGScene& t = open(50000);
    t.startBet1();
    EXPECT_FALSE(t.isRunActive());
    EXPECT_TRUE(showsNotice("sgj_tishi_0"));
}

TEST_F(TableTest, TheGoButtonComesBackOnlyWhenThePlayIsSettled) {
    SGScene& t = open(50000);
    t.selectBet(0);
    go(3);  // big apple: 500
    ASSERT_TRUE(t.isRunActive());
    while (t.isRunActive()) ticks(1);
    ASSERT_EQ(t.runPosition(), 3);
    EXPECT_FALSE(t.goButton()->isEnabled());
    const int coins = t.coins();
    tap(onTable({918, 150}));  // a go before the win is on the table would replay the bets unpaid
    EXPECT_FALSE(t.isRunActive());
    untilSettled();
    EXPECT_EQ(t.winScore(), 500);
    EXPECT_EQ(t.coins(), coins);
    EXPECT_TRUE(t.goButton()->isEnabled());
    EXPECT_TRUE(t.centreButton(SGScene::kLeftTag)->isEnabled());
    EXPECT_FALSE(t.betButton(0)->isEnabled());
    tap(onTable({918, 150}));  // now it collects
    EXPECT_EQ(t.winScore(), 0);
    EXPECT_EQ(t.coins(), coins + 500);
}

TEST_F(TableTest, CollectingMovesAStakeAPressAndHoldingLeavesTheLastPartForATap) {
    SGScene& t = open(50000);
    const engine::Vec2 right = onTable({386, 394});
    t.refreshMyWinScore(250);
    t.changeStatus(1, true);
    tap(right);
    EXPECT_EQ(t.winScore(), 150);
    tap(right);
    tap(right);
    EXPECT_EQ(t.winScore(), 0);
    EXPECT_EQ(t.coins(), 50250);
    EXPECT_EQ(bonus(), -250);
    EXPECT_FALSE(t.centreButton(SGScene::kRightTag)->isEnabled());
    EXPECT_TRUE(t.betButton(0)->isEnabled());

    t.refreshMyWinScore(250);
    t.changeStatus(1, true);
    down(right);
    seconds(1.0f);
    EXPECT_EQ(t.winScore(), 50);
    EXPECT_GE(count("REFRESHRIGHT", "100"), 5);
    up(right);  // the release is the tap that moves the rest
    EXPECT_EQ(t.winScore(), 0);
    EXPECT_EQ(t.coins(), 50500);
}

TEST_F(TableTest, DoublingStakesThePlayWinAgain) {
    SGScene& t = open(50000);
    t.selectBet(0);
    go(4);  // small apple: 300
    untilSettled();
    EXPECT_EQ(t.playWin(), 300);
    t.turnToLeft();
    EXPECT_EQ(t.winScore(), 600);
    EXPECT_EQ(t.coins(), 49900 - 300);
    EXPECT_EQ(bonus(), 100 + 300);
}

TEST_F(TableTest, TheStakeChooserOpensAndPicksByTouch) {
    SGScene& t = open(50000);
    t.changeBei();
    EXPECT_FALSE(t.stakeButton()->isEnabled());
    seconds(0.6f);
    EXPECT_TRUE(t.isChooserOpen());
    EXPECT_TRUE(t.stakeButton()->isEnabled());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(t.stakeOption(i)->isVisible());
    tap(onTable({733, 410}));  // the 500 option
    EXPECT_EQ(t.stake(), 500);
    seconds(0.6f);
    EXPECT_FALSE(t.isChooserOpen());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(t.stakeOption(i)->isVisible());
    t.selectBet(6);
    EXPECT_EQ(t.bets()[6], 500);
}

TEST_F(TableTest, CoinsBoughtAtTheTableLeaveTheHouseBalanceAlone) {
    SGScene& t = open(50000);
    t.goToShop();
    ticks(2);
    PurchaseRules::credit(CreditTo::Fruit, false, 40000, CoinCause::Shop);
    EXPECT_EQ(t.coins(), 90000);
    EXPECT_EQ(file("gameMoney.txt"), 90000);
    EXPECT_EQ(bonus(), 0);
}

TEST_F(TableTest, APurchaseAnsweredAfterTheTableClosedIsStillCredited) {
    PurchaseKeeper::install();
    SGScene& t = open(50000);
    t.goToShop();
    ticks(2);
    t.backToHall();  // the back key reaches the table under its shop
    engine::Director::get().events().dispatch("BUYRESULT", "0");
    EXPECT_EQ(file("gameMoney.txt"), 50000 + 40000);
}

TEST_F(TableTest, AutoPlayRepeatsThePlayAndRefusesToLeave) {
    SGScene& t = open(100000);
    t.selectBet(0);
    draws = {weightedDraw(5)};
    t.autoStart();
    EXPECT_TRUE(t.isAuto());
    EXPECT_TRUE(t.isRunActive());
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(t.betButton(i)->isEnabled());
    t.backToHall();
    EXPECT_TRUE(showsNotice("sgj_tishi_3"));
    EXPECT_EQ(t.parent(), scene.get());
    seconds(20);  // a play takes about 6.4 s: run, evaluation, the 2 s pause
    EXPECT_GE(played("ft_speed_up"), 3);
    EXPECT_EQ(count("HALLMONEY", ""), 0);

    // Auto off: a play that was waiting to start by itself does not.
    while (t.isPlaying()) ticks(1);
    t.autoStart();
    EXPECT_FALSE(t.isAuto());
    seconds(4);
    EXPECT_FALSE(t.isRunActive());
    EXPECT_TRUE(t.betButton(0)->isEnabled());
}

TEST_F(TableTest, AutoPlaySwitchedOnWhileAPlayEndsStartsTheNextOne) {
    SGScene& t = open(100000);
    t.selectBet(0);
    go(5);  // a lemon: "sorry" comes half a second after the lamps stop
    while (t.isRunActive()) ticks(1);
    ASSERT_TRUE(t.isPlaying());
    const int runs = played("ft_speed_up");
    draws = {weightedDraw(5)};
    t.autoStart();
    ASSERT_TRUE(t.isAuto());
    EXPECT_FALSE(t.isRunActive());
    seconds(2.5f);
    EXPECT_TRUE(t.isRunActive());
    EXPECT_EQ(played("ft_speed_up"), runs + 1);
    EXPECT_EQ(t.coins(), 100000 - 200);
}

TEST_F(TableTest, AutoPlayThatCannotPayItsBetsAgainHandsTheTableBack) {
    SGScene& t = open(60000);
    t.selectBeilv(1000);
    for (int i = 0; i < 30; ++i) t.selectBet(0);
    draws = {weightedDraw(5)};  // a lemon: no win
    t.autoStart();
    untilSettled();
    seconds(2.1f);
    EXPECT_TRUE(showsNotice("sgj_tishi_1"));
    EXPECT_FALSE(t.isAuto());
    EXPECT_FALSE(t.isRunActive());
    EXPECT_EQ(t.coins(), 30000);
    EXPECT_TRUE(t.cancelButton()->isEnabled());
    EXPECT_TRUE(t.betButton(0)->isEnabled());
}

TEST_F(TableTest, LeavingRefundsOpenBetsCollectsTheWinAndTellsTheHall) {
    SGScene& t = open(50000);
    t.selectBet(0);
    t.selectBet(1);
    t.refreshMyWinScore(700);
    engine::Ptr<SGScene> keep = engine::share(&t);
    t.backToHall();
    EXPECT_EQ(file("gameMoney.txt"), 50700);
    EXPECT_EQ(count("HALLMONEY", ""), 1);
    EXPECT_EQ(t.parent(), nullptr);
    EXPECT_EQ(engine::Audio::get().currentMusic(), "music/hall_music1.mp3");
    // Its listeners are gone with it.
    engine::Director::get().events().dispatch("REFRASHSGJCOIN", "1000");
    engine::Director::get().events().dispatch("REFRESHBET", "0");
    EXPECT_EQ(file("gameMoney.txt"), 50700);
}

// The lamp of a play is drawn when it starts: leaving before the table has shown it ends the
// play as drawn, a win paid and a loss kept, and nothing of it runs on afterwards.
TEST_F(TableTest, LeavingMidPlaySettlesThePlayAsDrawn) {
    enum class At { Running, Stopped, Lighting };
    struct Case {
        const char* what;
        int lamp;  // -1: novice luck onto lamp 8 with the great four apples (2000)
        At at;
        int coins;  // after 100 on the apple from 50000
    };
    const Case cases[] = {
        {"apple x5, lamps still running", 3, At::Running, 50400},
        {"apple x5, stopped, result not shown", 3, At::Stopped, 50400},
        {"orange, lamps still running", 10, At::Running, 49900},
        {"orange, stopped, sorry not shown", 10, At::Stopped, 49900},
        {"luck, lamps still running", -1, At::Running, 51900},
        {"luck, lights still travelling", -1, At::Lighting, 51900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setSetting("m_bonus_num", 0);  // each case from an even house
        SGScene& t = open(50000);
        t.selectBet(0);
        if (c.lamp >= 0) {
            go(c.lamp);
        } else {
            setSetting("fruit_xinshou", 0);
            draws = {0.05, luckDraw(800)};
            t.startBet1();
        }
        ASSERT_TRUE(t.isPlaying());
        if (c.at == At::Running) {
            seconds(2.0f);
            ASSERT_TRUE(t.isRunActive());
        } else {
            while (t.isRunActive()) ticks(1);
            ticks(c.at == At::Lighting ? 60 : 6);
            ASSERT_TRUE(t.isPlaying());
            ASSERT_EQ(t.isLuckActive(), c.at == At::Lighting);
        }
        engine::Ptr<SGScene> keep = engine::share(&t);
        t.backToHall();
        EXPECT_EQ(file("gameMoney.txt"), c.coins);
        EXPECT_FALSE(t.isPlaying());
        seconds(8.0f);  // the rest of the play never comes
        EXPECT_FALSE(t.isRunActive());
        EXPECT_EQ(t.winScore(), 0);
        EXPECT_EQ(file("gameMoney.txt"), c.coins);
    }
}

TEST_F(TableTest, TheBackKeyLeavesTheTable) {
    open(50000);
    engine::Director::get().queueKey(engine::kKeyBack, true);
    engine::Director::get().queueKey(engine::kKeyBack, false);
    ticks(1);
    EXPECT_EQ(count("HALLMONEY", ""), 1);
    EXPECT_EQ(scene->childCount(), 0u);
}

// The ODDS button under the lamps opens the help page: every bet's return at the player's VIP
// level, as FruitOdds works it out from the draw's tables (VIP 1 loses the two best luck kinds).
TEST_F(TableTest, TheOddsPageShowsEachBetsReturnAtThePlayersVipLevel) {
    for (int vip : {1, 6}) {
        SCOPED_TRACE(vip);
        setFile("vipLevel.txt", vip);
        SGScene& t = open(50000);
        tap(onTable({909, 69}));
        ticks(2);
        FruitHelp* help = nullptr;
        for (const auto& child : t.children())
            if (auto* h = dynamic_cast<FruitHelp*>(child.get())) help = h;
        ASSERT_NE(help, nullptr);
        std::vector<std::string> words;
        std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
            if (auto* label = dynamic_cast<engine::Label*>(&n)) words.push_back(label->string());
            for (const auto& child : n.children()) walk(*child);
        };
        walk(*help->card(1));
        const auto shows = [&](const std::string& text) {
            return std::find(words.begin(), words.end(), text) != words.end();
        };
        EXPECT_TRUE(shows("Coins back per coin bet, VIP " + std::to_string(vip)));
        for (int fruit = 1; fruit <= 8; ++fruit)
            EXPECT_TRUE(shows(FruitHelp::returnText(FruitOdds::returnOf(fruit, vip)))) << fruit;
        // BAR: 0.839 at VIP 1, 0.979 above.
        EXPECT_TRUE(shows(vip == 1 ? "0.839" : "0.979"));
        help->exit();
        t.backToHall();
        ticks(2);
    }
}

}  // namespace
}  // namespace reef::test
