// Payouts: coins per catch and their layout, the boss multiplier, the plate layouts of the big
// payouts, and the chain sweep that pays every chain plate on screen 0.4 s apart.

#include "fishing/payout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/res/sprite_frame_cache.h"
#include "engine/ui/sprite.h"
#include "shop/coin_history.h"
#include "shooting_fixture.h"

namespace reef::test {
namespace {

using engine::Vec2;

// The helpers look at a payout from two sides: amounts() reads the payout's own list of open
// entries, while showing() and coinsShown() look at sprites on the scene layer, so a test can tell
// money owed from what is drawn.
class PayoutTest : public ShootingTest {
  protected:
    void SetUp() override {
        ShootingTest::SetUp();
        // The table is filled after the base set-up has run, so nothing done there can overwrite
        // these odds.
        for (auto& row : StaticFunc::cFishGailv1) row.fill(100);  // every hit catches
    }
    // Sprites showing a frame on the scene layer.
    std::vector<engine::Sprite*> showing(const char* frame) const {
        std::vector<engine::Sprite*> out;
        // A sprite matches when it holds the very frame object kept in the cache. If the lookup
        // gives null, the test on want stops sprites without a frame from counting as matches.
        const auto want = engine::SpriteFrameCache::get().frame(frame);
        // Walks direct children of the layer, so a sprite nested inside another node is not found.
        // Results keep the order of the child list, which the plate positions below rely on.
        for (const auto& child : root_->children())
            if (auto* s = dynamic_cast<engine::Sprite*>(child.get());
                s && want && s->spriteFrame() == want)
                out.push_back(s);
        return out;
    }
    // Flying coins: the sprites at draw order 100 on the scene layer.
    std::size_t coinsShown() const {
        std::size_t n = 0;
        for (const auto& child : root_->children())
            if (dynamic_cast<engine::Sprite*>(child.get()) && child->localZOrder() == 100) ++n;
        return n;
    }
    static std::vector<int> amounts(const Payout& payout) {
        std::vector<int> out;
        // Amounts come out in the order the payout lists its entries, and several tests compare
        // that order, not just the total.
        for (const auto& [entry, amount] : payout.openEntries()) out.push_back(amount);
        return out;
    }
};

TEST_F(PayoutTest, ACaughtFishFliesItsMultiplierInCoinsOfTheShotsValue) {
    ControlLayer& layer = makeLayer();
    // Recording has to start before the frame in which the bullet hits, or the catch event would
    // be missed.
    auto& missions = record("MISSION_ADDNUM");
    Fish& fish = pin(3, {400, 500});
    bulletAt(2, {400, 500});  // a shot of 10
    frames(1);
    EXPECT_TRUE(fish.isGone());
    EXPECT_EQ(missions, std::vector<std::string>{"3"});
    // The shot of 10 is paid as two coins carrying 10 each, 20 in all, and the entries are open as
    // soon as the fish is caught.
    EXPECT_EQ(amounts(layer.payout()), (std::vector<int>{10, 10}));
    EXPECT_EQ(coinsShown(), 2u);
    EXPECT_TRUE(credits_.empty());  // nothing before the coins land
    seconds(4);
    EXPECT_EQ(credits_, (std::vector<int>{10, 10}));
    EXPECT_EQ(layer.payout().inFlight(), 0u);
    EXPECT_EQ(coinsShown(), 0u);
}

TEST_F(PayoutTest, CoinScaleAndLayout) {
    // The pairs sit on both sides of each step, such as 29 and 30 or 4999 and 5000, so an
    // off-by-one in a threshold shows up. The pair for 10000 checks that the top scale holds
    // beyond its first value.
    const std::pair<int, float> scales[] = {{1, 0.4f},    {29, 0.4f},   {30, 0.45f},  {99, 0.45f},
                                            {100, 0.5f},  {499, 0.5f},  {500, 0.55f}, {4999, 0.55f},
                                            {5000, 0.6f}, {10000, 0.6f}};
    for (auto [v, s] : scales) EXPECT_FLOAT_EQ(Payout::coinScale(v), s) << v;

    // Nine coins of 5000: spacing 48, one row centred on the fish when it fits ...
    const float e = 80 * Payout::coinScale(5000);
    ASSERT_FLOAT_EQ(e, 48);
    const Vec2 p{500, 400};
    // The offset is k - n / 2 + 0.5 coin widths, with n / 2 rounded down. For k = 0 and n = 9 that
    // is 0 - 4 + 0.5 = -3.5, and for k = 8 it is +4.5, so an odd row sits half a coin to the right
    // of the fish.
    EXPECT_EQ(Payout::coinSpot(p, 0, 9, e, 1024), Vec2(500 - 3.5f * 48, 400));
    EXPECT_EQ(Payout::coinSpot(p, 8, 9, e, 1024), Vec2(500 + 4.5f * 48, 400));
    EXPECT_EQ(Payout::coinSpot(p, 1, 2, e, 1024), Vec2(500 + 0.5f * 48, 400));
    // ... else rows of floor(W / e) from the left edge, going down.
    EXPECT_EQ(Payout::coinSpot(p, 0, 9, e, 400), Vec2(24, 400));
    // A width of 400 holds floor(400 / 48) = 8 coins, so coin 7 ends the first row and coin 8
    // starts the next one at 400 - 48 = 352.
    EXPECT_EQ(Payout::coinSpot(p, 7, 9, e, 400), Vec2(24 + 7 * 48, 400));
    EXPECT_EQ(Payout::coinSpot(p, 8, 9, e, 400), Vec2(24, 352));
    // An exact fit counts as too wide: a centred row would put coin 0 at 500 - 168 = 332, but it
    // starts at the left edge instead.
    EXPECT_EQ(Payout::coinSpot(p, 0, 9, e, 432), Vec2(24, 400));  // 9 x 48 = 432 does not fit
}

TEST_F(PayoutTest, TheFirstRoomBossPays250TimesTheValueAndLaterOnesDraw300To699) {
    ControlLayer& layer = makeLayer();
    StaticFunc::roomType = 2;
    // The multiplier of 300 passed in is not what gets paid: the boss path replaces it with 250,
    // and the payout leaves its mark in first_boss_time.txt.
    layer.random_coin({500, 400}, 300, 10, false, 67);
    EXPECT_EQ(layer.payout().coinMultiplier(), 250);
    EXPECT_EQ(StaticFunc::getFileData("first_boss_time.txt"), 1);
    EXPECT_EQ(amounts(layer.payout()), std::vector<int>(4, 2500 / 4));

    // The draw is random, so fifty rounds check the bounds, both of which are allowed values.
    for (int n = 0; n < 50; ++n) {
        layer.random_coin({500, 400}, 300, 10, false, 67);
        EXPECT_GE(layer.payout().coinMultiplier(), 300);
        EXPECT_LE(layer.payout().coinMultiplier(), 699);
    }
    StaticFunc::roomType = 90;
    // The first boss was paid long before this call, yet the multiplier is 250 again, so this room
    // and fish type do not depend on being first.
    layer.random_coin({500, 400}, 300, 10, false, 63);
    EXPECT_EQ(layer.payout().coinMultiplier(), 250);
}

TEST_F(PayoutTest, BigPayoutsShowTheirPlatesAndBanners) {
    struct Case {
        int type, m;
        std::vector<int> plates;  // amounts, in the order they appear
        const char* banner;
        std::vector<Vec2> spots;
    };
    const float W = 1024, H = 768;
    const int v = 20;
    const Case cases[] = {
        {23, 120, {120 * v}, "boss_lihai.png", {{W / 2, 0.35f * H}}},
        {24,
         150,
         {150 * v / 2, 150 * v / 2},
         "boss_zuanfanle.png",
         {{W / 2 - 250, H / 2 - 0.15f * H}, {W / 2 + 250, H / 2 - 0.15f * H}}},
        {21, 40, {40 * v}, nullptr, {{944, 688}}},  // clamped into the screen's inner frame
    };
    auto& shakes = record("SHAKESELF");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ControlLayer& layer = makeLayer();
        shakes.clear();
        layer.random_coin({950, 760}, c.m, v, false, c.type);
        EXPECT_EQ(shakes.size(), 1u);
        EXPECT_EQ(amounts(layer.payout()), c.plates);
        if (c.banner) {
            EXPECT_EQ(showing(c.banner).size(), 1u);
        }
        frames(31);  // every delayed plate is out
        const auto discs = showing("boss_jl_bg.png");
        ASSERT_EQ(discs.size(), c.spots.size());
        for (std::size_t k = 0; k < discs.size(); ++k) EXPECT_EQ(discs[k]->position(), c.spots[k]);
        seconds(7);
        EXPECT_EQ(layer.payout().inFlight(), 0u);
        EXPECT_EQ(std::accumulate(credits_.begin(), credits_.end(), 0),
                  std::accumulate(c.plates.begin(), c.plates.end(), 0));
        // Each plate is journaled and shown in the coin history as a plate, not as a catch.
        EXPECT_EQ(creditCauses_, std::vector<CoinCause>(c.plates.size(), CoinCause::Plate));
        credits_.clear();
        creditCauses_.clear();
        root_->removeFromParent();
    }
}

TEST_F(PayoutTest, TheBossShowsFourPlatesHalfASecondApart) {
    ControlLayer& layer = makeLayer();
    StaticFunc::setFileData("first_boss_time.txt", 1);
    layer.random_coin({200, 200}, 300, 100, false, 63);
    const int each = layer.payout().coinMultiplier() * 100 / 4;
    EXPECT_EQ(amounts(layer.payout()), std::vector<int>(4, each));
    std::vector<std::size_t> seen;
    for (int k = 0; k < 4; ++k) {
        seen.push_back(showing("boss_jl_bg.png").size());
        frames(30);
    }
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2, 3, 4}));
    seconds(8);
    EXPECT_EQ(credits_, std::vector<int>(4, each));
    EXPECT_EQ(creditCauses_, std::vector<CoinCause>(4, CoinCause::Plate));
    EXPECT_EQ(CoinHistory::causeText(CoinCause::Plate, false), "Boss plate");
}

