/*
 * Checks the node tree: child order, removal during a walk, transforms, cascading opacity and
 * colour, enter and exit calls, clean-up and drawing order. The tests build small trees, mostly
 * under the fixture's running scene, and read the results back. Where the order of calls matters,
 * node subclasses override virtual methods and write to a log that the test owns and hands over as
 * a raw pointer, which must be set before the first such call.
 */
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/backend/null_renderer.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class NodeTest : public EngineTest {};

// Rotation and matrix inversion leave rounding errors, so exact equality would fail. The labels
// tell which axis was off.
void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-3) << "y";
}

// Joins the names in child order; with one-letter names the whole order is one short string.
std::string names(Node& parent) {
    std::string s;
    for (auto& c : parent.children()) s += c->name();
    return s;
}

TEST_F(NodeTest, ChildrenAreOrderedByDrawOrderThenArrival) {
    auto p = Node::create();
    auto add = [&](const char* name, int z) {
        auto n = Node::create();
        n->setName(name);
        p->addChild(n, z);
        return n;
    };
    add("a", 0);
    auto b = add("b", -1);
    add("c", 0);
    add("d", 5);
    add("e", -1);
    // The z values sort first: b and e at -1, a and c at 0, d at 5. Equal values keep the order in
    // which they were added.
    EXPECT_EQ(names(*p), "beacd");
    b->setLocalZOrder(0);  // reordering counts as a new arrival among equals
    // `b` moves from -1 to 0 and lands behind both `a` and `c`, not back at its old place ahead of
    // them.
    EXPECT_EQ(names(*p), "eacbd");
}

TEST_F(NodeTest, RemovingChildrenWhileWalkingThemIsSafe) {
    auto p = child();
    // z is `i % 2` and the tag is `i`, so the children stand in tag order 0, 2, 4, 1, 3. The three
    // even ones to be removed are neighbours, which would expose a walk that skips the child after
    // a removed one.
    for (int i = 0; i < 5; ++i) p->addChild(Node::create(), i % 2, i);
    for (auto& c : p->children())
        if (c->tag() % 2 == 0) c->removeFromParent();
    EXPECT_EQ(p->childCount(), 2u);
    for (auto& c : p->children()) {
        // The first pass already empties `p` while the loop is still walking its children.
        c->removeFromParent();
        p->removeAllChildren();
    }
    EXPECT_EQ(p->childCount(), 0u);
}

TEST_F(NodeTest, TagsFindAndRemoveChildren) {
    auto p = child();
    p->addChild(Node::create(), 0, 3);
    p->addChild(Node::create(), 0, 4);
    // An ASSERT, because the next line dereferences the result.
    ASSERT_NE(p->getChildByTag(3), nullptr);
    EXPECT_EQ(p->getChildByTag(3)->tag(), 3);
    p->removeChildByTag(3);
    EXPECT_EQ(p->getChildByTag(3), nullptr);
    EXPECT_EQ(p->childCount(), 1u);
    p->removeChildByTag(99);  // absent: nothing happens
    EXPECT_EQ(p->childCount(), 1u);
}

TEST_F(NodeTest, TransformHonoursAnchorScaleAndClockwiseRotation) {
    auto n = child({100, 50});
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    expectNear(n->convertToWorldSpace({20, 10}), {100, 50});  // anchor sits on the position
    // The local origin is half the size away from the anchor: 100 - 20 = 80 and 50 - 10 = 40.
    expectNear(n->convertToWorldSpace({0, 0}), {80, 40});
    n->setScale(2, 3);
    // Scaling works about the anchor. The far corner is (20, 10) from it, which becomes (40, 30)
    // and lands on (140, 80).
    expectNear(n->convertToWorldSpace({40, 20}), {140, 80});
    n->setScale(1);
    n->setRotation(90);  // clockwise: local +x points down the screen
    // This point is 10 to the right of the anchor, and the quarter turn puts it 10 below. The next
    // one is 10 above and ends up 10 to the right.
    expectNear(n->convertToWorldSpace({30, 10}), {100, 40});
    expectNear(n->convertToWorldSpace({20, 20}), {110, 50});
}

