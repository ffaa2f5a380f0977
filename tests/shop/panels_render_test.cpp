// The shop's panels drawn off-screen: every picture they name is in the package, and the
// pictures are saved for a look when SHOP_SHOT_DIR names a folder.

#include <cstdlib>

#include "engine/backend/software_target.h"
#include "engine/io/log.h"
#include "engine/ui/edit_box.h"
#include "shop/ji_neng.h"
#include "shop/right_dhm.h"
#include "shop/right_gg.h"
#include "shop/right_gy.h"
#include "shop/shop.h"
#include "shop/vip.h"
#include "shop_fixture.h"

namespace reef::test {
namespace {

class PanelsRenderTest : public ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        target = engine::SoftwareTarget::create(1024, 768);
        ASSERT_TRUE(target);
        target->renderer().setDesignSize(engine::Director::get().visibleSize());
    }
    // Shows the panel alone on the scene, lets it settle and draws it.
    void render(engine::Ptr<engine::Node> panel, const char* name) {
        ASSERT_NE(panel, nullptr) << name;
        scene->removeAllChildren();
        scene->addChild(std::move(panel), 1000);
        ticks(30);
        auto& r = target->renderer();
        r.beginFrame({0, 0, 0, 255});
        scene->visit(r, engine::Affine::identity(), engine::DrawColor{});
        r.endFrame();
        if (const char* dir = std::getenv("SHOP_SHOT_DIR")) {
            EXPECT_TRUE(target->savePng(std::filesystem::path(dir) / name));
        }
    }
    // A pixel in design space (y up).
    engine::Color4B at(float x, float y) const {
        return target->pixel(static_cast<int>(x), static_cast<int>(768 - y));
    }
    static bool lit(engine::Color4B c) { return c.r + c.g + c.b > 60; }

    std::unique_ptr<engine::SoftwareTarget> target;
};

TEST_F(PanelsRenderTest, EveryPanelDrawsWithEveryPicture) {
    const int missingBefore = engine::missingResourceCount();
    setSetting("player_vip", 1);
    setFile("vipLevel.txt", 3);
    setFile("totalbuy.txt", 20);

    render(Shop::create(1), "shop_items.png");
    // The three cards inside the window are drawn where a tap picks them.
    for (int i : {3, 0, 1}) EXPECT_TRUE(lit(at(162 + Shop::cardX(i), 384))) << i;
    EXPECT_FALSE(lit(at(5, 5))) << "the veil darkens the scene outside the panel";

    render(Shop::create(4), "shop_vip_pack.png");
    auto redeem = RightDHM::create(1);
    redeem->editBox()->setText("SPRING-2026");
    render(redeem, "redeem.png");
    EXPECT_TRUE(lit(at(512, 364)));
    render(JiNeng::create(), "jineng.png");
    render(VIP::create(), "vip.png");
    engine::Settings::get().setInt("gonggao_version", 2);
    engine::Settings::get().setString("gg_title", "Reef festival");
    engine::Settings::get().setString("gg_content",
                                      "Double coins all weekend.#New boss room opens Monday.");
    render(RightGG::create(), "announcement.png");
    render(RightGY::create(), "about.png");
    EXPECT_EQ(engine::missingResourceCount(), missingBefore);
}

}  // namespace
}  // namespace reef::test
