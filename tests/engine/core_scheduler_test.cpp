/*
 * Checks when timers and per-frame updates fire, how often, with what dt, and what happens when
 * callbacks remove, add or replace them. Each test schedules on a node, steps the Director with
 * frame times of its own choice and counts or logs the calls, so no real time is involved. Many
 * frame times are binary fractions such as 0.125 and 0.25, whose sums are exact, so a due time
 * falls precisely on a frame.
 */
#include <string>
#include <vector>

#include "core_fixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class SchedulerTest : public EngineTest {};

TEST_F(SchedulerTest, IntervalTimerFiresOnTimeWithItsInterval) {
    auto n = child();
    std::vector<float> got;
    n->schedule([&](float dt) { got.push_back(dt); }, 0.5f, "t");
    ticks(7, 0.25f);  // 1.75 s
    // 1.75 s holds three whole intervals. The callback is given the interval, 0.5, and not the
    // frame time, 0.25.
    EXPECT_EQ(got, (std::vector<float>{0.5f, 0.5f, 0.5f}));
}

TEST_F(SchedulerTest, RepeatCountAndDelayBoundTheCalls) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        float runFor;
        int calls;
    };
    // Total calls are 1 + repeat; the first comes after the delay.
    const std::vector<Case> cases = {
        {0.25f, 2, 0, 10, 3},   {0.25f, 0, 1, 0.75f, 0}, {0.25f, 0, 1, 1, 1},
        {0.25f, 3, 1, 1.5f, 3}, {0, 4, 0, 10, 5},  // interval 0: once per frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << "/" << c.repeat << "/" << c.delay);
        auto n = child();
        int calls = 0;
        n->schedule([&](float) { ++calls; }, c.interval, c.repeat, c.delay, "t");
        // For example, interval 0.25, repeat 3, delay 1 and 1.5 s make 12 frames, with calls at 1,
        // 1.25 and 1.5 s.
        ticks(static_cast<int>(c.runFor / 0.125f), 0.125f);
        EXPECT_EQ(calls, c.calls);
        // The timer stays until its last call: with repeat 3 and three calls made, 4 > 3 and it is
        // still scheduled.
        EXPECT_EQ(n->isScheduled("t"), c.repeat + 1 > static_cast<unsigned>(calls));
        // The callback refers to this round's `calls`, so the timer must be gone before the next
        // round ticks.
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, FloatFrameTimesDoNotMakeATimerSlipAFrame) {
    auto n = child();
    std::vector<int> frames;
    int frame = 0;
    // Neither 0.1f nor 0.3f is exact, so a running sum can fall a hair short of the due time, and
    // a plain comparison would then fire a frame late.
    n->schedule([&](float) { frames.push_back(frame); }, 0.3f, 2, 0.3f, "t");
    // `frame` is declared outside the loop so that the callback can read it. The run goes on to
    // frame 12, where a fourth call would show up.
    for (frame = 1; frame <= 12; ++frame) ticks(1, 0.1f);
    EXPECT_EQ(frames, (std::vector<int>{3, 6, 9}));
}

TEST_F(SchedulerTest, ALongFrameCatchesUpIntervalCalls) {
    auto n = child();
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.01f, "fast");
    ticks(1, 0.1f);
    // 0.1 / 0.01 gives ten calls within one frame; rounding must not lose the tenth.
    EXPECT_EQ(calls, 10);
}

TEST_F(SchedulerTest, ScheduleOnceFiresOnceAfterTheDelay) {
    auto n = child();
    int calls = 0;
    n->scheduleOnce([&](float) { ++calls; }, 0.5f, "once");
    // Three frames reach 0.375 s, short of the delay; the fourth lands exactly on 0.5 s.
    ticks(3, 0.125f);
    EXPECT_EQ(calls, 0);
    ticks(1, 0.125f);
    EXPECT_EQ(calls, 1);
    ticks(10, 0.125f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(n->isScheduled("once"));
}

TEST_F(SchedulerTest, TimersStandStillWhileTheTargetIsPausedOrOffTheScene) {
    auto n = Node::create();
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.25f, "t");
    ticks(4, 0.25f);
    EXPECT_EQ(calls, 0);
    scene->addChild(n);
    ticks(4, 0.25f);
    // Four calls for four frames: the second that passed before the node joined the scene is not
    // caught up.
    EXPECT_EQ(calls, 4);
    n->pause();
    ticks(4, 0.25f);
    EXPECT_EQ(calls, 4);
    n->resume();
    ticks(1, 0.25f);
    EXPECT_EQ(calls, 5);
    n->removeFromParent(false);
    ticks(4, 0.25f);
    EXPECT_EQ(calls, 5);
}

