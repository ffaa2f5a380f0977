/*
 * Checks how touches, keys and named events reach their listeners: who is asked first, who is
 * passed over, and what happens when listeners or nodes go away in the middle of a dispatch. The
 * callbacks append strings to one shared log, so a single comparison covers both which of them ran
 * and in what order. Some tests call the dispatchers directly; others queue input on the Director
 * and run a frame to have it delivered.
 */
#include <string>
#include <vector>

#include "core_fixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class InputTest : public EngineTest {
  protected:
    // A touch listener on a node, logging "<name>:<phase>".
    Ptr<TouchListener> listenOn(Node* node, const std::string& name, bool claim, bool swallow) {
        auto l = TouchListener::create();
        l->swallow = swallow;
        // The captures copy `name` and `claim`, because both are parameters that are gone by the
        // time a touch arrives. Only `log` is reached through `this`.
        l->onBegan = [=, this](const Touch&) {
            log.push_back(name + ":began");
            // The return value claims the touch: a listener that returns false hears nothing more
            // of it.
            return claim;
        };
        l->onMoved = [=, this](const Touch&) { log.push_back(name + ":moved"); };
        l->onEnded = [=, this](const Touch&) { log.push_back(name + ":ended"); };
        l->onCancelled = [=, this](const Touch&) { log.push_back(name + ":cancelled"); };
        // With a null node the listener comes back unregistered, so the caller can add it with a
        // fixed priority instead.
        if (node) {
            Director::get().touches().addListener(l, node);
        }
        return l;
    }
    // Callbacks write here through `this`. The Director is reset in TearDown, before this member
    // is destroyed.
    std::vector<std::string> log;
};

TEST_F(InputTest, SceneGraphListenersAreAskedTopmostFirstAndSwallowStopsTheRest) {
    auto back = child();
    auto front = child();
    auto frontChild = Node::create();
    front->addChild(frontChild, -1);  // drawn before `front` itself
    listenOn(back.get(), "back", true, false);
    listenOn(frontChild.get(), "frontChild", true, false);
    // `front` does not claim, so it is asked about the start but misses the move and the end.
    listenOn(front.get(), "front", false, false);
    auto& t = Director::get().touches();
    t.began(0, {1, 1});
    // The reverse of the draw order. `front` arrived after `back` at the same z, so it is on top;
    // `frontChild` at -1 is drawn before `front` but still after `back`.
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "frontChild:began", "back:began"}));
    log.clear();
    t.moved(0, {2, 2});
    t.ended(0, {2, 2});
    // Only claimers hear the rest of the touch.
    EXPECT_EQ(log, (std::vector<std::string>{"frontChild:moved", "back:moved", "frontChild:ended",
                                             "back:ended"}));
    log.clear();

    // Raising back's draw order puts it on top; swallowing hides the touch from the others.
    back->setLocalZOrder(10);
    // Clears the listeners of the first half, so the log below holds only what the new pair hears.
    t.removeAll();
    listenOn(back.get(), "back", true, true);
    listenOn(front.get(), "front", true, false);
    t.began(1, {1, 1});
    t.ended(1, {1, 1});
    // `front` is willing to claim but is not even asked, since `back` is now above it and
    // swallows.
    EXPECT_EQ(log, (std::vector<std::string>{"back:began", "back:ended"}));
}

TEST_F(InputTest, FixedPrioritiesWrapTheSceneGraph) {
    auto n = child();
    listenOn(n.get(), "node", false, false);
    auto late = listenOn(nullptr, "fixed5", false, false);
    auto early = listenOn(nullptr, "fixed-5", false, false);
    auto& t = Director::get().touches();
    // The higher number is added first, so the order expected below can only come from the
    // priorities: -5 runs before the node's listener and 5 after it.
    t.addListener(late, 5);
    t.addListener(early, -5);
    t.began(0, {});
    EXPECT_EQ(log, (std::vector<std::string>{"fixed-5:began", "node:began", "fixed5:began"}));
}

TEST_F(InputTest, PausedOrDetachedNodesHearNoTouchesButClaimsFinish) {
    auto n = child();
    listenOn(n.get(), "n", true, false);
    auto& t = Director::get().touches();
    n->pause();
    t.began(0, {});
    EXPECT_TRUE(log.empty());
    n->resume();
    // A new id, because touch 0 was never ended.
    t.began(1, {});
    n->removeFromParent(false);  // off the scene, listener kept
    t.moved(1, {});
    t.ended(1, {});
    // The move is lost while the node is off the scene, but the end still arrives, so a listener
    // that claimed a touch can finish what it began.
    EXPECT_EQ(log, (std::vector<std::string>{"n:began", "n:ended"}));
}

TEST_F(InputTest, ListenersMayRemoveThemselvesAndOthersDuringDispatch) {
    auto a = child(), b = child();
    auto& t = Director::get().touches();
    auto la = TouchListener::create();
    listenOn(a.get(), "a", true, false);
    // `self` is a raw pointer. A Ptr stored in the listener's own callback would make the listener
    // own itself, and `la` cannot be captured by reference because it is null by the time the
    // callback runs.
    la->onBegan = [&, self = la.get()](const Touch&) {
        log.push_back("b:began");
        t.removeListenersForNode(a.get());  // the next listener in line
        t.removeListener(self);             // and itself
        return true;
    };
    t.addListener(la, b.get());
    la = nullptr;  // the dispatcher holds the only reference now
    // `b` arrived last and is asked first. It drops the last reference to its own listener while
    // that listener's callback is still running, so the dispatcher has to keep the callback alive
    // until it returns.
    t.began(0, {});
    t.ended(0, {});
    EXPECT_EQ(log, std::vector<std::string>{"b:began"});
    EXPECT_EQ(t.listenerCount(), 0u);
}

