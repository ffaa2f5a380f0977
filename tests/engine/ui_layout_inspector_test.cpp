// The layout inspector on small scenes, one fault each: it names the fault and the node, and
// keeps quiet about what a player cannot see (hidden, clipped away, behind a veil) and about a
// clean layout.

#include <functional>

#include "engine/ui/label.h"
#include "engine/ui/layer_color.h"
#include "engine/ui/layout_inspector.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "ui_scene_fixture.h"

namespace engine {
namespace {

// A solid picture of the size; with `holeWidth`, a transparent band across its middle.
Ptr<Sprite> picture(int w, int h, int holeWidth = 0) {
    // The test ignores y, so the band runs the full height. For w = 300 and holeWidth = 120,
    // columns 91 to 209 are clear; with holeWidth 0 the comparison never holds and the picture is
    // solid.
    auto img = paint(
        w, h, [&](int x, int) { return std::abs(x - w / 2) < holeWidth / 2 ? kClear : kBlue; });
    return Sprite::createWithTexture(make<Texture>("test", std::move(img)));
}

// `at` is the middle of the text, in the coordinates of whichever parent it is added to.
Ptr<Label> text(const char* s, Vec2 at) {
    auto l = Label::create(s, "Arail", 20);
    l->setPosition(at);
    return l;
}

Ptr<MenuItem> button(Vec2 at) {
    auto item = MenuItem::create(picture(80, 40));
    item->setPosition(at);
    return item;
}

// A menu at the origin, holding the items.
Ptr<Menu> menuOf(std::vector<Ptr<MenuItem>> items) {
    // With the menu at (0, 0), the items' positions read directly as scene coordinates.
    auto m = Menu::create(std::move(items));
    m->setPosition(0, 0);
    return m;
}

// A panel that lays itself out by hand: a tap area of its own, and a picture it may lay over its
// button on purpose.
class HandLaidPanel : public Node, public LayoutHints {
  public:
    std::vector<Rect> areas;
    std::vector<Overlay> intended;
    std::vector<Rect> tapAreas() const override { return areas; }
    std::vector<Overlay> overlays() const override { return intended; }
};

class LayoutInspectorTest : public UiSceneTest {
  protected:
    // The visible size is read anew on each call, so a test can change the window between two
    // inspections.
    std::vector<std::string> inspect() {
        return LayoutInspector::inspect(*scene, Director::get().visibleSize());
    }
};

// Both strings must occur in the same finding. Other findings beside it do not matter, so a fault
// case may produce more than one.
bool mentions(const std::vector<std::string>& findings, const std::string& what,
              const std::string& node) {
    for (const auto& f : findings)
        if (f.find(what) != std::string::npos && f.find(node) != std::string::npos) return true;
    return false;
}

// One finding per line; an empty result means that nothing was reported, which the quiet cases
// compare against.
std::string joined(const std::vector<std::string>& findings) {
    std::string out;
    for (const auto& f : findings) out += f + "\n";
    return out;
}

TEST_F(LayoutInspectorTest, NamesEachKindOfFaultAndTheNode) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> build;
        const char* what;
        const char* node;
    };
    const Case cases[] = {
        {"text off the right edge",
         [](Scene& s) {
             s.addChild(text("Far right", {1020, 400}));
         },
         "partly outside the screen", "\"Far right\""},
        {"text below the bottom",
         [](Scene& s) {
             s.addChild(text("Sunk", {500, 2}));
         },
         "partly outside the screen", "\"Sunk\""},
        {"text past its panel",
         [](Scene& s) {
             auto panel = picture(120, 80);
             panel->setPosition(500, 400);
             panel->addChild(text("A sentence far too long for this panel", {60, 40}));
             s.addChild(panel);
         },
         "runs outside its panel", "too long"},
        {"two texts on each other",
         [](Scene& s) {
             s.addChild(text("Coins 2000", {500, 400}));
             s.addChild(text("Diamonds 20", {530, 405}));
         },
         "texts overlap", "\"Diamonds 20\""},
        {"text under a picture drawn later",
         [](Scene& s) {
             s.addChild(text("Needs 20000 coins", {500, 400}));
             auto border = picture(300, 60);
             border->setPosition(500, 400);
             s.addChild(border, 1);
         },
         "is covered by the picture", "Needs 20000"},
        {"a notice's text below the screen, in front of a full-screen menu",
         [](Scene& s) {
             s.addChild(text("Too weak", {100, 2}));
             s.addChild(menuOf({button({500, 300})}));
         },
         "partly outside the screen", "\"Too weak\""},
        {"touch areas on each other",
         [](Scene& s) {
             s.addChild(menuOf({button({300, 300}), button({340, 310})}));
         },
         "touch areas overlap", "MenuItem"},
        {"button off the left edge",
         [](Scene& s) {
             s.addChild(menuOf({button({10, 300})}));
         },
         "partly outside the screen", "MenuItem"},
        {"a panel drawn over the top half of a button",
         [](Scene& s) {
             s.addChild(menuOf({button({300, 300})}));
             auto panel = picture(160, 50);
             panel->setPosition(300, 340);
             s.addChild(panel, 1);
         },
         "is covered by the picture", "MenuItem"},
        {"a button drawn over a quarter of another's face",
         [](Scene& s) {
             s.addChild(menuOf({button({300, 300})}));
             s.addChild(menuOf({button({360, 320})}), 1);
         },
         "is covered by the picture", "MenuItem"},
        {"a bar over the top of a large tap area, a small part of it",
         [](Scene& s) {
             auto panel = make<HandLaidPanel>();
             panel->areas = {{{300, 200}, {360, 320}}};
             s.addChild(panel);
             auto bar = picture(70, 30);
             bar->setPosition(480, 510);
             s.addChild(bar, 1);
         },
         "is covered by the picture", "tap area (300,200 360x320) of HandLaidPanel"},
    };
    for (const Case& c : cases) {
        scene->removeAllChildren();
        c.build(*scene);
        const auto found = inspect();
        EXPECT_TRUE(mentions(found, c.what, c.node)) << c.name << "\n" << joined(found);
    }
}