// Four plates share the boss payout: together they pay exactly A, whatever A mod 4 is.
TEST_F(PayoutTest, TheBossPlatesTogetherPayExactlyTheAmount) {
    ControlLayer& layer = makeLayer();
    StaticFunc::roomType = 2;
    layer.random_coin({500, 400}, 300, 5, false, 67);  // the first boss at a shot of 5: 1250
    ASSERT_EQ(layer.payout().coinMultiplier(), 250);
    // 1250 does not divide by 4. The plates are the steps between the quarter marks rounded down,
    // 312, 625, 937 and 1250, so no coin is lost or added.
    EXPECT_EQ(amounts(layer.payout()), (std::vector<int>{312, 313, 312, 313}));
    seconds(9);
    EXPECT_EQ(std::accumulate(credits_.begin(), credits_.end(), 0), 1250);

    // The first boss was used up above, so these payouts draw their multiplier, and the amounts
    // leave varying remainders when divided by 4.
    for (int v : {1, 2, 3, 7, 10, 50, 1000}) {
        SCOPED_TRACE(v);
        credits_.clear();
        layer.random_coin({500, 400}, 300, v, false, 67);
        const std::vector<int> plates = amounts(layer.payout());
        ASSERT_EQ(plates.size(), 4u);
        const int owed = layer.payout().coinMultiplier() * v;
        EXPECT_EQ(std::accumulate(plates.begin(), plates.end(), 0), owed);
        const auto [low, high] = std::minmax_element(plates.begin(), plates.end());
        EXPECT_LE(*high - *low, 1);
        seconds(9);
        EXPECT_EQ(std::accumulate(credits_.begin(), credits_.end(), 0), owed);
    }
}

