// Going to the background and coming back.

#include "app/app_delegate.h"

#include "app/logo_layer.h"
#include "app_fixture.h"
#include "engine/core/actions.h"

namespace reef::test {
namespace {

using engine::Director;

// Records the two listened events in the order they arrive, so that the tests can compare whole
// sequences.
class AppDelegateTest : public AppTest {
  protected:
    // The base set-up comes first because it resets the Director whose event dispatcher takes the
    // listeners.
    void SetUp() override {
        AppTest::SetUp();
        for (const char* name : {"CONTROL_CANCEL", "HALLMONEY"}) {
            Director::get().events().addListener(
                name, [this, name](const std::string&) { events.emplace_back(name); });
        }
    }
    std::vector<std::string> events;
};

TEST_F(AppDelegateTest, BackgroundCancelsFiringSendsOneBackupAndStopsGameTime) {
    auto mover = engine::Node::create();
    scene->addChild(mover);
    mover->runAction(engine::moveBy(1, {100, 0}));
    // Six ticks are a tenth of a second of a one-second move, so the mover still has way to go
    // when the game is paused.
    ticks(6);
    const float x = mover->position().x;

    AppDelegate::applicationDidEnterBackground();
    EXPECT_EQ(events, std::vector<std::string>{"CONTROL_CANCEL"});
    EXPECT_EQ(online.calls, std::vector<std::string>{"baidu_update"});
    // Half a second of ticks would shift the mover visibly if game time still ran.
    ticks(30);
    EXPECT_FLOAT_EQ(mover->position().x, x);

    AppDelegate::applicationWillEnterForeground();
    ticks(6);
    EXPECT_GT(mover->position().x, x);
    // The list is unchanged since the pause: coming back sends no second backup.
    EXPECT_EQ(online.calls, std::vector<std::string>{"baidu_update"});
}

TEST_F(AppDelegateTest, ForegroundAsksTheHallToPayOnlyAnUnpaidStoreOffer) {
    struct Case {
        int dengFlag, dengFlag1;
        bool hallMoney;
    };
    // The hall is asked exactly when at least one flag is 1: 2 and 1 asks, 2 and 2 does not, and 1
    // and 1 asks once, not twice.
    for (const Case& c : {Case{0, 0, false}, Case{1, 0, true}, Case{0, 1, true}, Case{1, 1, true},
                          Case{2, 0, false}, Case{2, 2, false}, Case{2, 1, true}}) {
        // All cases share one fixture, so the events of the previous round must go first.
        events.clear();
        engine::Settings::get().setInt("deng_flag", c.dengFlag);
        engine::Settings::get().setInt("deng_flag1", c.dengFlag1);
        AppDelegate::applicationDidEnterBackground();
        AppDelegate::applicationWillEnterForeground();
        const std::vector<std::string> want =
            c.hallMoney ? std::vector<std::string>{"CONTROL_CANCEL", "HALLMONEY"}
                        : std::vector<std::string>{"CONTROL_CANCEL"};
        EXPECT_EQ(events, want) << c.dengFlag << " " << c.dengFlag1;
    }
    // Seven round trips have run by now, and none may leave the Director paused.
    EXPECT_FALSE(Director::get().isPaused());
}

TEST_F(AppDelegateTest, TheStartSceneIsTheSplash) {
    auto first = AppDelegate::applicationDidFinishLaunching();
    ASSERT_TRUE(first);
    // An assertion rather than an expectation, because the next line reads the first child.
    ASSERT_EQ(first->childCount(), 1u);
    EXPECT_NE(dynamic_cast<LogoLayer*>(first->children()[0].get()), nullptr);
}

}  // namespace
}  // namespace reef::test
