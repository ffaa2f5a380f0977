// The hall's ways to the desktop panels: the settings button at the end of the top-right row
// (folding with it), the book beside the cherries and the G key for the guide of the room the
// carousel shows, and a save reset that leads back to the title with a new player.
#include <gtest/gtest.h>

#include "core/scene_flow.h"
#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "engine/ui/focus_walk.h"
#include "engine/ui/menu_item.h"
#include "hall/game_hall_layer.h"
#include "hall/hall_fixture.h"
#include "shop/coin_history.h"
#include "shop/settings_panel.h"

namespace reef::test {
namespace {

// Stands in for the fish guide, which a higher folder builds: it remembers its room.
class GuideStandIn : public engine::Node {
  public:
    int room = -1;
};

class HallDesktopTest : public HallTest {
  protected:
    void SetUp() override {
        HallTest::SetUp();
        SceneFlow::registerPanel(Panel::FishGuide, [](int room) {
            auto guide = engine::make<GuideStandIn>();
            guide->room = room;
            return guide;
        });
        hall = GameHallLayer::create();
        scene->addChild(hall);
        ticks(1);
    }
    template <class T>
    std::vector<T*> open() const {
        std::vector<T*> found;
        for (const auto& child : hall->children())
            if (auto* p = dynamic_cast<T*>(child.get())) found.push_back(p);
        return found;
    }
    engine::Ptr<GameHallLayer> hall;
};

TEST_F(HallDesktopTest, TheGuideIsOfTheRoomTheCarouselShows) {
    auto* book = static_cast<engine::Menu*>(hall->getChildByTag(GameHallLayer::kGuideMenuTag));
    ASSERT_NE(book, nullptr);
    hall->guideFunc();
    ASSERT_EQ(open<GuideStandIn>().size(), 1u);
    EXPECT_EQ(open<GuideStandIn>()[0]->room, hall->carousel()->currentRoom() - 1);
    // G opens one too, but not while a panel is over the hall.
    engine::Director::get().queueKey(engine::kKeyG, true);
    engine::Director::get().queueKey(engine::kKeyG, false);
    ticks(1);
    EXPECT_EQ(open<GuideStandIn>().size(), 2u);
    hall->rightOptionFunc();
    ticks(1);
    engine::Director::get().queueKey(engine::kKeyG, false);
    ticks(1);
    EXPECT_EQ(open<GuideStandIn>().size(), 2u);
}

TEST_F(HallDesktopTest, TheSettingsButtonEndsTheRowAndFoldsWithIt) {
    engine::MenuItem* settings = hall->sideButton(5);
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->positionX(), 1024 - 490);
    const float x0 = settings->positionX();
    hall->rightSetFunc();
    ticks(50);  // the redeem button, still the last to arrive, is home after 0.71 s
    EXPECT_FALSE(settings->isVisible());
    EXPECT_NEAR(settings->positionX(), x0 + 440, 0.01f);
    EXPECT_TRUE(hall->settingsButton()->isEnabled());
    hall->rightSetFunc();
    ticks(50);
    EXPECT_NEAR(settings->positionX(), x0, 0.01f);

    hall->rightOptionFunc();
    ASSERT_EQ(open<SettingsPanel>().size(), 1u);
}

TEST_F(HallDesktopTest, AResetFromTheHallGoesBackToTheTitleWithANewPlayer) {
    StaticFunc::setFileData("gameMoney.txt", 55555);
    engine::Settings::get().setInt("unlockRoomNum", 4);
    hall->rightOptionFunc();
    SettingsPanel* panel = open<SettingsPanel>().at(0);
    panel->askReset();
    panel->confirmReset();
    EXPECT_EQ(screens, std::vector<Screen>{Screen::GameBegin});
    EXPECT_EQ(StaticFunc::getFileData("gameMoney.txt"), 2000);
    EXPECT_EQ(engine::Settings::get().getInt("unlockRoomNum"), 1);
}

// The info bar's VIP title and coin figure open their panels on a tap, so a gamepad's focus lands
// on them as on a button, and its press there opens the panel.
TEST_F(HallDesktopTest, TheInfoBarsTapSpotsTakeTheGamepadFocus) {
    auto& walk = engine::FocusWalk::get();
    walk.reset();
    engine::Director::get().setPointer({0, 768});  // the top-left corner, by the bar
    walk.move(engine::FocusWalk::Direction::Up);   // shows the focus there
    walk.move(engine::FocusWalk::Direction::Up);
    const auto vip = walk.focused();
    ASSERT_TRUE(vip);
    EXPECT_FALSE(dynamic_cast<engine::MenuItem*>(vip->node)) << "a button, not the bar's spot";
    walk.move(engine::FocusWalk::Direction::Down);
    const auto coins = walk.focused();
    ASSERT_TRUE(coins);
    EXPECT_FALSE(dynamic_cast<engine::MenuItem*>(coins->node));
    EXPECT_LT(coins->area.maxY(), vip->area.maxY());
    const auto at = walk.pressPoint();
    ASSERT_TRUE(at);
    tap(*at);
    EXPECT_EQ(open<CoinHistory>().size(), 1u);
    walk.reset();
}

}  // namespace
}  // namespace reef::test