TEST_F(PayoutTest, TheChainSweepPaysEveryPlateOnScreenFourTenthsApart) {
    ControlLayer& layer = makeLayer();
    std::vector<Fish*> plates;
    for (Vec2 at : {Vec2{200, 300}, Vec2{500, 500}, Vec2{800, 300}}) plates.push_back(&pin(32, at));
    Fish& away = pin(32, {-300, 300});
    ASSERT_FALSE(away.onScreen());
    for (Fish* p : plates) ASSERT_TRUE(p->onScreen());

    int tries = 0;
    // A chain capture is a matter of chance even with the odds table filled, so the hit is
    // repeated. The cap turns a capture that never comes into a failure instead of an endless
    // loop.
    while (!layer.chainSweeping() && tries < 5000) {
        layer.checkCollisioned(1, 50);
        ++tries;
    }
    ASSERT_TRUE(layer.chainSweeping()) << "no chain capture in " << tries << " tries";
    EXPECT_EQ(layer.chainValue(), 50);
    std::vector<int> expected;
    for (Fish* p : plates) expected.push_back(Fish::multiplierOf(p->companionA()) * 50);

    auto& missions = record("MISSION_ADDNUM");
    std::vector<int> paidAt;
    // Stepping one frame at a time gives the frame of each payment. Three payments need about 72
    // frames, and the rest of the 150 would reveal a fourth.
    for (int f = 1; f <= 150; ++f) {
        const std::size_t before = missions.size();
        frames(1);
        if (missions.size() != before) paidAt.push_back(f);
    }
    ASSERT_EQ(paidAt.size(), 3u);
    // At 60 frames a second 0.4 s is 24 frames, with one frame of slack for rounding. The first
    // plate waits its turn too.
    EXPECT_NEAR(paidAt[0], 24, 1);
    EXPECT_NEAR(paidAt[1] - paidAt[0], 24, 1);
    EXPECT_NEAR(paidAt[2] - paidAt[1], 24, 1);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(missions[k], std::to_string(plates[k]->companionA()));
        EXPECT_TRUE(plates[k]->isGone());
    }
    EXPECT_FALSE(layer.chainSweeping());
    // The plate that was off screen is listed again for the next chain.
    ASSERT_EQ(layer.fishLayer()->chainPlates().size(), 1u);
    EXPECT_EQ(layer.fishLayer()->chainPlates()[0].get(), &away);
    EXPECT_FALSE(away.isGone());

    seconds(8);
    std::vector<int> got = credits_;
    // Coins may land in another order than the plates were paid, so both lists are sorted before
    // comparing.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
}

