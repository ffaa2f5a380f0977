// The desktop host: the device number, the sandbox store in automation and with the player, the
// quit question, and the configured addresses.

// The desktop folder builds only the program, so its host is compiled into this test.

#include "desktop/desktop_host.h"

#include <fstream>

#include "app/app_fixture.h"
#include "engine/io/open_url.h"
#include "engine/res/files.h"
#include "engine/ui/focus_walk.h"
#include "engine/ui/menu.h"

namespace reef::test {
namespace {

using engine::Director;

// Drives a DesktopHost through the calls the game itself makes, StaticFunc::buy_item and
// HostBridge::startLoginWithType, and watches what comes back. Store answers arrive as BUYRESULT
// events and pile up in results, while the host's quit callback only raises quits. A test installs
// its host first, then makes the call, then either advances a frame or taps the open dialog. The
// device number tests work on device-id.txt in the fixture's folder instead.
class DesktopHostTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // The address tests read back lastOpenedUrl, so opening an address must not depend on a
        // real browser.
        engine::setOpenUrlHeadless(true);
        Director::get().events().addListener(
            "BUYRESULT", [this](const std::string& p) { results.push_back(p); });
        ticks(1);
    }
    // Takes the config by value and replaces its quit callback, so a test may pass {} or reuse one
    // config, and quitting becomes a count instead of ending the test run. HostBridge takes
    // ownership of the new host.
    void install(DesktopHost::Config config) {
        config.quit = [this] { ++quits; };
        HostBridge::setHost(std::make_unique<DesktopHost>(std::move(config)));
    }
    static HostDialog* dialog() { return HostDialog::current(); }
    // Converts the middle of the node from its own coordinates to world coordinates, which is
    // where a tap has to land whatever the node's parents do to its position.
    static engine::Vec2 centreOf(engine::Node* n) {
        const engine::Size s = n->contentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }

    std::vector<std::string> results;
    int quits = 0;
};

TEST_F(DesktopHostTest, DeviceNumberIsMadeOnceAndKeptAcrossRuns) {
    const std::string first = DesktopHost::deviceNumber();
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The file holds the number and a newline, while deviceNumber returns it without one.
    EXPECT_EQ(*engine::Files::get().read((dir_ / "device-id.txt").string()), first + "\n");

    // Another run over the same folder: the start-up call hands over the same number.
    engine::Settings::get().setString("DeviceNo", "7588");
    install({});
    HostBridge::startLoginWithType(34);
    EXPECT_EQ(engine::Settings::get().getString("DeviceNo"), first);
    EXPECT_EQ(DesktopHost::deviceNumber(), first);
}

TEST_F(DesktopHostTest, AFileWithoutANumberGetsANewOne) {
    // Written behind the game's back: its own save of the number must be on disk first.
    const auto damage = [this](const char* text) {
        engine::Files::get().waitForSaves();
        std::ofstream(dir_ / "device-id.txt", std::ios::trunc) << text;
    };
    // Empty, blank, non-hex and split contents all count as no number. The second call must return
    // the same value, which shows that the replacement is kept and not made afresh on each call.
    for (const char* bad : {"", "   \n", "not hex!", "12 34"}) {
        damage(bad);
        const std::string number = DesktopHost::deviceNumber();
        EXPECT_EQ(number.size(), 16u) << '"' << bad << '"';
        EXPECT_EQ(DesktopHost::deviceNumber(), number);
    }
    // Outer whitespace is dropped, and a valid number shorter than the 16 digits of a generated
    // one is kept as it stands.
    damage("  00ab12  \n");
    EXPECT_EQ(DesktopHost::deviceNumber(), "00ab12");
}

TEST_F(DesktopHostTest, AutomatedStoreAnswersAtTheNextFrameAsConfigured) {
    for (bool approve : {true, false}) {
        DesktopHost::Config config;
        config.store = approve ? DesktopHost::Store::Approve : DesktopHost::Store::Decline;
        install(config);
        for (int code = 0; code <= 4; ++code) {
            results.clear();
            StaticFunc::buy_item(code);
            EXPECT_TRUE(results.empty());  // a store answers later, never inside the call
            ticks(1);
            // Comparing the whole vector also proves there was exactly one answer. Buying code 3
            // gives "3" when approved and "-1" when declined.
            EXPECT_EQ(results, std::vector<std::string>{approve ? std::to_string(code) : "-1"});
        }
        EXPECT_EQ(dialog(), nullptr);
    }
}

