// The cannon-unlock panel: scrolling to the next level, buying it, the swipe that does not buy,
// too few diamonds, levels beyond the next, and the two kinds.
#include "hall/unlock_layer.h"

#include <gtest/gtest.h>

#include "hall/hall_fixture.h"
#include "shop/shop.h"
#include "shop/coin_history.h"

namespace reef::test {
namespace {

// Stores a cannon level and a diamond count, opens the panel for one of its kinds and taps cards,
// then checks the saved numbers, the cards, the popups and the events sent. Card indices start at
// 0 and levels at 1, so with maxpao 6 the next level is 7, on card(6). The values have to be
// stored before the panel is created, and a card's position is read for a tap only after the strip
// has stopped scrolling.
class UnlockTest : public HallTest {
  protected:
    UnLockLayer* open(int kind, int maxpao, int diamonds) {
        StaticFunc::setFileData("maxpao.txt", maxpao);
        StaticFunc::setFileData("nengLiang.txt", diamonds);
        panel = UnLockLayer::create(kind);
        scene->addChild(panel, 1000);
        seconds(1.0f);  // pop-in and scroll done
        return panel.get();
    }
    engine::Vec2 cardPoint(int index) const {
        return panel->card(index)->convertToWorldSpace({0, 0});
    }
    // Returns an index into counters, which stays good when a later call makes the vector grow.
    // The listener shares ownership of its number, so the number lives as long as either side
    // needs it.
    int count(const char* event) {
        auto& events = engine::Director::get().events();
        auto n = std::make_shared<int>(0);
        ids.push_back(events.addListener(event, [n](const std::string& p) {
            payloads.push_back(p);
            ++*n;
        }));
        counters.push_back(n);
        return static_cast<int>(counters.size()) - 1;
    }
    engine::Ptr<UnLockLayer> panel;
    std::vector<engine::ListenerId> ids;
    std::vector<std::shared_ptr<int>> counters;
    // Static, so it carries over from test to test and collects from each event being counted.
    // Clear it before comparing.
    static inline std::vector<std::string> payloads;
};

TEST_F(UnlockTest, StripScrollsSoTheNextLevelIsThird) {
    struct Case {
        int maxpao, cards;
        float seconds;
    };
    // The strip moves 160 per card and skips maxpao - 2 cards: level 6 gives 4, or -640. Level 1
    // would give -1 and stays at 0; level 15 would give 13 but stops at 11, where the last four of
    // the 15 cards remain. The times follow 0.25 + 0.05 per card, so 4 cards take 0.45 seconds and
    // 11 take 0.8.
    for (const Case& c :
         {Case{1, 0, 0.25f}, Case{2, 0, 0.25f}, Case{6, 4, 0.45f}, Case{15, 11, 0.8f}}) {
        StaticFunc::setFileData("maxpao.txt", c.maxpao);
        // Created here and not through open(), which lets a whole second pass and would miss the
        // scroll.
        panel = UnLockLayer::create(1);
        scene->addChild(panel, 1000);
        EXPECT_TRUE(StaticFunc::isPause);
        seconds(c.seconds - 0.05f);
        // Just before its time is up the strip must still be short of its goal. With no cards to
        // skip there is no movement to catch.
        if (c.cards > 0) {
            EXPECT_GT(panel->strip()->positionX(), -160.f * c.cards) << c.maxpao;
        }
        seconds(0.1f);
        EXPECT_FLOAT_EQ(panel->strip()->positionX(), -160.f * c.cards) << c.maxpao;
        panel->exit();
        EXPECT_FALSE(StaticFunc::isPause);
    }
}

TEST_F(UnlockTest, CardsShowOwnedAndLockedLevelsWithTheirPrices) {
    open(1, 6, 0);
    for (int i = 0; i < 15; ++i) {
        UnlockRoom* card = panel->card(i);
        EXPECT_EQ(card->getKind(), i + 1);
        EXPECT_EQ(card->getIsLock(), i >= 6) << i;
        EXPECT_EQ(card->lock()->isVisible(), i >= 6) << i;
        EXPECT_EQ(card->priceLabel() != nullptr, i >= 6) << i;
    }
    EXPECT_EQ(panel->card(6)->getCustZuan(), 10);
    EXPECT_EQ(panel->card(6)->priceLabel()->string(), "10");
    // An owned card has no price label but still knows its price.
    EXPECT_EQ(panel->card(1)->getCustZuan(), 1);
}

TEST_F(UnlockTest, BuyingTheLastLevelWithExactlyItsPrice) {
    const int hall = count("HALLZUANSHI");
    open(1, 14, 500);
    tap(cardPoint(14));
    EXPECT_EQ(StaticFunc::getFileData("maxpao.txt"), 15);
    EXPECT_EQ(StaticFunc::getFileData("nengLiang.txt"), 0);
    // The diamonds and the level in one entry, named a cannon unlock.
    const CoinEntry& spent = CoinJournal::get().recent().back();
    EXPECT_EQ(spent.cause, CoinCause::CannonUnlock);
    EXPECT_EQ(spent.amount, -500);
    EXPECT_TRUE(spent.claim) << "the level travels with the diamonds";
    EXPECT_EQ(CoinHistory::causeText(CoinCause::CannonUnlock, true), "Cannon unlock (diamonds)");
    EXPECT_EQ(*counters[static_cast<std::size_t>(hall)], 1);
    EXPECT_TRUE(panel->isBusy());
    tap(cardPoint(14));  // busy, and owned now: nothing more
    EXPECT_EQ(StaticFunc::getFileData("maxpao.txt"), 15);
    seconds(0.6f);
    EXPECT_FALSE(panel->isBusy());
    EXPECT_FALSE(panel->card(14)->lock()->isVisible());
    EXPECT_FALSE(panel->card(14)->priceLabel()->isVisible());
    auto shown = popups(*panel);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shows(*shown[0], "jiesuo_tishi1"));
}

TEST_F(UnlockTest, TheFishingKindRefreshesThroughNengliang) {
    const int fishing = count("NENGLIANG");
    const int hall = count("HALLZUANSHI");
    payloads.clear();
    open(2, 1, 3);
    tap(cardPoint(1));
    EXPECT_EQ(StaticFunc::getFileData("maxpao.txt"), 2);
    EXPECT_EQ(StaticFunc::getFileData("nengLiang.txt"), 2);
    EXPECT_EQ(*counters[static_cast<std::size_t>(fishing)], 1);
    EXPECT_EQ(*counters[static_cast<std::size_t>(hall)], 0);
    // Both listeners write to this list, so a single entry also rules out a second event.
    EXPECT_EQ(payloads, std::vector<std::string>{"0"});
}

TEST_F(UnlockTest, OnlyATouchThatTravelsLessThanEightBuys) {
    struct Case {
        float dx;
        int maxpao;
    };
    // The limit is strict and works in both directions: 8 or -8 is a swipe, 7 is a tap. Each case
    // reopens with level 1 and 20 diamonds, so an earlier purchase cannot decide a later case.
    for (const Case& c : {Case{8, 1}, Case{-8, 1}, Case{7, 2}}) {
        open(1, 1, 20);
        const engine::Vec2 at = cardPoint(1);
        touch(engine::TouchPhase::Began, at);
        // No move is sent in between, so the distance has to come from the points where the touch
        // began and ended.
        touch(engine::TouchPhase::Ended, at + engine::Vec2{c.dx, 0});
        EXPECT_EQ(StaticFunc::getFileData("maxpao.txt"), c.maxpao) << c.dx;
        panel->exit();
        seconds(0.7f);
    }
}

TEST_F(UnlockTest, RefusalsSpendNothing) {
    open(1, 6, 9);  // level 7 costs 10
    tap(cardPoint(6));
    EXPECT_EQ(StaticFunc::getFileData("maxpao.txt"), 6);
    EXPECT_EQ(StaticFunc::getFileData("nengLiang.txt"), 9);
    EXPECT_FALSE(panel->isBusy());
    auto shown = popups(*panel);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->kind(), 3);
    EXPECT_TRUE(shows(*shown[0], "gamehall_zuanshi_low"));
    // The confirm button leads to the shop, on the panel's parent.
    seconds(0.4f);  // popped in
    const engine::Size bs = shown[0]->background()->contentSize();
    // The button is found by its share of the background's size, then turned into world
    // coordinates for the tap.
    tap(shown[0]->background()->convertToWorldSpace({bs.width * 0.5f, bs.height * 0.18f}));
    std::vector<int> shopKinds;
    for (auto& child : scene->children()) {
        if (auto* shop = dynamic_cast<Shop*>(child.get())) {
            shopKinds.push_back(shop->kind());
            shop->removeFromParent();
        }
    }
    EXPECT_EQ(shopKinds, std::vector<int>{1});

    seconds(2.5f);
    tap(cardPoint(8));  // two levels beyond the next
    EXPECT_EQ(StaticFunc::getFileData("maxpao.txt"), 6);
    shown = popups(*panel);
    // The earlier popup may still be there, so only the newest one is compared.
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shows(*shown.back(), "jiesuo_dide"));
}

}  // namespace
}  // namespace reef::test
