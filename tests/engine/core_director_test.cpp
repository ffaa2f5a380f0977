#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core_fixture.h"
#include "engine/core/actions.h"
#include "engine/core/input_script.h"
#include "engine/ui/menu.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class DirectorTest : public EngineTest {};

// Each stage adds its name to one log. The touch is queued last yet must be logged first, so the
// result comes from the director's order and not from the order of registration.
TEST_F(DirectorTest, OneFrameRunsInputTimersActionsPostedWorkInThatOrder) {
    Director& d = Director::get();
    std::vector<std::string> log;
    auto n = child();
    auto l = TouchListener::create();
    l->onBegan = [&](const Touch&) {
        log.push_back("touch");
        return false;
    };
    d.touches().addListener(l, n.get());
    n->schedule([&](float) { log.push_back("timer"); }, 0, "t");
    // The one-second delay keeps the endless repeat to a single log entry in this frame; a repeat
    // of the instant call alone would have no time to wait for.
    n->runAction(repeatForever(sequence({call([&] { log.push_back("action"); }), delay(1)})));
    d.post([&] { log.push_back("posted"); });
    d.addFramePump([&] { log.push_back("pump"); });
    d.queueTouch(TouchPhase::Began, 0, {1, 1});
    ticks(1);
    EXPECT_EQ(log, (std::vector<std::string>{"touch", "timer", "action", "posted", "pump"}));
}

TEST_F(DirectorTest, ReplacementTakesEffectAtTheStartOfTheNextFrame) {
    Director& d = Director::get();
    // Holds a reference of its own, so the old scene can still be inspected after the director has
    // let go of it.
    auto old = scene;
    auto leaf = child();
    leaf->schedule([](float) {}, 0, "t");
    auto next = Scene::create();
    d.replaceScene(next);
    EXPECT_EQ(d.runningScene(), old.get());
    EXPECT_TRUE(old->isRunning());
    ticks(1);
    EXPECT_EQ(d.runningScene(), next.get());
    EXPECT_FALSE(old->isRunning());
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(leaf->isScheduled("t"));  // the old scene was cleaned up
}

TEST_F(DirectorTest, VisibleSizeFollowsTheFixedWidthFit) {
    Director& d = Director::get();
    struct Case {
        float w, h, visibleH;
    };
    for (Case c : {Case{1024, 768, 768}, Case{1920, 1080, 576}, Case{800, 1280, 1638.4f}}) {
        d.setFrameSize(c.w, c.h);
        EXPECT_FLOAT_EQ(d.visibleSize().width, 1024);
        EXPECT_FLOAT_EQ(d.visibleSize().height, c.visibleH);
        EXPECT_EQ(d.visibleOrigin(), Vec2(0, 0));
    }
    d.setFrameSize(2048, 1536);
    const Vec2 p = d.windowToDesign(2048, 0);  // top-right pixel corner
    EXPECT_FLOAT_EQ(p.x, 1024);
    EXPECT_FLOAT_EQ(p.y, 768);

    EXPECT_EQ(Scene::create()->contentSize(), Size(1024, 768));
    EXPECT_EQ(d.runningScene()->contentSize(), Size(1024, 768));

    // Beyond 21:9 and 9:16 the shape stops there and the window pads around it, centred.
    d.setFrameSize(1900, 400);
    EXPECT_FLOAT_EQ(d.visibleSize().height, Director::kLowestHeight);
    const float wide = 400 / Director::kLowestHeight;                   // pixels per design unit
    const Vec2 left = d.windowToDesign((1900 - 1024 * wide) / 2, 400);  // bottom-left of the area
    EXPECT_NEAR(left.x, 0, 1e-3);
    EXPECT_NEAR(left.y, 0, 1e-3);
    EXPECT_LT(d.windowToDesign(10, 200).x, 0) << "the band left of the area is outside it";
    d.setFrameSize(400, 1000);
    EXPECT_FLOAT_EQ(d.visibleSize().height, Director::kHighestHeight);
    const Vec2 middle = d.windowToDesign(200, 500);
    EXPECT_NEAR(middle.x, 512, 1e-2);
    EXPECT_NEAR(middle.y, Director::kHighestHeight / 2, 1e-2);
}

