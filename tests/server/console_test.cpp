// The console's pieces that a browser run cannot reach quickly: the table rating's refusals, the
// login throttle and session expiry over time, escaping.
#include <gtest/gtest.h>

#include <string>

#include "console/html.h"
#include "console/sessions.h"
#include "console/table_rating.h"

namespace {

using namespace reefserver;

std::string flatTable(const std::string& chance, const std::string& tail = "25%50%20%50%15%50%10%50%60%0%0%-") {
    std::string t;
    for (int i = 0; i < 78; ++i) t += chance + "%";
    return t + tail;
}

TEST(TableRating, PaysChanceTimesMultiplierAndWeighsThePeriodsByTheirThresholds) {
    std::string error;
    const auto r = rateTable(flatTable("10"), &error);
    ASSERT_TRUE(r) << error;
    EXPECT_DOUBLE_EQ(r->perType[0][0], 0.2);            // 10 % of 2 coins
    EXPECT_DOUBLE_EQ(r->perType[2][24], 15.0);          // 10 % of 150
    EXPECT_NEAR(r->perType[1][25], 49.95, 1e-9);        // the room boss, 300 to 699
    ASSERT_EQ(r->rooms.size(), 4u);
    EXPECT_DOUBLE_EQ(r->rooms[0].periodShare[0], 0.25);  // p < 25
    EXPECT_DOUBLE_EQ(r->rooms[0].periodShare[1], 0.25);  // 25 <= p < 50
    EXPECT_DOUBLE_EQ(r->rooms[0].periodShare[2], 0.5);
    EXPECT_NEAR(r->rooms[2].weighted, r->perPeriod[0], 1e-12);  // every period rates the same here
}

TEST(TableRating, RefusesEveryMalformedTable) {
    const std::string cases[] = {
        "",                                               // nothing
        flatTable("10").substr(0, flatTable("10").size() - 1),  // no closing '-'
        flatTable("10", "25%50%20%50%15%50%10%50%60%0%-"),      // a field short
        flatTable("10") + "x",                            // text after the end
        flatTable("abc"),                                 // not a number
        flatTable("101"),                                 // a chance above 100
        flatTable("-1"),                                  // a negative chance: its "-" ends the answer
        flatTable("10", "25%50%20%50%15%50%10%50%0%0%0%-"),  // a period of 0 seconds
        flatTable("1234567890"),                          // a field over 9 characters
    };
    for (const std::string& text : cases) {
        std::string error;
        EXPECT_FALSE(rateTable(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string error;
    EXPECT_FALSE(rateBossTable("0.5%0.6", &error));
    EXPECT_FALSE(rateBossTable("200%", &error));
    std::string boss;
    for (int i = 0; i < 15; ++i) boss += "0.25%";
    const auto b = rateBossTable(boss, &error);
    ASSERT_TRUE(b) << error;
    EXPECT_DOUBLE_EQ(b->ret[14], 0.625);  // 0.25 % of 250 shots
}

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
