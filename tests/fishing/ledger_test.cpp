// The coin ledger: winnings still in flight when the fishing scene is left are credited at once,
// exactly once, and over a long session every coin is accounted for.

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

#include "engine/io/random.h"
#include "shooting_fixture.h"

namespace reef::test {
namespace {

using engine::Vec2;

class LedgerTest : public ShootingTest {
  protected:
    std::int64_t total() const {
        return std::accumulate(credits_.begin(), credits_.end(), std::int64_t{0});
    }
};

TEST_F(LedgerTest, LeavingTheSceneCreditsEverythingInFlightOnce) {
    ControlLayer& layer = makeLayer();
    layer.random_coin({300, 300}, 6, 20, false, 8);     // six coins of 20
    layer.random_coin({600, 300}, 150, 30, false, 24);  // two plates of 2250, one not shown yet
    seconds(0.3);
    ASSERT_TRUE(credits_.empty());
    ASSERT_EQ(layer.payout().inFlight(), 8u);
    const int before = coins();

    root_->removeFromParent();  // the shell leaves: the scene layer goes with clean-up
    EXPECT_EQ(total(), 6 * 20 + 2 * 2250);
    EXPECT_EQ(coins(), before + 6 * 20 + 2 * 2250);
    EXPECT_EQ(layer.payout().inFlight(), 0u);
    EXPECT_EQ(layer.payout().credited(), layer.payout().awarded());

    seconds(10);  // nothing lands twice
    EXPECT_EQ(coins(), before + 6 * 20 + 2 * 2250);
    EXPECT_EQ(credits_.size(), 8u);
}

TEST_F(LedgerTest, CoinsThatLandedAreNotCreditedAgainOnLeaving) {
    ControlLayer& layer = makeLayer();
    layer.random_coin({300, 300}, 3, 10, false, 4);
    seconds(5);
    ASSERT_EQ(credits_, (std::vector<int>{10, 10, 10}));
    layer.random_coin({300, 300}, 2, 50, false, 1);
    seconds(0.2);
    engine::Director::get().replaceScene(engine::Scene::create());
    frames(1);
    EXPECT_EQ(credits_, (std::vector<int>{10, 10, 10, 50, 50}));
}

TEST_F(LedgerTest, WithNobodyListeningTheCreditGoesOnTheCoinFigure) {
    ControlLayer& layer = makeLayer();
    layer.random_coin({300, 300}, 4, 25, false, 5);
    seconds(0.2);
    engine::Director::get().events().remove(shell_);
    const int before = coins();
    root_->removeFromParent();
    EXPECT_EQ(coins(), before + 100);
}

TEST_F(LedgerTest, AChainSweepCutShortStillPaysThePlatesOnScreen) {
    ControlLayer& layer = makeLayer();
    std::vector<Fish*> plates;
    for (Vec2 at : {Vec2{200, 300}, Vec2{500, 500}, Vec2{800, 300}}) plates.push_back(&pin(32, at));
    for (int tries = 0; !layer.chainSweeping() && tries < 5000; ++tries)
        layer.checkCollisioned(0, 40);
    ASSERT_TRUE(layer.chainSweeping());
    seconds(0.5);  // the first plate is paid out (still flying), two wait for the sweep
    std::int64_t owed = 0;
    for (Fish* p : plates) owed += Fish::multiplierOf(p->companionA()) * 40;
    root_->removeFromParent();
    EXPECT_EQ(total(), owed);
    seconds(10);
    EXPECT_EQ(total(), owed);
}

// Ten minutes of held fire over the live spawner, aim moving every second: at the end (and after
// leaving the scene) the coin figure is the start minus every shot plus every payout.
TEST_F(LedgerTest, TenMinutesOfHeldFireAccountForEveryCoin) {
    const int start = 2'000'000;
    setCoins(start);
    StaticFunc::cFishGailv1 = StaticFunc::kBuiltinGailv;
    ControlLayer& layer = makeLayer(false);
    for (int i = 0; i < 4; ++i) layer.gun()->jia_pao_fun();  // level 5: 50 a shot
    touchDown({512, 600});
    for (int second = 0; second < 600; ++second) {
        const Vec2 aim{static_cast<float>(100 + engine::random01() * 824),
                       static_cast<float>(150 + engine::random01() * 550)};
        engine::Director::get().queueTouch(engine::TouchPhase::Moved, 0, aim);
        frames(60);
    }
    touchUp({512, 600});
    const std::int64_t spentOnFile = start - coins();
    ASSERT_GT(layer.shotsFired(), 3000);
    ASSERT_GT(layer.payout().awarded(), 0);
    root_->removeFromParent();

    std::int64_t charged = 0, credited = 0;
    for (int c : credits_) (c < 0 ? charged : credited) += c;
    EXPECT_EQ(-charged, layer.firedValue());
    EXPECT_EQ(credited, layer.payout().awarded());
    EXPECT_EQ(static_cast<std::int64_t>(coins()),
              start - layer.firedValue() + layer.payout().awarded());
    EXPECT_NE(spentOnFile, 0);
}

}  // namespace
}  // namespace reef::test