TEST_F(NodeTest, SpaceConversionsRoundTripThroughNestedParents) {
    auto outer = child({200, 100});
    outer->setRotation(30);
    // Uneven scale over a rotated child gives a skewed world transform, so the way back needs a
    // true matrix inverse; undoing one angle and one scale would not do.
    outer->setScale(1.5f, 0.5f);
    auto inner = Node::create();
    inner->setPosition({-10, 40});
    inner->setRotation(-75);
    inner->setContentSize({10, 10});
    inner->setAnchorPoint({1, 0});
    outer->addChild(inner);
    for (Vec2 p : {Vec2{0, 0}, Vec2{3, -7}, Vec2{512, 384}}) {
        expectNear(inner->convertToWorldSpace(inner->convertToNodeSpace(p)), p);
        // Going up to the world and back down into `outer` must leave just the inner node's own
        // step to its parent.
        expectNear(outer->convertToNodeSpace(inner->convertToWorldSpace(p)),
                   inner->nodeToParent().apply(p));
    }
    // The AR variant measures from the anchor. With anchor (1, 0) and size 10 x 10 that is local
    // (10, 0), so the result is zero.
    expectNear(inner->convertToNodeSpaceAR(inner->convertToWorldSpace({10, 0})), {0, 0});
}

TEST_F(NodeTest, BoundingBoxIsTheContentHullInParentSpace) {
    auto n = child({100, 100});
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    EXPECT_EQ(n->boundingBox(), Rect(80, 90, 40, 20));
    n->setRotation(90);
    // The quarter turn swaps the sides: a 20 x 40 box around (100, 100) starts at (90, 80).
    const Rect r = n->boundingBox();
    EXPECT_NEAR(r.origin.x, 90, 1e-3);
    EXPECT_NEAR(r.origin.y, 80, 1e-3);
    EXPECT_NEAR(r.size.width, 20, 1e-3);
    EXPECT_NEAR(r.size.height, 40, 1e-3);
    // Layers and scenes: the position names the bottom-left corner whatever the anchor.
    n->setRotation(0);
    n->setIgnoreAnchorPointForPosition(true);
    EXPECT_EQ(n->boundingBox(), Rect(100, 100, 40, 20));
}

TEST_F(NodeTest, OpacityAndColourCascadeUnlessTurnedOff) {
    auto p = child();
    auto c = Node::create();
    p->addChild(c);
    p->setOpacity(128);
    c->setOpacity(128);
    p->setColor({255, 0, 128});
    // 128 * 128 / 255 is about 64.25, shown as 64. The child's own colour is white, so the
    // parent's colour comes through unchanged.
    EXPECT_EQ(c->displayedOpacity(), 64);
    EXPECT_EQ(c->displayedColor(), (Color3B{255, 0, 128}));
    // The switches sit on the parent and cut off what it passes down, so the child shows its own
    // values again.
    p->setCascadeOpacity(false);
    p->setCascadeColor(false);
    EXPECT_EQ(c->displayedOpacity(), 128);
    EXPECT_EQ(c->displayedColor(), (Color3B{255, 255, 255}));
}

TEST_F(NodeTest, RunningFollowsTheRunningSceneAndEnterExitAreCalled) {
    // Logs after the base call on entering but before it on leaving. The base calls are what reach
    // the children, so the child's entry comes first on the way in and last on the way out.
    struct Probe : Node {
        void onEnter() override {
            Node::onEnter();
            log->push_back(name() + "+");
        }
        void onExit() override {
            log->push_back(name() + "-");
            Node::onExit();
        }
        std::vector<std::string>* log = nullptr;
    };
    std::vector<std::string> log;
    auto a = make<Probe>();
    auto b = make<Probe>();
    a->setName("a");
    b->setName("b");
    a->log = b->log = &log;
    a->addChild(b);
    EXPECT_FALSE(a->isRunning());
    scene->addChild(a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    a->removeFromParent();
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"b+", "a+", "a-", "b-"}));
}

