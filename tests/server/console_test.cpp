// The console's pieces that a browser run cannot reach quickly: the login throttle and session
// expiry over time, escaping.
#include <gtest/gtest.h>

#include <string>

#include "console/html.h"
#include "console/sessions.h"

namespace {

using namespace reefserver;

TEST(ConsoleSessions, FailedLoginsLockTheAddressAndTheNameForTheWindowOnly) {
    Sessions s;
    const long long t0 = 1'800'000'000;
    for (int i = 0; i < Sessions::failuresAllowed; ++i) {
        EXPECT_EQ(s.loginWait("10.0.0.1", "alice", t0 + i), 0);
        s.noteFailedLogin("10.0.0.1", "alice", t0 + i);
    }
    EXPECT_GT(s.loginWait("10.0.0.1", "bob", t0 + 10), 0);    // the address is locked
    EXPECT_GT(s.loginWait("10.0.0.2", "alice", t0 + 10), 0);  // and so is the name, from anywhere
    EXPECT_EQ(s.loginWait("10.0.0.2", "bob", t0 + 10), 0);
    EXPECT_EQ(s.loginWait("10.0.0.1", "alice", t0 + Sessions::failureWindow), 0);
}

TEST(ConsoleSessions, ASessionEndsAtItsExpiryAndAtLogout) {
    Sessions s;
    const long long t0 = 1'800'000'000;
    const std::string a = s.open("alice", t0), b = s.open("alice", t0);
    EXPECT_NE(a, b);
    ASSERT_TRUE(s.find(a, t0 + 10));
    EXPECT_NE(s.find(a, t0)->csrf, s.find(b, t0)->csrf);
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

}  // namespace
