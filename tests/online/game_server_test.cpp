// The game's requests against the real reference server on 127.0.0.1, and with no server at all.

#include "online/game_server.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/core_fixture.h"
#include "engine/core/director.h"
#include "engine/io/http.h"
#include "online/server_address.h"
#include "server/server_process.h"
#include "store.h"

namespace reef::test {
namespace {

// Pumps answers on this (the game) thread until none is outstanding.
void drainHttp() {
    // The limit of 12 seconds keeps a request that never finishes from hanging the test. The
    // callers' checks then fail on the missing result.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(12);
    while (engine::Http::get().pending() > 0 && std::chrono::steady_clock::now() < until) {
        engine::Http::get().poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Runs on both ways out of the loop, whether nothing is pending or the time is up.
    engine::Http::get().poll();
}

// Once GameServer is installed, the requests made through StaticFunc go out over HTTP. The server
// address and the event listeners are shared by the whole process, so TearDown resets them for the
// next test.
class GameServerTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        GameServer::install();
    }
    void TearDown() override {
        ServerAddress::set(ServerAddress::kDefault);
        // A test's listener may hold a reference to a local variable that is gone by now, so it
        // must not hear another event.
        engine::Director::get().events().removeAll();
        CoreTest::TearDown();
    }
    // The admin tool, the server and the test's own Store all open this one file, which is how
    // they see each other's data.
    std::string db() const { return (dir_ / "server.db").string(); }
};

TEST_F(GameServerTest, TablesTimeAnnouncementAndBackupTravel) {
    const auto table = dir_ / "gailv.txt";
    // The stream is a temporary, so the file is written and closed before the admin tool reads it.
    // Its first figure, 10, should arrive as cFishGailv1[0][0].
    std::ofstream(table) << "10%20%-";
    ASSERT_EQ(testsupport::runAdmin(db(), {"set-table", "gailv", table.string(), "--force"}), 0);
    ASSERT_EQ(testsupport::runAdmin(db(), {"publish", "Welcome", "Double gold today"}), 0);
    testsupport::ServerProcess server(db());
    ASSERT_GT(server.port(), 0);
    ASSERT_TRUE(ServerAddress::set(server.base()));

    int opened = 0;
    engine::Director::get().events().addListener("HALLGONGGAO", [&](const std::string&) { ++opened; });
    // The ampersand would end the value early if the request did not escape it. The backup is
    // later looked up under the full number.
    engine::Settings::get().setString("DeviceNo", "dev&1");
    StaticFunc::load_gailv1();
    StaticFunc::getTime();
    StaticFunc::checkGG();
    StaticFunc::baidu_update();
    drainHttp();

    EXPECT_FLOAT_EQ(StaticFunc::cFishGailv1[0][0], 10.f);
    EXPECT_GT(StaticFunc::nowTime, 9999);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(engine::Settings::get().getString("gg_title"), "Welcome");
    reefserver::Store store(db());
    const auto backups = store.backups("dev&1");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_NE(backups[0].body.find("gamemoney="), std::string::npos);
}

TEST_F(GameServerTest, WithNoServerNothingChanges) {
    ASSERT_TRUE(ServerAddress::set("http://127.0.0.1:1"));
    StaticFunc::load_gailv1();
    StaticFunc::getBossPara();
    StaticFunc::getTime();
    StaticFunc::checkGG();
    StaticFunc::baidu_update();
    // Checked before any poll, while the requests are still outstanding.
    EXPECT_GT(engine::Http::get().pending(), 0);  // sent, not waited for
    drainHttp();
    // The two tables have different fallbacks: this one holds its built-in figures, the boss table
    // its default chance.
    EXPECT_EQ(StaticFunc::cFishGailv1, StaticFunc::kBuiltinGailv);
    EXPECT_FLOAT_EQ(StaticFunc::bossGalvT[0], StaticFunc::kDefaultBossChance);
    EXPECT_EQ(StaticFunc::nowTime, 0);
}

}  // namespace
}  // namespace reef::test
