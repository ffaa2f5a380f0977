// Churn: nodes whose timers, actions, event and touch handlers remove, re-add and clean up each
// other at random while the frame runs. Under the sanitizers any use of a freed node, action,
// timer or listener fails the run; at the end nothing may be left behind.
#include <random>
#include <vector>

#include "core_fixture.h"
#include "engine/core/actions.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class RemovalTest : public EngineTest {};

TEST_F(RemovalTest, RandomRemovalFromEveryKindOfCallbackLeavesNothingBehind) {
    Director& d = Director::get();
    std::mt19937 rng(7);
    std::vector<Ptr<Node>> pool;
    for (int i = 0; i < 40; ++i) pool.push_back(Node::create());

    // Does something disruptive to a random pool node.
    int disruptions = 0;
    auto disrupt = [&] {
        ++disruptions;
        Node* n = pool[rng() % pool.size()].get();
        switch (rng() % 6) {
            case 0:
                n->removeFromParent(true);
                break;
            case 1:
                n->removeFromParent(false);
                break;
            case 2:
                if (!n->parent()) scene->addChild(share(n), static_cast<int>(rng() % 5) - 2);
                break;
            case 3:
                n->stopAllActions();
                break;
            case 4:
                n->unscheduleAllCallbacks();
                break;
            case 5:
                n->removeAllChildren();
                break;
        }
    };
    auto arm = [&](Node* n) {
        n->schedule([&](float) { disrupt(); }, 0, "churn");
        n->runAction(repeatForever(sequence({delay(0.02f), call([&] { disrupt(); })})));
        d.events().addListener(
            "poke", [&](const std::string&) { disrupt(); }, n);
        auto l = TouchListener::create();
        l->onBegan = [&](const Touch&) {
            disrupt();
            return rng() % 2 == 0;
        };
        l->onEnded = [&](const Touch&) { disrupt(); };
        l->swallow = rng() % 3 == 0;
        d.touches().addListener(l, n);
    };
    for (auto& n : pool) {
        scene->addChild(n);
        arm(n.get());
    }
    for (int frame = 0; frame < 300; ++frame) {
        if (frame % 7 == 0) d.queueTouch(TouchPhase::Began, 0, {1, 1});
        if (frame % 7 == 3) d.queueTouch(TouchPhase::Ended, 0, {1, 1});
        d.events().dispatch("poke");
        // Re-arm a few so the churn goes on.
        Node* n = pool[rng() % pool.size()].get();
        if (!n->isScheduled("churn")) arm(n);
        ticks(1);
    }
    EXPECT_GT(disruptions, 1000);
    for (auto& n : pool) {
        if (!n->parent()) scene->addChild(n);
    }
    scene->removeAllChildren(true);
    EXPECT_EQ(d.actions().actionCount(), 0u);
    EXPECT_EQ(d.scheduler().timerCount(), 0u);
    EXPECT_EQ(d.events().listenerCount("poke"), 0u);
    EXPECT_EQ(d.touches().listenerCount(), 0u);
    // Only the pool holds the nodes now.
    for (auto& n : pool) EXPECT_EQ(n->referenceCount(), 1u);
}

}  // namespace
