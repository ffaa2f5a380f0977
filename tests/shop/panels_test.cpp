// The announcement and about panels.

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

TEST_F(PanelsTest, AnnouncementLinesStepDownFromThreeQuarters) {
    // "#" separates the lines, so this body makes three labels, and four with the title.
    announce(3, "Double gold", "first#second#third");
    RightGG& panel = open<RightGG>();
    const engine::Size box = panel.box()->contentSize();
    const auto labels = childrenOf<engine::Label>(*panel.box());
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0]->string(), "Double gold");
    EXPECT_FLOAT_EQ(labels[0]->position().y, box.height * 0.9f);
    const char* lines[] = {"first", "second", "third"};
    // Each line sits 0.08 of the box height lower: 0.75, 0.75 - 0.08 = 0.67, then 0.59.
    const float tops[] = {0.75f, 0.67f, 0.59f};
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        // Label 0 is the title, so line j is label j + 1.
        engine::Label& line = *labels[static_cast<std::size_t>(j + 1)];
        EXPECT_EQ(line.string(), lines[j]);
        EXPECT_NEAR(line.position().y / box.height, tops[j], 1e-5);
        EXPECT_FLOAT_EQ(line.position().x, box.width * 0.08f);
        // Anchored at its left edge, so lines of different length start at the same x.
        EXPECT_EQ(line.anchorPoint(), engine::Vec2(0, 0.5f));
        EXPECT_EQ(line.fontSize(), 18);
        EXPECT_EQ(line.localZOrder(), 1000);
    }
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
    // A second share keeps the panel alive after it closes, so its parent can still be checked.
    engine::Ptr<RightGY> keep = engine::share(&panel);
    tap({100, 700});
    EXPECT_EQ(below, 0);
    // The close button sits at (764, 402) on the frame; find it on screen.
    engine::Node* frame = nullptr;
    for (const auto& child : panel.children())
        for (const auto& grand : child->children())
            if (showsFrame(*grand, "common_kuang.png") && grand->localZOrder() == 100)
                frame = grand.get();
    ASSERT_NE(frame, nullptr);
    // The button's place is in the frame's own coordinates, while tap() takes a point on the
    // screen.
    tap(frame->convertToWorldSpace({764, 402}));
    EXPECT_EQ(keep->parent(), nullptr);
    // The tap that was held back before now arrives, so the panel was what stopped it.
    tap({100, 700});
    EXPECT_EQ(below, 1);
}

}  // namespace
}  // namespace reef::test
