/*
 * Sends touches through the Director's dispatcher to menus in a test scene and compares the hooks
 * that fire. The fixture builds items whose press, release and activate callbacks append to one
 * shared log, and tap() plays a whole touch from down to up. Tests compare the complete log, so a
 * missing, extra or misplaced call fails, and they clear it between steps. The picture and
 * alignment tests read the resulting nodes directly instead.
 */
#include "engine/ui/menu.h"

#include <string>
#include <vector>

#include "core_fixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// A plain node with a size is enough for an item picture, since the tests look only at size,
// visibility and identity.
Ptr<Node> picture(float w, float h) {
    auto n = Node::create();
    n->setContentSize({w, h});
    return n;
}

class MenuTest : public EngineTest {
  protected:
    // A 100 x 50 item centred at `at` (scene coordinates), logging its hooks under `name`.
    Ptr<MenuItem> item(const std::string& name, Vec2 at) {
        // Each state gets its own node, because the item keeps all three pictures as children at
        // once.
        auto i = MenuItem::create(picture(100, 50), picture(100, 50), picture(100, 50),
                                  [this, name](MenuItem&) { log.push_back(name + ":activate"); });
        i->setPressHook([this, name](MenuItem&) { log.push_back(name + ":press"); });
        i->setReleaseHook([this, name](MenuItem&) { log.push_back(name + ":release"); });
        i->setPosition(at);
        return i;
    }
    Ptr<Menu> menu() {
        auto m = Menu::create();
        // With the menu at the scene's origin, item positions are also scene coordinates. Left
        // alone, a created menu sits at the screen centre.
        m->setPosition({0, 0});
        scene->addChild(m);
        return m;
    }
    void tap(Vec2 down, Vec2 up) {
        auto& t = Director::get().touches();
        t.began(0, down);
        // A tap in place sends no move, so it tests the plain down and up path.
        if (!(up == down)) t.moved(0, up);
        t.ended(0, up);
    }
    std::vector<std::string> log;
};

TEST_F(MenuTest, ReleaseInsideActivatesReleaseOutsideDoesNot) {
    auto m = menu();
    auto a = item("a", {200, 200});
    m->addItem(a);
    // The item covers x 150 to 250 and y 175 to 225, so this point is inside and (400, 400) below
    // is outside.
    tap({210, 190}, {210, 190});
    EXPECT_EQ(log, (std::vector<std::string>{"a:press", "a:release", "a:activate"}));
    log.clear();
    tap({200, 200}, {400, 400});
    // Sliding off already released the item, so lifting the finger outside adds neither a second
    // release nor an activation.
    EXPECT_EQ(log, (std::vector<std::string>{"a:press", "a:release"}));
    log.clear();
    // Slide off and back on: pressed again, and the release activates.
    auto& t = Director::get().touches();
    t.began(0, {200, 200});
    t.moved(0, {500, 500});
    t.moved(0, {205, 205});
    t.ended(0, {205, 205});
    EXPECT_EQ(log, (std::vector<std::string>{"a:press", "a:release", "a:press", "a:release",
                                             "a:activate"}));
}

TEST_F(MenuTest, PicturesFollowTheItemState) {
    auto m = menu();
    auto a = item("a", {200, 200});
    m->addItem(a);
    // Adds a letter for each visible picture, so two shown at once would read "NP" and fail the
    // comparison.
    auto shown = [&] {
        std::string s;
        if (a->normalImage()->isVisible()) s += "N";
        if (a->pressedImage()->isVisible()) s += "P";
        if (a->disabledImage()->isVisible()) s += "D";
        return s;
    };
    EXPECT_EQ(shown(), "N");
    Director::get().touches().began(0, {200, 200});
    EXPECT_EQ(shown(), "P");
    Director::get().touches().ended(0, {200, 200});
    EXPECT_EQ(shown(), "N");
    a->setEnabled(false);
    EXPECT_EQ(shown(), "D");
    EXPECT_EQ(a->contentSize(), Size(100, 50));
    EXPECT_EQ(a->getChildByTag(MenuItem::kNormalTag), a->normalImage());
    EXPECT_EQ(a->getChildByTag(MenuItem::kDisabledTag), a->disabledImage());
    // A new normal picture resizes the item; handing over the current one changes nothing.
    a->setNormalImage(picture(80, 40));
    EXPECT_EQ(a->contentSize(), Size(80, 40));
    // Offers the 80 x 40 normal picture as the pressed one too. The item already uses it, so the
    // pressed picture stays the 100 x 50 one and there are still three children.
    a->setPressedImage(share(a->normalImage()));
    EXPECT_EQ(a->pressedImage()->contentSize(), Size(100, 50));
    EXPECT_EQ(a->childCount(), 3u);
}

