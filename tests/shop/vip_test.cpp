// The VIP panel: what each level's card shows and where its upgrade button leads.

#include "shop/vip.h"

#include "engine/ui/digit_label.h"
#include "engine/ui/menu.h"
#include "shop/shop.h"
#include "shop_fixture.h"

namespace reef::test {
namespace {

class VipPanelTest : public ShopTest {
  protected:
    // `held` keeps the panel alive after it leaves the scene, so a test can still ask for its
    // parent. Opening again replaces it.
    VIP& open() {
        held = VIP::create();
        EXPECT_NE(held, nullptr);
        scene->addChild(held, 1000);
        ticks(1);
        return *held;
    }
    // Takes direct children in draw order: the spend the level asks for, the player's own spend,
    // then two figures that grow with the level.
    static std::vector<std::string> figures(engine::Node& card) {
        std::vector<std::string> out;
        for (auto* label : childrenOf<engine::DigitLabel>(card)) out.push_back(label->string());
        return out;
    }
    // A direct child adds one at most, however many matching sprites lie below it.
    static int skillIcons(engine::Node& card) {
        int n = 0;
        for (auto* sprite : childrenOf<engine::Sprite>(card))
            n += showsFrame(*sprite, "vip_jnhy.png") ? 1 : 0;
        return n;
    }

    engine::Ptr<VIP> held;
};

TEST_F(VipPanelTest, CardsShowSpendsBenefitsSkinsAndSkills) {
    // A spend of 100 gives level 4 and level 5 asks for 300, so 120 agrees with the stored level
    // 4. Cards 5, 6 and 10 then offer the upgrade, while cards 1 and 3 do not.
    setFile("totalbuy.txt", 120);
    setFile("vipLevel.txt", 4);
    VIP& panel = open();
    struct Row {
        int level;
        std::vector<std::string> figures;
        const char* skin;  // a picture the card shows
        int icons;
        bool upgrade;
    };
    for (const Row& r : {Row{1, {"0", "120", "100", "10"}, "pao3.png", 1, false},
                         Row{3, {"20", "120", "300", "30"}, "vip_pao_name_3.png", 3, false},
                         Row{5, {"300", "120", "1000", "50"}, "pao15.png", 4, true},
                         Row{6, {"500", "120", "2000", "60"}, "vip_yijiesuo.png", 4, true},
                         Row{10, {"10000", "120", "20000", "100"}, "vip_yijiesuo.png", 4, true}}) {
        SCOPED_TRACE(r.level);
        engine::Node& card = *panel.card(r.level);
        EXPECT_EQ(figures(card), r.figures);
        EXPECT_TRUE(showsFrame(card, r.skin));
        EXPECT_EQ(showsFrame(card, "vip_yijiesuo.png"), r.level > 5);
        EXPECT_EQ(skillIcons(card), r.icons);
        EXPECT_EQ(showsFrame(card, "button_shengji.png"), r.upgrade);
        EXPECT_EQ(showsFrame(card, "common_buy_down.png"), !r.upgrade);
    }
}

TEST_F(VipPanelTest, UpgradeLeadsToThePackPageUntilThePackIsOwned) {
    for (const auto& [vip, kind] : {std::pair{0, 4}, std::pair{1, 1}}) {
        SCOPED_TRACE(vip);
        setSetting("player_vip", vip);
        open().chongzhi();
        EXPECT_EQ(held->parent(), nullptr);
        const auto shops = childrenOf<Shop>(*scene);
        ASSERT_EQ(shops.size(), 1u);
        EXPECT_EQ(shops[0]->kind(), kind);
        // Closed so that the next pass again finds exactly one shop in the scene.
        shops[0]->exit();
    }
}

TEST_F(VipPanelTest, PagesStopAtTheFirstAndLastLevel) {
    VIP& panel = open();
    panel.showLast();
    EXPECT_EQ(panel.page(), 1);
    // Nine steps lead from page 1 to page 10, and the tenth changes nothing. No frame runs in
    // between, so the page number must change at once.
    for (int i = 0; i < 9; ++i) panel.showNext();
    panel.showNext();
    EXPECT_EQ(panel.page(), 10);
}

}  // namespace
}  // namespace reef::test
