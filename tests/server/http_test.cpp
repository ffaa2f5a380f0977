#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "routes.h"
#include "store.h"
#include "server/server_process.h"
#include "server/temp_dir_test.h"

namespace {

using testsupport::runAdmin;
using testsupport::ServerProcess;

class ServerTest : public testsupport::TempDirTest {
protected:
    std::string file(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
};

httplib::Client client(const ServerProcess& s) {
    httplib::Client c("127.0.0.1", s.port());
    c.set_connection_timeout(5, 0);
    return c;
}

// With no HTTP answer the status is -1 and the body a marker text, so the test fails on a
// comparison instead of reading an empty result. The body goes out as given, so callers
// percent-encode it themselves.
std::string postForm(httplib::Client& c, const char* path, const std::string& body, int* status = nullptr) {
    auto r = c.Post(path, body, "application/x-www-form-urlencoded");
    if (status) *status = r ? r->status : -1;
    return r ? r->body : "<no answer>";
}

TEST_F(ServerTest, AnswersEveryPathInTheGameFormats) {
    // The fields it leaves out keep the built-in chances, which return 105 % in period 1.
    ASSERT_EQ(runAdmin(db(), {"set-table", "gailv", file("g.txt", "10%20%-\n")}), 2);
    ASSERT_EQ(runAdmin(db(), {"set-table", "gailv", file("g.txt", "10%20%-\n"), "--force"}), 0);
    ASSERT_EQ(runAdmin(db(), {"set-table", "boss", file("b.txt", "0.3%0.35%")}), 0);
    ASSERT_EQ(runAdmin(db(), {"publish", "Hello", "World"}), 0);
    ASSERT_EQ(runAdmin(db(), {"publish", "Bad-title", "x"}), 2);
    ServerProcess s(db());
    ASSERT_GT(s.port(), 0);
    auto c = client(s);

    auto gailv = c.Get("/wopa/jidi/v1.0.0/gailv.php");
    ASSERT_TRUE(gailv);
    EXPECT_EQ(gailv->body, "10%20%-");
    EXPECT_EQ(c.Get("/wopa/jidi/v1.0.0/boss_para.php")->body, "0.3%0.35%");
    EXPECT_EQ(c.Get("/wopa/jidi/v1.0.0/gonggao.php")->body, "Hello-World-1");
    const long long t = std::stoll(c.Get("/time.php")->body);
    EXPECT_NEAR(static_cast<double>(t), static_cast<double>(std::time(nullptr)), 5.0);
}

TEST_F(ServerTest, RedeemsACodeOnceAndRefusesItThen) {
    ASSERT_EQ(runAdmin(db(), {"create-code", "A&B=1", "150000", "1", "7"}), 0);
    ServerProcess s(db());
    auto c = client(s);
    // Decodes to A&B=1, the code created above: %26 is "&" and %3D is "=".
    const std::string body = "code=" + std::string("A%26B%3D1");
    EXPECT_EQ(postForm(c, "/google/v1/gift.php", body), "150000");
    EXPECT_EQ(postForm(c, "/google/v1/gift_hand.php", body), "ok");
    // The first redeem spent the only use, and the gift_hand call in between does not give it
    // back.
    EXPECT_EQ(postForm(c, "/google/v1/gift.php", body), "error");
    // The raw form splits at "&": that is another code, and it does not exist.
    EXPECT_EQ(postForm(c, "/google/v1/gift.php", "code=A&B=1"), "error");
}

TEST_F(ServerTest, StoresBackupsWithHistory) {
    ServerProcess s(db());
    auto c = client(s);
    for (int coins : {2000, 1500}) {
        EXPECT_EQ(postForm(c, "/wopa/jidi/v1.0.0/update_acount.php",
                           "userid=7588&gamemoney=" + std::to_string(coins) + "&gamezuanshi=20&isvip=0"),
                  "ok");
    }
    int status = 0;
    // Without a userid the request is refused and must leave no row, which the final count
    // confirms.
    postForm(c, "/wopa/jidi/v1.0.0/update_acount.php", "gamemoney=1", &status);
    EXPECT_EQ(status, 400);
    // Many clients at once lose nothing.
    std::vector<std::thread> clients;
    for (int i = 0; i < 8; ++i)
        clients.emplace_back([&s, i] {
            auto ci = client(s);
            for (int k = 0; k < 10; ++k)
                postForm(ci, "/wopa/jidi/v1.0.0/update_acount.php",
                         "userid=u" + std::to_string(i) + "&gamemoney=" + std::to_string(k));
        });
    for (auto& t : clients) t.join();

    reefserver::Store store(db());
    const auto history = store.backups("7588");
    ASSERT_EQ(history.size(), 2u);
    // The 2000-coin backup was sent first, so history runs from oldest to newest.
    EXPECT_NE(history[0].body.find("gamemoney=2000"), std::string::npos);
    // 2 backups for user 7588 plus 8 threads × 10 make 82. The threads ignore their answers, so
    // this count is what would expose a lost write.
    EXPECT_EQ(store.backupCount(), 82);
}

TEST_F(ServerTest, MalformedAndOversizedRequestsGetClearRefusals) {
    ServerProcess s(db());
    auto c = client(s);
    int status = 0;
    postForm(c, "/google/v1/gift.php", "nocode", &status);
    EXPECT_EQ(status, 400);
    postForm(c, "/google/v1/gift.php", "code=" + std::string(81, 'x'), &status);
    EXPECT_EQ(status, 400);
    postForm(c, "/google/v1/gift.php", "code=" + std::string(200 * 1024, 'x'), &status);
    EXPECT_EQ(status, 413);
    EXPECT_EQ(c.Get("/wopa/jidi/v1.0.0/gailv.php")->status, 404);  // no table set: the game keeps its own
    EXPECT_EQ(c.Get("/wopa/jidi/v1.0.0/gonggao.php")->status, 404);
    // Still serving after all that, and the store answers.
    EXPECT_EQ(c.Get("/time.php")->status, 200);
    EXPECT_EQ(c.Get("/health")->status, 200);
}

TEST(FormField, DecodesFieldsAndFindsOnlyWholeNames) {
    std::string v;
    EXPECT_TRUE(reefserver::formField("a=1&code=x%26y%3D2+z", "code", &v));
    EXPECT_EQ(v, "x&y=2 z");
    EXPECT_FALSE(reefserver::formField("xcode=1", "code", &v));
    // Broken escapes pass through unchanged: "zz" is not hexadecimal and "%4" ends a digit short.
    EXPECT_TRUE(reefserver::formField("code=%zz%4", "code", &v));
    EXPECT_EQ(v, "%zz%4");
}

TEST_F(ServerTest, RetentionRunsByHandAndWhileServing) {
    const long long now = std::time(nullptr), day = 86400;
    {
        reefserver::Store store(db());
        for (int k = 0; k < 5; ++k) store.addBackup("old", "userid=old&k=" + std::to_string(k), now - 200 * day + k);
        for (int k = 0; k < 3; ++k) store.addBackup("mid", "userid=mid&k=" + std::to_string(k), now - 30 * day + k);
    }
    std::string out;
    ASSERT_EQ(runAdmin(db(), {"prune"}, &out), 0);
    EXPECT_EQ(out, "pruned 6 backups\n");  // each keeps one: the latest, and the day's last
    EXPECT_EQ(reefserver::Store(db()).backups("old").back().body, "userid=old&k=4");
    {
        reefserver::Store store(db());
        for (int k = 0; k < 4; ++k) store.addBackup("mid", "userid=mid&again=" + std::to_string(k), now - 20 * day + k);
    }
    ServerProcess s(db(), {"--prune-seconds", "1"});
    ASSERT_GT(s.port(), 0);
    auto c = client(s);
    for (int i = 0; i < 40 && reefserver::Store(db()).backupCount() > 3; ++i) {
        EXPECT_EQ(c.Get("/time.php")->status, 200);  // serving meanwhile
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(reefserver::Store(db()).backupCount(), 3);
}

TEST(AdminCli, RejectsBadCommandsWithStatus2) {
    const auto db = (std::filesystem::temp_directory_path() / ("reefadmin-" + std::to_string(::getpid()) + ".db")).string();
    // The third argument is the number of uses, and a code with 0 uses is refused.
    EXPECT_EQ(runAdmin(db, {"create-code", "X", "5", "0", "1"}), 2);
    EXPECT_EQ(runAdmin(db, {"frobnicate"}), 2);
    EXPECT_EQ(runAdmin(db, {"list-backups"}), 0);
    std::filesystem::remove(db);
}

}  // namespace
