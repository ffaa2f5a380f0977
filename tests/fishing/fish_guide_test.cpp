// The fish guide panel: its pages show the odds GuideOdds works out for the room, it pages like
// the other panels, the fishing scene's guide holds the fish while it is open, and a guide
// opened where the fish pictures are not loaded (the hall) brings them and lets them go again.

#include "fishing/fish_guide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/scene_flow.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/ui/label.h"
#include "fishing/fish.h"
#include "fishing/fishing_screens.h"
#include "fishing/guide_odds.h"
#include "fishing_harness.h"

namespace reef::test {
namespace {

class FishGuideTest : public FishingTest {
  protected:
    void SetUp() override {
        FishingTest::SetUp();
        engine::SpriteFrameCache::get().addSheet("common/common_t1.plist");
        engine::SpriteFrameCache::get().addSheet("common/common_t2.plist");
    }
    // Every label text on a node and below it.
    static std::vector<std::string> texts(engine::Node& node) {
        std::vector<std::string> out;
        std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
            if (auto* label = dynamic_cast<engine::Label*>(&n)) out.push_back(label->string());
            for (const auto& child : n.children()) walk(*child);
        };
        walk(node);
        return out;
    }
    static bool has(const std::vector<std::string>& all, const std::string& text) {
        return std::find(all.begin(), all.end(), text) != all.end();
    }
};

TEST_F(FishGuideTest, PagesShowTheRoomsOdds) {
    for (int room : {0, 5, Fish::kBossRoom}) {
        SCOPED_TRACE(room);
        engine::Ptr<FishGuide> guide = FishGuide::create(room);
        scene_->addChild(guide, 1000);
        ASSERT_EQ(guide->pages(), FishGuide::kPageCount);
        const auto overview = texts(*guide->card(FishGuide::kOverviewPage));
        EXPECT_TRUE(has(overview, FishGuide::returnText(GuideOdds::roomReturn(room))));
        // Every fish of the room, 0 to the little boss, with its multiplier and return.
        int shown = 0;
        for (int page = FishGuide::kFirstFishPage; page < FishGuide::kPlatePage; ++page) {
            const auto words = texts(*guide->card(page));
            for (int i = 0; i < FishGuide::kFishPerPage; ++i) {
                const int type = (page - FishGuide::kFirstFishPage) * FishGuide::kFishPerPage + i;
                if (type > Fish::kLittleBoss) break;
                EXPECT_TRUE(has(words, "x" + std::to_string(Fish::multiplierOf(type)))) << type;
                EXPECT_TRUE(has(words, FishGuide::returnText(GuideOdds::returnOf(type, room, 5))))
                    << type;
                ++shown;
            }
        }
        EXPECT_EQ(shown, 25);
        const auto plates = texts(*guide->card(FishGuide::kPlatePage));
        EXPECT_TRUE(has(plates, "x6-11    back 0.70"));
        // How often the bosses come is what play brings them, not a fixed sentence.
        const auto bosses = texts(*guide->card(FishGuide::kBossPage));
        const auto every = [room](int type) {
            for (const auto& a : GuideOdds::arrivals(room)) {
                if (a.type != type) continue;
                char words[64];
                std::snprintf(words, sizeof words, "Comes by about every %.1f minutes.",
                              1 / a.perMinute);
                return std::string(words);
            }
            return std::string("no arrivals of ") + std::to_string(type);
        };
        const auto begins = [&bosses](const std::string& start) {
            return std::any_of(bosses.begin(), bosses.end(),
                               [&](const std::string& t) { return t.rfind(start, 0) == 0; });
        };
        EXPECT_TRUE(begins(every(Fish::kLittleBoss)));
        if (room != Fish::kBossRoom) {
            EXPECT_TRUE(begins(every(Fish::kFirstBoss)));
        }
        guide->removeFromParent(true);
    }
}

TEST_F(FishGuideTest, ArrowsPageThroughAndTheFishingGuideHoldsTheFish) {
    StaticFunc::isPause = false;
    engine::Ptr<FishGuide> guide = FishGuide::create(0, 2);
    scene_->addChild(guide, 1000);
    EXPECT_TRUE(StaticFunc::isPause);
    for (int i = 0; i < 10; ++i) guide->showNext();
    EXPECT_EQ(guide->page(), FishGuide::kPageCount);  // no page past the last
    guide->showLast();
    EXPECT_EQ(guide->page(), FishGuide::kPageCount - 1);
    guide->exit();
    EXPECT_FALSE(StaticFunc::isPause);

    // A pause that was there before the guide stays after it.
    StaticFunc::isPause = true;
    guide = FishGuide::create(0, 2);
    scene_->addChild(guide, 1000);
    guide->exit();
    EXPECT_TRUE(StaticFunc::isPause);
}

TEST_F(FishGuideTest, TheHallsGuideBringsTheFishPicturesAndLetsThemGo) {
    auto& frames = engine::SpriteFrameCache::get();
    frames.removeSheet("scene/fishlist.plist");
    ASSERT_FALSE(frames.has("fish_0_0.png"));
    registerFishingScreens();
    engine::Ptr<engine::Node> panel = SceneFlow::panel(Panel::FishGuide, 3);
    auto* guide = dynamic_cast<FishGuide*>(panel.get());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->room(), 3);
    scene_->addChild(panel, 1000);
    EXPECT_TRUE(frames.has("fish_0_0.png"));
    guide->exit();
    EXPECT_FALSE(frames.has("fish_0_0.png"));
    SceneFlow::clear();
    // The other tests find the sheet as the harness left it.
    ASSERT_TRUE(frames.addSheet("scene/fishlist.plist", "scene/fishlist.zeq"));
}

}  // namespace
}  // namespace reef::test
