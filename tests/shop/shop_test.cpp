// The shop: crediting a purchase by kind, the first-purchase bonus, the lifetime spend and VIP
// level, the VIP pack, choosing a card by touch and a failed purchase.

#include "shop/shop.h"

#include "engine/ui/digit_label.h"
#include "engine/ui/scroll_view.h"
#include "shop/loading.h"
#include "shop_fixture.h"

namespace reef::test {
namespace {

using engine::Vec2;

class ShopPanelTest : public ShopTest {
  protected:
    // A failed purchase; its notice (which swallows touches) is waited out.
    static void failAndWait() {
        result("-1");
        ticks(150);
    }
    Shop& open(int kind) {
        auto shop = Shop::create(kind);
        EXPECT_NE(shop, nullptr);
        raw = shop.get();
        scene->addChild(std::move(shop), 1000);
        ticks(20);  // past the pop-in
        return *raw;
    }
    static std::string amountShown(Shop& shop, int index) {
        auto* label =
            dynamic_cast<engine::DigitLabel*>(shop.card(index)->getChildByTag(Shop::kAmountTag));
        return label ? label->string() : "";
    }
    static bool pieceShown(Shop& shop, int index, int tag) {
        engine::Node* piece = shop.card(index)->getChildByTag(tag);
        return piece && piece->isVisible();
    }
    // Screen point of a card's centre with the strip at rest.
    static Vec2 cardPoint(int index) { return {(1024 - 700) * 0.5f + Shop::cardX(index), 384}; }

