// The table drawn off-screen with the package's pictures (the bench checks that none is missing):
// a lit lamp shows on the ring. FRUIT_SHOT_DIR keeps the pictures for a look.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/backend/software_target.h"
#include "fruit/table_fixture.h"

namespace reef::test {
namespace {

class RenderTest : public TableTest {
  protected:
    void render(const char* name) {
        auto& r = target->renderer();
        r.beginFrame({0, 0, 0, 255});
        scene->visit(r, engine::Affine::identity(), engine::DrawColor{});
        r.endFrame();
        if (const char* dir = std::getenv("FRUIT_SHOT_DIR")) {
            EXPECT_TRUE(target->savePng(std::filesystem::path(dir) / name));
        }
    }
    std::unique_ptr<engine::SoftwareTarget> target = engine::SoftwareTarget::create(1024, 768);
};

TEST_F(RenderTest, TheTableDrawsWithEveryPictureItNames) {
    ASSERT_TRUE(target);
    target->renderer().setDesignSize(engine::Director::get().visibleSize());
    SGScene& t = open(123456);
    t.selectBet(0);
    t.selectBet(3);
    go(3);
    seconds(2.0f);  // mid-run: four lights chase round the ring
    render("fruit_running.png");
    untilSettled();
    t.changeBei();
    seconds(0.6f);
    render("fruit_won.png");

    // A lit lamp is brighter than its dark base: the light sprite sits on the ring.
    const engine::Vec2 lamp3 = onTable({512 - 340 + 85 * 5, 428 + 132});
    const auto lit = target->pixel(static_cast<int>(lamp3.x), 768 - static_cast<int>(lamp3.y));
    t.downAll();
    render("fruit_dark.png");
    const auto dark = target->pixel(static_cast<int>(lamp3.x), 768 - static_cast<int>(lamp3.y));
    EXPECT_NE(lit.r + lit.g + lit.b, dark.r + dark.g + dark.b);
}

}  // namespace
}  // namespace reef::test
