// The notice popup: where its lines go, when it closes, and that nothing below it can be touched.

#include "shop/gongxi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/res/files.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/ui/label.h"

namespace reef::test {
namespace {

using engine::Director;
using engine::TouchPhase;
using engine::Vec2;

// Drives the popup with simulated frames and queued touches, then inspects its labels, its scale
// and whether it still has a parent. Time moves only through tick(), in fixed steps of 1/60 s, so
// durations are frame counts: 12 ticks are 0.2 s, and each touch() adds two. The director and the
// sprite-frame cache are shared by the whole process, so GongxiTest loads the sheet and starts a
// scene before each test and clears both afterwards. Layout and tap rules are tables of cases;
// timing and touch blocking have tests of their own.
constexpr float kFrame = 1.0f / 60;

class GongxiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The package folder comes from the environment, so REEFSHOT_PACKAGE must be set for the
        // run. It has to be in place before the sheet, named by a relative path, is loaded; if
        // loading fails, the assertion ends the test before its body.
        engine::Files::get().setPackageDir(std::getenv("REEFSHOT_PACKAGE"));
        ASSERT_TRUE(engine::SpriteFrameCache::get().addSheet("common/common_t1.plist",
                                                             "common/common_t1.pvr.ccz"));
        start(1024, 768);
    }
    void TearDown() override {
        Director::get().reset();
        engine::SpriteFrameCache::get().clear();
    }
    void start(float w, float h) {
        auto& d = Director::get();
        // Dropping the previous scene first lets a test call start() again for another screen
        // size.
        d.reset();
        d.setFrameSize(w, h);
        scene = engine::Scene::create();
        d.runWithScene(scene);
    }
    // The caller gets a reference of its own, so the popup can be examined even after it has
    // closed.
    engine::Ptr<Gongxi> show(const std::string& text, int kind) {
        auto popup = Gongxi::create(text, kind);
        scene->addChild(popup, 1000);
        return popup;
    }
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) Director::get().tick(kFrame);
    }
    static void touch(Vec2 from, Vec2 to) {
        auto& d = Director::get();
        // The start gets a frame to itself; the move and the end share the next one.
        d.queueTouch(TouchPhase::Began, 0, from);
        d.tick(kFrame);
        d.queueTouch(TouchPhase::Moved, 0, to);
        d.queueTouch(TouchPhase::Ended, 0, to);
        d.tick(kFrame);
    }
    // The test's reference outlives the closing, so a missing parent, not a deleted object, is the
    // sign that the popup has gone.
    static bool isUp(const engine::Ptr<Gongxi>& popup) { return popup->parent() != nullptr; }

    engine::Ptr<engine::Scene> scene;
};

// The lines are listed from top to bottom, with one entry in tops for each.
struct LayoutCase {
    const char* text;
    int kind;
    std::vector<std::string> lines;
    std::vector<float> tops;  // fractions of the background's height
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << "kind " << c.kind << " \"" << c.text << '"';
}

class GongxiLayoutTest : public GongxiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(GongxiLayoutTest, LinesStepDownATenthFromTheirBase) {
    const LayoutCase& c = GetParam();
    auto popup = show(c.text, c.kind);
    engine::Node* bg = popup->background();
    ASSERT_NE(bg, nullptr);
    const engine::Size size = bg->contentSize();
    ASSERT_GT(size.height, 0);

    std::vector<std::string> lines;
    std::vector<float> tops;
    for (const auto& child : bg->children()) {
        auto* label = dynamic_cast<engine::Label*>(child.get());
        // The background may hold nothing but labels; the fatal check also keeps a null pointer
        // from being used below.
        ASSERT_NE(label, nullptr);
        lines.push_back(label->string());
        // Dividing by the height makes the expected values independent of the size of the
        // background picture.
        tops.push_back(label->position().y / size.height);
        EXPECT_FLOAT_EQ(label->position().x, size.width * 0.5f);
        // With this anchor the position is the middle of the text's top edge, so tops compares
        // upper edges.
        EXPECT_EQ(label->anchorPoint(), Vec2(0.5f, 1.0f));
        EXPECT_EQ(label->localZOrder(), 1000);
        EXPECT_EQ(label->fontSize(), 30);
        EXPECT_EQ(label->color(), engine::Color3B(100, 200, 100));
    }
    EXPECT_EQ(lines, c.lines);
    ASSERT_EQ(tops.size(), c.tops.size());
    for (std::size_t i = 0; i < tops.size(); ++i) EXPECT_NEAR(tops[i], c.tops[i], 1e-5) << i;
}