TEST_F(InputTest, SceneReplacementCancelsTouchesInProgress) {
    auto n = child();
    listenOn(n.get(), "n", true, false);
    Director& d = Director::get();
    d.queueTouch(TouchPhase::Began, 0, {5, 5});
    ticks(1);
    d.replaceScene(Scene::create());
    // The swap has been made once this frame is over. The old scene's node hears a cancel, not an
    // end, and touch 0 is forgotten.
    ticks(1);
    EXPECT_EQ(log, (std::vector<std::string>{"n:began", "n:cancelled"}));
    EXPECT_FALSE(d.touches().isTouching(0));
}

TEST_F(InputTest, TouchCarriesStartPreviousAndLocation) {
    auto n = child();
    std::vector<Touch> seen;
    auto l = TouchListener::create();
    l->onBegan = [&](const Touch& t) {
        // Stores a copy, so each entry keeps the values of its own call.
        seen.push_back(t);
        return true;
    };
    l->onMoved = [&](const Touch& t) { seen.push_back(t); };
    Director::get().touches().addListener(l, n.get());
    auto& t = Director::get().touches();
    t.began(3, {10, 10});
    t.moved(3, {15, 12});
    t.moved(3, {20, 30});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].id, 3);
    EXPECT_EQ(seen[2].start, Vec2(10, 10));
    // `previous` is the location of the move before, (15, 12), while `start` stays at the first
    // contact.
    EXPECT_EQ(seen[2].previous, Vec2(15, 12));
    EXPECT_EQ(seen[2].location, Vec2(20, 30));
}

TEST_F(InputTest, KeysReachEveryListenerUnlessOneSwallows) {
    auto low = child(), top = child();
    auto listen = [&](Node* n, const std::string& name, bool swallow) {
        auto k = KeyListener::create();
        k->swallow = swallow;
        k->onPressed = [=, this](int code) { log.push_back(name + std::to_string(code)); };
        Director::get().keys().addListener(k, n);
        // Handed back so that the test can change `swallow` after registering.
        return k;
    };
    listen(low.get(), "low", false);
    auto topKey = listen(top.get(), "top", false);
    Director::get().queueKey(kKeyBack, true);
    ticks(1);
    EXPECT_EQ(log, (std::vector<std::string>{"top6", "low6"}));
    log.clear();
    // The flag is read at dispatch time, so the listener need not be added again.
    topKey->swallow = true;
    Director::get().keys().pressed(kKeyBack);
    EXPECT_EQ(log, std::vector<std::string>{"top6"});
}

TEST_F(InputTest, EventBusOrdersListenersAndPassesThePayload) {
    auto& bus = Director::get().events();
    auto low = child(), top = child();
    bus.addListener("E", [&](const std::string& p) { log.push_back("fixed1:" + p); });
    bus.addListener(
        "E", [&](const std::string& p) { log.push_back("fixed-1:" + p); }, -1);
    bus.addListener(
        "E", [&](const std::string& p) { log.push_back("low:" + p); }, low.get());
    bus.addListener(
        "E", [&](const std::string& p) { log.push_back("top:" + p); }, top.get());
    bus.addListener("Other", [&](const std::string&) { log.push_back("other"); });
    bus.dispatch("E", "-25");
    // Negative priorities come first, then node listeners from the top down, then the listener
    // added with neither a priority nor a node.
    EXPECT_EQ(log, (std::vector<std::string>{"fixed-1:-25", "top:-25", "low:-25", "fixed1:-25"}));
    log.clear();
    top->pause();
    bus.dispatch("E");
    EXPECT_EQ(log, (std::vector<std::string>{"fixed-1:", "low:", "fixed1:"}));
}

TEST_F(InputTest, EventBusRemovalDuringDispatchTakesEffectAtOnce) {
    auto& bus = Director::get().events();
    // Captured by reference, because the id is known only after the first listener has been
    // registered. It is filled in before the dispatch.
    ListenerId second = 0;
    bus.addListener("E", [&](const std::string&) {
        log.push_back("first");
        bus.remove(second);
        bus.addListener("E", [&](const std::string&) { log.push_back("added"); });
    });
    second = bus.addListener("E", [&](const std::string&) { log.push_back("second"); });
    bus.dispatch("E");
    // "added" is missing too: a listener added during a dispatch is not called in that same
    // dispatch.
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    log.clear();

    // Removing by name and removing all, from inside a (nested) dispatch.
    bus.removeAll();
    bus.addListener("A", [&](const std::string&) {
        log.push_back("A");
        bus.dispatch("B");
        bus.removeListeners("A");
    });
    bus.addListener("A", [&](const std::string&) { log.push_back("A2"); });
    bus.addListener("B", [&](const std::string&) {
        log.push_back("B");
        bus.removeAll();
    });
    bus.addListener("B", [&](const std::string&) { log.push_back("B2"); });
    bus.dispatch("A");
    bus.dispatch("A");
    bus.dispatch("B");
    // "A" dispatches "B", whose first listener empties the whole bus, so "B2" is skipped. Back in
    // "A" the removal by name finds nothing left, "A2" is skipped as well, and the two later
    // dispatches reach nobody.
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(bus.listenerCount("A") + bus.listenerCount("B"), 0u);
}

}  // namespace
