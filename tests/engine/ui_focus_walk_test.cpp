// The gamepad's button focus: found on screen, walked by direction, kept on the topmost modal
// panel, pressed where a finger would, and drawn as an outline while shown.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/backend/renderer.h"
#include "engine/core/director.h"
#include "engine/ui/focus_walk.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui_scene_fixture.h"

namespace engine {
namespace {

class FocusWalkTest : public UiSceneTest {
  protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        FocusWalk::get().reset();
    }
    void TearDown() override {
        FocusWalk::get().reset();
        UiSceneTest::TearDown();
    }
    // A 100 x 50 button centred at `at` in `menu` (a menu at the origin on `parent`, made once per
    // parent), named for the checks.
    MenuItem* button(const std::string& name, Vec2 at, Node* parent = nullptr) {
        Node* on = parent ? parent : scene.get();
        Ptr<Menu>& menu = menus[on];
        if (!menu) {
            menu = Menu::create();
            menu->setPosition(0, 0);
            on->addChild(menu);
        }
        auto picture = Node::create();
        picture->setContentSize({100, 50});
        auto item = MenuItem::create(picture, nullptr, nullptr,
                                     [this, name](MenuItem&) { activated.push_back(name); });
        item->setPosition(at);
        menu->addItem(item);
        names[item.get()] = name;
        return item.get();
    }
    // Shows the focus on the button nearest to `at`.
    void focusNear(Vec2 at) {
        FocusWalk::get().reset();
        Director::get().setPointer(at);
        FocusWalk::get().move(FocusWalk::Direction::Up);
    }
    std::string focused() {
        const auto t = FocusWalk::get().focused();
        return t ? names[t->node] : "none";
    }
    std::vector<std::string> targetNames() {
        std::vector<std::string> out;
        for (const auto& t : FocusWalk::targets()) out.push_back(names[t.node]);
        return out;
    }
    // A full-screen panel that claims every touch, as the game's panels do.
    Ptr<Node> modalPanel(Node& on) {
        auto panel = Node::create();
        panel->setContentSize({1024, 768});
        on.addChild(panel, 10);
        auto l = TouchListener::create();
        l->swallow = l->modal = true;
        l->onBegan = [](const Touch&) { return true; };
        Director::get().touches().addListener(l, panel.get());
        return panel;
    }

    std::map<Node*, Ptr<Menu>> menus;
    std::map<const Node*, std::string> names;
    std::vector<std::string> activated;
};

TEST_F(FocusWalkTest, EachDirectionGoesToTheNearestButtonThatWay) {
    // a b c
    //   h       (h just above e)
    // d e   f   (f a little lower)
    //   g
    button("a", {200, 600});
    button("b", {500, 600});
    button("c", {800, 600});
    button("d", {200, 400});
    button("e", {500, 400});
    button("f", {850, 380});
    button("g", {500, 150});
    button("h", {520, 460});  // just above e and a little right
    using D = FocusWalk::Direction;
    const std::map<std::string, Vec2> at = {{"a", {200, 600}}, {"b", {500, 600}}, {"c", {800, 600}},
                                            {"e", {500, 400}}, {"d", {200, 400}}, {"f", {850, 380}},
                                            {"g", {500, 150}}};
    struct Case {
        const char* from;
        D way;
        const char* to;
    };
    for (const Case& c : {
             Case{"a", D::Right, "b"},
             Case{"b", D::Right, "c"},
             Case{"c", D::Right, "c"},  // f is below it more than to the right: it stays
             Case{"f", D::Left, "e"},   // the same row, though a little higher
             Case{"b", D::Down, "h"},   // the same column wins over a nearer-looking diagonal
             Case{"c", D::Down, "f"},   // overlapping columns count as one
             Case{"e", D::Right, "f"},  // the same row, though a little lower; h is above it
             Case{"e", D::Up, "h"},
             Case{"e", D::Down, "g"},
             Case{"d", D::Down, "g"},  // the only one below, further aside than the others
             Case{"g", D::Up, "e"},
             Case{"g", D::Left, "d"},
             Case{"d", D::Left, "d"},
             Case{"a", D::Up, "a"},
         }) {
        focusNear(at.at(c.from));
        ASSERT_EQ(focused(), c.from);
        FocusWalk::get().move(c.way);
        EXPECT_EQ(focused(), c.to) << "from " << c.from << " going " << static_cast<int>(c.way);
    }
}

TEST_F(FocusWalkTest, OnlyWhatATouchCanReachOnScreenTakesTheFocus) {
    button("shown", {100, 100});
    button("disabled", {300, 100})->setEnabled(false);
    button("hidden", {500, 100})->setVisible(false);
    auto quiet = Node::create();
    scene->addChild(quiet);
    button("menu off", {700, 100}, quiet.get());
    menus[quiet.get()]->setEnabled(false);
    auto paused = Node::create();
    scene->addChild(paused);
    button("menu paused", {900, 100}, paused.get());
    menus[paused.get()]->pause();
    // A card outside any menu that asks for the focus, and one that does not.
    auto card = Node::create();
    card->setContentSize({80, 80});
    card->setPosition(100, 300);
    card->setFocusable(true);
    scene->addChild(card);
    names[card.get()] = "card";
    // One that taps a cell around its origin (a card drawn about its centre).
    auto cell = Node::create();
    cell->setPosition(500, 300);
    cell->setFocusable(true, {{-40, -60}, {80, 120}});
    scene->addChild(cell);
    names[cell.get()] = "cell";
    auto plain = Node::create();
    plain->setContentSize({80, 80});
    plain->setPosition(300, 300);
    scene->addChild(plain);
    // A strip in a 200-wide window: the first button shows, half the second, not the third.
    auto strip = Node::create();
    strip->setContentSize({600, 100});
    auto window = ScrollView::create({200, 100}, strip);
    window->setPosition(600, 500);
    scene->addChild(window);
    button("in view", {60, 50}, strip.get());
    button("half in view", {200, 50}, strip.get());
    button("out of view", {400, 50}, strip.get());
    // Off the screen altogether.
    button("off screen", {1200, 100});

    std::vector<std::string> got = targetNames();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"card", "cell", "half in view", "in view", "shown"}));
    for (const auto& t : FocusWalk::targets()) {
        // The half in view is pressed in the part that shows.
        if (names[t.node] == "half in view") {
            EXPECT_FLOAT_EQ(t.area.minX(), 750);
            EXPECT_FLOAT_EQ(t.area.maxX(), 800);
        }
        if (names[t.node] == "cell") {
            EXPECT_EQ(t.area, Rect(460, 240, 80, 120));
        }
    }
}