// A change of shape lays out the running scene and the one about to replace it: y follows the
// node's share of the height change, full-screen nodes keep covering the screen, hooks see it.
TEST_F(DirectorTest, ChangingShapeLaysOutTheRunningAndThePendingScene) {
    // Records the new size on each call of the hook, so the test can check both the size and how
    // often the hook ran.
    struct Watcher : Node {
        std::vector<Size> seen;
        void visibleSizeChanged(Size, Size to) override { seen.push_back(to); }
    };
    Director& d = Director::get();
    // The share says how much of a height change is added to y: 0 keeps the distance to the
    // bottom, 1 the distance to the top, and 0.5 the offset from the middle.
    struct Placed {
        float share, y;
    };
    std::vector<std::pair<Ptr<Node>, Placed>> nodes;
    for (Placed p :
         {Placed{0, 60}, Placed{1, 768 - 40}, Placed{0.5f, 384 - 20}, Placed{0.3f, 230.4f}}) {
        auto n = child();
        n->setPosition(100, p.y);
        n->setHeightShare(p.share);
        nodes.emplace_back(n, p);
    }
    auto full = child();
    full->fillVisibleArea();
    auto picture = child();
    picture->setContentSize({1024, 768});  // as big as the screen, but not a full-screen layer
    auto watcher = make<Watcher>();
    // Placed one level below the scene's own children, so the hook has to travel down the tree to
    // reach it.
    full->addChild(watcher);
    auto menu = Menu::create();  // left where it starts, the middle
    scene->addChild(menu);
    auto pending = Scene::create();
    // No tick follows, so this scene stays pending through the resizes and has to be laid out
    // along with the running one.
    d.replaceScene(pending);

    d.setFrameSize(1280, 720);  // visible 1024 x 576
    // The height drops by 192, and each y by its share of that: 728 - 192 = 536, 364 - 96 = 268,
    // and 230.4 - 0.3 * 192 = 172.8.
    const std::vector<float> expected = {60, 576 - 40, 288 - 20, 172.8f};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_FLOAT_EQ(nodes[i].first->positionY(), expected[i])
            << "share " << nodes[i].second.share;
        EXPECT_FLOAT_EQ(nodes[i].first->positionX(), 100);
    }
    EXPECT_EQ(full->contentSize(), Size(1024, 576));
    EXPECT_EQ(picture->contentSize(), Size(1024, 768));
    EXPECT_EQ(scene->contentSize(), Size(1024, 576));
    EXPECT_EQ(pending->contentSize(), Size(1024, 576));
    EXPECT_EQ(menu->position(), Vec2(512, 288));
    EXPECT_EQ(watcher->seen, std::vector<Size>{Size(1024, 576)});

    d.setFrameSize(2560, 1440);  // the same shape: nothing to lay out
    EXPECT_EQ(watcher->seen.size(), 1u);
    // Growing back adds the same shares, so the nodes return to their first y. The tolerance
    // allows for float rounding on the way there and back.
    d.setFrameSize(1024, 768);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        EXPECT_NEAR(nodes[i].first->positionY(), nodes[i].second.y, 1e-3);
}

