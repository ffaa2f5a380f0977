// Every screen, panel, page and popup of the game at every window shape a desktop player has,
// looked at by the layout inspector: no text or button off the screen, no text out of its panel,
// under a picture or on another text, no button's face under a picture, no two buttons on each
// other's touch area.
//
// A new screen is one more row of kScreens: a name and how a player gets there from a fresh
// hall, title or fishing scene.

#include <gtest/gtest.h>

#include "app/game_begin.h"
#include "engine/ui/edit_box.h"
#include "fishing/control_layer.h"
#include "fishing/fish.h"
#include "fishing/fish_guide.h"
#include "fishing/mission.h"
#include "fishing/skill_bar.h"
#include "fruit/fruit_help.h"
#include "fruit/sg_scene.h"
#include "hall/tiao_zhan.h"
#include "hall/unlock_layer.h"
#include "layout_bench.h"
#include "rewards/free_gold.h"
#include "rewards/jiuji1.h"
#include "rewards/login_reward.h"
#include "shop/ji_neng.h"
#include "shop/right_dhm.h"
#include "shop/right_gg.h"
#include "shop/coin_history.h"
#include "shop/right_gy.h"
#include "shop/settings_panel.h"
#include "shop/shop.h"
#include "shop/vip.h"

namespace reef::test {
namespace {

using B = LayoutBench;

// The hall's bottom button `n` (1 free gold ... 6 VIP pack), pressed.
void bottom(B& b, int n) {
    GameHallLayer& h = b.hall();
    // The handler is called directly instead of through a tap, so the row does not depend on where
    // the button sits at this shape.
    h.dibuFunc(*h.bottomButton(n));
}

// The fruit table over the hall.
SGScene& fruit(B& b) { return b.open(b.hall(), SGScene::create()); }

// RightGG::create() takes no arguments; the announcement reaches it through the settings, which
// therefore have to be stored first.
void announcement(B& b) {
    engine::Settings::get().setInt("gonggao_version", 2);
    engine::Settings::get().setString("gg_title", "Reef festival");
    engine::Settings::get().setString("gg_content",
                                      "Double coins all weekend.#New boss room opens Monday.");
    b.open(b.hall(), RightGG::create());
}

const B::Screen kScreens[] = {
    {"title", [](B& b) { b.enter<GameBegin>(reef::Screen::GameBegin); }, 2.0f},
    {"hall", [](B& b) { b.hall(); }, 2.0f},
    {"hall folded", [](B& b) { b.hall().rightSetFunc(); }, 1.5f},
    {"carousel room 2", [](B& b) { b.hall().carousel()->moveToLeft(); }},
    {"carousel room 12",
     [](B& b) {
         engine::Settings::get().setInt("unlockRoomNum", 12);
         GameHallLayer& h = b.hall();
         for (int i = 0; i < 11; ++i) {
             h.carousel()->moveToLeft();
             B::seconds(0.5f);
         }
     }},
    // The hall opens on room 3, the highest unlocked; the cannon is at level 2.
    {"carousel cannon too weak", [](B& b) { b.hall().carousel()->enterFishManage(); }, 0.5f},
    {"free gold chests", [](B& b) { bottom(b, 1); }},
    {"free gold review",
     [](B& b) {
         bottom(b, 1);
         B::find<FreeGold>()->select(FreeGold::kReview);
     }},
    {"free gold vip chest below vip 4",
     [](B& b) {
         bottom(b, 1);
         B::find<FreeGold>()->lingqu(0);
     }},
    {"free gold follow",
     [](B& b) {
         bottom(b, 1);
         B::find<FreeGold>()->select(FreeGold::kFollow);
     }},
    {"skills", [](B& b) { bottom(b, 2); }},
    {"cannon unlock", [](B& b) { bottom(b, 3); }},
    {"cannon unlock no diamonds",
     [](B& b) {
         StaticFunc::setFileData("nengLiang.txt", 0);
         b.open(b.hall(), UnLockLayer::create(1)).unlock(2);
     }},
    {"shop", [](B& b) { bottom(b, 4); }},
    {"boss challenge", [](B& b) { bottom(b, 5); }},
    {"vip pack", [](B& b) { bottom(b, 6); }},
    {"vip", [](B& b) { b.open(b.hall(), VIP::create()); }},
    {"vip level 10",
     [](B& b) {
         VIP& v = b.open(b.hall(), VIP::create());
         for (int i = 0; i < 9; ++i) v.showNext();
     }},
    {"skills level 10",
     [](B& b) {
         JiNeng& j = b.open(b.hall(), JiNeng::create());
         for (int i = 0; i < 9; ++i) j.showNext();
     }},
    {"redeem", [](B& b) { b.hall().rightDuihuanFunc(); }},
    {"redeem long code",
     [](B& b) {
         b.hall().rightDuihuanFunc();
         B::find<RightDHM>()->editBox()->setText("SPRING-FESTIVAL-2026-REEF-BONUS-CODE-0123456789");
     }},
    {"announcement", announcement},
    {"announcement long",
     [](B& b) {
         // A long Chinese line in either language: it wraps in the box and scrolls.
         engine::Settings::get().setInt("gonggao_version", 3);
         engine::Settings::get().setString("gg_title", "新春活动：全场金币双倍，首领房间周一开放");
         std::string body;
         for (int i = 0; i < 3; ++i)
             body += "你好！本周末全场金币双倍，新的首领房间将于周一开放，快来珊瑚礁捕获大鱼，赢取丰厚奖励。";
         engine::Settings::get().setString("gg_content", body + "#Double coins all weekend, and "
                                           "the new boss room opens on Monday: come and catch the "
                                           "big fish of the reef for the biggest prizes yet.");
         b.open(b.hall(), RightGG::create());
     }},
    {"about", [](B& b) { b.hall().rightAboutFunc(); }},
    {"coin history", [](B& b) { b.open(b.hall(), CoinHistory::create()); }},
    {"settings", [](B& b) { b.open(b.hall(), SettingsPanel::create(1, [] {})); }},
    {"settings reset confirmation",
     [](B& b) { b.open(b.hall(), SettingsPanel::create(1, [] {})).askReset(); }},
    {"fish guide", [](B& b) { b.open(b.hall(), FishGuide::create(0)); }},
    {"fish guide fish", [](B& b) { b.open(b.hall(), FishGuide::create(0)).showNext(); }},
    {"fish guide plates",
     [](B& b) {
         FishGuide& g = b.open(b.hall(), FishGuide::create(0));
         for (int i = 1; i < FishGuide::kPlatePage; ++i) g.showNext();
     }},
    {"fish guide bosses",
     [](B& b) {
         FishGuide& g = b.open(b.hall(), FishGuide::create(0));
         for (int i = 1; i < FishGuide::kBossPage; ++i) g.showNext();
     }},
    {"fish guide skills",
     [](B& b) {
         FishGuide& g = b.open(b.hall(), FishGuide::create(0));
         for (int i = 1; i < FishGuide::kSkillPage; ++i) g.showNext();
     }},
    {"login reward day 1", [](B& b) { b.open(b.hall(), LoginReward::create(1)); }},
    {"login reward on entering the hall",
     [](B& b) {
         engine::Settings::get().setInt("prevTime", 0);
         b.hall();
     }},
    {"login reward day 7", [](B& b) { b.open(b.hall(), LoginReward::create(7)); }},
    {"fruit table", [](B& b) { fruit(b); }},
    {"fruit table shop", [](B& b) { b.open(fruit(b), Shop::create(3)); }},
    {"fruit odds", [](B& b) { b.open(fruit(b), FruitHelp::create()); }},
    {"fish guide bosses, boss room",
     [](B& b) {
         FishGuide& g = b.open(b.hall(), FishGuide::create(Fish::kBossRoom));
         for (int i = 1; i < FishGuide::kBossPage; ++i) g.showNext();
     }},
    {"fruit notice low coins", [](B& b) { fruit(b).selectBet(0); }},
    {"fruit notice no bet",
     [](B& b) {
         StaticFunc::setFileData("gameMoney.txt", 100000);
         fruit(b).startBet1();
     }},
    {"fishing", [](B& b) { b.fishing(); }, 2.0f},
    {"fishing room 12", [](B& b) { b.fishing(11); }, 2.0f},
    {"fishing side menu", [](B& b) { b.fishing().rightSetFunc(); }, 1.5f},
    {"fishing boss", [](B& b) { b.fishing().beginBossMusic(); }, 0.5f},
    {"fishing tide", [](B& b) { b.fishing().yuzhenLai(); }, 0.5f},
    // The highest unlocked room (3) is a new player's: its boss mission panel shows.
    {"fishing highest room", [](B& b) { b.fishing(2); }, 2.0f},
    {"fishing highest room boss", [](B& b) { b.fishing(2).beginBossMusic(); }, 0.5f},
    {"fishing highest room tide", [](B& b) { b.fishing(2).yuzhenLai(); }, 0.5f},
    {"fishing boss mission notice", [](B& b) { b.fishing().scene_bossmission(); }},
    {"fishing rapid fire vip notice", [](B& b) { b.fishing().skills()->jineng_call_2(); }},
    {"fishing sky fire vip notice", [](B& b) { b.fishing().skills()->jineng_call_3(); }},
    {"fishing skill no diamonds",
     [](B& b) {
         StaticFunc::setFileData("nengLiang.txt", 0);
         b.fishing().skills()->jineng_call_1();
     }},
    {"fishing shop", [](B& b) { b.open(b.fishing(), Shop::create(2)); }},
    {"fishing fish guide", [](B& b) { b.open(b.fishing(), FishGuide::create(0, 2)); }},
    {"fishing settings", [](B& b) { b.open(b.fishing(), SettingsPanel::create(2, [] {})); }},
    {"fishing vip pack", [](B& b) { b.open(b.fishing(), Shop::create(5)); }},
    // Half a second on, the cannons of the pack fly while its notice shows.
    {"fishing vip pack bought",
     [](B& b) { b.open(b.fishing(), Shop::create(5)).buyYuBiSuc("4"); }, 0.5f},
    {"fishing unlock", [](B& b) { b.open(b.fishing(), UnLockLayer::create(2)); }},
    {"fishing slot", [](B& b) { b.fishing().scene_laba(); }},
    {"fishing redeem", [](B& b) { b.fishing().rightDuihuanFunc(); }},
    {"fishing about", [](B& b) { b.fishing().rightAboutFunc(); }},
    {"fishing vip", [](B& b) { b.open(b.fishing(), VIP::create()); }},
};

// Every notice popup's text, plain or with a button row.
const struct {
    // Looked up in the game's string table by notice(), which replaces the first "%d" with 20000,
    // so the text is measured with a number of realistic width.
    const char* key;
    int kind;
} kNotices[] = {
    {"room_tishi_0", 1},   {"unlock_tishi2", 1},   {"gamehall_zuanshi_low", 3},
    {"jiesuo_dide", 1},    {"jiesuo_tishi1", 1},   {"boss_tishi_1", 1},
    {"denglu_success", 1}, {"mf_tishi_0", 1},      {"mf_tishi_1", 1},
    {"mf_tishi_2", 3},     {"mf_tishi_3", 1},      {"jiuji_tishi_0", 1},
    {"jiuji_tishi_3", 1},  {"duihuan_success", 1}, {"duihuan_tishi", 1},
    {"duihuan_tishi0", 1}, {"duihuan_tishi1", 1},  {"shop_fail", 1},
    {"shop_success", 1},   {"shop_success1", 1},   {"sgj_tishi_0", 1},
    {"sgj_tishi_3", 1},    {"boss_tishi_0", 2},    {"daodan_t", 3},
    {"tianhuo_t", 3},      {"zhadan_t", 3},
};

class LayoutTest : public LayoutBench,
                   public ::testing::WithParamInterface<std::tuple<WindowShape, Language>> {};

TEST_P(LayoutTest, EveryScreenFitsAndReads) {
    start(std::get<0>(GetParam()), std::get<1>(GetParam()));
    std::vector<std::string> found;
    const auto add = [&found](std::vector<std::string> more) {
        found.insert(found.end(), more.begin(), more.end());
    };
    for (const Screen& s : kScreens) add(look(s));
    for (const auto& n : kNotices) {
        const std::string name = std::string("notice ") + n.key;
        add(look({name.c_str(), [&n](B& b) { b.notice(b.hall(), n.key, n.kind); }, 0.5f}));
    }
    if (const char* dir = std::getenv("LAYOUT_SHOT_DIR")) writeContactSheet(dir);
    std::string all;
    for (const auto& f : found) all += f + "\n";
    EXPECT_TRUE(found.empty()) << found.size() << " layout faults:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kWindowShapes),
                                            ::testing::Values(Language::En, Language::Zh)),
                         [](const auto& param) {
                             std::string n = std::get<0>(param.param).name;
                             return "w" + n.replace(n.find(':'), 1, "x") + "_" +
                                    Languages::code(std::get<1>(param.param));
                         });

}  // namespace
}  // namespace reef::test