TEST_F(SchedulerTest, RemovalFromInsideCallbacksIsSafe) {
    auto a = child(), b = child();
    int aCalls = 0, bCalls = 0;
    // a removes itself and b's timer in its first call; b must not fire in that same frame.
    a->schedule(
        [&](float) {
            ++aCalls;
            a->unschedule("a");
            b->unscheduleAllCallbacks();
        },
        0, "a");
    b->schedule([&](float) { ++bCalls; }, 0, "b");
    ticks(3);
    EXPECT_EQ(aCalls, 1);
    EXPECT_EQ(bCalls, 0);
    // The entries are really gone from the scheduler, not merely silenced.
    EXPECT_EQ(Director::get().scheduler().timerCount(), 0u);
}

TEST_F(SchedulerTest, NodeRemovedWithCleanupFromItsOwnTimerIsReleasedSafely) {
    int calls = 0;
    {
        auto n = child();
        // The callback captures a raw pointer, since a Ptr would keep the node alive through its
        // own timer. Once this block ends the scene holds the last reference.
        n->schedule(
            [&, raw = n.get()](float) {
                ++calls;
                raw->removeFromParent();  // drops the scene's reference while the timer runs
            },
            0, "self");
        // Adds a per-frame update as well, which the removal has to clear along with the timer.
        n->scheduleUpdate();
    }
    ticks(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_EQ(Director::get().scheduler().timerCount(), 0u);
}

TEST_F(SchedulerTest, TimersAddedInACallbackStartNextFrame) {
    auto n = child();
    std::vector<std::string> log;
    n->scheduleOnce(
        [&](float) {
            log.push_back("first");
            n->schedule([&](float dt) { log.push_back("second " + std::to_string(dt)); }, 0,
                        "second");
        },
        0, "first");
    ticks(1, 0.5f);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    ticks(1, 0.5f);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "second " + std::to_string(0.5f));
}

TEST_F(SchedulerTest, ReschedulingAKeyFromItsOwnCallbackReplacesIt) {
    auto n = child();
    std::vector<int> log;
    n->schedule(
        [&](float) {
            log.push_back(1);
            // Takes over the key while the old callback is still running. With frames of 0.5 s the
            // old timer logs 1 once and the new one logs 2 in each of the three frames that
            // follow.
            n->schedule([&](float) { log.push_back(2); }, 0.5f, "k");
        },
        0.5f, "k");
    ticks(4, 0.5f);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 2, 2}));
}

class Updater : public Node {
  public:
    void update(float dt) override { log->push_back(name() + ":" + std::to_string(dt)); }
    std::vector<std::string>* log = nullptr;
};

TEST_F(SchedulerTest, PerFrameUpdatesRunByPriorityThenAgeBeforeTimers) {
    std::vector<std::string> log;
    auto make = [&](const char* name, int prio) {
        // Qualified, because the lambda's own name would otherwise hide the engine function.
        auto u = engine::make<Updater>();
        u->setName(name);
        u->log = &log;
        scene->addChild(u);
        u->scheduleUpdate(prio);
        return u;
    };
    auto a = make("a", 0);
    auto b = make("b", -1);
    auto c = make("c", 0);
    a->schedule([&](float) { log.push_back("timer"); }, 0, "t");
    ticks(1, 0.5f);
    const std::string half = std::to_string(0.5f);
    // `b` leads with priority -1, `a` and `c` follow in the order they were scheduled, and the
    // timer comes after all the updates although it belongs to `a`.
    EXPECT_EQ(log, (std::vector<std::string>{"b:" + half, "a:" + half, "c:" + half, "timer"}));
    log.clear();
    b->unscheduleUpdate();
    ticks(1, 0.5f);
    // What remains is `a`, `c` and the timer.
    EXPECT_EQ(log.size(), 3u);
}

}  // namespace