TEST_F(DirectorTest, PostedWorkFromOtherThreadsRunsOnTheGameThread) {
    Director& d = Director::get();
    // The test's own thread calls ticks(), so it is the game thread here.
    const auto game = std::this_thread::get_id();
    int ran = 0;
    bool onGameThread = true;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int j = 0; j < 50; ++j)
                d.post([&] {
                    // A plain int is enough, since the posted functions run one after another on
                    // the game thread and not on the threads that post them.
                    ++ran;
                    onGameThread = onGameThread && std::this_thread::get_id() == game;
                });
        });
    for (auto& t : threads) t.join();
    // Posting just queues: with the threads joined, the 4 * 50 functions are waiting and none has
    // run. One tick then has to run the whole batch.
    EXPECT_EQ(ran, 0);
    ticks(1);
    EXPECT_EQ(ran, 200);
    EXPECT_TRUE(onGameThread);
}

TEST_F(DirectorTest, GameTimeAndFramesCountAndStandStillWhilePaused) {
    Director& d = Director::get();
    auto n = child();
    n->runAction(moveBy(1, {10, 0}));
    // A step of 0.25 is exact in binary, so four of them sum to 1.0 with no rounding.
    ticks(4, 0.25f);
    EXPECT_EQ(d.frameCount(), 4u);
    EXPECT_DOUBLE_EQ(d.gameTime(), 1.0);
    d.setPaused(true);
    // Started while paused, this move must make no progress. Frames go on counting from 4 to 8,
    // but game time and x stay where they were.
    n->runAction(moveBy(1, {10, 0}));
    ticks(4, 0.25f);
    EXPECT_EQ(d.frameCount(), 8u);
    EXPECT_DOUBLE_EQ(d.gameTime(), 1.0);
    EXPECT_EQ(n->positionX(), 10.0f);
}

TEST_F(DirectorTest, InputScriptFeedsTheDirectorFrameByFrame) {
    std::string error;
    auto script = InputScript::parse(
        "# comment\r\n\nwait 0.5\ntap 100 200\ndown 1 2\nmove 3 4\nup 5 6\nkey back\n"
        "keydown space\nwait 0.25\nkeyup space\nkey wheelup\n"
        "pad a\npaddown dpup\npadup dpup\nstick 0.5 -1\n"
        "shot out.png\ntype  GIFT code 7\nbackground\nforeground\nquit\n",
        &error);
    ASSERT_TRUE(script) << error;
    std::vector<std::string> log;
    auto n = child();
    auto l = TouchListener::create();
    auto put = [&](const char* what, const Touch& t) {
        log.push_back(std::string(what) + " " + std::to_string(int(t.location.x)) + " " +
                      std::to_string(int(t.location.y)) + " @" +
                      std::to_string(Director::get().frameCount()));
    };
    l->onBegan = [&](const Touch& t) {
        put("down", t);
        return true;
    };
    l->onMoved = [&](const Touch& t) { put("move", t); };
    l->onEnded = [&](const Touch& t) { put("up", t); };
    Director::get().touches().addListener(l, n.get());
    auto k = KeyListener::create();
    k->onPressed = [&](int code) {
        log.push_back("key " + std::to_string(code) + " @" +
                      std::to_string(Director::get().frameCount()));
    };
    k->onReleased = [&](int code) {
        log.push_back("release " + std::to_string(code) + " @" +
                      std::to_string(Director::get().frameCount()));
    };
    Director::get().keys().addListener(k, n.get());
    script->setCallbacks({[&](const std::string& f) { log.push_back("shot " + f); },
                          [&] { log.push_back("background"); },
                          [&] { log.push_back("foreground"); },
                          [&] { log.push_back("quit"); },
                          [&](const std::string& t) { log.push_back("type [" + t + "]"); },
                          [&](const std::string& control, float value) {
                              char at[64];
                              std::snprintf(
                                  at, sizeof at, " %.1f @%llu", value,
                                  static_cast<unsigned long long>(Director::get().frameCount()));
                              log.push_back("pad " + control + at);
                          },
                          [&] { log.push_back("touched"); },
                          {}});
    for (int i = 0; i < 40 && !script->finished(); ++i) {
        script->advance(0.125f);
        Director::get().tick(0.125f);
    }
    EXPECT_TRUE(script->finished());
    // wait 0.5 takes frames 0-3; each input command one frame after that; a held key stays down
    // through the wait until its keyup. The stick's y turns to SDL's (down positive).
    EXPECT_EQ(log, (std::vector<std::string>{
                       "touched",           "down 100 200 @4",  "up 100 200 @5",
                       "touched",           "down 1 2 @6",      "move 3 4 @7",
                       "up 5 6 @8",         "key 6 @9",         "release 6 @10",
                       "key 32 @11",        "release 32 @14",   "key 1001 @15",
                       "release 1001 @16",  "pad a 1.0 @17",    "pad a 0.0 @18",
                       "pad dpup 1.0 @19",  "pad dpup 0.0 @20", "pad leftx 0.5 @21",
                       "pad lefty 1.0 @21", "shot out.png",     "type [GIFT code 7]",
                       "background",        "foreground",       "quit"}));
    // The pointer follows the script's fingers, for the keys that aim.
    EXPECT_EQ(Director::get().pointer(), Vec2(5, 6));
}

