// The redeem panel against a loopback game server: the promotional code, the code sent, and
// each kind of answer credited by the shop's rules.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/io/http.h"
#include "engine/ui/edit_box.h"
#include "online/server_address.h"
#include "shop/loading.h"
#include "shop/promo_code.h"
#include "shop/right_dhm.h"
#include "shop_fixture.h"

namespace reef::test {
namespace {

using namespace std::chrono_literals;

// Answers "/google/v1/gift.php" with a set body (or status) and records every request.
class GiftServer {
  public:
    // Copied out of the library's request, which does not outlast the handler call.
    struct Request {
        std::string path, body, contentType;
    };

    GiftServer() {
        // With one request per connection, no worker sits waiting on an idle connection, which
        // could delay stop() in the destructor.
        server_.set_keep_alive_max_count(1);
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on the server's own threads while the tests call answer() and
            // requests() from theirs. The lock covers the answer, the status and the request list.
            std::lock_guard lock(mutex_);
            requests_.push_back({req.path, req.body, req.get_header_value("Content-Type")});
            res.status = status_;
            // Only the gift address gives the set answer; the acknowledgement address says "ok".
            // The status set by a test applies to both.
            res.set_content(req.path == "/google/v1/gift.php" ? answer_ : "ok", "text/plain");
        };
        server_.Post("/google/v1/gift.php", handler);
        server_.Post("/google/v1/gift_hand.php", handler);
        // The system picks a free port. Binding before the thread starts means the port is known
        // by the time base() is called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Listening blocks until stop(), so it gets a thread of its own. The constructor then
        // waits until the server runs, so a test's first request finds it ready.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~GiftServer() {
        // Must come before the join: the thread returns from listening only once the server is
        // stopped.
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void answer(std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(body);
        status_ = status;
    }
    std::vector<Request> requests() {
        // The caller gets a copy, which it can read without the lock while the server goes on
        // recording.
        std::lock_guard lock(mutex_);
        return requests_;
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Request> requests_;
    // A test that sets no answer gets a refusal.
    std::string answer_ = "error";
    int status_ = 200;
};

class RedeemTest : public ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        // The server is a member, so it is already listening when SetUp runs. A failed set ends
        // the test here, before any code could go to another address.
        ASSERT_TRUE(ServerAddress::set(server.base()));
    }
    void TearDown() override {
        // The address and the promotional code outlive the test, so the defaults are put back for
        // the next one.
        ServerAddress::set(ServerAddress::kDefault);
        PromoCode::set(PromoCode::kDefault);
        ShopTest::TearDown();
    }
    RightDHM& open(int kind) {
        auto panel = RightDHM::create(kind);
        EXPECT_NE(panel, nullptr);
        // Copied before the panel is moved into the scene, so tests can question it after it has
        // closed.
        held = panel;
        scene->addChild(std::move(panel), 1000);
        ticks(1);
        return *held;
    }
    // Types the code and presses OK, then lets the exchange finish.
    void redeem(const std::string& code) {
        held->editBox()->setText(code);
        held->duihuan();
        settle();
    }
    // Runs frames until no request is outstanding.
    static void settle() {
        auto& http = engine::Http::get();
        // A limit in real time, so a request that never finishes leads to failed checks instead of
        // a hang.
        const auto until = std::chrono::steady_clock::now() + 12s;
        // The acknowledgement is sent while the first answer is being handled, so it counts as
        // pending too and the loop waits for both exchanges.
        while (http.pending() > 0 && std::chrono::steady_clock::now() < until) {
            http.poll();
            ticks(1);
            std::this_thread::sleep_for(2ms);
        }
        http.poll();
        ticks(1);
    }
    bool isOpen() const { return held->parent() != nullptr; }
    std::vector<std::string> paths() {
        std::vector<std::string> out;
        for (const auto& r : server.requests()) out.push_back(r.path);
        return out;
    }

