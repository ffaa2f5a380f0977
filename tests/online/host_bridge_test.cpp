// The host's entry points: results and the device number reach the game thread, at the next frame
// when they come from another thread.

#include "online/host_bridge.h"

#include <thread>

#include "core/core_fixture.h"
#include "engine/core/director.h"

namespace reef::test {
namespace {

// Puts a recording host in place of the real one and listens for BUYRESULT, so calls going out
// land in calls and results coming in land in results. The host and the listener only point at
// these vectors, which the fixture owns, so TearDown drops both before the fixture is destroyed.
class RecordingHost : public Host {
  public:
    explicit RecordingHost(std::vector<int>* calls) : calls_(calls) {}
    void startLoginWithType(int code) override { calls_->push_back(code); }

  private:
    std::vector<int>* calls_;
};

class HostBridgeTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        HostBridge::setHost(std::make_unique<RecordingHost>(&calls));
        engine::Director::get().events().addListener("BUYRESULT",
                                                     [this](const std::string& p) { results.push_back(p); });
    }
    void TearDown() override {
        HostBridge::setHost(nullptr);
        engine::Director::get().events().removeAll();
        CoreTest::TearDown();
    }
    std::vector<int> calls;
    std::vector<std::string> results;
};

TEST_F(HostBridgeTest, PurchaseResultsCarryTheCode) {
    HostBridge::startLoginWithType(2);
    EXPECT_EQ(calls, std::vector<int>{2});
    // buySuccess() takes no code and reports item_index, here 2. buSuccess() passes on its
    // argument, and a failure is sent as -1. No tick is needed, as these calls come from the game
    // thread.
    StaticFunc::item_index = 2;
    HostBridge::buySuccess();
    HostBridge::buSuccess(3);
    HostBridge::buyFail();
    EXPECT_EQ(results, (std::vector<std::string>{"2", "3", "-1"}));
}

TEST_F(HostBridgeTest, CallsFromAnotherThreadWaitForTheNextFrame) {
    std::thread host([] {
        HostBridge::buSuccess(1);
        HostBridge::returnDeviceNo("");
        HostBridge::returnDeviceNo("dev-42");
    });
    // After the join the calls have surely been made, so empty results mean that they are waiting,
    // not that the thread is late.
    host.join();
    EXPECT_TRUE(results.empty());
    engine::Director::get().tick(1.0f / 60);
    EXPECT_EQ(results, std::vector<std::string>{"1"});
    EXPECT_EQ(engine::Settings::get().getString("DeviceNo"), "dev-42");
}

}  // namespace
}  // namespace reef::test
