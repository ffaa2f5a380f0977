// A headless visit drawn off-screen: the room with fish, bullets, nets and coins in flight, each
// skill, a boss arrival and a fish tide. The pictures go to $REEFSHOT_SHOTS (or the temporary
// folder) for a look; the test holds the visit to asking for no resource the package lacks and to
// pictures that show what they should.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/software_target.h"
#include "engine/core/director.h"
#include "engine/io/log.h"
#include "engine/res/settings.h"
#include "shell_fixture.h"

namespace reef::test {
namespace {

using engine::Director;

class ShellScreenshotTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        target_ = engine::SoftwareTarget::create(1024, 768);
        ASSERT_TRUE(target_);
        target_->renderer().setDesignSize(Director::get().visibleSize());
        const char* out = std::getenv("REEFSHOT_SHOTS");
        shots_ = out ? std::filesystem::path(out) : dir_ / "shots";
        std::filesystem::create_directories(shots_);
    }

    // Draws the scene and writes it.
    void shot(const std::string& name) {
        auto& r = target_->renderer();
        r.beginFrame({0, 0, 0, 255});
        scene_->visit(r, engine::Affine::identity(), engine::DrawColor{});
        r.endFrame();
        EXPECT_TRUE(target_->savePng(shots_ / (name + ".png"))) << name;
    }

    // Red's share of the colour over a box (design units, y up) of the latest picture.
    double redShare(int x0, int y0, int x1, int y1) const {
        double red = 0, all = 0;
        for (int y = y0; y < y1; y += 4)
            for (int x = x0; x < x1; x += 4) {
                const engine::Color4B c = target_->pixel(x, 767 - y);
                red += c.r;
                all += c.r + c.g + c.b + 1;
            }
        return red / all;
    }

    std::unique_ptr<engine::SoftwareTarget> target_;
    std::filesystem::path shots_;
};

TEST_F(ShellScreenshotTest, AVisitFromFirstShotToFishTide) {
    const int missingBefore = engine::missingResourceCount();
    for (const char* flag : {"daodan_flag", "tianhuo_flag", "zhadan_flag"})
        engine::Settings::get().setInt(flag, 1);
    StaticFunc::setFileData("vipLevel.txt", 4);
    HelloWorld& w = enter(1);
    ControlLayer& layer = *w.controlLayer();
    catchAll(true);
    seconds(6);  // fish swim in
    EXPECT_GT(layer.fishLayer()->fishCount(), 0u);

    // Held fire toward the middle of the sea.
    Director::get().queueTouch(engine::TouchPhase::Began, 0, {512, 450});
    int f = 0;
    while (f < 600 && !(layer.bullets().size() >= 3 && layer.payout().inFlight() > 0)) {
        Director::get().queueTouch(engine::TouchPhase::Moved, 0,
                                   {512 + 300 * std::sin(f / 30.0f), 450});
        frames(1);
        ++f;
    }
    EXPECT_GE(layer.bullets().size(), 1u);
    shot("fishing_room");
    Director::get().queueTouch(engine::TouchPhase::Ended, 0, {512, 450});
    seconds(1);

    w.skills()->jineng_call_1();
    seconds(0.8);
    shot("skill_freeze");
    seconds(5);

    w.skills()->jineng_call_2();
    seconds(0.3);
    Director::get().queueTouch(engine::TouchPhase::Began, 0, {512, 450});
    seconds(1.9);
    shot("skill_rapid_fire");
    Director::get().queueTouch(engine::TouchPhase::Ended, 0, {512, 450});
    seconds(SkillBar::runTime(1));

    w.skills()->jineng_call_3();
    seconds(1.1);
    shot("skill_sky_fire");
    seconds(3);

    w.skills()->jineng_call_4();
    seconds(0.65);
    shot("skill_bomb");
    seconds(2);

    shot("before_boss");
    const double calm = redShare(0, 200, 24, 560);
    layer.fishLayer()->time_boss_big();
    seconds(1.5);
    shot("boss_arrival");
    EXPECT_TRUE(w.bossOverlay()->isVisible());
    // The red rim glows along the screen's edges.
    EXPECT_GT(redShare(0, 200, 24, 560), calm + 0.1);
    seconds(6);

    const int map = w.mapNumber();
    layer.fishLayer()->createYZtishi();
    seconds(0.7);
    shot("fish_tide");
    EXPECT_TRUE(w.wave()->isVisible());
    seconds(5);
    EXPECT_EQ(w.mapNumber(), map % 3 + 1);
    shot("after_tide");

    EXPECT_EQ(engine::missingResourceCount(), missingBefore);
}

}  // namespace
}  // namespace reef::test