TEST_F(NodeTest, CleanupStopsActionsTimersAndListenersOfTheSubtree) {
    auto p = child();
    auto c = Node::create();
    p->addChild(c);
    int heard = 0;
    c->schedule([](float) {}, 0, "t");
    Director::get().events().addListener(
        "E", [&](const std::string&) { ++heard; }, c.get());
    auto touch = TouchListener::create();
    touch->onBegan = [](const Touch&) { return true; };
    Director::get().touches().addListener(touch, c.get());
    // Only the parent is removed, yet the timer and both listeners belong to its child, so
    // clean-up has to go down the subtree.
    p->removeFromParent(true);
    EXPECT_FALSE(c->isScheduled("t"));
    EXPECT_EQ(Director::get().events().listenerCount("E"), 0u);
    EXPECT_EQ(Director::get().touches().listenerCount(), 0u);

    // Without clean-up the timer survives and runs again once re-added.
    auto keep = child();
    int calls = 0;
    keep->schedule([&](float) { ++calls; }, 0, "t");
    keep->removeFromParent(false);
    ticks(2);
    EXPECT_EQ(calls, 0);
    scene->addChild(keep);
    ticks(2);
    // One call per frame since the return; the two frames spent off the scene are not made up for.
    EXPECT_EQ(calls, 2);
}

TEST_F(NodeTest, RemovingSiblingsDuringOnEnterAndExitIsSafe) {
    // Removes its siblings from their parent while that parent is itself passing the exit on to
    // its children.
    struct Remover : Node {
        void onExit() override {
            Node::onExit();
            if (Node* p = parent())
                for (auto& c : p->children())
                    if (c.get() != this) p->removeChild(c.get());
        }
    };
    auto holder = child();
    holder->addChild(make<Remover>());
    holder->addChild(Node::create());
    holder->addChild(Node::create());
    holder->removeFromParent();
    // Only the Remover is left, which shows that its removals took effect.
    EXPECT_EQ(holder->childCount(), 1u);
}

// Logs the name, the world x cut to a whole number, and the opacity after cascading, so one string
// checks order, transform and opacity together.
struct Recorder : Node {
    void draw(Renderer&, const Affine& world, DrawColor shown) override {
        log->push_back(name() + "@" + std::to_string(int(world.tx)) + "/" +
                       std::to_string(shown.opacity));
    }
    std::vector<std::string>* log = nullptr;
};

TEST_F(NodeTest, VisitDrawsNegativeChildrenFirstSkipsHiddenSubtreesAndCascades) {
    std::vector<std::string> log;
    auto rec = [&](const char* name, float x) {
        auto r = make<Recorder>();
        r->setName(name);
        r->setPosition({x, 0});
        r->log = &log;
        return r;
    };
    auto parent = rec("parent", 100);
    parent->setOpacity(128);
    parent->addChild(rec("front", 1), 1);
    parent->addChild(rec("back", 2), -1);
    auto hidden = rec("hidden", 3);
    hidden->addChild(rec("underHidden", 4));
    hidden->setVisible(false);
    parent->addChild(hidden, 0);
    parent->addChild(rec("mid", 5), 0);
    scene->addChild(parent);
    NullRenderer r;
    // Visits the scene directly, so the log holds exactly one pass and no frame has to run.
    scene->visit(r, Affine::identity(), DrawColor{});
    // The parent draws itself between its negative children and the rest. x adds up along the
    // tree, as in 100 + 2 = 102 for `back`, and `hidden` takes its own child out with it.
    EXPECT_EQ(log, (std::vector<std::string>{"back@102/128", "parent@100/128", "mid@105/128",
                                             "front@101/128"}));
}

}  // namespace
