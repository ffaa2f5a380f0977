// The three panels drawn off-screen: every picture they name is in the package, and the picture
// shows what the player should see. The PNGs go to $REEFSHOT_SHOTS when it is set.

#include <algorithm>
#include <functional>

#include "engine/backend/software_target.h"
#include "engine/ui/menu.h"
#include "rewards/free_gold.h"
#include "rewards/jiuji1.h"
#include "rewards/login_reward.h"
#include "rewards_fixture.h"

namespace reef::test {
namespace {

class PanelPicturesTest : public RewardsTest {
  protected:
    void SetUp() override {
        RewardsTest::SetUp();
        target = engine::SoftwareTarget::create(1024, 768);
        ASSERT_TRUE(target);
        target->renderer().setDesignSize(engine::Director::get().visibleSize());
    }
    void render(const std::string& name) {
        auto& r = target->renderer();
        r.beginFrame({20, 60, 110, 255});
        scene->visit(r, engine::Affine::identity(), engine::DrawColor{});
        r.endFrame();
        ASSERT_TRUE(target->savePng(shotPath(name)));
    }
    // Brightness of the design point (x, y).
    int brightness(engine::Vec2 p) const {
        const engine::Color4B c = target->pixel(static_cast<int>(p.x), static_cast<int>(768 - p.y));
        return c.r + c.g + c.b;
    }
    // Mean of max - min channel over a node's content on the screen.
    int saturation(const engine::Node& node) const {
        const engine::Size size = node.contentSize();
        long sum = 0, n = 0;
        for (float y = 0; y < size.height; y += 2)
            for (float x = 0; x < size.width; x += 2) {
                const engine::Vec2 p = node.convertToWorldSpace({x, y});
                const engine::Color4B c =
                    target->pixel(static_cast<int>(p.x), static_cast<int>(768 - p.y));
                sum += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
                ++n;
            }
        return n ? static_cast<int>(sum / n) : 0;
    }
    std::unique_ptr<engine::SoftwareTarget> target;
};

TEST_F(PanelPicturesTest, LoginCalendarLightsTodayAndDimsTheOtherDays) {
    StaticFunc::setFileData("vipLevel.txt", 3);
    auto panel = LoginReward::create(3);
    scene->addChild(panel, 1000);
    seconds(2.0f);
    render("login_reward.png");
    EXPECT_EQ(engine::missingResourceCount(), 0);
    // The same spot of two cells: today's stands above the shade, the next day's below it.
    const engine::Vec2 spot{30, 120};
    const int today = brightness(panel->cell(2)->convertToWorldSpace(spot));
    const int later = brightness(panel->cell(3)->convertToWorldSpace(spot));
    EXPECT_GT(today, later + 60) << today << " " << later;
}

TEST_F(PanelPicturesTest, FreeGoldClockFace) {
    StaticFunc::setFileData("vipLevel.txt", 4);
    engine::fixClock(at(9, 41, 7));
    engine::Settings::get().setInt("zd_jiangli_time", static_cast<int>(at(24, 0, 0)));
    engine::Settings::get().setInt("zd_jiangli_2", 1);
    auto panel = FreeGold::create();
    scene->addChild(panel, 1000);
    seconds(1.5f);
    render("free_gold.png");
    EXPECT_EQ(engine::missingResourceCount(), 0);
    // The chest of the slot shows in colour, a past one greyed out.
    EXPECT_GT(saturation(*panel->chest(4)), saturation(*panel->chest(2)) + 20);
    panel->select(FreeGold::kReview);
    render("free_gold_review.png");
    panel->select(FreeGold::kFollow);
    render("free_gold_follow.png");
    panel->select(FreeGold::kChests);
    StaticFunc::setFileData("vipLevel.txt", 3);
    panel->lingqu(6);
    seconds(0.5f);
    render("free_gold_vip_prompt.png");
    EXPECT_EQ(engine::missingResourceCount(), 0);
}

TEST_F(PanelPicturesTest, SlotMidSpinAndAfterwards) {
    StaticFunc::setFileData("vipLevel.txt", 5);
    engine::Settings::get().setInt("last_lj_money", 2608);
    auto panel = Jiuji1::create(Jiuji1::kFishingKind);
    scene->addChild(panel, 1000);
    seconds(0.5f);
    render("slot_ready.png");
    const engine::Vec2 knob = panel->lever()->convertToWorldSpace({104, 69});
    touch(engine::TouchPhase::Began, knob);
    touch(engine::TouchPhase::Moved, knob - engine::Vec2{0, 120});
    render("slot_lever.png");
    touch(engine::TouchPhase::Moved, knob - engine::Vec2{0, 260});
    touch(engine::TouchPhase::Ended, knob - engine::Vec2{0, 260});
    seconds(3.2f);
    render("slot_spinning.png");
    seconds(1.5f);
    render("slot_done.png");
    EXPECT_EQ(engine::missingResourceCount(), 0);
}

}  // namespace
}  // namespace reef::test