TEST_F(MenuTest, DisabledItemsHiddenMenusAndMissesLeaveTheTouchToOthers) {
    auto m = menu();
    auto a = item("a", {200, 200});
    m->addItem(a);
    auto below = TouchListener::create();
    // Returning false leaves the touch unclaimed; the log entry only shows that the touch got past
    // the menu.
    below->onBegan = [&](const Touch&) {
        log.push_back("below");
        return false;
    };
    Director::get().touches().addListener(below, 10);
    a->setEnabled(false);
    tap({200, 200}, {200, 200});
    a->setEnabled(true);
    m->setVisible(false);
    tap({200, 200}, {200, 200});
    m->setVisible(true);
    tap({600, 600}, {600, 600});
    // One entry each for the disabled item, the hidden menu and the tap outside the item.
    EXPECT_EQ(log, (std::vector<std::string>{"below", "below", "below"}));
    log.clear();
    tap({200, 200}, {200, 200});  // claimed and swallowed
    EXPECT_EQ(log, (std::vector<std::string>{"a:press", "a:release", "a:activate"}));
}

TEST_F(MenuTest, TopmostItemAndTopmostMenuWin) {
    auto low = menu();
    auto high = menu();
    low->addItem(item("low", {200, 200}));
    high->addItem(item("back", {220, 200}), 0);
    high->addItem(item("front", {240, 200}), 1);
    // x = 230 lies in all three items: "low" spans 150 to 250, "back" 170 to 270 and "front" 190
    // to 290. The later menu wins first, then the item with the higher order.
    tap({230, 200}, {230, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"front:press", "front:release", "front:activate"}));
}

TEST_F(MenuTest, ActivationMayRemoveTheMenu) {
    auto m = menu();
    auto a = MenuItem::create(picture(100, 50), nullptr, nullptr, [&](MenuItem&) {
        log.push_back("activate");
        m->removeFromParent();
    });
    a->setPosition({200, 200});
    m->addItem(a);
    // The test gives up its own hold, so the menu is what keeps the item while the item's callback
    // takes that menu off the scene.
    a = nullptr;
    tap({200, 200}, {200, 200});
    EXPECT_EQ(log, std::vector<std::string>{"activate"});
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_EQ(Director::get().touches().listenerCount(), 0u);
}

TEST_F(MenuTest, LeavingTheSceneReleasesAPressedItem) {
    auto m = menu();
    m->addItem(item("a", {200, 200}));
    Director::get().touches().began(0, {200, 200});
    // Removal in the middle of a press sends the release at once. The touch that ends afterwards
    // must not release again or activate.
    m->removeFromParent();
    Director::get().touches().ended(0, {200, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"a:press", "a:release"}));
}

TEST_F(MenuTest, CreatedMenuCentresItsOriginOnTheScreen) {
    auto m = Menu::create({item("a", {0, 0})});
    scene->addChild(m);
    // The item sits at the menu's origin, so this tap hits only if create() put that origin at the
    // centre of the screen.
    tap({512, 384}, {512, 384});
    EXPECT_EQ(log.back(), "a:activate");
}

TEST_F(MenuTest, AlignmentSpacesItemsAroundTheOrigin) {
    auto m = Menu::create({item("a", {}), item("b", {}), item("c", {})});
    m->alignItemsHorizontally(10);
    // Three widths of 100 and two gaps of 10 make 320, so the row starts at -160 and the first
    // centre is at -110.
    EXPECT_EQ(m->children()[0]->position(), Vec2(-110, 0));
    EXPECT_EQ(m->children()[2]->position(), Vec2(110, 0));
    m->alignItemsVertically(0);
    // Three heights of 50 make 150, so the column's top is at 75 and the first item, centred at
    // 50, is the highest.
    EXPECT_EQ(m->children()[0]->position(), Vec2(0, 50));
    EXPECT_EQ(m->children()[1]->position(), Vec2(0, 0));
}

}  // namespace