// A tapnode taps a named node where it is once it is on the screen (a moving pickup, say), and
// fails the script when it never shows.
TEST_F(DirectorTest, InputScriptTapsANamedNodeWhereverItIs) {
    std::string error;
    auto script = InputScript::parse("tapnode prize 1\ntapnode gone 0.5\nquit\n", &error);
    ASSERT_TRUE(script) << error;
    auto holder = child();
    auto prize = Node::create();
    prize->setContentSize({20, 10});
    prize->setName("prize");
    prize->setPosition(-100, 300);  // off the screen until it has moved in
    holder->setPosition(50, 0);
    holder->addChild(prize);
    std::vector<std::string> log;
    auto l = TouchListener::create();
    l->onBegan = [&](const Touch& t) {
        log.push_back("down " + std::to_string(int(t.location.x)) + " " +
                      std::to_string(int(t.location.y)) + " @" +
                      std::to_string(Director::get().frameCount()));
        return true;
    };
    Director::get().touches().addListener(l, holder.get());
    InputScript::Callbacks callbacks;
    callbacks.quit = [&] { log.push_back("quit"); };
    callbacks.fail = [&](const std::string& why) { log.push_back("fail " + why); };
    script->setCallbacks(std::move(callbacks));
    for (int i = 0; i < 20 && !script->finished(); ++i) {
        if (i == 3) prize->setPosition(100, 300);
        script->advance(0.125f);
        Director::get().tick(0.125f);
    }
    EXPECT_TRUE(script->finished());
    EXPECT_EQ(log, (std::vector<std::string>{"down 160 305 @3",
                                             "fail line 2: no 'gone' on the screen within 0.5 s"}));
}

TEST_F(DirectorTest, InputScriptRejectsBadLinesWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (Case c : {Case{"wait\n", "line 1: wait needs seconds"},
                   Case{"wait 1\ntap 1\n", "line 2: tap needs X Y"},
                   Case{"tap 1 x\n", "line 1: tap needs X Y"},
                   Case{"key home\n", "line 1: unknown key 'home'"},
                   Case{"keydown\n", "line 1: keydown needs a key name"},
                   Case{"keyup space g\n", "line 1: keyup needs a key name"},
                   Case{"jump 1 2\n", "line 1: unknown command 'jump'"},
                   Case{"type\n", "line 1: type needs text"},
                   Case{"wait -1\n", "line 1: wait needs seconds"},
                   Case{"tapnode pickup\n", "line 1: tapnode needs a node name and seconds"},
                   Case{"pad\n", "line 1: pad needs a button name"},
                   Case{"padup trigger\n", "line 1: unknown controller button 'trigger'"},
                   Case{"stick 1.5 0\n", "line 1: stick needs X Y from -1 to 1"},
                   Case{"stick 0\n", "line 1: stick needs X Y from -1 to 1"}}) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
