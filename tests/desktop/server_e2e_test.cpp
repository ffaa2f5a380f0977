// The whole game against the real reference server on 127.0.0.1: the server's tables change a
// capture, its announcement opens in the hall, a redeem code pays once and is refused the second
// time, and the backups are stored.

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "app/app_fixture.h"
#include "app/game_app.h"
#include "engine/io/http.h"
#include "engine/ui/edit_box.h"
#include "fishing/fish.h"
#include "online/game_server.h"
#include "online/server_address.h"
#include "server/server_process.h"
#include "shop/right_dhm.h"
#include "shop/right_gg.h"
#include "store.h"

namespace reef::test {
namespace {

// The first node below `root` that is a T, or null.
template <class T>
T* findNode(engine::Node& root) {
    if (auto* hit = dynamic_cast<T*>(&root)) return hit;
    for (const auto& child : root.children())
        if (auto* hit = findNode<T>(*child)) return hit;
    return nullptr;
}

class ServerEndToEnd : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        std::ofstream(dir_ / "gailv.txt") << "10%20%-";
        ASSERT_EQ(testsupport::runAdmin(db(), {"set-table", "gailv", (dir_ / "gailv.txt").string(), "--force"}), 0);
        ASSERT_EQ(testsupport::runAdmin(db(), {"publish", "Welcome", "Double gold this week"}), 0);
        ASSERT_EQ(testsupport::runAdmin(db(), {"create-code", "REEF5000", "5000", "1", "7"}), 0);
        server = std::make_unique<testsupport::ServerProcess>(db());
        ASSERT_GT(server->port(), 0);
        ASSERT_TRUE(ServerAddress::set(server->base()));
    }
    void TearDown() override {
        server.reset();
        ServerAddress::set(ServerAddress::kDefault);
        AppTest::TearDown();
    }
    std::string db() const { return (dir_ / "server.db").string(); }

    // Frames with the HTTP answers pumped as the runtime does, until `done` or 10 s of real time.
    static bool runUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            engine::Http::get().poll();
            ticks(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::unique_ptr<testsupport::ServerProcess> server;
};

TEST_F(ServerEndToEnd, TablesAnnouncementRedeemAndBackupTravelThroughTheGame) {
    const double before = Fish::create(0)->captureChance(5);
    auto splash = installGame();
    GameServer::install();  // the real requests, not the recording ones
    engine::Director::get().replaceScene(splash());

    // The splash asked for the table: a fish of type 0 is now harder to catch (10 % instead of the
    // built-in figure), in the same capture period.
    ASSERT_TRUE(runUntil([] { return StaticFunc::cFishGailv1[0][0] == 10.f; }));
    const double after = Fish::create(0)->captureChance(5);
    EXPECT_LT(after, before);
    EXPECT_NEAR(after / before, 10.0 / StaticFunc::kBuiltinGailv[0][0], 1e-6);
    engine::resetMissingResources();  // those fish were built without the fishing sheets

    // Past the splash's preloading, the hall asks for the announcement and opens it.
    ticks(60);
    ASSERT_TRUE(SceneFlow::go(Screen::GameHallLayer));
    ASSERT_TRUE(runUntil([] {
        auto* running = engine::Director::get().runningScene();
        return running && findNode<RightGG>(*running) != nullptr;
    }));
    EXPECT_EQ(engine::Settings::get().getString("gg_title"), "Welcome");

    // A code pays once.
    const int coins = StaticFunc::getFileData("gameMoney.txt");
    auto* hall = engine::Director::get().runningScene();
    auto redeem = [hall] {
        auto panel = RightDHM::create(1);
        hall->addChild(panel, 1000);
        panel->editBox()->setText("REEF5000");
        panel->duihuan();
        return panel;
    };
    auto first = redeem();
    ASSERT_TRUE(runUntil([&] { return StaticFunc::getFileData("gameMoney.txt") == coins + 5000; }));
    ASSERT_TRUE(runUntil([&] { return first->parent() == nullptr; }));  // closes after the credit
    auto second = redeem();
    ASSERT_TRUE(runUntil([&] { return second->getChildByTag(101) == nullptr; }));  // answered
    ticks(120);
    EXPECT_EQ(StaticFunc::getFileData("gameMoney.txt"), coins + 5000);
    EXPECT_NE(second->parent(), nullptr);  // a refused code leaves the panel open

    // Going to the background sends the backup, stored under the device number.
    StaticFunc::baidu_update();
    const std::string device = engine::Settings::get().getString("DeviceNo");
    ASSERT_TRUE(runUntil([&] { return !reefserver::Store(db()).backups(device).empty(); }));
    EXPECT_EQ(engine::missingResourceCount(), 0);
}

}  // namespace
}  // namespace reef::test
