// A purchase whose result arrives after its shop is gone is credited once, by the hall's rules,
// and its notice shows on the next screen.

#include "shop/coin_history.h"
#include "shop/purchase_keeper.h"
#include "shop/shop.h"
#include "shop_fixture.h"

namespace reef::test {
namespace {

class PurchaseKeeperTest : public ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        PurchaseKeeper::install();
    }
    // The host's answer as the bridge hands it over from its own thread.
    static void resultFromHost(std::string payload) {
        engine::Director::get().post(
            [payload] { engine::Director::get().events().dispatch("BUYRESULT", payload); });
    }
    // Leaves the running scene for a new one, dropping every listener on the way out as
    // leaving the fishing scene does.
    engine::Ptr<engine::Scene> leaveScene() {
        auto next = engine::Scene::create();
        auto& d = engine::Director::get();
        d.replaceScene(next);
        d.events().removeAll();
        ticks(1);
        return next;
    }
};

TEST_F(PurchaseKeeperTest, ResultAfterTheSceneWasLeftIsCreditedOnceAndShownOnTheNextScreen) {
    setFile("first_time.txt", 1);
    const int coins = file("gameMoney.txt");
    auto shop = Shop::create(2);
    scene->addChild(shop, 1000);
    ticks(1);
    shop->buyYuBi(2);
    ASSERT_EQ(hostCodes, std::vector<int>{1});

    auto loading = leaveScene();  // the loading screen on the way to the hall
    EXPECT_FALSE(Shop::anyListening());
    resultFromHost("1");
    ticks(1);
    EXPECT_EQ(file("gameMoney.txt"), coins + 100000);
    EXPECT_EQ(file("totalbuy.txt"), 8);
    EXPECT_EQ(file("vipLevel.txt"), 2);
    EXPECT_EQ(file("first_time.txt"), 0);
    EXPECT_EQ(analytics("payment").size(), 1u);
    // Named as a purchase in the journal and the coin history, whoever credited it.
    EXPECT_EQ(CoinJournal::get().recent().back().cause, CoinCause::Shop);
    EXPECT_EQ(CoinHistory::causeText(CoinCause::Shop, false), "Shop");
    EXPECT_EQ(PurchaseKeeper::pendingNotice(), sentence("shop_success", 100000));
    EXPECT_TRUE(notices(*loading).empty());

    auto hall = engine::Scene::create();
    engine::Director::get().replaceScene(hall);
    ticks(2);
    EXPECT_EQ(notices(*hall), std::vector<std::string>{sentence("shop_success", 100000)});
    EXPECT_TRUE(PurchaseKeeper::pendingNotice().empty());
    ticks(10);
    EXPECT_EQ(notices(*hall).size(), 1u) << "shown once";
    EXPECT_EQ(file("gameMoney.txt"), coins + 100000) << "credited once";
}

TEST_F(PurchaseKeeperTest, VipPackWithNoShopGoesToTheFilesAsInTheHall) {
    setSetting("player_vip", 0);
    const int coins = file("gameMoney.txt");
    leaveScene();
    resultFromHost("4");
    ticks(1);
    EXPECT_EQ(setting("player_vip"), 1);
    EXPECT_EQ(file("maxpao.txt"), 15);
    EXPECT_EQ(file("totalbuy.txt"), 100);
    EXPECT_EQ(file("vipLevel.txt"), 4);
    EXPECT_EQ(file("gameMoney.txt"), coins + 250000);
    EXPECT_EQ(CoinJournal::get().recent().back().cause, CoinCause::VipPack);
}

TEST_F(PurchaseKeeperTest, AnOpenShopCreditsAloneEvenWhenItClosesOnTheResult) {
    const int coins = file("gameMoney.txt");
    auto pack = Shop::create(4);
    scene->addChild(pack, 1000);
    result("4");
    EXPECT_EQ(pack->parent(), nullptr);
    EXPECT_EQ(file("gameMoney.txt"), coins + 250000);
    EXPECT_TRUE(PurchaseKeeper::pendingNotice().empty());

    // With the shop closed, a late result is the keeper's, once.
    resultFromHost("0");
    ticks(1);
    EXPECT_EQ(file("gameMoney.txt"), coins + 250000 + 52000) << "the pack made the player a VIP";
    EXPECT_EQ(file("totalbuy.txt"), 104);
}

TEST_F(PurchaseKeeperTest, FailureWithNoShopChangesNothing) {
    leaveScene();
    resultFromHost("-1");
    ticks(1);
    EXPECT_EQ(file("totalbuy.txt"), 0);
    EXPECT_TRUE(PurchaseKeeper::pendingNotice().empty());
    // Installing again while installed adds no second listener.
    PurchaseKeeper::install();
    EXPECT_EQ(engine::Director::get().events().listenerCount("BUYRESULT"), 1u);
}

}  // namespace
}  // namespace reef::test
