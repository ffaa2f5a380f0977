// Each reward panel claims every touch while it is open: nothing below it can be pressed.

#include <functional>

#include "engine/ui/layer_color.h"
#include "engine/ui/menu.h"
#include "rewards/free_gold.h"
#include "rewards/jiuji1.h"
#include "rewards/login_reward.h"
#include "rewards_fixture.h"

namespace reef::test {
namespace {

// One parameter of the suite. `make` is run inside the test body, after the fixture has loaded the
// sheets and started a scene; the parameter values themselves are built before that, so they
// cannot hold a finished panel.
struct PanelCase {
    const char* name;
    std::function<engine::Ptr<engine::Node>()> make;
};

// googletest finds this overload by argument-dependent lookup and shows the case by its name;
// without it a failure would dump the raw bytes of the struct.
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class PanelTouchTest : public RewardsTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelTouchTest, NothingBelowTheOpenPanelCanBePressed) {
    int presses = 0;
    auto below =
        engine::MenuItem::create(engine::LayerColor::create({255, 0, 0, 255}, 1024, 768), nullptr,
                                 nullptr, [&presses](engine::MenuItem&) { ++presses; });
    below->setPosition(512, 384);
    auto menu = engine::Menu::create();
    menu->addItem(below);
    menu->setPosition(0, 0);
    scene->addChild(menu);
    // Proves that the button works at this point, so a count still at 1 later means the panel
    // blocked the taps.
    tap(engine::Vec2{20, 20});
    ASSERT_EQ(presses, 1);

    auto panel = GetParam().make();
    ASSERT_TRUE(panel);
    scene->addChild(panel, 1000);
    seconds(0.5f);
    // Off the panel, and on its background away from its buttons.
    for (engine::Vec2 p : {engine::Vec2{20, 20}, engine::Vec2{1000, 700}, engine::Vec2{162, 169}})
        tap(p);
    EXPECT_EQ(presses, 1);

    panel->removeFromParent();
    // The same point must press again once the panel is gone: a claim on touches that outlived the
    // panel would leave the count at 1.
    tap(engine::Vec2{20, 20});
    EXPECT_EQ(presses, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelTouchTest,
    ::testing::Values(
        PanelCase{"LoginReward", [] { return engine::Ptr<engine::Node>(LoginReward::create(2)); }},
        PanelCase{"FreeGold", [] { return engine::Ptr<engine::Node>(FreeGold::create()); }},
        PanelCase{"Jiuji1", [] { return engine::Ptr<engine::Node>(Jiuji1::create(2)); }}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace reef::test
