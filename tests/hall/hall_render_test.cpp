// The hall and its panels drawn off-screen: every picture they name is in the package, and the
// picture is saved for a look when HALL_SHOT_DIR names a folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/software_target.h"
#include "hall/game_hall_layer.h"
#include "hall/hall_fixture.h"
#include "hall/tiao_zhan.h"
#include "hall/unlock_layer.h"

namespace reef::test {
namespace {

class HallRenderTest : public HallTest {
  protected:
    void SetUp() override {
        HallTest::SetUp();
        target = engine::SoftwareTarget::create(1024, 768);
        ASSERT_TRUE(target);
        target->renderer().setDesignSize(engine::Director::get().visibleSize());
    }
    void render(const char* name) {
        auto& r = target->renderer();
        r.beginFrame({0, 0, 0, 255});
        scene->visit(r, engine::Affine::identity(), engine::DrawColor{});
        r.endFrame();
        if (const char* dir = std::getenv("HALL_SHOT_DIR")) {
            EXPECT_TRUE(target->savePng(std::filesystem::path(dir) / name));
        }
    }
    std::unique_ptr<engine::SoftwareTarget> target;
};

TEST_F(HallRenderTest, HallCarouselAndPanelsDrawWithEveryPicture) {
    auto& settings = engine::Settings::get();
    settings.setInt("unlockRoomNum", 4);
    settings.setInt("boss1_dead_num", 12);
    settings.setInt("boss2_dead_num", 99);
    StaticFunc::setFileData("gameMoney.txt", 25000);
    StaticFunc::setFileData("maxpao.txt", 6);
    auto hall = GameHallLayer::create();
    scene->addChild(hall);
    seconds(1.0f);
    render("hall.png");
    // The info bar and the centred room are drawn over the background.
    const engine::Color4B card = target->pixel(512, 768 - 422);
    EXPECT_EQ(card.a, 255);

    hall->carousel()->moveToRight();
    seconds(0.2f);
    render("carousel_moving.png");
    seconds(1.0f);
    render("carousel.png");

    hall->addChild(UnLockLayer::create(1), 1000);
    seconds(1.0f);
    render("unlock.png");
    scene->removeAllChildren();

    auto hall2 = GameHallLayer::create();
    scene->addChild(hall2);
    hall2->addChild(TiaoZhan::create(), 1000);
    seconds(1.0f);
    render("tiaozhan.png");
    EXPECT_EQ(engine::missingResourceCount(), 0);
}

}  // namespace
}  // namespace reef::test