TEST_F(FocusWalkTest, AModalPanelKeepsTheFocusUntilItCloses) {
    button("left", {100, 700});
    button("right", {900, 700});
    focusNear({900, 700});
    auto panel = modalPanel(*scene);
    button("yes", {400, 300}, panel.get());
    button("no", {600, 300}, panel.get());
    // The focus was on what the panel now covers: it comes to the panel's nearest button.
    EXPECT_EQ(focused(), "no");
    using D = FocusWalk::Direction;
    for (D way : {D::Up, D::Right, D::Up, D::Left, D::Left, D::Up}) {
        FocusWalk::get().move(way);
        EXPECT_TRUE(focused() == "yes" || focused() == "no") << focused();
    }
    // A button drawn above the panel, outside it, can still be touched: it takes the focus too.
    auto top = Node::create();
    scene->addChild(top, 20);
    button("over", {500, 700}, top.get());
    FocusWalk::get().move(D::Up);
    EXPECT_EQ(focused(), "over");

    // A panel whose screen hides it covers nothing.
    panel->setVisible(false);
    std::vector<std::string> got = targetNames();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"left", "over", "right"}));
    panel->setVisible(true);

    FocusWalk::get().move(D::Down);
    EXPECT_EQ(focused(), "yes");
    // Closed: the focus comes back to the screen, to the button nearest to where it was.
    panel->removeFromParent();
    EXPECT_EQ(focused(), "over");
    FocusWalk::get().move(D::Right);
    EXPECT_EQ(focused(), "right");
}

TEST_F(FocusWalkTest, AListGoesOnBeforeTheFocusLeavesIt) {
    // Six buttons on a strip behind a 300-wide window (the first two show), a button beyond it,
    // and a text column with no buttons.
    auto strip = Node::create();
    strip->setContentSize({900, 100});
    auto window = ScrollView::create({300, 100}, strip);
    window->setDirection(ScrollView::Direction::Horizontal);
    window->setFocusScrolling(true);
    window->setPosition(100, 500);
    scene->addChild(window);
    for (int i = 0; i < 6; ++i)
        button("card " + std::to_string(i), {75.0f + 150.0f * static_cast<float>(i), 50},
               strip.get());
    button("beyond", {700, 550});
    auto column = Node::create();
    column->setContentSize({300, 1000});
    auto text = ScrollView::create({300, 200}, column);
    text->setDirection(ScrollView::Direction::Vertical);
    text->setFocusScrolling(true);
    text->setPosition(100, 100);
    scene->addChild(text);
    text->setContentOffset(text->minContainerOffset());  // its top shows
    const float textTop = text->contentOffset().y;

    using D = FocusWalk::Direction;
    focusNear({175, 550});
    ASSERT_EQ(focused(), "card 0");
    FocusWalk::get().move(D::Right);
    EXPECT_EQ(focused(), "card 1");
    // The next card does not show: the strip moves on first, and "beyond" waits.
    FocusWalk::get().move(D::Right);
    EXPECT_EQ(focused(), "card 1");
    tick(1);  // the glide ends
    EXPECT_LT(window->contentOffset().x, 0);
    FocusWalk::get().move(D::Right);
    EXPECT_EQ(focused(), "card 2");
    for (int i = 0; i < 10; ++i) {
        FocusWalk::get().move(D::Right);
        tick(1);
    }
    EXPECT_EQ(focused(), "beyond") << "at the strip's end the focus leaves it";
    EXPECT_FLOAT_EQ(window->contentOffset().x, window->minContainerOffset().x);

    // Nothing below "beyond" but the text: it scrolls, within its range.
    FocusWalk::get().move(D::Down);
    tick(1);
    EXPECT_EQ(focused(), "beyond");
    EXPECT_GT(text->contentOffset().y, textTop);
    for (int i = 0; i < 10; ++i) {
        FocusWalk::get().move(D::Down);
        tick(1);
    }
    EXPECT_FLOAT_EQ(text->contentOffset().y, text->maxContainerOffset().y);
    // A view that does not ask for it stays where it is.
    text->setFocusScrolling(false);
    FocusWalk::get().move(D::Up);
    tick(1);
    EXPECT_FLOAT_EQ(text->contentOffset().y, text->maxContainerOffset().y);
}