// The tide clears the screen in the middle of a won sweep: the plates it takes are still paid,
// each once, and nothing is paid again afterwards.
TEST_F(PayoutTest, AFishTideDuringAWonChainSweepPaysEveryPlateOnce) {
    ControlLayer& layer = makeLayer();
    std::vector<Fish*> plates;
    for (Vec2 at : {Vec2{200, 300}, Vec2{500, 500}, Vec2{800, 300}, Vec2{300, 600}})
        plates.push_back(&pin(32, at));
    int tries = 0;
    while (!layer.chainSweeping() && tries < 5000) {
        layer.checkCollisioned(2, 80);
        ++tries;
    }
    ASSERT_TRUE(layer.chainSweeping()) << "no chain capture in " << tries << " tries";
    std::vector<int> expected;
    for (Fish* p : plates) expected.push_back(Fish::multiplierOf(p->companionA()) * 80);

    // The loop below waits on this list, so without the recorder in place first it would never
    // end.
    auto& missions = record("MISSION_ADDNUM");
    while (missions.empty()) frames(1);  // the first plate is paid ...
    layer.fishLayer()->createYuZhen();   // ... and the tide takes the rest off the screen
    ASSERT_EQ(layer.fishLayer()->fishCount(), 0u);
    seconds(10);
    // One mission event per plate means that none was dropped by the tide and none was paid twice.
    EXPECT_EQ(missions.size(), plates.size());
    EXPECT_FALSE(layer.chainSweeping());
    EXPECT_EQ(layer.payout().inFlight(), 0u);
    std::vector<int> got = credits_;
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);

    root_->removeFromParent();  // leaving pays nothing more
    EXPECT_EQ(credits_.size(), plates.size());
}

// A chain won just before a tide warning: the warning speeds every fish along its track, and a
// plate here leaves the screen 20 movement ticks into it, long before the sweep's last turn. The
// plates counted in the chance stay until they are paid, every one of them; a plate that was off
// the screen at the win was not counted and is not paid.
TEST_F(PayoutTest, AChainWonBeforeATideWarningPaysEveryPlateItCounted) {
    ControlLayer& layer = makeLayer(false);
    std::vector<Fish*> plates;
    for (Vec2 at :
         {Vec2{200, 300}, Vec2{500, 500}, Vec2{800, 300}, Vec2{300, 600}, Vec2{-300, 300}}) {
        Fish& plate = pin(32, at);
        // 200 points where it stands, then far off the screen.
        auto& points = FishTrack::m_mapVcBigTrackPoint[pinned_.back()].points;
        for (std::size_t i = 200; i < points.size(); ++i) points[i].position = {-900, 300};
        plates.push_back(&plate);
    }
    ASSERT_FALSE(plates.back()->onScreen());
    int tries = 0;
    while (!layer.chainSweeping() && tries < 5000) {
        layer.checkCollisioned(1, 80);
        ++tries;
    }
    ASSERT_TRUE(layer.chainSweeping()) << "no chain capture in " << tries << " tries";
    std::vector<int> expected;
    for (std::size_t k = 0; k + 1 < plates.size(); ++k)
        expected.push_back(Fish::multiplierOf(plates[k]->companionA()) * 80);

    auto& missions = record("MISSION_ADDNUM");
    layer.fishLayer()->createYZtishi();  // the warning, then the tide two seconds later
    seconds(10);
    EXPECT_EQ(missions.size(), expected.size());
    EXPECT_FALSE(layer.chainSweeping());
    EXPECT_EQ(layer.payout().inFlight(), 0u);
    std::vector<int> got = credits_;
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace reef::test