    GiftServer server;
    engine::Ptr<RightDHM> held;
};

TEST_F(RedeemTest, PromotionalCodePaysOnceLocallyThenGoesToTheServer) {
    const int coins = file("gameMoney.txt");
    open(2);
    redeem("135724");
    EXPECT_TRUE(server.requests().empty());
    // This flag marks the promotional code as used, which is why the second try below goes to the
    // server.
    EXPECT_EQ(setting("guanzhuflag"), 1);
    EXPECT_EQ(file("gameMoney.txt"), coins + 2000) << "to the file, whatever the kind";
    // The fishing scene shows the record's figure at once (a change of 0 refreshes it).
    EXPECT_EQ(events, (std::vector<Event>{{"HALLMONEY", ""}, {"REFRASHCOIN", "0"}}));
    EXPECT_EQ(notices(*scene), std::vector<std::string>{sentence("duihuan_success", 2000)});
    // One frame more than a second at 60 frames a second.
    ticks(61);
    EXPECT_FALSE(isOpen()) << "closes after a second";

    server.answer("error");
    open(1);
    // The flag is kept outside the panel, so a newly opened one also treats the code as an
    // ordinary one.
    redeem("135724");
    EXPECT_EQ(paths(), std::vector<std::string>{"/google/v1/gift.php"});
    EXPECT_EQ(file("gameMoney.txt"), coins + 2000);
}

TEST_F(RedeemTest, PromotionalCodeIsASetting) {
    PromoCode::set("SPRING");
    open(1);
    redeem("135724");
    // Once the setting changes, the former code has no special meaning and the server is asked.
    EXPECT_EQ(server.requests().size(), 1u);
    redeem("SPRING");
    EXPECT_EQ(setting("guanzhuflag"), 1);
}

TEST_F(RedeemTest, CodeIsSentFormEncodedAndCutToEightyCharacters) {
    open(1);
    redeem(std::string(120, 'a'));
    redeem("x&vip=1 é");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, "code=" + std::string(80, 'a'));
    EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
    // Without the escapes the server would read a second field, vip=1, after code=x. The é becomes
    // its two UTF-8 bytes, C3 and A9.
    EXPECT_EQ(requests[1].body, "code=x%26vip%3D1%20%C3%A9");
    // Characters, not bytes: a multi-byte character is never split.
    EXPECT_EQ(RightDHM::codeOf(std::string(79, 'a') + "éé"), std::string(79, 'a') + "é");
}

TEST_F(RedeemTest, CoinsInTheFishingSceneGoToTheRecordAndTheCodeIsAcknowledged) {
    server.answer("150000");
    const int coins = file("gameMoney.txt");
    open(2);
    redeem("GIFT");
    // On the record in one entry; the scene is told to show the record's figure.
    EXPECT_EQ(events, (std::vector<Event>{{"HALLMONEY", ""}, {"REFRASHCOIN", "0"}}));
    EXPECT_EQ(file("gameMoney.txt"), coins + 150000);
    EXPECT_EQ(paths(),
              (std::vector<std::string>{"/google/v1/gift.php", "/google/v1/gift_hand.php"}));
    EXPECT_EQ(server.requests()[1].body, "code=GIFT");
    EXPECT_EQ(notices(*scene), std::vector<std::string>{sentence("duihuan_success", 150000)});
    EXPECT_TRUE(isOpen());
    ticks(61);
    EXPECT_FALSE(isOpen());
}

// One answer each: what is credited and said.
struct AnswerCase {
    // In the cases below "2" is a coin item, "3" diamonds and "4" the VIP pack, while a figure
    // such as 7500 is itself the number of coins.
    const char* answer;
    // With 1 the gain is written to the save files; with 2 it goes to the fishing scene as events.
    int kind;
    bool vip;  // the player owns the VIP pack
    std::vector<std::pair<std::string, std::string>> events;
    // The gains are changes in the files, so they are 0 where an event carries the amount. spend
    // is the expected content of totalbuy.txt.
    int coinGain, diamondGain, spend;
    const char* message;
    int messageNumber;
};

// GoogleTest finds this through the argument's namespace and uses it to name a failing case;
// otherwise it would print raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << "answer " << c.answer << " kind " << c.kind << (c.vip ? " vip" : "");
}