// Each line lies 0.1 below the one before. With up to two '#' the first is at 0.5; three raise it
// to 0.6, or 0.65 for kinds 2 and 3, and five to 0.7. So "#a#b#" starts at 0.6 with its three '#',
// although it shows only two lines.
INSTANTIATE_TEST_SUITE_P(
    Table, GongxiLayoutTest,
    ::testing::Values(
        LayoutCase{"", 1, {}, {}},                        // background alone
        LayoutCase{"one line", 1, {"one line"}, {0.5f}},  // no '#'
        LayoutCase{"a#b", 1, {"a", "b"}, {0.5f, 0.4f}},
        LayoutCase{"a#b#c", 1, {"a", "b", "c"}, {0.5f, 0.4f, 0.3f}},
        LayoutCase{"a#b#c#d", 1, {"a", "b", "c", "d"}, {0.6f, 0.5f, 0.4f, 0.3f}},
        LayoutCase{"a#b#c#d", 3, {"a", "b", "c", "d"}, {0.65f, 0.55f, 0.45f, 0.35f}},
        LayoutCase{"a#b#c#d", 2, {"a", "b", "c", "d"}, {0.65f, 0.55f, 0.45f, 0.35f}},
        LayoutCase{
            "a#b#c#d#e#f", 1, {"a", "b", "c", "d", "e", "f"}, {0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f}},
        // Empty pieces give no line; the lift still counts every '#'.
        LayoutCase{"a##b", 1, {"a", "b"}, {0.5f, 0.4f}},
        LayoutCase{"#a#b#", 1, {"a", "b"}, {0.6f, 0.5f}}, LayoutCase{"##", 3, {}, {}}));

TEST_F(GongxiTest, BackgroundSitsAtTheVisibleCentreWithTagOne) {
    // Replaces the 768-high scene from SetUp, so the expected centre is (1024 / 2, 576 / 2).
    start(1024, 576);  // 16:9: the visible height is 576
    auto popup = show("x", 1);
    engine::Node* bg = popup->getChildByTag(Gongxi::kBackgroundTag);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->localZOrder(), 10);
    EXPECT_EQ(bg->position(), Vec2(512, 288));
    EXPECT_GT(bg->contentSize().width, 0);
}

TEST_F(GongxiTest, PopsInThenClosesByItselfAfterTwoSeconds) {
    auto popup = show("hello", 1);
    // The popup is already small before the first frame. It grows to 1.05 in 0.2 s and settles at
    // 1 in another 0.1 s.
    EXPECT_FLOAT_EQ(popup->scale(), 0.1f);
    ticks(12);  // 0.2 s
    EXPECT_NEAR(popup->scale(), 1.05f, 1e-3);
    ticks(6);
    EXPECT_NEAR(popup->scale(), 1.0f, 1e-3);
    // 12 + 6 + 100 = 118 frames, just short of the 120 that make two seconds.
    ticks(100);  // 1.97 s in all
    EXPECT_TRUE(isUp(popup));
    EXPECT_NEAR(popup->scale(), 1.0f, 1e-3);
    ticks(3);  // 2.02 s: closing
    EXPECT_TRUE(isUp(popup));
    // Closing begins by growing a little before it shrinks, so a scale above 1 shows that it has
    // started.
    EXPECT_GT(popup->scale(), 1.0f);
    ticks(17);  // 2.3 s: gone
    EXPECT_FALSE(isUp(popup));
}

TEST_F(GongxiTest, KindTwoStaysWhateverHappens) {
    auto popup = show("wait#here", 2);
    ticks(30);
    touch({500, 400}, {500, 400});
    // A vertical swipe has no horizontal travel and would close the other kinds.
    touch({100, 100}, {100, 700});
    ticks(600);  // 10 s
    EXPECT_TRUE(isUp(popup));
    EXPECT_FLOAT_EQ(popup->scale(), 1.0f);
    // Kind 2 ignores taps and the timer, but its caller can still close it; 20 frames cover the
    // 0.3 s this takes.
    popup->exit();
    ticks(20);
    EXPECT_FALSE(isUp(popup));
}

