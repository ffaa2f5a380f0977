// The fish-by-area index: for any point it names every fish whose circle holds the point (and
// the fish without a bound), highest index first, each once; and the bullet test that uses it
// finds the same bullet and fish as walking every pair.
#include "fishing/fish_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "shooting_fixture.h"

namespace reef::test {
namespace {

using engine::Vec2;

TEST(FishIndex, NamesEveryFishThatCanTouchAPointInDescendingOrder) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> x(-300, 1324), y(-300, 1068), r(0, 260);
    std::uniform_real_distribution<float> odds(0, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    FishIndex index;
    std::vector<int> near;
    for (int layout = 0; layout < 200; ++layout) {
        struct Circle {
            Vec2 centre;
            float radius;
            bool everywhere;
        };
        std::vector<Circle> circles;
        index.begin({0, 0, 1024, 768}, layout % 2 ? 64.f : 128.f);
        const int count = 1 + layout % 60;
        for (int j = 0; j < count; ++j) {
            const float roll = odds(rng);
            Circle c{{x(rng), y(rng)}, r(rng), roll < 0.05f};
            if (roll > 0.98f) c.centre.x = nan;  // a broken bound is named everywhere
            circles.push_back(c);
            if (c.everywhere)
                index.addEverywhere(j);
            else
                index.add(j, c.centre, c.radius);
        }
        index.finish();
        for (int k = 0; k < 200; ++k) {
            const Vec2 p{x(rng), y(rng)};
            index.near(p, near);
            for (std::size_t n = 1; n < near.size(); ++n)
                ASSERT_GT(near[n - 1], near[n]) << "layout " << layout;
            for (int j = 0; j < count; ++j) {
                const Circle& c = circles[static_cast<std::size_t>(j)];
                const bool must =
                    c.everywhere || std::isnan(c.centre.x) || (p - c.centre).length() <= c.radius;
                if (!must) continue;
                ASSERT_NE(std::find(near.begin(), near.end(), j), near.end())
                    << "layout " << layout << ": fish " << j << " at " << c.centre.x << ", "
                    << c.centre.y << " r " << c.radius << " not named for " << p.x << ", " << p.y;
            }
        }
    }
}

// The bullet test against the plain walk over every bullet and fish, on crowded random screens.
class FishIndexShootingTest : public ShootingTest {};

TEST_F(FishIndexShootingTest, TheBulletTestFindsWhatTheLinearScanFinds) {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> x(-40, 1064), y(-40, 808), turn(0, 360), odds(0, 1);
    const int types[] = {1, 4, 8, 12, 15, 19, 20, 22, 23, 24, 30, 31, 32};
    int hits = 0, misses = 0;
    for (int layout = 0; layout < 12; ++layout) {
        ControlLayer& layer = makeLayer();
        for (int n = 0; n < 4 + layout * 3; ++n) {
            Fish& fish = pin(types[rng() % std::size(types)], {x(rng), y(rng)}, true);
            fish.setRotation(turn(rng));
            if (odds(rng) < 0.1f) fish.setVisible(false);
        }
        frames(2);
        std::vector<Bullet*> bullets;
        for (int b = 0; b < 6 + layout * 2; ++b)
            bullets.push_back(&bulletAt(1 + static_cast<int>(rng() % 15), {0, 0}));
        const auto& fishes = layer.fishLayer()->fishes();
        for (int round = 0; round < 40; ++round) {
            // Mostly empty water, so the search often runs deep or finds nothing.
            for (Bullet* b : bullets) b->setPos({x(rng), y(rng)});
            int bulletHit = -1, fishHit = -1;
            for (std::size_t i = 0; i < bullets.size() && bulletHit == -1; ++i) {
                const Bullet& b = *bullets[i];
                for (int j = static_cast<int>(fishes.size()) - 1; j >= 0; --j) {
                    const Fish& f = *fishes[static_cast<std::size_t>(j)];
                    if (f.isGone() || !f.isVisible()) continue;
                    const bool small = f.type() < 19 || f.type() == Fish::kPairPlate ||
                                       f.type() == Fish::kChainPlate;
                    if (small && (f.quarter() != b.quarter() || b.quarter() == 0)) continue;
                    if (!f.CheckRadius(b.pos(), b.reach())) continue;
                    bulletHit = static_cast<int>(i);
                    fishHit = j;
                    break;
                }
            }
            layer.checkBulletAndFishes();
            ASSERT_EQ(layer.hitBulletIndex(), bulletHit)
                << "layout " << layout << " round " << round;
            ASSERT_EQ(layer.hitFishIndex(), fishHit) << "layout " << layout << " round " << round;
            (bulletHit == -1 ? misses : hits) += 1;
        }
        root_->removeFromParent();
        unpinAll();
    }
    // Both outcomes came up often enough to mean something.
    EXPECT_GT(hits, 50);
    EXPECT_GT(misses, 30);
}

}  // namespace
}  // namespace reef::test