TEST_F(LayoutInspectorTest, KeepsQuietAboutWhatAPlayerCannotSeeOrACleanLayout) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> build;
    };
    const Case cases[] = {
        {"a clean panel: title, line and two buttons side by side",
         [](Scene& s) {
             auto panel = picture(400, 300);
             panel->setPosition(512, 384);
             panel->addChild(text("Shop", {200, 260}));
             panel->addChild(text("Buy coins here", {200, 200}));
             s.addChild(panel);
             s.addChild(menuOf({button({450, 300}), button({574, 300})}));
         }},
        {"a text seen through the picture's transparent band",
         [](Scene& s) {
             s.addChild(text("Hi", {500, 400}));
             auto frame = picture(300, 60, 120);
             frame->setPosition(500, 400);
             s.addChild(frame, 1);
         }},
        {"a picture drawn under the text",
         [](Scene& s) {
             auto back = picture(300, 60);
             back->setPosition(500, 400);
             s.addChild(back);
             s.addChild(text("On top", {500, 400}));
         }},
        {"hidden, transparent and scaled-away texts off the screen",
         [](Scene& s) {
             auto hidden = text("Hidden", {1020, 400});
             hidden->setVisible(false);
             s.addChild(hidden);
             auto clear = text("Faded", {1020, 300});
             clear->setOpacity(0);
             s.addChild(clear);
             auto shut = text("Shut", {1020, 200});
             shut->setScale(0);
             s.addChild(shut);
         }},
        {"the hall behind a panel's veil",
         [](Scene& s) {
             s.addChild(text("Coins 2000", {500, 400}));
             s.addChild(menuOf({button({500, 400})}));
             s.addChild(LayerColor::create({0, 0, 0, 150}), 10);
             s.addChild(text("Diamonds 20", {510, 402}), 11);
         }},
        {"the hall behind a popup that takes every touch",
         [](Scene& s) {
             s.addChild(text("Coins 2000", {500, 400}));
             auto popup = Node::create();
             popup->setContentSize(Director::get().visibleSize());
             auto swallow = TouchListener::create();
             swallow->swallow = true;
             swallow->onBegan = [](const Touch&) { return true; };
             Director::get().touches().addListener(swallow, popup.get());
             auto card = picture(300, 100);
             card->setPosition(500, 400);
             popup->addChild(card);
             s.addChild(popup, 10);
         }},
        {"a drop shadow under its text",
         [](Scene& s) {
             s.addChild(text("Reefshot", {502, 398}));
             s.addChild(text("Reefshot", {500, 400}));
         }},
        {"a picture over a button's see-through middle only",
         [](Scene& s) {
             auto item = MenuItem::create(picture(80, 40, 30));
             item->setPosition(300, 300);
             s.addChild(menuOf({item}));
             auto dot = picture(20, 30);
             dot->setPosition(300, 300);
             s.addChild(dot, 1);
         }},
        {"a button's own badge on its face",
         [](Scene& s) {
             auto item = button({300, 300});
             auto badge = picture(30, 30);
             badge->setPosition(70, 30);
             item->addChild(badge);
             s.addChild(menuOf({item}));
         }},
        {"an arrow half under the page its panel declared over it",
         [](Scene& s) {
             auto panel = make<HandLaidPanel>();
             auto arrow = button({300, 300});
             auto page = picture(100, 100);
             page->setPosition(370, 300);
             panel->intended = {{page.get(), arrow.get()}};
             panel->addChild(menuOf({arrow}));
             panel->addChild(page, 1);
             s.addChild(panel);
         }},
        {"a text scrolled out of the view's window",
         [](Scene& s) {
             auto view = ScrollView::create({300, 100});
             view->setPosition(100, 100);
             view->container()->addChild(text("Line far below", {150, -500}));
             s.addChild(view);
         }},
    };
    for (const Case& c : cases) {
        scene->removeAllChildren();
        c.build(*scene);
        EXPECT_EQ(joined(inspect()), "") << c.name;
    }
}

TEST_F(LayoutInspectorTest, AShorterWindowPutsTheSameTextOffTheScreen) {
    scene->addChild(text("Top line", {512, 700}));
    EXPECT_EQ(joined(inspect()), "");
    // The text at y = 700 fitted the taller window; now the visible height ends below it, though
    // the node itself has not been touched.
    Director::get().setFrameSize(1024, 439);
    EXPECT_TRUE(mentions(inspect(), "partly outside the screen", "\"Top line\""));
}

}  // namespace
}  // namespace engine
