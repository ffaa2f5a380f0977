// The console's pieces that a browser run cannot reach quickly: the login throttle under tries
// sent at once, session expiry over time, the cap on password checks and the memory it bounds,
// escaping.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "console/html.h"
#include "console/password.h"
#include "console/sessions.h"
#include "server/server_process.h"
#include "server/temp_dir_test.h"
#include "store.h"

namespace {

using namespace reefserver;

constexpr long long t0 = 1'800'000'000;

TEST(ConsoleSessions, TriesSentAtOnceAreCountedBeforeAnyIsChecked) {
    Sessions s;
    std::atomic<int> let{0};
    std::vector<std::thread> tries;
    for (int i = 0; i < 40; ++i)
        tries.emplace_back([&] {
            if (s.startLogin("10.0.0.1", "alice", "", t0) == 0) ++let;
        });
    for (auto& t : tries) t.join();
    EXPECT_EQ(let, Sessions::failuresAllowed);
    // The address and the name are both locked, for the window only.
    EXPECT_GT(s.startLogin("10.0.0.1", "bob", "", t0 + 10), 0);
    EXPECT_GT(s.startLogin("10.0.0.2", "alice", "", t0 + 10), 0);
    EXPECT_EQ(s.startLogin("10.0.0.2", "bob", "", t0 + 10), 0);
    EXPECT_EQ(s.startLogin("10.0.0.1", "alice", "", t0 + Sessions::failureWindow), 0);
}

TEST(ConsoleSessions, ARightPasswordGivesItsTryBack) {
    Sessions s;
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(s.startLogin("10.0.0.1", "alice", "", t0 + i), 0) << i;
        s.giveBackLogin("10.0.0.1", "alice", "", t0 + i);
    }
    for (int i = 0; i < Sessions::failuresAllowed; ++i)
        EXPECT_EQ(s.startLogin("10.0.0.1", "alice", "", t0 + 30), 0);
    EXPECT_GT(s.startLogin("10.0.0.1", "alice", "", t0 + 30), 0);
}

TEST(ConsoleSessions, ANameLockedByOthersStaysOpenToABrowserThatLoggedInBefore) {
    Sessions s;
    const std::string owner = s.rememberDevice("alice", "", t0),
                      other = s.rememberDevice("bob", "", t0);
    EXPECT_EQ(s.rememberDevice("alice", owner, t0), owner);  // a known browser keeps its token
    EXPECT_NE(s.rememberDevice("alice", other, t0), other);  // not one given to another name
    // Someone else fails at "alice" from the owner's own address (a shared tunnel), over and over.
    for (int window = 0; window < 3; ++window)
        for (int i = 0; i < 10; ++i)
            s.startLogin("127.0.0.1", "alice", "", t0 + window * Sessions::failureWindow + i);
    const long long now = t0 + 2 * Sessions::failureWindow + 20;
    EXPECT_GT(s.startLogin("127.0.0.1", "alice", "", now), 0);
    EXPECT_GT(s.startLogin("127.0.0.1", "alice", other, now), 0);     // known, but as another name
    EXPECT_GT(s.startLogin("127.0.0.1", "alice", "forged", now), 0);  // not a token we gave out
    EXPECT_EQ(s.startLogin("127.0.0.1", "alice", owner, now), 0);     // the owner's browser gets in
    // It has an allowance of its own, not an unlimited one.
    for (int i = 1; i < Sessions::failuresAllowed; ++i)
        EXPECT_EQ(s.startLogin("127.0.0.1", "alice", owner, now), 0);
    EXPECT_GT(s.startLogin("127.0.0.1", "alice", owner, now), 0);
    // A month on the browser is forgotten and shares the name's lock again.
    const long long later = t0 + Sessions::deviceLifetime + 1;
    for (int i = 0; i < 10; ++i) s.startLogin("127.0.0.1", "alice", "", later);
    EXPECT_GT(s.startLogin("127.0.0.1", "alice", owner, later), 0);
}

