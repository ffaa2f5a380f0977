// The skill panel and the paging it shares with the VIP panel.

#include "engine/ui/digit_label.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "shop/ji_neng.h"
#include "shop/shop.h"
#include "shop_fixture.h"

namespace reef::test {
namespace {

// Opens the skill panel on the fixture's scene and checks what it shows card by card, how it pages
// and how it hands over to the shop. open() leaves the panel in held and stripX() reads the strip
// through held, so a test has to open before it measures. The static helpers search a card's
// direct children by type, and figures() tells the wanted digit labels from others by glyph height
// alone.
class JiNengTest : public ShopTest {
  protected:
    JiNeng& open() {
        held = JiNeng::create();
        EXPECT_NE(held, nullptr);
        scene->addChild(held, 1000);
        ticks(20);
        return *held;
    }
    static engine::MenuItem* buyButton(engine::Node& card) {
        for (auto* menu : childrenOf<engine::Menu>(card))
            for (auto* item : childrenOf<engine::MenuItem>(*menu)) return item;
        return nullptr;
    }
    static std::vector<std::string> figures(engine::Node& card) {
        std::vector<std::string> out;
        for (auto* label : childrenOf<engine::DigitLabel>(card))
            if (label->glyphHeight() == 38) out.push_back(label->string());
        return out;
    }
    // Where the strip stands once a page move has settled.
    float stripX() {
        ticks(40);
        return held->window()->container()->position().x;
    }

    // Shares ownership with the scene, so parent() can still be asked after the panel has left it.
    engine::Ptr<JiNeng> held;
};

TEST_F(JiNengTest, LevelsAboveThePlayersOwnOfferTheShop) {
    // Level 0 owns no card. Level 3 owns cards 1 to 3, so the second pass crosses the border
    // between cards 3 and 4.
    for (int vip : {0, 3}) {
        SCOPED_TRACE(vip);
        setFile("vipLevel.txt", vip);
        JiNeng& panel = open();
        for (int level = 1; level <= 10; ++level) {
            SCOPED_TRACE(level);
            engine::Node& card = *panel.card(level);
            const bool owned = level <= vip;
            const auto labels = childrenOf<engine::Label>(card);
            EXPECT_EQ(labels.size(), owned ? 1u : 0u);
            if (owned) {
                EXPECT_EQ(labels[0]->string(), sentence("jn_shengji", 0));
            }
            EXPECT_EQ(showsFrame(card, "VIP_title.png"), !owned);
            EXPECT_EQ(showsFrame(card, "common_buy_down.png"), owned);
            engine::MenuItem* buy = buyButton(card);
            EXPECT_EQ(buy != nullptr, !owned);
            if (buy) {
                EXPECT_EQ(buy->tag(), level);
            }
            EXPECT_TRUE(showsFrame(card, "Lv." + std::to_string(level) + ".png"));
        }
        panel.exit();
    }
}

TEST_F(JiNengTest, CardsShowTheRunTimeWithThePictureDecimalPoint) {
    JiNeng& panel = open();
    // "@" stands where the decimal point goes, so "2@5" reads 2.5. The outer figures fit 2.0 + 0.5
    // * (level - 1), which gives 6.5 for card 10; the middle one does not rise evenly.
    EXPECT_EQ(figures(*panel.card(1)), (std::vector<std::string>{"2@0", "5", "2@0"}));
    EXPECT_EQ(figures(*panel.card(2)), (std::vector<std::string>{"2@5", "6", "2@5"}));
    EXPECT_EQ(figures(*panel.card(10)), (std::vector<std::string>{"6@5", "20", "6@5"}));
}

TEST_F(JiNengTest, SwipesAndArrowsPageWithinTheTenCards) {
    JiNeng& panel = open();
    touch({500, 300}, {490, 300});  // 10 units: no page
    EXPECT_EQ(panel.page(), 1);
    touch({500, 300}, {510.5f, 300});  // back from the first card: nothing
    EXPECT_EQ(panel.page(), 1);
    // 10.5 units turn the page where 10 did not, so the threshold lies between them.
    touch({500, 300}, {489.5f, 300});
    EXPECT_EQ(panel.page(), 2);
    // Page n rests at -432 * (n - 1): 0 for the first card, -3888 for the tenth.
    EXPECT_FLOAT_EQ(stripX(), -432);
    touch({500, 300}, {520, 300});
    EXPECT_EQ(panel.page(), 1);
    EXPECT_FLOAT_EQ(stripX(), 0);

    // Nine calls reach card 10 and the other three must change nothing. No frame runs between
    // them, so a call has to count before the strip has settled.
    for (int i = 0; i < 12; ++i) panel.showNext();
    EXPECT_EQ(panel.page(), 10);
    EXPECT_FLOAT_EQ(stripX(), -432 * 9);
    for (int i = 0; i < 12; ++i) panel.showLast();
    EXPECT_EQ(panel.page(), 1);
    EXPECT_FLOAT_EQ(stripX(), 0);
}

TEST_F(JiNengTest, UpgradeOpensTheShopAndCloses) {
    JiNeng& panel = open();
    panel.chongzhi();
    EXPECT_EQ(held->parent(), nullptr);
    const auto shops = childrenOf<Shop>(*scene);
    // Stops here on a wrong count, because the lines below index the first shop.
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0]->kind(), 1);
    EXPECT_EQ(shops[0]->localZOrder(), 1000);
}

}  // namespace
}  // namespace reef::test