// Adds GetParam() to the fixture here, so RedeemTest itself can still serve the plain tests.
class RedeemAnswerTest : public RedeemTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RedeemAnswerTest, AnswerIsCreditedByTheShopsRules) {
    const AnswerCase& c = GetParam();
    setSetting("player_vip", c.vip ? 1 : 0);
    // Set to a known value so that the check further down can show it was left alone.
    setFile("first_time.txt", 1);
    server.answer(c.answer);
    const int coins = file("gameMoney.txt"), diamonds = file("nengLiang.txt");
    open(c.kind);
    redeem("CODE");
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(file("gameMoney.txt") - coins, c.coinGain);
    EXPECT_EQ(file("nengLiang.txt") - diamonds, c.diamondGain);
    EXPECT_EQ(file("totalbuy.txt"), c.spend);
    // Only a credited item or pack recomputes the level.
    EXPECT_EQ(file("vipLevel.txt"), c.spend > 0 ? StaticFunc::getVipLevel(c.spend) : 0);
    EXPECT_EQ(notices(*scene), std::vector<std::string>{sentence(c.message, c.messageNumber)});
    EXPECT_EQ(held->getChildByTag(Loading::kTag), nullptr);
    // Acknowledged and closed, however much was credited; no analytics, novice help untouched.
    EXPECT_EQ(paths().size(), 2u);
    EXPECT_EQ(file("first_time.txt"), 1);
    EXPECT_TRUE(analytics("payment").empty());
    ticks(61);
    EXPECT_FALSE(isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RedeemAnswerTest,
    ::testing::Values(
        AnswerCase{"2", 1, true, {{"HALLMONEY", ""}}, 390000, 0, 20, "shop_success", 390000},
        AnswerCase{"2", 1, false, {{"HALLMONEY", ""}}, 300000, 0, 20, "shop_success", 300000},
        AnswerCase{"3",
                   2,
                   false,
                   {{"HALLMONEY", ""}, {"NENGLIANG_SHOW", "100"}},
                   0,
                   100,
                   10,
                   "shop_success1",
                   100},
        AnswerCase{"3", 1, true, {{"HALLZUANSHI", ""}}, 0, 130, 10, "shop_success1", 130},
        // The pack is redeemed only by a player without it.
        AnswerCase{"4", 1, true, {}, 0, 0, 0, "duihuan_tishi1", 0},
        AnswerCase{
            "4",
            2,
            false,
            {{"HALLMONEY", ""}, {"REFRASHCOIN", "0"}, {"UNLOCKJINENG", ""}, {"SCENE_VIP", ""}},
            250000,
            0,
            100,
            "shop_success",
            250000},
        AnswerCase{"4",
                   1,
                   false,
                   {{"HALLMONEY", ""}, {"HALLVIP", ""}},
                   250000,
                   0,
                   100,
                   "shop_success",
                   250000},
        AnswerCase{"7500", 1, false, {{"HALLMONEY", ""}}, 7500, 0, 0, "duihuan_success", 7500}));

TEST_F(RedeemTest, RefusalsCreditNothingAndKeepThePanelOpen) {
    struct Refusal {
        const char* body;
        int status;
    };
    open(1);
    // Three kinds of refusal: a word, a negative number, and a good amount that arrives with a
    // failure status.
    for (const Refusal& r : {Refusal{"error", 200}, Refusal{"-3", 200}, Refusal{"5000", 500}}) {
        SCOPED_TRACE(r.body);
        server.answer(r.body, r.status);
        redeem("CODE");
        EXPECT_EQ(held->getChildByTag(Loading::kTag), nullptr);
        EXPECT_EQ(notices(*scene).back(), sentence("duihuan_tishi0", 0));
        // Gives the notice time to go before the next round.
        ticks(150);
    }
    EXPECT_EQ(paths(), std::vector<std::string>(3, "/google/v1/gift.php"))
        << "nothing acknowledged";
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(file("totalbuy.txt"), 0);
    EXPECT_TRUE(isOpen());
}

TEST_F(RedeemTest, NoAnswerAndAnEmptyCode) {
    // Short limits, in milliseconds, so a failed exchange ends well within the 12 s that settle()
    // allows.
    engine::Http::get().setTimeouts(500, 1000);
    ASSERT_TRUE(ServerAddress::set("http://127.0.0.1:1"));
    open(1);
    redeem("CODE");
    EXPECT_EQ(held->getChildByTag(Loading::kTag), nullptr);
    EXPECT_EQ(notices(*held), std::vector<std::string>{sentence("duihuan_tishi0", 0)});
    // The first notice has to be gone, because the check after the empty code expects exactly one.
    ticks(150);
    redeem("");
    EXPECT_EQ(notices(*held), std::vector<std::string>{sentence("duihuan_tishi", 0)});
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(isOpen());
    // The HTTP client is shared, so later tests would otherwise inherit the short limits.
    engine::Http::get().setTimeouts(engine::Http::kConnectTimeoutMs, engine::Http::kTotalTimeoutMs);
}

TEST_F(RedeemTest, AnswerAfterThePanelClosedIsCreditedAndSaidOnTheScreenUp) {
    // The server spends the code's use when it answers: closing the panel must not lose it.
    struct Late {
        const char* answer;
        int kind;
        int coinGain, diamondGain;
        const char* message;
        int number;
    };
    for (const Late& c : {Late{"9000", 2, 9000, 0, "duihuan_success", 9000},
                          Late{"3", 1, 0, 100, "shop_success1", 100}}) {
        SCOPED_TRACE(c.answer);
        server.answer(c.answer);
        const int coins = file("gameMoney.txt"), diamonds = file("nengLiang.txt");
        const auto before = server.requests().size();
        open(c.kind);
        held->editBox()->setText("CODE");
        held->duihuan();
        held->exit();
        events.clear();
        settle();
        EXPECT_EQ(file("gameMoney.txt") - coins, c.coinGain);
        EXPECT_EQ(file("nengLiang.txt") - diamonds, c.diamondGain);
        EXPECT_EQ(server.requests().size() - before, 2u) << "credited, so acknowledged";
        EXPECT_EQ(notices(*scene).back(), sentence(c.message, c.number));
        // Every screen that may be up shows the record's figures.
        for (const char* event : {"HALLMONEY", "REFRASHCOIN", "REFRASHSGJCOIN"})
            EXPECT_NE(std::find_if(events.begin(), events.end(),
                                   [&](const Event& e) { return e.first == event; }),
                      events.end())
                << event;
    }
    EXPECT_EQ(RightDHM::create(3), nullptr);
}

}  // namespace
}  // namespace reef::test
