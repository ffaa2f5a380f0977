// The fishing scene's side menu reaches the two desktop panels: the settings (the fish wait while
// it is open) and the room's guide; a save reset from a room first leaves the room, crediting the
// coins still in flight to the old record, then starts the new player, so nothing of the old
// visit lands on the new record.

#include <gtest/gtest.h>

#include "fishing/control_layer.h"
#include "fishing/fish_guide.h"
#include "shell_fixture.h"
#include "shop/settings_panel.h"

namespace reef::test {
namespace {

TEST_F(ShellTest, SideButtonsOpenTheSettingsAndTheGuide) {
    HelloWorld& w = enter(3);
    EXPECT_FLOAT_EQ(w.sideButton(5)->positionX(), 1024 - 490);
    EXPECT_FLOAT_EQ(w.sideButton(6)->positionX(), 1024 - 560);
    w.sideButton(5)->activate();
    ASSERT_EQ(panels<SettingsPanel>().size(), 1u);
    EXPECT_TRUE(StaticFunc::isPause);
    EXPECT_TRUE(w.menuFolded());
    panels<SettingsPanel>()[0]->exit();
    EXPECT_FALSE(StaticFunc::isPause);
    seconds(1);
    w.rightSetFunc();  // unfold again
    seconds(1);
    w.sideButton(6)->activate();
    ASSERT_EQ(panels<FishGuide>().size(), 1u);
    EXPECT_EQ(panels<FishGuide>()[0]->room(), 3);
}

TEST_F(ShellTest, AResetInARoomLeavesItBeforeTheRecordStartsAgain) {
    HelloWorld& w = enter(0);
    // Coins won and still flying to the counter.
    w.controlLayer()->payout().owe(700);
    w.rightOptionFunc();
    SettingsPanel* panel = panels<SettingsPanel>().at(0);
    panel->askReset();
    panel->confirmReset();
    EXPECT_EQ(hallLoads_, 1);
    EXPECT_TRUE(w.hasLeft());
    EXPECT_EQ(services_.backups, 1);  // the old record's last backup, coins in flight included
    EXPECT_EQ(StaticFunc::getFileData("gameMoney.txt"), 2000);
    EXPECT_EQ(StaticFunc::getFileData("nengLiang.txt"), 20);
    EXPECT_FALSE(StaticFunc::isPause);
    seconds(3);
    EXPECT_EQ(StaticFunc::getFileData("gameMoney.txt"), 2000);
}

}  // namespace
}  // namespace reef::test