struct TapCase {
    int kind;
    Vec2 from, to;
    bool closes;
};

void PrintTo(const TapCase& c, std::ostream* os) {
    *os << "kind " << c.kind << " dx " << (c.to.x - c.from.x) << " dy " << (c.to.y - c.from.y);
}

class GongxiTapTest : public GongxiTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(GongxiTapTest, OnlyHorizontalTravelDecides) {
    const TapCase& c = GetParam();
    auto popup = show("tap me", c.kind);
    // Half a second, enough for the pop-in to finish before the tap.
    ticks(30);
    touch(c.from, c.to);
    ticks(20);  // the 0.3 s close, well before the 2 s timer
    EXPECT_EQ(!isUp(popup), c.closes);
}

// The limit is 8 units of horizontal travel in either direction: 7.9 still counts as a tap and 8
// does not. A drag of 600 upwards with only 3 sideways closes the popup. Kind 2 stays even on an
// exact tap.
INSTANTIATE_TEST_SUITE_P(Table, GongxiTapTest,
                         ::testing::Values(TapCase{1, {500, 400}, {500, 400}, true},
                                           TapCase{1, {500, 400}, {507.9f, 400}, true},
                                           TapCase{1, {500, 400}, {508, 400}, false},
                                           TapCase{1, {500, 400}, {492, 400}, false},
                                           TapCase{1, {500, 100}, {503, 700}, true},
                                           TapCase{3, {200, 300}, {203, 300}, true},
                                           TapCase{3, {200, 300}, {300, 300}, false},
                                           TapCase{2, {500, 400}, {500, 400}, false}));

TEST_F(GongxiTest, ASecondCloseDuringTheFirstChangesNothing) {
    auto popup = show("bye", 1);
    ticks(110);                     // 1.83 s
    touch({500, 400}, {500, 400});  // starts closing at 1.85 s
    // 110 + 2 + 10 = 122 frames, or 2.03 s, so the timer has come due.
    ticks(10);                      // the timer's 2 s pass during the close
    EXPECT_TRUE(isUp(popup));
    // A close begun again at 2 s would be in its growing phase here, above 1.
    EXPECT_LT(popup->scale(), 1.0f);  // still shrinking, not restarted
    // At 132 frames, 2.2 s, the first close is over; one restarted at 2 s would last until 2.3 s.
    ticks(10);
    EXPECT_FALSE(isUp(popup));
}

TEST_F(GongxiTest, TouchesNeverReachWhatLiesBelow) {
    int below = 0;
    auto under = engine::Node::create();
    under->setContentSize({1024, 768});
    scene->addChild(under, 0);
    auto listener = engine::TouchListener::create();
    listener->onBegan = [&below](const engine::Touch&) {
        ++below;
        return true;
    };
    // One listener is tied to a node below the popup and the other has a fixed priority, so the
    // popup has to hold touches back from both kinds.
    Director::get().touches().addListener(listener, under.get());
    auto fixed = engine::TouchListener::create();
    fixed->onBegan = [&below](const engine::Touch&) {
        ++below;
        return true;
    };
    Director::get().touches().addListener(fixed, 0);

    // Kind 2, because the other kinds would close on the first tap and stop blocking.
    auto popup = show("a#b", 2);
    ticks(1);
    touch({10, 10}, {10, 10});
    touch({900, 700}, {600, 700});
    EXPECT_EQ(below, 0);
    popup->setVisible(false);
    touch({10, 10}, {10, 10});
    // Neither listener keeps the touch from the other, so one tap counts twice.
    EXPECT_EQ(below, 2) << "a hidden popup lets the tap through";
    EXPECT_TRUE(popup->isRunning()) << "and stays, for its caller to show again";
    popup->setVisible(true);
    popup->removeFromParent();
    touch({10, 10}, {10, 10});
    EXPECT_EQ(below, 4);  // both hear it once the popup is gone
}

}  // namespace
}  // namespace reef::test