// A slider-like target: it takes left and right itself, up and down move on.
class Knob : public Node, public FocusWalk::Adjustable {
  public:
    bool focusStep(FocusWalk::Direction d) override {
        if (d != FocusWalk::Direction::Left && d != FocusWalk::Direction::Right) return false;
        level += d == FocusWalk::Direction::Right ? 1 : -1;
        return true;
    }
    int level = 0;
};

TEST_F(FocusWalkTest, AnAdjustableTargetTakesTheStepsItWants) {
    auto knob = make<Knob>();
    knob->setContentSize({40, 40});
    knob->setPosition(480, 380);
    knob->setFocusable(true);
    scene->addChild(knob);
    names[knob.get()] = "knob";
    button("left", {200, 400});
    button("above", {500, 600});
    focusNear({500, 400});
    ASSERT_EQ(focused(), "knob");
    using D = FocusWalk::Direction;
    for (D way : {D::Right, D::Right, D::Left, D::Right}) FocusWalk::get().move(way);
    EXPECT_EQ(knob->level, 2);
    EXPECT_EQ(focused(), "knob");
    FocusWalk::get().move(D::Up);
    EXPECT_EQ(focused(), "above");
    // Back down on the knob, left steps it again.
    FocusWalk::get().move(D::Down);
    FocusWalk::get().move(D::Left);
    EXPECT_EQ(knob->level, 1);
    EXPECT_EQ(focused(), "knob");
}

TEST_F(FocusWalkTest, APressAtThePressPointActivatesTheFocusedButton) {
    button("a", {200, 200});
    button("b", {600, 200});
    EXPECT_FALSE(FocusWalk::get().shown());
    focusNear({200, 200});
    FocusWalk::get().move(FocusWalk::Direction::Right);
    const auto at = FocusWalk::get().pressPoint();
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, Vec2(600, 200));
    Director& d = Director::get();
    d.queueTouch(TouchPhase::Began, 0, *at);
    d.queueTouch(TouchPhase::Ended, 0, *at);
    tick(1 / 60.0f);
    EXPECT_EQ(activated, std::vector<std::string>{"b"});
    // With nothing to focus there is no press point.
    scene->removeAllChildren();
    EXPECT_FALSE(FocusWalk::get().pressPoint());
}

TEST_F(FocusWalkTest, AnAimingSceneIsWalkedOnlyUnderAModalPanel) {
    button("fire mode", {200, 200});
    scene->setAims(true);
    EXPECT_FALSE(FocusWalk::get().active());
    auto panel = modalPanel(*scene);
    button("close", {800, 600}, panel.get());
    EXPECT_TRUE(FocusWalk::get().active());
    panel->removeFromParent();
    EXPECT_FALSE(FocusWalk::get().active());
}

TEST_F(FocusWalkTest, TheOutlineShowsAroundTheFocusedButtonUntilHidden) {
    button("a", {300, 300});
    // The rim runs kOutlineGap to kOutlineGap + kRimWidth outside the 100 x 50 button.
    const float rimY = 300 + 25 + FocusWalk::kOutlineGap + FocusWalk::kRimWidth / 2;
    const auto frame = [&] {
        Renderer& r = target->renderer();
        r.beginFrame(kBlack);
        scene->visit(r, Affine::identity(), DrawColor{});
        FocusWalk::get().draw(r);
        r.endFrame();
    };
    const auto bright = [](Color4B c) { return c.r > 200 && c.g > 150 && c.b < c.r; };
    frame();
    EXPECT_EQ(at(300, rimY), kBlack) << "no outline before the gamepad is used";
    focusNear({300, 300});
    frame();
    EXPECT_TRUE(bright(at(300, rimY)));
    EXPECT_TRUE(bright(at(300 - 50 - FocusWalk::kOutlineGap - 2, 300)));  // left side
    EXPECT_EQ(at(300, 300), kBlack) << "the button itself is not painted over";
    EXPECT_EQ(at(300, rimY + FocusWalk::kGlowWidth + 4), kBlack) << "the glow ends";
    FocusWalk::get().hide();
    frame();
    EXPECT_EQ(at(300, rimY), kBlack);
}

}  // namespace
}  // namespace engine
