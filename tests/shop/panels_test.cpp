// The announcement and about panels.

#include <functional>

#include "engine/ui/label.h"
#include "shop/right_gg.h"
#include "shop/right_gy.h"
#include "shop_fixture.h"

namespace reef::test {
namespace {

// Checks the announcement and about panels through the labels in their box, read back in child
// order. An announcement test first writes the stored version, title and body with announce() and
// then calls open(), since the panel takes its text from those settings. open() is a template
// because both panels are created and shown in the same way.
class PanelsTest : public ShopTest {
  protected:
    template <class Panel>
    Panel& open() {
        auto panel = Panel::create();
        EXPECT_NE(panel, nullptr);
        // Taken before the move, which leaves the local pointer empty. The scene then owns the
        // panel, so the returned reference lasts only as long as something holds it.
        Panel* raw = panel.get();
        scene->addChild(std::move(panel), 1000);
        ticks(1);
        return *raw;
    }
    static void announce(int version, const std::string& title, const std::string& content) {
        auto& s = engine::Settings::get();
        s.setInt("gonggao_version", version);
        s.setString("gg_title", title);
        s.setString("gg_content", content);
    }
};

TEST_F(PanelsTest, NoAnnouncementYetShowsOnlyTheWaitingSentence) {
    // Version 0 means no announcement, even though a title and a body are stored.
    announce(0, "Old title", "old#body");
    RightGG& panel = open<RightGG>();
    const auto labels = childrenOf<engine::Label>(*panel.box());
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->string(), sentence("tishi_qidai", 0));
    EXPECT_EQ(labels[0]->position(), engine::Vec2(225, 180));
    EXPECT_EQ(labels[0]->fontSize(), 24);
}

// Each piece between '#' is a paragraph under the one before, wrapped at the box's width.
TEST_F(PanelsTest, AnnouncementParagraphsStackDownTheBox) {
    announce(3, "Double gold", "first#second#third");
    RightGG& panel = open<RightGG>();
    const engine::Size box = panel.box()->contentSize();
    const auto labels = childrenOf<engine::Label>(*panel.box());
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->string(), "Double gold");
    EXPECT_FLOAT_EQ(labels[0]->position().y, box.height * 0.9f);
    ASSERT_NE(panel.body(), nullptr);
    const auto lines = childrenOf<engine::Label>(*panel.body()->container());
    ASSERT_EQ(lines.size(), 3u);
    const char* texts[] = {"first", "second", "third"};
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        engine::Label& line = *lines[static_cast<std::size_t>(j)];
        EXPECT_EQ(line.string(), texts[j]);
        EXPECT_EQ(line.fontSize(), 18);
        EXPECT_LE(line.contentSize().width, box.width);
        if (j > 0) {
            const engine::Label& above = *lines[static_cast<std::size_t>(j - 1)];
            EXPECT_LE(line.position().y, above.position().y - above.contentSize().height);
        }
    }
    // Three short lines fit: nothing to scroll.
    EXPECT_LE(panel.body()->container()->contentSize().height, panel.body()->contentSize().height);
}

// A 150-character line wraps inside the box, a long title ends in "…" on its one line, and an
// announcement taller than the box scrolls; Chinese wraps as well as English.
TEST_F(PanelsTest, LongAnnouncementsWrapAndScroll) {
    std::string body(150, 'x');
    for (std::size_t i = 6; i < body.size(); i += 7) body[i] = ' ';
    std::string chinese;
    for (int i = 0; i < 60; ++i) chinese += "海";
    announce(4, "A title far too long for the one line the panel gives the title of its news",
             body + "#" + chinese + "#" + body + "#" + body);
    RightGG& panel = open<RightGG>();
    const engine::Size box = panel.box()->contentSize();
    const auto title = childrenOf<engine::Label>(*panel.box());
    ASSERT_EQ(title.size(), 1u);
    ASSERT_EQ(title[0]->lines().size(), 1u);
    EXPECT_TRUE(title[0]->lines()[0].ends_with("\xE2\x80\xA6"));
    const auto lines = childrenOf<engine::Label>(*panel.body()->container());
    ASSERT_EQ(lines.size(), 4u);
    for (const auto* l : lines) {
        EXPECT_GT(l->lines().size(), 1u) << l->string();
        EXPECT_LE(l->contentSize().width, box.width);
    }
    const float view = panel.body()->contentSize().height;
    EXPECT_GT(panel.body()->container()->contentSize().height, view);
    // It opens on the first lines, and a drag shows the rest.
    const float top = panel.body()->contentOffset().y;
    EXPECT_FLOAT_EQ(top, view - panel.body()->container()->contentSize().height);
    panel.body()->setContentOffset({0, 0});
    EXPECT_GT(panel.body()->contentOffset().y, top);
}

TEST_F(PanelsTest, EmptyBodyShowsTheTitleAlone) {
    announce(1, "Title only", "");
    // An empty body must add no blank label.
    EXPECT_EQ(childrenOf<engine::Label>(*open<RightGG>().box()).size(), 1u);
}

TEST_F(PanelsTest, AboutShowsItsNineLines) {
    RightGY& panel = open<RightGY>();
    const auto labels = childrenOf<engine::Label>(*panel.box());
    ASSERT_EQ(labels.size(), 9u);
    EXPECT_EQ(labels[0]->string(), sentence("gg_content1", 0));
    // The ninth label uses the key numbered 7, so key numbers do not follow label positions.
    EXPECT_EQ(labels[8]->string(), sentence("gg_content7", 0));
    EXPECT_EQ(labels[8]->position(), engine::Vec2(40, 50));
    EXPECT_EQ(labels[8]->fontSize(), 18);
    for (auto* label : labels) EXPECT_FALSE(label->string().empty());
}

TEST_F(PanelsTest, PanelsHoldEveryTouchAndCloseWithTheirButton) {
    int below = 0;
    auto listener = engine::TouchListener::create();
    listener->onBegan = [&](const engine::Touch&) {
        ++below;
        return true;
    };
    engine::Director::get().touches().addListener(listener, scene.get());
    RightGY& panel = open<RightGY>();
    engine::Ptr<RightGY> keep = engine::share(&panel);
    tap({100, 700});
    EXPECT_EQ(below, 0);
    // The close button sits at (764, 402) on the frame; find it on screen.
    engine::Node* frame = nullptr;
    const std::function<void(engine::Node&)> look = [&](engine::Node& n) {
        for (const auto& child : n.children()) {
            if (showsFrame(*child, "common_kuang.png") && child->localZOrder() == 100)
                frame = child.get();
            look(*child);
        }
    };
    look(panel);
    ASSERT_NE(frame, nullptr);
    tap(frame->convertToWorldSpace({764, 402}));
    EXPECT_EQ(keep->parent(), nullptr);
    tap({100, 700});
    EXPECT_EQ(below, 1);
}

}  // namespace
}  // namespace reef::test
