// A won play's win lands on the table once, whenever the play ends: by the table showing it (the
// win step) or by a settle (leaving, quitting) at any frame of the show, also the frames around
// the win step. At every frame the record holds what a kill would be settled from: the coins
// plus the win and the stakes kept for the table add up to what the play pays, never more.

#include <algorithm>

#include "fruit/table_fixture.h"

namespace reef::test {
namespace {

// 100 on the apple from 50000, then a play that wins `win`.
struct Play {
    const char* what;
    int lamp;  // -1: novice luck onto lamp 8 with the great four apples
    int win;
};

const Play kPlays[] = {
    {"apple x5", 3, 500},
    {"great four apples", -1, 2000},
};

class SettleTest : public TableTest {
  protected:
    void start(const Play& p) {
        setSetting("m_bonus_num", 0);
        SGScene& t = open(50000);
        t.selectBet(0);
        if (p.lamp >= 0) {
            go(p.lamp);
        } else {
            setSetting("fruit_xinshou", 0);
            draws = {0.05, luckDraw(800)};
            t.startBet1();
        }
        ASSERT_TRUE(t.isPlaying());
    }
    // What a kill now would leave the player: the coin file plus what the table keeps.
    int heldAfterAKill() const {
        return file("gameMoney.txt") + setting("sg_win") + setting("sg_stakes");
    }
};

TEST_F(SettleTest, TheRecordHoldsThePlaysWinOnceAtEveryFrame) {
    for (const auto& p : kPlays) {
        SCOPED_TRACE(p.what);
        start(p);
        if (HasFatalFailure()) return;
        const int paid = 49900 + p.win;
        int frames = 0;
        for (; table->isPlaying() && frames < 60 * 30; ++frames) {
            ASSERT_EQ(heldAfterAKill(), paid) << "frame " << frames;
            ticks(1);
        }
        ASSERT_FALSE(table->isPlaying());
        EXPECT_EQ(table->winScore(), p.win);
        EXPECT_EQ(heldAfterAKill(), paid);
        engine::Ptr<SGScene> keep = engine::share(table);
        table->backToHall();
    }
}

// Leaving or quitting after each frame of the play: the frames before, at and after the win step.
TEST_F(SettleTest, LeavingOrQuittingAtAnyFramePaysTheWinOnce) {
    for (const auto& p : kPlays) {
        SCOPED_TRACE(p.what);
        start(p);
        if (HasFatalFailure()) return;
        int length = 0;  // frames from go to the win step
        while (table->isPlaying()) {
            ticks(1);
            ++length;
        }
        engine::Ptr<SGScene> keep = engine::share(table);
        table->backToHall();
        for (const bool quit : {false, true}) {
            // Every frame around the win step, and a few before it: the settle meets the play
            // in each of its states.
            for (int k = 0; k <= length + 3;
                 k = k < length - 5 ? std::min(k + 60, length - 5) : k + 1) {
                SCOPED_TRACE(testing::Message() << (quit ? "quit" : "leave") << " after frame " << k
                                                << " of " << length);
                start(p);
                if (HasFatalFailure()) return;
                ticks(k);
                engine::Ptr<SGScene> hold = engine::share(table);
                if (quit)
                    table->removeFromParent(true);  // a window close: the table is cleaned up
                else
                    table->backToHall();
                EXPECT_EQ(file("gameMoney.txt"), 49900 + p.win);
                EXPECT_EQ(table->winScore(), 0);
                EXPECT_EQ(setting("sg_win") + setting("sg_stakes"), 0);
                seconds(0.6f);  // nothing of the play lands later
                EXPECT_EQ(file("gameMoney.txt"), 49900 + p.win);
                EXPECT_EQ(table->winScore(), 0);
                EXPECT_EQ(setting("sg_win"), 0) << "a next start would pay it again";
            }
        }
    }
}

}  // namespace
}  // namespace reef::test