TEST(ConsoleSessions, OnlyAFewPasswordChecksRunAtOnce) {
    Sessions s;
    std::atomic<int> running{0}, most{0}, done{0};
    std::vector<std::thread> checks;
    for (int i = 0; i < 12; ++i)
        checks.emplace_back([&] {
            ASSERT_TRUE(s.takeCheck(10'000));
            const int now = ++running;
            for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            --running;
            s.giveCheck();
            ++done;
        });
    for (auto& t : checks) t.join();
    EXPECT_EQ(done, 12);
    EXPECT_EQ(most, Sessions::checksAtOnce);
    for (int i = 0; i < Sessions::checksAtOnce; ++i) ASSERT_TRUE(s.takeCheck(0));
    EXPECT_FALSE(s.takeCheck(20));  // full: the next one is turned away after its wait
}

TEST(ConsoleSessions, ASessionEndsAtItsExpiryAndAtLogout) {
    Sessions s;
    const std::string a = s.open("alice", "h", t0), b = s.open("alice", "h", t0);
    EXPECT_NE(a, b);
    ASSERT_TRUE(s.find(a, t0 + 10));
    EXPECT_NE(s.find(a, t0)->csrf, s.find(b, t0)->csrf);
    EXPECT_EQ(s.find(a, t0)->passwordHash, "h");
    EXPECT_FALSE(s.find(a, t0 + Sessions::lifetime));
    s.close(b);
    EXPECT_FALSE(s.find(b, t0 + 1));
    EXPECT_FALSE(s.find("", t0));
}

TEST(ConsoleHtml, EscapesEveryCharacterThatCouldOpenMarkup) {
    EXPECT_EQ(html::escape("<a href=\"x\" title='y'>&amp;</a>"),
              "&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;amp;&lt;/a&gt;");
    EXPECT_EQ(html::grouped(-1234567), "-1,234,567");
    EXPECT_EQ(html::grouped(999), "999");
}

long long peakKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6);
    return -1;
}

class ConsoleLogins : public testsupport::TempDirTest {};

// Forty wrong logins sent at once: five are checked, the rest are turned away before the costly
// check, and the server's peak memory grows by at most a few checks' worth.
TEST_F(ConsoleLogins, ABurstOfWrongLoginsGetsFiveChecksAndLittleMemory) {
    {
        Store store(db());
        store.setOperatorHash("alice", hashPassword("correct horse battery"));
    }
    // Freed memory goes back at once, so the peak shows how many checks ran together.
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    ::setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "quarantine_size_mb=0").c_str(),
             1);
    testsupport::ServerProcess server(db(), {"--admin-listen", "127.0.0.1:0"});
    ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
    ASSERT_GT(server.consolePort(), 0);
    const long long before = peakKb(server.pid());

    std::atomic<int> checked{0}, locked{0}, busy{0}, other{0};
    std::vector<std::thread> tries;
    for (int i = 0; i < 40; ++i)
        tries.emplace_back([&] {
            // Forty connections at once overflow the listener's short backlog: a request the
            // server never received is sent again (it was not counted either).
            int status = 0;
            std::string failure;
            for (int attempt = 0; attempt < 3 && status == 0; ++attempt) {
                httplib::Client c("127.0.0.1", server.consolePort());
                c.set_read_timeout(30, 0);
                auto form = c.Get("/login");
                if (!form) continue;
                const std::string set = form->get_header_value("Set-Cookie");
                const std::string token =
                    set.substr(set.find('=') + 1, set.find(';') - set.find('=') - 1);
                auto r = c.Post("/login", {{"Cookie", "rs_console_login=" + token}},
                                "csrf=" + token + "&name=alice&password=not+the+password",
                                "application/x-www-form-urlencoded");
                if (r)
                    status = r->status;
                else
                    failure = httplib::to_string(r.error());
            }
            if (status == 401) {
                ++checked;
            } else if (status == 429) {
                ++locked;
            } else if (status == 503) {  // no check came free in time: a slow machine
                ++busy;
            } else {
                ++other;
                std::printf("unexpected answer: %d %s\n", status, failure.c_str());
            }
        });
    for (auto& t : tries) t.join();
    const long long after = peakKb(server.pid());
    // A try turned away as busy was counted too; the others were all refused before any check.
    EXPECT_EQ(checked + busy, Sessions::failuresAllowed);
    EXPECT_GT(checked, 0);
    EXPECT_EQ(locked, 40 - Sessions::failuresAllowed);
    EXPECT_EQ(other, 0);
    ASSERT_GT(before, 0);
    // Each check takes 64 MiB: five at once would be 320 MiB.
    EXPECT_LT(after - before, 250 * 1024);
    std::printf(
        "[ figures ] %d checked, %d busy; peak memory %lld MB before the burst, %lld MB after\n",
        checked.load(), busy.load(), before / 1024, after / 1024);
}

}  // namespace