TEST_F(DesktopHostTest, StoreSettingPicksTheAnswer) {
    using Store = DesktopHost::Store;
    // With no setting, automation decides: approve when automated, ask otherwise. A named setting
    // wins in both modes, and an unknown word gives no store at all.
    EXPECT_EQ(DesktopHost::storeFor(true, ""), Store::Approve);
    EXPECT_EQ(DesktopHost::storeFor(false, ""), Store::Ask);
    for (bool automation : {true, false}) {
        EXPECT_EQ(DesktopHost::storeFor(automation, "ask"), Store::Ask);
        EXPECT_EQ(DesktopHost::storeFor(automation, "approve"), Store::Approve);
        EXPECT_EQ(DesktopHost::storeFor(automation, "decline"), Store::Decline);
        EXPECT_EQ(DesktopHost::storeFor(automation, "yes"), std::nullopt);
    }
}

TEST_F(DesktopHostTest, ThePlayerApprovesOrDeclinesInTheStoreDialog) {
    install({});
    int below = 0;
    auto listener = engine::TouchListener::create();
    listener->onBegan = [&below](const engine::Touch&) { return ++below > 0; };
    Director::get().touches().addListener(listener, 0);
    // A button of the screen below, which the dialog covers.
    auto picture = engine::Node::create();
    picture->setContentSize({100, 50});
    auto under = engine::MenuItem::create(picture);
    under->setPosition(100, 700);
    auto menu = engine::Menu::create({under});
    menu->setPosition(0, 0);
    scene->addChild(menu);

    StaticFunc::buy_item(2);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->question(), "Sandbox store: buy 300,000 coins for 20 yuan?");
    // A gamepad's focus stays on the dialog's two buttons.
    std::vector<engine::Node*> focusable;
    for (const auto& t : engine::FocusWalk::targets()) focusable.push_back(t.node);
    EXPECT_EQ(focusable, (std::vector<engine::Node*>{dialog()->yesButton(), dialog()->noButton()}));
    // The button words show white on their coloured plates.
    for (engine::MenuItem* button : {dialog()->yesButton(), dialog()->noButton()}) {
        ASSERT_EQ(button->normalImage()->childCount(), 1u);
        EXPECT_EQ(button->normalImage()->children()[0]->displayedColor(),
                  engine::Color3B(255, 255, 255));
    }
    tap({20, 20});  // off the buttons: nothing, and nothing below hears it
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(below, 0);
    tap(centreOf(dialog()->yesButton()));
    EXPECT_EQ(results, std::vector<std::string>{"2"});
    EXPECT_EQ(dialog(), nullptr);

    StaticFunc::buy_item(4);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->question(), "Sandbox store: buy the VIP pack for 20 yuan?");
    tap(centreOf(dialog()->noButton()));
    EXPECT_EQ(results, (std::vector<std::string>{"2", "-1"}));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(below, 0);
}

TEST_F(DesktopHostTest, BackKeyOnTheTitleAsksBeforeQuitting) {
    install({});
    HostBridge::startLoginWithType(99);
    ASSERT_NE(dialog(), nullptr);
    HostBridge::startLoginWithType(99);  // a second back key does not stack a second question
    // One answer has to leave no dialog behind, which would fail if the second request had opened
    // another question underneath.
    tap(centreOf(dialog()->noButton()));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(quits, 0);

    HostBridge::startLoginWithType(99);
    // Queued keys are handled during the next frame, so the press and release need the tick below
    // before the dialog can be gone.
    Director::get().queueKey(engine::kKeyBack, true);
    Director::get().queueKey(engine::kKeyBack, false);
    ticks(1);
    EXPECT_EQ(dialog(), nullptr);  // the back key answers no
    EXPECT_EQ(quits, 0);

    HostBridge::startLoginWithType(99);
    tap(centreOf(dialog()->yesButton()));
    EXPECT_EQ(quits, 1);
}

TEST_F(DesktopHostTest, MoreGamesAndFollowOpenTheirAddressWhenOneIsSet) {
    DesktopHost::Config config;
    config.moreGamesUrl = "https://example.org/more";
    config.followUrl = "https://example.org/follow";
    install(config);
    HostBridge::startLoginWithType(98);
    EXPECT_EQ(engine::lastOpenedUrl(), "https://example.org/more");
    HostBridge::startLoginWithType(33);
    EXPECT_EQ(engine::lastOpenedUrl(), "https://example.org/follow");

    // With no addresses configured, both calls must do nothing. The last opened address stays the
    // one from the previous host, and no dialog appears in its place.
    install({});
    HostBridge::startLoginWithType(98);
    HostBridge::startLoginWithType(33);
    EXPECT_EQ(engine::lastOpenedUrl(), "https://example.org/follow");
    EXPECT_EQ(dialog(), nullptr);
}

}  // namespace
}  // namespace reef::test
