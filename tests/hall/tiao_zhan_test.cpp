// The boss-challenge panel: the grid, the 20000-coin rule with its one exception, and the boss
// table on opening and closing.
#include "hall/tiao_zhan.h"

#include <gtest/gtest.h>

#include "hall/hall_fixture.h"

namespace reef::test {
namespace {

// Opens the boss-challenge panel on the fixture's scene, acts on it by calling its methods or by a
// tap, and reads the outcome from its cells, its popups, Settings and the static fields of
// StaticFunc. Those fields outlive a panel, so the tests set the values they compare before the
// step that should change or keep them. The fixture holds its own reference to the latest panel,
// which lets a test look at it after it has left the scene.
class TiaoZhanTest : public HallTest {
  protected:
    // The returned pointer is good until the next open(), which replaces the reference that keeps
    // the panel alive.
    TiaoZhan* open() {
        panel = TiaoZhan::create();
        scene->addChild(panel, 1000);
        seconds(0.4f);
        return panel.get();
    }
    engine::Ptr<TiaoZhan> panel;
};

TEST_F(TiaoZhanTest, EntryNeedsTwentyThousandExceptTheFirstTime) {
    struct Case {
        int coins, flag;
        bool enters;
        int flagAfter;
    };
    // The limit is inclusive: 20000 enters, 19999 does not once the flag is 1. With flag 0, 19999
    // still enters and the flag turns to 1, so the exception is used up. With flag 0 and 20000 the
    // flag stays 0, because a player who has the coins does not spend the exception.
    for (const Case& c : {Case{19999, 0, true, 1}, Case{19999, 1, false, 1},
                          Case{20000, 1, true, 1}, Case{20000, 0, true, 0}}) {
        // The cases share these records. A LoadRes change left by the first case would upset the
        // refused second one, and so would its roomType of 90.
        screens.clear();
        StaticFunc::roomType = 0;
        StaticFunc::setFileData("gameMoney.txt", c.coins);
        engine::Settings::get().setInt("bossroom_flag", c.flag);
        // The starting flag goes to disk first, so in the first case a 1 read from the file later
        // can only have been written by tiaozhan().
        engine::Settings::get().flush();
        open()->tiaozhan();
        ticks(1);
        EXPECT_EQ(changedTo(Screen::LoadRes), c.enters) << c.coins << " " << c.flag;
        EXPECT_EQ(engine::Settings::get().getInt("bossroom_flag"), c.flagAfter);
        EXPECT_EQ(StaticFunc::getFileData("gameMoney.txt"), c.coins);  // compared, not taken
        if (c.enters) {
            EXPECT_EQ(StaticFunc::roomType, 90);
            EXPECT_EQ(StaticFunc::sceneLowPao, 1);
            EXPECT_EQ(StaticFunc::sceneHighPao, 15);
            // Written out at once.
            engine::Settings::get().open(dir_ / "settings.txt");
            EXPECT_EQ(engine::Settings::get().getInt("bossroom_flag"), c.flagAfter);
        } else {
            EXPECT_EQ(StaticFunc::roomType, 0);
            // A refusal leaves the panel on the scene with a single popup as its child.
            auto shown = popups(*panel);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_TRUE(shows(*shown[0], "boss_tishi_1"));
            EXPECT_NE(panel->parent(), nullptr);
        }
        scene->removeAllChildren();
    }
}

TEST_F(TiaoZhanTest, GridShowsCountsClearedMarksAndLocks) {
    auto& settings = engine::Settings::get();
    settings.setInt("unlockRoomNum", 3);
    settings.setInt("boss1_dead_num", 98);
    settings.setInt("boss2_dead_num", 99);
    open();
    ASSERT_EQ(panel->cells().size(), 12u);
    const auto& cells = panel->cells();
    // The positions fit rows of four: index 7 is in the second row, 305 - 90 = 215, and index 11
    // is the last of the third row, at height 125.
    const float mid = panel->gridBox()->contentSize().width * 0.5f;
    EXPECT_FLOAT_EQ(cells[0]->positionX(), mid - 150);
    EXPECT_FLOAT_EQ(cells[0]->positionY(), 305);
    EXPECT_FLOAT_EQ(cells[7]->positionY(), 215);
    EXPECT_FLOAT_EQ(cells[11]->positionX(), mid + 150);
    EXPECT_FLOAT_EQ(cells[11]->positionY(), 125);
    for (int i = 0; i < 12; ++i) {
        engine::Node* cell = cells[static_cast<std::size_t>(i)].get();
        const bool open = i < 3;
        EXPECT_EQ(cell->getChildByTag(TiaoZhan::kPlateTag)->isVisible(), open) << i;
        // An open cell has no lock node at all, while the cleared mark is in each cell and only
        // its visibility changes. Here it shows for index 1 alone, as 99 counts as cleared and 98
        // does not.
        EXPECT_EQ(cell->getChildByTag(TiaoZhan::kLockTag) != nullptr, !open) << i;
        EXPECT_EQ(cell->getChildByTag(TiaoZhan::kClearedTag)->isVisible(), i == 1) << i;
    }
    auto* boss1 = static_cast<engine::Node*>(cells[0]->getChildByTag(TiaoZhan::kBossTag));
    EXPECT_GT(boss1->numberOfRunningActions(), 0u);  // animated at 98
    EXPECT_FLOAT_EQ(boss1->rotation(), 45);
    auto* boss2 = cells[1]->getChildByTag(TiaoZhan::kBossTag);
    EXPECT_EQ(boss2->numberOfRunningActions(), 0u);  // the cleared picture stands still
    EXPECT_FLOAT_EQ(boss2->scale(), 1);
    EXPECT_EQ(cells[5]->color(), (engine::Color3B{150, 150, 150}));
    EXPECT_EQ(engine::missingResourceCount(), 0);
}

TEST_F(TiaoZhanTest, BossesNineAndTwelveTurnNinetyDegrees) {
    engine::Settings::get().setInt("unlockRoomNum", 12);
    open();
    for (int i = 0; i < 12; ++i) {
        const float r = panel->cells()[static_cast<std::size_t>(i)]
                            ->getChildByTag(TiaoZhan::kBossTag)
                            ->rotation();
        EXPECT_FLOAT_EQ(r, i == 8 || i == 11 ? 90 : 45) << i;
    }
}

TEST_F(TiaoZhanTest, ClosingPutsTheBuiltInBossTableBackEvenWithoutAnAnswer) {
    open();
    EXPECT_EQ(std::count(online.begin(), online.end(), "getBossPara"), 1);
    // A value unlike the built-in ones, so the comparison fails if exit() leaves the table alone.
    StaticFunc::bossGalvT.fill(0.9f);  // as if an answer had arrived
    panel->exit();
    EXPECT_EQ(StaticFunc::bossGalvT, StaticFunc::kBuiltinBossPara);
    EXPECT_EQ(panel->parent(), nullptr);

    // No answer at all: the default table is replaced by the built-in one as well.
    StaticFunc::bossGalvT.fill(StaticFunc::kDefaultBossChance);
    open()->exit();
    EXPECT_EQ(StaticFunc::bossGalvT, StaticFunc::kBuiltinBossPara);

    // Entering keeps a received table for the visit.
    StaticFunc::setFileData("gameMoney.txt", 30000);
    // With 30000 coins the entry is allowed whatever the flag says, so this takes the entering
    // path and not the refusal.
    open();
    StaticFunc::bossGalvT.fill(0.9f);
    panel->tiaozhan();
    EXPECT_FLOAT_EQ(StaticFunc::bossGalvT[0], 0.9f);
}

TEST_F(TiaoZhanTest, PanelSwallowsTouchesBelowIt) {
    int below = 0;
    auto under = engine::TouchListener::create();
    under->onBegan = [&](const engine::Touch&) {
        ++below;
        // Returning true would claim the touch, so a count of 0 means that the listener was never
        // asked.
        return true;
    };
    engine::Director::get().touches().addListener(under, 5);
    open();
    tap({100, 100});
    EXPECT_EQ(below, 0);
}

}  // namespace
}  // namespace reef::test