    Shop* raw = nullptr;
};

TEST_F(ShopPanelTest, VipBuyerGetsTheBonusOnceAndTheCardForgetsIt) {
    setSetting("player_vip", 1);
    const int coins = file("gameMoney.txt");
    Shop& shop = open(1);
    ASSERT_TRUE(pieceShown(shop, 0, Shop::kBadgeTag));
    EXPECT_TRUE(pieceShown(shop, 0, Shop::kStruckTag));
    EXPECT_TRUE(pieceShown(shop, 0, Shop::kLineTag));
    EXPECT_EQ(amountShown(shop, 0), "52:000");

    shop.buyYuBi(1);
    EXPECT_EQ(hostCodes, std::vector<int>{0});
    ASSERT_NE(shop.getChildByTag(Loading::kTag), nullptr);
    result("0");
    EXPECT_EQ(shop.getChildByTag(Loading::kTag), nullptr);
    EXPECT_EQ(file("gameMoney.txt"), coins + 52000);
    EXPECT_EQ(setting("shouchong_1"), 1);
    EXPECT_FALSE(pieceShown(shop, 0, Shop::kBadgeTag));
    EXPECT_FALSE(pieceShown(shop, 0, Shop::kStruckTag));
    EXPECT_FALSE(pieceShown(shop, 0, Shop::kLineTag));
    EXPECT_EQ(amountShown(shop, 0), "40:000");
    EXPECT_EQ(notices(shop), std::vector<std::string>{sentence("shop_success", 52000)});

    shop.buyYuBi(1);
    result("0");
    EXPECT_EQ(file("gameMoney.txt"), coins + 52000 + 40000);
    EXPECT_EQ(file("totalbuy.txt"), 8);
    EXPECT_EQ(file("vipLevel.txt"), 2);
    EXPECT_EQ(events, (std::vector<Event>{{"HALLMONEY", ""}, {"HALLMONEY", ""}}));
    EXPECT_NE(shop.parent(), nullptr) << "the item page stays open";
    const auto payments = analytics("payment");
    ASSERT_EQ(payments.size(), 2u);
    EXPECT_NE(payments[0].find("order=iap001 amount=4 currency=USD type=zhifubao"),
              std::string::npos)
        << payments[0];
    EXPECT_EQ(analytics("event").size(), 2u);  // two "touch_buy_btn"
}

TEST_F(ShopPanelTest, PlayerWithoutThePackNeverSeesOrGetsTheBonus) {
    const int coins = file("gameMoney.txt");
    Shop& shop = open(1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shop.card(i)->getChildByTag(Shop::kBadgeTag), nullptr) << i;
        EXPECT_EQ(shop.card(i)->getChildByTag(Shop::kLineTag), nullptr) << i;
    }
    EXPECT_EQ(amountShown(shop, 2), "300:000");
    result("2");
    EXPECT_EQ(file("gameMoney.txt"), coins + 300000);
    EXPECT_EQ(setting("shouchong_3"), 0);
    EXPECT_EQ(file("totalbuy.txt"), 20);
    EXPECT_EQ(file("vipLevel.txt"), 3);
}

// Where an item goes, by the kind the shop was opened with.
struct CreditCase {
    int kind;
    int index;
    std::vector<std::pair<std::string, std::string>> events;
    int coinGain, diamondGain;
};

class ShopCreditTest : public ShopPanelTest, public ::testing::WithParamInterface<CreditCase> {};

TEST_P(ShopCreditTest, GoodsGoWhereTheScreenExpectsThem) {
    const CreditCase& c = GetParam();
    setFile("first_time.txt", 1);
    const int coins = file("gameMoney.txt"), diamonds = file("nengLiang.txt");
    open(c.kind);
    EXPECT_EQ(StaticFunc::isPause, c.kind == 2);
    result(std::to_string(c.index));
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(file("gameMoney.txt") - coins, c.coinGain);
    EXPECT_EQ(file("nengLiang.txt") - diamonds, c.diamondGain);
    // Buying the first card leaves the novice help as it is.
    EXPECT_EQ(file("first_time.txt"), c.index == 0 ? 1 : 0);
    raw->exit();
    EXPECT_FALSE(StaticFunc::isPause);
    EXPECT_EQ(engine::Director::get().events().listenerCount("BUYRESULT"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShopCreditTest,
    ::testing::Values(CreditCase{1, 3, {{"HALLZUANSHI", ""}}, 0, 100},
                      CreditCase{1, 0, {{"HALLMONEY", ""}}, 40000, 0},
                      // Goods and spend are one journal entry on the record: the fishing
                      // scene and the fruit table are told to show the record's figures.
                      CreditCase{2, 3, {{"HALLMONEY", ""}, {"NENGLIANG_SHOW", "100"}}, 0, 100},
                      CreditCase{2, 1, {{"HALLMONEY", ""}, {"REFRASHCOIN", "0"}}, 100000, 0},
                      CreditCase{3, 1, {{"REFRASHSGJCOIN", "0"}}, 100000, 0},
                      CreditCase{3, 3, {{"HALLZUANSHI", ""}}, 0, 100}));

TEST_F(ShopPanelTest, VipPackRaisesTheSpendToAHundredOrByAHundred) {
    // Exactly 100 already is "at least 100": the pack's spend comes on top.
    for (const auto& [before, after] :
         {std::pair{50, 100}, std::pair{100, 200}, std::pair{120, 220}}) {
        SCOPED_TRACE(before);
        setFile("totalbuy.txt", before);
        setSetting("player_vip", 0);
        events.clear();
        const int coins = file("gameMoney.txt");
        Shop& shop = open(4);
        engine::Ptr<Shop> keep = engine::share(&shop);
        result("4");
        EXPECT_EQ(file("totalbuy.txt"), after);
        EXPECT_EQ(file("vipLevel.txt"), StaticFunc::getVipLevel(after));
        EXPECT_EQ(setting("player_vip"), 1);
        EXPECT_EQ(file("maxpao.txt"), 15);
        EXPECT_EQ(file("first_time.txt"), 0);
        EXPECT_EQ(file("gameMoney.txt"), coins + 250000);
        EXPECT_EQ(events, (std::vector<Event>{{"HALLMONEY", ""}, {"HALLVIP", ""}}));
        EXPECT_EQ(keep->parent(), nullptr) << "the pack page closes";
        EXPECT_EQ(notices(*scene).back(), sentence("shop_success", 250000));
    }
}

TEST_F(ShopPanelTest, VipPackInTheFishingSceneGoesToTheRecordAndTellsTheScene) {
    const int coins = file("gameMoney.txt");
    open(5);
    EXPECT_TRUE(StaticFunc::isPause);
    result("4");
    EXPECT_EQ(
        events,
        (std::vector<Event>{
            {"HALLMONEY", ""}, {"REFRASHCOIN", "0"}, {"UNLOCKJINENG", ""}, {"SCENE_VIP", ""}}));
    EXPECT_EQ(file("gameMoney.txt"), coins + 250000);
    EXPECT_FALSE(StaticFunc::isPause);
    EXPECT_NE(analytics("payment").at(0).find("amount=3 "), std::string::npos);
}

// Level 10 is kept for an item, but a level-9 buyer must still be able to reach it: the card of
// 8 takes a lifetime spend of 9992 to 10000, the VIP 10 threshold; one short stays at 9.
TEST_F(ShopPanelTest, AVipNineBuyerWhoseSpendCrossesTheThresholdBecomesVipTen) {
    for (const auto& [spend, level] : {std::pair{9991, 9}, std::pair{9992, 10}}) {
        SCOPED_TRACE(spend);
        setFile("totalbuy.txt", spend);
        setFile("vipLevel.txt", 9);
        Shop& items = open(1);
        result("1");
        EXPECT_EQ(file("totalbuy.txt"), spend + 8);
        EXPECT_EQ(file("vipLevel.txt"), level);
        items.exit();
    }
}

TEST_F(ShopPanelTest, LevelTenStaysForAnItemButThePackRecomputesIt) {
    setFile("vipLevel.txt", 10);
    Shop& items = open(1);
    result("1");
    EXPECT_EQ(file("totalbuy.txt"), 8);
    EXPECT_EQ(file("vipLevel.txt"), 10);
    items.exit();
    open(4);
    result("4");
    EXPECT_EQ(file("totalbuy.txt"), 100);
    EXPECT_EQ(file("vipLevel.txt"), 4);
}

TEST_F(ShopPanelTest, FailedPurchaseShowsTheFailureAndChangesNothing) {
    setSetting("player_vip", 1);
    Shop& shop = open(1);
    for (const char* payload : {"-1", "34"}) {
        SCOPED_TRACE(payload);
        shop.buyYuBi(2);
        result(payload);
        EXPECT_EQ(shop.getChildByTag(Loading::kTag), nullptr);
    }
    EXPECT_EQ(notices(shop), std::vector<std::string>(2, sentence("shop_fail", 0)));
    EXPECT_EQ(file("gameMoney.txt"), StaticFunc::fileDefault("gameMoney.txt"));
    EXPECT_EQ(file("totalbuy.txt"), 0);
    EXPECT_EQ(setting("shouchong_2"), 0);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(analytics("payment").empty());
}

TEST_F(ShopPanelTest, TapOnACardBuysItADragDoesNot) {
    Shop& shop = open(1);
    // Diamonds come first on screen, then the coins rising.
    tap(cardPoint(3));
    EXPECT_EQ(hostCodes, std::vector<int>{3});
    failAndWait();

    touch(cardPoint(0), cardPoint(0) + Vec2{7.9f, 0});
    EXPECT_EQ(hostCodes, (std::vector<int>{3, 0}));
    failAndWait();

    // A drag of 8 scrolls instead: nothing bought, and the card is back at rest.
    auto& d = engine::Director::get();
    d.queueTouch(engine::TouchPhase::Began, 0, cardPoint(1));
    d.tick(kDt);
    EXPECT_EQ(shop.selected(), 2);
    EXPECT_FLOAT_EQ(shop.card(1)->scale(), 1.0f);
    d.queueTouch(engine::TouchPhase::Moved, 0, cardPoint(1) + Vec2{8, 0});
    d.queueTouch(engine::TouchPhase::Ended, 0, cardPoint(1) + Vec2{8, 0});
    d.tick(kDt);
    EXPECT_EQ(hostCodes, (std::vector<int>{3, 0}));
    EXPECT_EQ(shop.selected(), 0);
    EXPECT_FLOAT_EQ(shop.card(1)->scale(), Shop::kCardScale);
    EXPECT_EQ(shop.getChildByTag(Loading::kTag), nullptr);

    // With the strip scrolled to its end, the same screen point lies over the next card.
    shop.strip()->setContentOffset({-180, 0});
    tap(cardPoint(2) - Vec2{180, 0});
    EXPECT_EQ(hostCodes, (std::vector<int>{3, 0, 2}));
    failAndWait();
    // Outside the window or between the card rows: nothing.
    tap({100, 384});
    tap(cardPoint(1) + Vec2{0, 150});
    EXPECT_EQ(hostCodes.size(), 3u);
}

TEST_F(ShopPanelTest, PackPageBuysThePackAndIgnoresCardTouches) {
    Shop& shop = open(4);
    tap(cardPoint(1));
    EXPECT_TRUE(hostCodes.empty());
    shop.exit();
    EXPECT_EQ(Shop::create(0), nullptr);
    EXPECT_EQ(Shop::create(6), nullptr);
}

}  // namespace
}  // namespace reef::test
