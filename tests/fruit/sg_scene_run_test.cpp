// The moving half of the table: the lamp run onto its target, the luck outcomes, the big/small
// gamble with its odds and streak at any frame rate, and the background reel.

#include <algorithm>

#include "fruit/table_fixture.h"

namespace reef::test {
namespace {

class RunTest : public TableTest {
  protected:
    // Wins `amount` on the small apple (3 x the apple bet) so the gamble has something to stake.
    void winOnTheSmallApple(SGScene& t) {
        t.selectBet(0);
        go(4);
        untilSettled();
        ASSERT_EQ(t.winScore(), 300);
    }
    // One gamble with the two scripted draws; returns whether it was won.
    bool gamble(SGScene& t, bool big, double odds, double number, float dt = kDt) {
        const int before = t.winScore();
        draws = {odds, number};
        big ? t.selectBig() : t.selectSmall();
        EXPECT_TRUE(t.isGambleActive());
        for (int i = 0; i < 100000 && t.isGambleActive(); ++i) ticks(1, dt);
        EXPECT_FALSE(t.isGambleActive());
        EXPECT_EQ(t.displayNumber(), t.gambleTarget());
        seconds(0.6f);
        const bool won = t.winScore() == 2 * before;
        EXPECT_TRUE(won || t.winScore() == 0) << t.winScore();
        return won;
    }
};

TEST_F(RunTest, EveryRunEndsOnItsTarget) {
    SGScene& t = open(1000000);
    setFile("vipLevel.txt", 10);  // the wins must not bring house protection
    for (int target = 0; target < 24; ++target) {
        if (SGSceneLogic::isLucky(target)) continue;
        t.selectBet(0);
        const int from = t.runPosition();
        go(target);
        ASSERT_EQ(t.runTarget(), target);
        int frames = 0;
        while (t.isRunActive() && frames < 1000) {
            ticks(1);
            ++frames;
        }
        EXPECT_EQ(t.runPosition(), target) << "from " << from;
        EXPECT_EQ(t.runPhase(), 16);
        EXPECT_TRUE(t.light(target)->isVisible() || t.light(target)->numberOfRunningActions() > 0);
        // Slowing down takes ten steps of about 1.03 s after at least 3 s.
        EXPECT_GE(frames, 60 * 4);
        EXPECT_LT(frames, 60 * 5);
        untilSettled();
        if (t.winScore() > 0) t.startBet1();  // collect
    }
}

TEST_F(RunTest, GreatFourApplesPay2000ForAHundredOnTheApple) {
    SGScene& t = open(50000);
    t.selectBet(0);
    setSetting("fruit_xinshou", 0);  // novice luck: the first draw stops on lamp 8
    draws = {0.05, luckDraw(800)};   // lamp 8, then luck kind 2
    t.startBet1();
    ASSERT_EQ(t.runTarget(), 8);
    while (t.isRunActive()) ticks(1);
    EXPECT_EQ(t.luckKind(), 2);
    EXPECT_EQ(t.playWin(), 2000);
    EXPECT_EQ(t.winScore(), 0);  // paid after the fourth lamp
    while (t.isLuckActive()) {
        EXPECT_EQ(played("dasixi"), 0);
        ticks(1);
    }
    EXPECT_EQ(t.litLamps(), (std::vector<int>{3, 15, 9, 21}));
    EXPECT_EQ(played("dasixi"), 1);
    seconds(0.6f);
    EXPECT_EQ(t.winScore(), 2000);
    EXPECT_TRUE(t.isSettled());
    EXPECT_TRUE(t.centreButton(SGScene::kBigTag)->isEnabled());
}

TEST_F(RunTest, LuckOfKindOneLightsItsLampsAndPaysWithoutASoundOfItsOwn) {
    SGScene& t = open(50000);
    for (int i = 0; i < 8; ++i) t.selectBet(i);
    setSetting("fruit_xinshou", 0);
    // Lamp 8, luck kind 1, one extra lamp, and that lamp is 5.
    draws = {0.05, luckDraw(600), 0.05, weightedDraw(5)};
    t.startBet1();
    while (t.isRunActive()) ticks(1);
    EXPECT_EQ(t.luckKind(), 1);
    untilSettled();
    EXPECT_EQ(t.litLamps(), std::vector<int>{5});
    EXPECT_EQ(t.winScore(), SGSceneLogic::calcuMyScore(t.bets(), 5));
    EXPECT_EQ(played("sorry"), 0);
    // The fixture's check at the end: no sound with an empty name was asked for.
}

TEST_F(RunTest, LuckLampsWithoutBetsEndInSorryAndKindZeroEatsTheStakes) {
    SGScene& t = open(50000);
    t.selectBet(7);  // BAR only
    setSetting("fruit_xinshou", 0);
    draws = {0.05, luckDraw(840)};  // kind 4: bell, lemon, orange
    t.startBet1();
    untilSettled();
    EXPECT_EQ(t.luckKind(), 4);
    EXPECT_EQ(t.winScore(), 0);
    EXPECT_EQ(played("sorry"), 1);
    EXPECT_TRUE(t.betButton(0)->isEnabled());

    t.selectBet(7);
    engine::Audio::get().clearPlayedEffects();
    draws = {0.05, luckDraw(100)};  // kind 0
    t.startBet1();
    while (t.isRunActive()) ticks(1);
    EXPECT_EQ(t.luckKind(), 0);
    seconds(1.0f);
    EXPECT_EQ(played("luck1long") + played("luck2long"), 1);
    EXPECT_FALSE(t.isSettled());
    seconds(1.1f);
    EXPECT_EQ(played("eat1") + played("eat2"), 1);
    EXPECT_TRUE(t.isSettled());
    EXPECT_EQ(t.winScore(), 0);
    EXPECT_TRUE(t.betButton(0)->isEnabled());
}

TEST_F(RunTest, GambleOddsHalveWithEveryWinAndResetAfterALoss) {
    SGScene& t = open(50000);
    winOnTheSmallApple(t);
    struct Step {
        double odds;  // the draw against 1/2, 1/4, 1/8 ...
        bool won;
        int streak;
    };
    for (const Step& s : std::vector<Step>{{0.49, true, 1},        // 1/2
                                           {0.26, false, 0},       // 1/4: lost, back to 1/2
                                           {0.49, true, 1},        // 1/2 again
                                           {0.24, true, 2},        // 1/4
                                           {0.124, true, 3},       // 1/8
                                           {0.0626, false, 0}}) {  // 1/16
        if (t.winScore() == 0) {
            t.refreshMyWinScore(300);
            t.changeStatus(1, true);
        }
        EXPECT_EQ(gamble(t, true, s.odds, 0.5), s.won) << s.odds;
        EXPECT_EQ(t.streak(), s.streak);
        EXPECT_EQ(t.centreButton(SGScene::kBigTag)->isEnabled(), s.won);
    }
}

// The number is drawn without the side: the same draws never pay both big and small, and 7,
// which comes once a streak has made the odds below 1/2, loses for both.
TEST_F(RunTest, OneDrawOfTheDialNeverPaysBothSides) {
    struct Case {
        bool afterAWin;  // odds 1/4 instead of 1/2
        double side, number;
        int target;
    };
    for (const Case& c : std::vector<Case>{{false, 0.1, 0.0, 8},
                                           {false, 0.49, 0.99, 13},
                                           {false, 0.5, 0.0, 1},
                                           {false, 0.9, 0.99, 6},
                                           {true, 0.3, 0.5, 3},
                                           {true, 0.5, 0.5, 7},
                                           {true, 0.99, 0.0, 7}}) {
        int wins = 0;
        for (bool big : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.side << (big ? " big" : " small"));
            setSetting("m_bonus_num", 0);
            SGScene& t = open(50000);
            winOnTheSmallApple(t);
            if (c.afterAWin) {
                ASSERT_TRUE(gamble(t, true, 0.1, 0.5));
                ASSERT_EQ(t.streak(), 1);
            }
            const bool won = gamble(t, big, c.side, c.number);
            EXPECT_EQ(t.gambleTarget(), c.target);
            EXPECT_EQ(won, big ? c.target > 7 : c.target < 7);
            wins += won;
            t.backToHall();
        }
        EXPECT_EQ(wins, c.target == 7 ? 0 : 1) << c.side;
    }
}

TEST_F(RunTest, TheGambleEndsOnItsTargetAtAnyFrameRate) {
    SGScene& t = open(50000);
    winOnTheSmallApple(t);
    // 0.6 s frames: the number moves at most three times while it spins.
    for (float dt : {0.6f, 0.3f, 1.0f / 20, 1.0f / 60}) {
        if (t.winScore() == 0) t.refreshMyWinScore(300);
        t.changeStatus(1, true);
        const bool won = gamble(t, true, 0.01, 0.5, dt);
        EXPECT_TRUE(won) << dt;
        EXPECT_GT(t.gambleTarget(), 7);
    }
}

// The dial shows its number before the result lands; collecting or leaving at any moment of a
// gamble settles it with the number drawn: a won gamble pays double, a lost one nothing.
TEST_F(RunTest, CollectingOrLeavingDuringAGambleSettlesItAsDrawn) {
    enum class Press { Go, Right, Exit };
    struct Case {
        Press press;
        double odds;    // 0.49 wins against 1/2, 0.9 loses
        bool spinning;  // pressed while the dial turns, else after it stopped
    };
    for (Press press : {Press::Go, Press::Right, Press::Exit})
        for (double odds : {0.49, 0.9})
            for (bool spinning : {true, false}) {
                const Case c{press, odds, spinning};
                SCOPED_TRACE(testing::Message() << static_cast<int>(c.press) << " odds " << c.odds
                                                << (c.spinning ? " spinning" : " stopped"));
                setSetting("m_bonus_num", 0);  // each case from an even house
                SGScene& t = open(50000);
                winOnTheSmallApple(t);  // 49900 coins and 300 to gamble
                draws = {c.odds, 0.5};
                t.selectBig();
                ASSERT_TRUE(t.isGambleActive());
                if (c.spinning) {
                    ticks(30);
                } else {
                    while (t.isGambleActive()) ticks(1);
                    ticks(6);  // the number shows, the result lands after 0.5 s
                }
                engine::Ptr<SGScene> keep = engine::share(&t);
                if (c.press == Press::Go) t.startBet1();
                if (c.press == Press::Right) t.turnToRight("2");
                if (c.press == Press::Exit) t.backToHall();
                const int paid = c.odds < 0.5 ? 600 : 0;
                seconds(0.1f);
                EXPECT_FALSE(t.isGambleActive());
                EXPECT_EQ(t.displayNumber(), t.gambleTarget());
                if (c.press != Press::Right) {
                    EXPECT_EQ(file("gameMoney.txt"), 49900 + paid);
                    EXPECT_EQ(t.winScore(), 0);
                } else {
                    // The right arrow collects a stake of 100 a press from what stands.
                    EXPECT_EQ(file("gameMoney.txt") + t.winScore(), 49900 + paid);
                }
                EXPECT_FALSE(t.isPlaying());
                const int coins = file("gameMoney.txt"), win = t.winScore();
                seconds(3.0f);  // no result lands later
                EXPECT_EQ(file("gameMoney.txt"), coins);
                EXPECT_EQ(t.winScore(), win);
                if (c.press != Press::Exit) t.backToHall();
            }
}

TEST_F(RunTest, GambleButtonsDoNothingDuringAutoPlay) {
    SGScene& t = open(50000);
    t.selectBet(0);
    go(5);
    untilSettled();
    t.autoStart();
    ASSERT_TRUE(t.isAuto());
    t.selectBig();
    EXPECT_FALSE(t.isGambleActive());
}

TEST_F(RunTest, TheBackgroundReelTurnsEvery65Seconds) {
    SGScene& t = open(50000);
    engine::Node* strip = t.reelStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_FLOAT_EQ(strip->position().y, -570);
    seconds(65.5f, 0.5f);
    seconds(1.0f);
    EXPECT_EQ(t.reelIndex(), 2);
    EXPECT_FLOAT_EQ(strip->position().y, -380);
    seconds(132.0f, 0.5f);
    EXPECT_EQ(t.reelIndex(), 1);
    EXPECT_FLOAT_EQ(strip->position().y, -570);
}

}  // namespace
}  // namespace reef::test
