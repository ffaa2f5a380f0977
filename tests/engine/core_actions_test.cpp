/*
 * Runs actions on scene nodes one frame at a time and reads the nodes back at chosen frames, so
 * both the values and the frame on which an action ends are checked. Nodes come from the fixture's
 * child(), and time passes only through ticks(), whose default step makes 60 ticks one second.
 * runAction() starts an action, ticks() advances it, and numberOfRunningActions() tells whether it
 * has ended. Where a comparison is exact, the action must write its end value on the last frame,
 * not a sum of rounded steps.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/core/actions.h"
#include "engine/io/log.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class ActionsTest : public EngineTest {};

// One row of the table below. It holds a factory instead of an action, so each row gets a fresh
// action just before it runs, and check reads the node after the last frame.
struct EndCase {
    std::string name;
    std::function<Ptr<Action>()> make;
    std::function<void(Node&)> check;
};

// Each node starts at (10, 20) with scale 2, rotation 350 and opacity 200, and the expected values
// of the relative actions follow from that start. rotateBy gives 350 - 450 = -100, with no wrap
// into 0..360, while rotateTo must finish on the 10 it was given and not on the equivalent 370.
TEST_F(ActionsTest, TimedActionsEndExactlyOnTheirEndValueOnTheLastFrame) {
    const std::vector<EndCase> cases = {
        {"moveTo",
         [] {
             return moveTo(1, {0.3f, 0.7f});
         },
         [](Node& n) { EXPECT_EQ(n.position(), Vec2(0.3f, 0.7f)); }},
        {"moveBy",
         [] {
             // 10 + 30 and 20 - 12 give (40, 8).
             return moveBy(1, {30, -12});
         },
         [](Node& n) { EXPECT_EQ(n.position(), Vec2(40, 8)); }},
        {"jumpTo",
         [] {
             return jumpTo(1, {100, 50}, 80, 3);
         },
         [](Node& n) { EXPECT_EQ(n.position(), Vec2(100, 50)); }},
        {"jumpBy",
         [] {
             // The end is start plus delta, (10 + 5, 20 + 0). The height of 80 must leave nothing
             // behind in y.
             return jumpBy(1, {5, 0}, 80, 2);
         },
         [](Node& n) { EXPECT_EQ(n.position(), Vec2(15, 20)); }},
        {"scaleTo", [] { return scaleTo(1, 0.3f); },
         [](Node& n) {
             EXPECT_EQ(n.scaleX(), 0.3f);
             EXPECT_EQ(n.scaleY(), 0.3f);
         }},
        {"scaleBy", [] { return scaleBy(1, 3, 0.5f); },
         [](Node& n) {
             // scaleBy multiplies the current scale of 2: 2 * 3 = 6 in x and 2 * 0.5 = 1 in y.
             EXPECT_EQ(n.scaleX(), 6.0f);
             EXPECT_EQ(n.scaleY(), 1.0f);
         }},
        {"rotateTo short way", [] { return rotateTo(1, 10); },
         [](Node& n) { EXPECT_EQ(n.rotation(), 10.0f); }},
        {"rotateBy", [] { return rotateBy(1, -450); },
         [](Node& n) { EXPECT_EQ(n.rotation(), -100.0f); }},
        {"fadeOut", [] { return fadeOut(1); }, [](Node& n) { EXPECT_EQ(n.opacity(), 0); }},
        {"fadeTo", [] { return fadeTo(1, 77); }, [](Node& n) { EXPECT_EQ(n.opacity(), 77); }},
        {"tintTo", [] { return tintTo(1, 10, 20, 30); },
         [](Node& n) {
             EXPECT_EQ(n.color(), (Color3B{10, 20, 30}));
         }},
        {"blink restores visibility", [] { return blink(1, 7); },
         [](Node& n) { EXPECT_TRUE(n.isVisible()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = child({10, 20});
        n->setScale(2, 2);
        n->setRotation(350);
        n->setOpacity(200);
        if (c.name == "rotateBy") n->setRotation(350);
        n->runAction(c.make());
        // Stops one frame short of the second, so the checks on both sides of ticks(1) pin the end
        // to frame 60 exactly.
        ticks(59);
        EXPECT_EQ(n->numberOfRunningActions(), 1u) << "ended a frame early";
        ticks(1);
        EXPECT_EQ(n->numberOfRunningActions(), 0u);
        c.check(*n);
        n->removeFromParent();
    }
}

// Halfway checks allow a small tolerance because they depend on summed frame times, unlike the end
// values. Thirty ticks are 0.5 s, a quarter of the two-second move, hence 25.
TEST_F(ActionsTest, IntermediateValuesFollowElapsedTime) {
    auto n = child();
    n->runAction(moveBy(2, {100, 0}));
    ticks(30);
    EXPECT_NEAR(n->positionX(), 25, 1e-3);
    auto j = child();
    j->runAction(jumpBy(1, {0, 0}, 40, 1));
    ticks(30);
    EXPECT_NEAR(j->positionY(), 40, 1e-3);  // top of the single jump at half time

    auto r = child();
    r->setRotation(350);
    r->runAction(rotateTo(1, 10));  // 20 degrees clockwise through 360, not 340 back
    ticks(30);
    EXPECT_NEAR(r->rotation(), 360, 1e-3);
}

// Each move must add its own change to the current position. If one wrote start plus progress as
// an absolute position, it would wipe out what the other had added. The shorter move ends at frame
// 30 and its 50 in y must survive the rest of the longer one.
TEST_F(ActionsTest, ConcurrentRelativeMovesAddUp) {
    auto n = child();
    n->runAction(moveBy(1, {100, 0}));
    n->runAction(moveBy(0.5f, {0, 50}));
    ticks(60);
    EXPECT_NEAR(n->positionX(), 100, 1e-3);
    EXPECT_NEAR(n->positionY(), 50, 1e-3);
}

TEST_F(ActionsTest, SequenceRunsPartsInOrderAndCallsAtTheirTime) {
    auto n = child();
    std::vector<std::string> log;
    // The middle callback reads x in the frame in which the move ends, so the move must write its
    // end value before the next part starts. int() truncates: a position of 9.999 would log 9 and
    // fail.
    n->runAction(sequence({call([&] { log.push_back("start"); }), moveBy(0.5f, {10, 0}), call([&] {
                               log.push_back("moved x=" + std::to_string(int(n->positionX())));
                           }),
                           delay(0.5f), call([&] { log.push_back("end"); })}));
    // The leading call takes no time and runs in the first tick. The move then ends on tick 30,
    // and the half-second delay on tick 60, not on 59.
    ticks(1);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    ticks(29);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(log.back(), "moved x=10");
    ticks(29);
    EXPECT_EQ(log.size(), 2u);
    ticks(1);
    EXPECT_EQ(log.back(), "end");
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, PartsEndOnTheFrameTheirTimeIsReached) {
    // Float frame times sum to a hair below each boundary; the parts must not slip a frame.
    for (float dt : {1.0f / 60, 1.0f / 30, 0.1f}) {
        SCOPED_TRACE(dt);
        auto n = child();
        std::vector<int> frames;
        int frame = 0;
        std::vector<Ptr<Action>> parts;
        for (int i = 0; i < 10; ++i) {
            parts.push_back(delay(0.1f));
            // Captures the frame counter by reference, so each call records the tick in which it
            // really ran.
            parts.push_back(call([&] { frames.push_back(frame); }));
        }
        n->runAction(sequence(parts));
        auto r = child();
        std::vector<int> rounds;
        // The same ten waits as rounds of a repeat. Both forms must hit the same frames, so
        // carrying time between rounds has to be as exact as between parts.
        r->runAction(repeat(sequence({delay(0.1f), call([&] { rounds.push_back(frame); })}), 10));
        // Uses the outer variable as loop counter because the callbacks read it. It starts at 1,
        // which makes the recorded numbers count ticks from one.
        for (frame = 1; frame <= static_cast<int>(std::lround(1.0f / dt)); ++frame) ticks(1, dt);
        std::vector<int> want;
        // The nearest whole frame to each multiple of 0.1 s: 6, 12, ... 60 at 1/60 s, 3, 6, ... 30
        // at 1/30 s, and 1 to 10 at 0.1 s.
        for (int i = 1; i <= 10; ++i) want.push_back(static_cast<int>(std::lround(0.1f * i / dt)));
        EXPECT_EQ(frames, want);
        EXPECT_EQ(rounds, want);
        n->removeFromParent();
        r->removeFromParent();
    }
}

TEST_F(ActionsTest, LargeFrameSkipsFinishEveryPartOfASequence) {
    auto n = child();
    int calls = 0;
    n->runAction(sequence({moveBy(0.1f, {10, 0}), call([&] { ++calls; }), moveBy(0.1f, {0, 10}),
                           call([&] { ++calls; })}));
    // A single frame of 5 s covers the whole 0.2 s sequence. Each move still has to be brought to
    // its end and each callback run once, in that one tick.
    ticks(1, 5.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(n->position(), Vec2(10, 10));
}

TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestPart) {
    auto n = child();
    n->runAction(spawn({moveTo(0.5f, {50, 0}), fadeTo(1, 0), scaleTo(0.25f, 4)}));
    ticks(30);
    EXPECT_EQ(n->position(), Vec2(50, 0));
    EXPECT_EQ(n->scale(), 4.0f);
    // The fade is halfway from 255 to 0, at 127.5, so the tolerance of 1 accepts either rounding.
    // The two shorter parts have ended by now and must hold their end values while the spawn goes
    // on.
    EXPECT_NEAR(n->opacity(), 128, 1);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    ticks(30);
    EXPECT_EQ(n->opacity(), 0);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatRunsTheInnerActionNTimesThenStops) {
    auto n = child();
    int calls = 0;
    n->runAction(repeat(sequence({moveBy(0.25f, {10, 0}), call([&] { ++calls; })}), 3));
    // Three rounds of 0.25 s take 45 frames. After 44 just two rounds are complete, and the next
    // tick ends the third.
    ticks(44);
    EXPECT_EQ(calls, 2);
    ticks(1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(n->position(), Vec2(30, 0));
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    // Extra frames show that a finished repeat does not start a fourth round.
    ticks(10);
    EXPECT_EQ(calls, 3);
}

// The inner action has no duration, so the rounds cannot be spread over time; the four calls must
// come in one tick.
TEST_F(ActionsTest, RepeatOfInstantActionsRunsThemAllAtOnce) {
    auto n = child();
    int calls = 0;
    n->runAction(repeat(call([&] { ++calls; }), 4));
    ticks(1);
    EXPECT_EQ(calls, 4);
}

TEST_F(ActionsTest, RepeatForeverKeepsTimeWithoutDrift) {
    auto n = child();
    int calls = 0;
    n->runAction(repeatForever(sequence({moveBy(0.5f, {10, 0}), call([&] { ++calls; })})));
    // 0.3 s frames do not line up with the 0.5 s rounds: the overshoot is carried over.
    ticks(10, 0.3f);
    // Ten frames make 3.0 s, which is six rounds. If the overshoot were dropped, each 0.5 s round
    // would take two whole frames, or 0.6 s, and there would be just five calls.
    EXPECT_EQ(calls, 6);
    EXPECT_NEAR(n->positionX(), 60, 1e-2);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, NestedCompositionLandsOnExactValues) {
    auto n = child();
    // The spawn lasts 4 * 0.25 = 1 s, its longest part, and the eased move another 0.5 s, so the
    // end falls on frame 90. The moves alone would leave the node at (4, 7); place() runs in that
    // same last frame and sets (3, 3).
    n->runAction(sequence({spawn({repeat(moveBy(0.25f, {1, 0}), 4), scaleTo(0.5f, 2)}),
                           easeSineOut(moveBy(0.5f, {0, 7})), place({3, 3})}));
    ticks(89);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    ticks(1);
    EXPECT_EQ(n->position(), Vec2(3, 3));
    EXPECT_EQ(n->scale(), 2.0f);
}

TEST_F(ActionsTest, EasingsReshapeProgressAndEndAtOne) {
    struct Case {
        const char* name;
        std::function<Ptr<Action>(Ptr<Action>)> wrap;
        // Expected share of the way at half time. The power easings give 0.5^2 = 0.25 for in and
        // 0.5^(1/2), about 0.707, for out; 0.785398 is a quarter of pi, the sine easings' angle at
        // half time.
        float atHalf;
    };
    const std::vector<Case> cases = {
        {"easeIn 2", [](Ptr<Action> a) { return easeIn(std::move(a), 2); }, 0.25f},
        {"easeOut 2", [](Ptr<Action> a) { return easeOut(std::move(a), 2); }, std::sqrt(0.5f)},
        {"easeInOut 2", [](Ptr<Action> a) { return easeInOut(std::move(a), 2); }, 0.5f},
        {"sineIn", [](Ptr<Action> a) { return easeSineIn(std::move(a)); }, 1 - std::cos(0.785398f)},
        {"sineOut", [](Ptr<Action> a) { return easeSineOut(std::move(a)); }, std::sin(0.785398f)},
        {"sineInOut", [](Ptr<Action> a) { return easeSineInOut(std::move(a)); }, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = child();
        n->runAction(c.wrap(moveBy(1, {100, 0})));
        ticks(30);
        EXPECT_NEAR(n->positionX(), 100 * c.atHalf, 1e-2);
        ticks(30);
        // Exact on purpose: an easing has to map the end of time to 1, or the eased move would
        // stop short.
        EXPECT_EQ(n->positionX(), 100.0f);
        n->removeFromParent();
    }
    // Quarter point separates in from out.
    auto a = child(), b = child();
    a->runAction(easeIn(moveBy(1, {100, 0}), 3));
    b->runAction(easeInOut(moveBy(1, {100, 0}), 3));
    ticks(15);
    // 0.25^3 = 0.015625, so about 1.56. The in-out curve doubles the time first within its half:
    // 50 * 0.5^3 = 6.25.
    EXPECT_NEAR(a->positionX(), 100 * std::pow(0.25f, 3), 1e-2);
    EXPECT_NEAR(b->positionX(), 50 * std::pow(0.5f, 3), 1e-2);
}

TEST_F(ActionsTest, RemoveSelfInsideASequenceStopsTheRestSafely) {
    bool after = false;
    {
        // The local pointer goes away with the block, so the test no longer keeps the node alive
        // when removeSelf() takes it out of the scene in the middle of its own sequence.
        auto n = child();
        n->runAction(sequence({delay(0.1f), removeSelf(), call([&] { after = true; })}));
        n->runAction(moveBy(1, {1, 1}));
    }
    ticks(10);
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_FALSE(after);
    // The one-second move was far from done, so a count of zero shows that removal drops the
    // node's other actions too.
    EXPECT_EQ(Director::get().actions().actionCount(), 0u);
}

TEST_F(ActionsTest, ActionsMayStopThemselvesAndOthersWhileRunning) {
    auto n = child();
    int calls = 0;
    // A raw pointer to the running action. The callback uses it at 0.05 s, while the move still
    // has most of its second left.
    Action* other = n->runAction(moveBy(1, {100, 0}));
    n->runAction(
        sequence({delay(0.05f), call([&] {
                      ++calls;
                      n->stopAction(other);
                      n->runAction(moveBy(0.1f, {0, 10}));
                  }),
                  delay(0.05f), call([&] { n->stopAllActions(); }), call([&] { ++calls; })}));
    // The second callback stops everything on the node, including the sequence that is calling it,
    // so the last ++calls must not run. By then x has had about three frames of the long move,
    // near 5 of its 100.
    ticks(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    EXPECT_LT(n->positionX(), 10);
    // The move started from the callback was stopped by stopAllActions before it ended.
    EXPECT_LT(n->positionY(), 10);
}

TEST_F(ActionsTest, ARunningActionIsNotStolenByASecondNode) {
    auto a = child(), b = child();
    auto move = moveBy(1, {60, 0});
    a->runAction(move);
    // Silences the log around the call that is turned down, and turns it back on straight after so
    // that later messages are seen.
    setLogQuiet(true);
    b->runAction(move);
    setLogQuiet(false);
    ticks(60);
    EXPECT_EQ(a->positionX(), 60.0f);
    EXPECT_EQ(b->positionX(), 0.0f);
    // Once finished it may run again.
    b->runAction(move);
    ticks(60);
    EXPECT_EQ(b->positionX(), 60.0f);
}

TEST_F(ActionsTest, TagsFindAndStopActions) {
    auto n = child();
    n->runAction(moveBy(1, {10, 0}))->setTag(7);
    n->runAction(fadeOut(1));
    ASSERT_NE(n->getActionByTag(7), nullptr);
    EXPECT_EQ(n->getActionByTag(8), nullptr);
    // Stops the move before any tick, which is why x stays exactly 0; the untagged fade must keep
    // running.
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    ticks(60);
    EXPECT_EQ(n->positionX(), 0.0f);
}

TEST_F(ActionsTest, ActionsWaitWhileTheNodeIsPausedOrOffTheScene) {
    auto n = Node::create();
    // An action may be given to a node outside the scene. It stays at its start until the node is
    // added, so just the second and fourth blocks of 30 ticks count towards its 60 frames.
    n->runAction(moveBy(1, {60, 0}));
    ticks(30);
    EXPECT_EQ(n->positionX(), 0.0f);  // not running yet
    scene->addChild(n);
    ticks(30);
    EXPECT_NEAR(n->positionX(), 30, 1e-3);
    n->pause();
    ticks(30);
    EXPECT_NEAR(n->positionX(), 30, 1e-3);
    n->resume();
    ticks(30);
    EXPECT_EQ(n->positionX(), 60.0f);
}

TEST_F(ActionsTest, InstantActionsActOnTheNode) {
    auto n = child();
    n->runAction(sequence({hide(), flipX(true), flipY(true), place({4, 5})}));
    ticks(1);
    EXPECT_FALSE(n->isVisible());
    EXPECT_TRUE(n->isFlippedX());
    EXPECT_TRUE(n->isFlippedY());
    EXPECT_EQ(n->position(), Vec2(4, 5));
    // The node is hidden at this point. show() followed by the toggle hides it again, so skipping
    // either one, or swapping the order, would leave it visible.
    n->runAction(sequence({show(), toggleVisibility()}));
    ticks(1);
    EXPECT_FALSE(n->isVisible());
    Node* sender = nullptr;
    n->runAction(call([&](Node& node) { sender = &node; }));
    ticks(1);
    EXPECT_EQ(sender, n.get());
}

// The smallest node that progress actions can drive: they reach the value through the
// PercentageTarget interface. It starts at 20 so that a start from the current value can be told
// from a start at 0.
class Bar : public Node, public PercentageTarget {
  public:
    float percentage() const override { return percent; }
    void setPercentage(float p) override { percent = p; }
    float percent = 20;
};

TEST_F(ActionsTest, ProgressToDrivesAPercentageTarget) {
    auto bar = make<Bar>();
    scene->addChild(bar);
    bar->runAction(progressTo(1, 100));
    ticks(30);
    // Halfway from 20 to 100 is 60; counting from 0 would give 50.
    EXPECT_NEAR(bar->percent, 60, 1e-3);
    ticks(30);
    EXPECT_EQ(bar->percent, 100.0f);
    bar->runAction(progressFromTo(0.5f, 100, 0));
    ticks(30);
    EXPECT_EQ(bar->percent, 0.0f);
}

}  // namespace
