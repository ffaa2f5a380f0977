// The daily login calendar: the amounts, the cells on show, the claim and what it stores, and the
// next claim time at midnight UTC+8 whatever the device's time zone.

#include "rewards/login_reward.h"

#include <tuple>

#include "rewards/reward_art.h"
#include "rewards/reward_clock.h"
#include "rewards_fixture.h"

namespace reef::test {
namespace {

// Cycle day 1 to 7 by VIP level 1 to 10.
constexpr int kAmounts[10][7] = {
    {220, 440, 660, 880, 1100, 1320, 1540},   {240, 480, 720, 960, 1200, 1440, 1680},
    {260, 520, 780, 1040, 1300, 1560, 1819},  {280, 560, 840, 1120, 1400, 1680, 1960},
    {300, 600, 900, 1200, 1500, 1800, 2100},  {320, 640, 960, 1280, 1600, 1920, 2240},
    {340, 680, 1020, 1360, 1700, 2040, 2380}, {360, 720, 1080, 1440, 1800, 2160, 2520},
    {380, 760, 1140, 1520, 1900, 2280, 2660}, {400, 800, 1200, 1600, 2000, 2400, 2800},
};

TEST(LoginRewardAmounts, GrowWithDayAndVipLevelTruncatedFromSinglePrecision) {
    for (int v = 1; v <= 10; ++v)
        for (int n = 1; n <= 7; ++n)
            EXPECT_EQ(LoginReward::amount(n, v), kAmounts[v - 1][n - 1])
                << "VIP " << v << " day " << n;
    EXPECT_EQ(LoginReward::amount(7, 3), 1819);
    EXPECT_EQ(LoginReward::amount(7, 10), 2800);
}

class LoginRewardTest : public RewardsTest {
  protected:
    // The calendar of a day on the scene, its entry animation over.
    LoginReward* open(int day) {
        auto panel = LoginReward::create(day);
        EXPECT_TRUE(panel);
        LoginReward* raw = panel.get();
        scene->addChild(panel, 1000);
        seconds(0.15f * 6 + 0.6f);
        return raw;
    }
    bool onScene(const engine::Node* panel) const {
        for (auto& c : scene->children())
            if (c.get() == panel) return true;
        return false;
    }
};

TEST_F(LoginRewardTest, OnlyDaysOfTheCycleMakeACalendar) {
    EXPECT_FALSE(LoginReward::create(0));
    EXPECT_FALSE(LoginReward::create(8));
    EXPECT_TRUE(LoginReward::create(1));
    EXPECT_TRUE(LoginReward::create(7));
}

TEST_F(LoginRewardTest, OpeningForgetsTheServerTimeAndAsksForIt) {
    StaticFunc::nowTime = static_cast<int>(at(9, 0, 0));
    open(2);
    EXPECT_EQ(StaticFunc::nowTime, 0);
    EXPECT_EQ(online, std::vector<std::string>{"getTime"});
}

TEST_F(LoginRewardTest, EarlierDaysAreCollectedAndOnlyTodayCanBePressed) {
    StaticFunc::setFileData("vipLevel.txt", 4);
    LoginReward* panel = open(3);
    for (int i = 0; i < 7; ++i) {
        engine::MenuItem* cell = panel->cell(i);
        SCOPED_TRACE(i);
        EXPECT_TRUE(cell->isVisible());
        EXPECT_FLOAT_EQ(cell->scale(), 1.0f);
        EXPECT_EQ(cell->isEnabled(), i == 2);
        EXPECT_EQ(holds(*cell, "denglu_ylq.png"), i < 2);
        EXPECT_EQ(holds(*cell, "denglu_wlq.png"), i > 2);
        EXPECT_TRUE(holds(*cell, rewards::named("denglu_jb%d.png", i / 2 + 1)));
    }
    // Another day's cell does nothing.
    tap(*panel->cell(4));
    tap(*panel->cell(0));
    EXPECT_EQ(coins(), 2000);
    EXPECT_TRUE(onScene(panel));
    EXPECT_TRUE(events.empty());
}

TEST_F(LoginRewardTest, ClaimPaysTodayStoresTheDayAndResetsTheDailyBalances) {
    StaticFunc::setFileData("vipLevel.txt", 2);
    auto& settings = engine::Settings::get();
    settings.setInt("bossBonus", -300);
    settings.setInt("m_bonus_num", 77);
    settings.setInt("zuanshiNums", 4);
    LoginReward* panel = open(3);
    tap(*panel->cell(2));

    EXPECT_EQ(coins(), 2000 + 720);
    EXPECT_FALSE(onScene(panel));
    EXPECT_EQ(events, std::vector<std::string>{"HALLMONEY "});
    EXPECT_EQ(popupTexts(),
              std::vector<std::string>{rewards::withNumber(rewards::text("denglu_success"), 720)});
    // Stored for good: the settings file says the same after a reload.
    settings.open(dir_ / "settings.txt");
    EXPECT_EQ(settings.getInt("LoginDays"), 3);
    EXPECT_EQ(settings.getInt("bossBonus", 1), 0);
    EXPECT_EQ(settings.getInt("m_bonus_num", 1), 0);
    EXPECT_EQ(settings.getInt("zuanshiNums", 1), 0);
    EXPECT_EQ(settings.getInt("prevTime"), at(24, 0, 0));
}

TEST_F(LoginRewardTest, TheServerFlagLetsNewcomerHelpComeAgain) {
    for (bool flag : {false, true}) {
        StaticFunc::cFishdenglu = flag;
        StaticFunc::setFileData("first_time.txt", 2);
        engine::Settings::get().setInt64("prevTime", 0);  // the next day has come
        LoginReward* panel = open(1);
        tap(*panel->cell(0));
        EXPECT_EQ(StaticFunc::getFileData("first_time.txt"), flag ? 0 : 2) << flag;
    }
}

TEST_F(LoginRewardTest, AfterDaySevenTheCycleStartsAgainAtDayOne) {
    StaticFunc::setFileData("vipLevel.txt", 10);
    LoginReward* week = open(7);
    tap(*week->cell(6));
    EXPECT_EQ(coins(), 2000 + 2800);
    const int days = engine::Settings::get().getInt("LoginDays");
    EXPECT_EQ(days, 7);

    engine::Settings::get().setInt64("prevTime", 0);  // the next day has come
    LoginReward* again = open(days % 7 + 1);
    EXPECT_EQ(again->day(), 1);
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(holds(*again->cell(i), "denglu_ylq.png")) << i;
    tap(*again->cell(0));
    EXPECT_EQ(engine::Settings::get().getInt("LoginDays"), 1);
    EXPECT_EQ(coins(), 2000 + 2800 + 400);
}

// Offer and claim go by one clock: the server's time once it has answered and is believable,
// else the device's. A claim that the trusted clock says is already taken pays nothing; a due one
// stores the next midnight of that same clock, as a 64-bit time (2100 does not wrap). A server
// time far from the device, or out of range, pays nothing and stores nothing the device would not.
TEST_F(LoginRewardTest, TheClaimGoesByTheTrustedClock) {
    struct Case {
        const char* what;
        long long device, server, prevTime;
        bool pays;
        long long next;
    };
    const long long midnight = at(24, 0, 0);
    const long long y2100 = 4102444800LL;  // 2100-01-01 00:00 UTC, 08:00 in UTC+8
    const Case cases[] = {
        {"device ahead of the server", midnight + 100, midnight - 100, midnight, false, 0},
        {"server due, device behind", midnight - 100, midnight + 100, midnight, true,
         midnight + 86400},
        {"no server time: the device", midnight + 100, 0, midnight, true, midnight + 86400},
        {"a server time past 2038", y2100 - 3600, y2100, midnight, true, y2100 + 16 * 3600},
        {"a server time in 2100 today: the device", at(9, 0, 0), y2100, midnight, false, 0},
        {"the largest server time, due by the device", midnight + 100, 9223372036854775807LL,
         midnight, true, midnight + 86400},
        {"a server time a week ahead", midnight + 100, midnight + 7 * 86400, midnight, true,
         midnight + 86400},
        {"a server time a week behind", midnight + 100, midnight - 7 * 86400, midnight, true,
         midnight + 86400},
        {"a negative server time", midnight + 100, -5, midnight, true, midnight + 86400},
        {"server 26 hours ahead still decides", at(9, 0, 0), at(9 + 26, 0, 0), midnight, true,
         midnight + 86400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& settings = engine::Settings::get();
        settings.setInt64("prevTime", c.prevTime);
        settings.setInt("LoginDays", 1);
        engine::fixClock(c.device);
        const int before = coins();
        LoginReward* panel = open(2);
        StaticFunc::nowTime = c.server;  // the answer came while the panel was open
        tap(*panel->cell(1));
        EXPECT_FALSE(onScene(panel));
        EXPECT_EQ(coins() - before, c.pays ? 440 : 0);
        EXPECT_EQ(settings.getInt("LoginDays"), c.pays ? 2 : 1);
        EXPECT_EQ(settings.getInt64("prevTime"), c.pays ? c.next : c.prevTime);
        // By the same clock nothing more is due until that midnight.
        const long long now = RewardClock::now();
        EXPECT_FALSE(LoginReward::due(now));
        EXPECT_TRUE(LoginReward::due(settings.getInt64("prevTime")));
    }
}

TEST_F(LoginRewardTest, ClosingStoresNothing) {
    LoginReward* panel = open(2);
    engine::Node* frame = nullptr;
    for (auto& c : panel->background()->children())
        if (shows(*c, "common_kuang.png")) frame = c.get();
    ASSERT_NE(frame, nullptr);
    tap(frame->convertToWorldSpace({764, 402}));
    EXPECT_FALSE(onScene(panel));
    EXPECT_EQ(coins(), 2000);
    EXPECT_FALSE(engine::Settings::get().has("LoginDays"));
    EXPECT_FALSE(engine::Settings::get().has("prevTime"));
    EXPECT_TRUE(events.empty());
}

// A claim at a moment of the UTC+8 day, in a time zone, by the server clock or the device clock.
struct ClaimCase {
    int hour, minute, second;
    long long wait;  // seconds until the next reward
};

void PrintTo(const ClaimCase& c, std::ostream* os) {
    *os << c.hour << ":" << c.minute << ":" << c.second;
}

class LoginClaimClockTest
    : public LoginRewardTest,
      public ::testing::WithParamInterface<std::tuple<ClaimCase, const char*, bool>> {};

TEST_P(LoginClaimClockTest, NextRewardWaitsForTheNextMidnightInUtc8) {
    const auto& [c, tz, server] = GetParam();
    TimeZone zone(tz);
    const long long moment = at(c.hour, c.minute, c.second);
    // The other clock is 25 hours off (another UTC+8 day at every moment here, and a server
    // time still believed): only the chosen one may decide.
    engine::fixClock(moment + 25 * 3600);
    LoginReward* panel = open(1);
    if (server)
        StaticFunc::nowTime = static_cast<int>(moment);
    else
        engine::fixClock(moment);
    tap(*panel->cell(0));
    EXPECT_EQ(engine::Settings::get().getInt("prevTime"), moment + c.wait);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, LoginClaimClockTest,
    ::testing::Combine(::testing::Values(ClaimCase{23, 59, 0, 60}, ClaimCase{23, 59, 59, 1},
                                         ClaimCase{0, 0, 0, 86400}, ClaimCase{7, 59, 59, 57601}),
                       ::testing::ValuesIn(kTimeZones), ::testing::Bool()));

}  // namespace
}  // namespace reef::test
