// The game paths answered in-process, with clients at many addresses: the allowances that a test
// on loopback alone could not tell apart.
#include "routes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "server/temp_dir_test.h"
#include "database.h"
#include "store.h"

namespace {

using reefserver::Allowances;
using reefserver::GameRoutes;
using reefserver::HttpRequest;
using reefserver::Store;

class RoutesTest : public testsupport::TempDirTest {
protected:
    static HttpRequest post(const std::string& path, const std::string& body, const std::string& addr) {
        HttpRequest r;
        r.method = "POST";
        r.path = path;
        r.body = body;
        r.remoteAddr = addr;
        return r;
    }
    static int guess(GameRoutes& routes, const std::string& code, const std::string& addr, const std::string& user = "") {
        const std::string body = "code=" + code + (user.empty() ? "" : "&userid=" + user);
        return routes(post("/google/v1/gift.php", body, addr)).status;
    }
    long long now = 6000;
    Allowances small() const {
        Allowances a;
        a.wrongGuessesPerUser = 3;
        a.wrongGuessesPerAddress = 6;
        a.wrongGuessesServerWide = 20;
        a.backupsPerUser = 4;
        a.backupsPerAddress = 6;
        return a;
    }
};

TEST_F(RoutesTest, GuessesSpreadOverAddressesMeetTheServerWideBudget) {
    Store store(db());
    store.createCode("REAL", 9, 50, 100'000);
    GameRoutes routes(store, [this] { return now; }, small());
    int answered = 0;
    for (int k = 0; k < 5; ++k)
        for (int a = 0; a < 20; ++a)
            if (guess(routes, "W" + std::to_string(k * 100 + a), "10.0.0." + std::to_string(a)) == 200) ++answered;
    EXPECT_EQ(answered, 20);  // the budget, not 20 addresses × their allowance
    // Past it even the right code waits, from a fresh address; the next minute it pays.
    EXPECT_EQ(guess(routes, "REAL", "10.9.9.9"), 429);
    now += 120;  // the window has slid past every guess
    const auto r = routes(post("/google/v1/gift.php", "code=REAL", "10.9.9.9"));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "9");
}

TEST_F(RoutesTest, OnePlayersWrongGuessesDoNotLockOutAnotherOnTheSameAddress) {
    Store store(db());
    store.createCode("REAL", 9, 50, 100'000);
    GameRoutes routes(store, [this] { return now; }, small());
    const std::string shared = "192.0.2.7";
    for (int k = 0; k < 3; ++k) EXPECT_EQ(guess(routes, "bad" + std::to_string(k), shared, "alice"), 200);
    EXPECT_EQ(guess(routes, "REAL", shared, "alice"), 429);  // alice is throttled
    EXPECT_EQ(guess(routes, "REAL", shared, "bob"), 200);    // bob, behind the same address, is not
    // The address has its larger allowance: 6 wrong guesses in all, whoever sends them.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(guess(routes, "nope" + std::to_string(k), shared, "carol" + std::to_string(k)), 200);
    EXPECT_EQ(guess(routes, "REAL", shared, "dave"), 429);
    EXPECT_EQ(guess(routes, "REAL", "192.0.2.8", "dave"), 200);
}

TEST_F(RoutesTest, BackupsPastTheirAllowanceGet429) {
    Store store(db());
    GameRoutes routes(store, [this] { return now; }, small());
    auto backup = [&](const std::string& user, const std::string& addr) {
        return routes(post("/wopa/jidi/v1.0.0/update_acount.php", "userid=" + user + "&gamemoney=1", addr)).status;
    };
    for (int k = 0; k < 4; ++k) EXPECT_EQ(backup("u1", "198.51.100.1"), 200);
    EXPECT_EQ(backup("u1", "198.51.100.2"), 429);  // the user's allowance, from any address
    EXPECT_EQ(backup("u2", "198.51.100.1"), 200);
    EXPECT_EQ(backup("u3", "198.51.100.1"), 200);
    EXPECT_EQ(backup("u4", "198.51.100.1"), 429);  // the address's allowance, for any user
    EXPECT_EQ(store.backupCount(), 6);
    now += 120;
    EXPECT_EQ(backup("u1", "198.51.100.1"), 200);
}

TEST_F(RoutesTest, TheWindowSlidesSoABurstAcrossAMinuteBoundaryMeetsOneAllowance) {
    Store store(db());
    GameRoutes routes(store, [this] { return now; }, small());
    now = 6059;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(guess(routes, "late" + std::to_string(k), "10.0.0.1", "alice"), 200);
    now = 6061;  // a new fixed window, but the same minute for alice
    EXPECT_EQ(guess(routes, "early", "10.0.0.1", "alice"), 429);
    now = 6125;
    EXPECT_EQ(guess(routes, "later", "10.0.0.1", "alice"), 200);
}

TEST_F(RoutesTest, ThrottledGuessesAreCountedNotStoredOrLoggedOneByOne) {
    Store store(db());
    GameRoutes routes(store, [this] { return now; }, small());
    testing::internal::CaptureStdout();
    for (int k = 0; k < 200; ++k) guess(routes, "a" + std::to_string(k), "10.1.1.1");
    for (int k = 0; k < 50; ++k) guess(routes, "b" + std::to_string(k), "10.1.1.2");
    routes.flushRefusals(now + 59);  // the minute is not over: nothing yet
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("throttled"), std::string::npos);
    testing::internal::CaptureStdout();
    now += 60;
    EXPECT_EQ(guess(routes, "c", "10.1.1.3"), 200);
    routes.flushRefusals(now);
    const std::string log = testing::internal::GetCapturedStdout();
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = log.find("throttled", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 2u) << log;
    EXPECT_NE(log.find("throttled 194 gift code guesses from 10.1.1.1 in the minute from 1970-01-01 01:40 UTC"),
              std::string::npos);
    EXPECT_NE(log.find("throttled 44 gift code guesses from 10.1.1.2"), std::string::npos);
    // Only the guesses that were answered are in the redeem log; the throttled ones are a count.
    EXPECT_EQ(reefserver::openDatabase(db(), 1)->session()->run("SELECT COUNT(*) FROM redeem_log").integer(0, 0), 13);
    EXPECT_EQ(store.activity(now, 1)[0].throttled, 194 + 44);
}

}  // namespace
