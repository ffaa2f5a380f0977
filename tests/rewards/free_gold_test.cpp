// The free-gold panel: the slot of the UTC+8 clock, the arrow moving on at even hours, chests
// and VIP chests, renewal at midnight (on reopening and while open), and the review and follow
// pages.

#include "rewards/free_gold.h"

#include <algorithm>
#include <tuple>

#include "engine/io/open_url.h"
#include "rewards/review_link.h"
#include "rewards/reward_art.h"
#include "rewards_fixture.h"
#include "shop/shop.h"

namespace reef::test {
namespace {

// Drives the free-gold panel with a fixed clock and simulated seconds, presses its buttons or
// calls lingqu directly, then compares coins, stored flags, popups and events. The clock is fixed
// before the panel opens wherever a test depends on the slot, because the panel already has its
// slot when it is created. Slots count from 0 in the calls but from 1 in the settings keys, and
// the helpers here convert between them. Layout, tabs and the review and follow pages are checked
// on the same opened panel.
class FreeGoldTest : public RewardsTest {
  protected:
    // The link is set through a static call, so the one a test sets would carry over to the next
    // test if it were not reset here.
    void TearDown() override {
        ReviewLink::set("");
        RewardsTest::TearDown();
    }
    // The panel on the scene, its opening animation over.
    FreeGold* open() {
        auto panel = FreeGold::create();
        // The local pointer ends with this method, so the scene's child list keeps the panel
        // alive. The raw pointer is good only while the panel stays on the scene.
        FreeGold* raw = panel.get();
        scene->addChild(panel, 1000);
        seconds(0.5f);
        return raw;
    }
    // The offset of 50 is added before scaling, so it is in the dial's units like chestPosition,
    // while the result is in the units of the arrow's own position.
    static engine::Vec2 arrowSpot(int slot) {
        return (FreeGold::chestPosition(slot) + engine::Vec2{0, 50}) * FreeGold::kDialScale;
    }
    // Marks a chest as opened without paying for it. Slot 4 is stored as zd_jiangli_5.
    static void setOpened(int slot) {
        engine::Settings::get().setInt(rewards::named("zd_jiangli_%d", slot + 1), 1);
    }
    static int flag(int slot) {
        return engine::Settings::get().getInt(rewards::named("zd_jiangli_%d", slot + 1));
    }
    std::string text(const char* key) { return rewards::text(key); }
};

// Levels 0 to 3 share the lowest range and 11 repeats the range of 10, so a level past the last
// row must still give a valid range.
TEST(FreeGoldTable, ChestAmountsByVipLevel) {
    struct Row {
        int vip, low, high;
    };
    const Row rows[] = {{0, 200, 400},   {1, 200, 400},      {3, 200, 400},     {4, 300, 600},
                        {5, 600, 1000},  {6, 1000, 2000},    {7, 2000, 4000},   {8, 4000, 6000},
                        {9, 6000, 8000}, {10, 10000, 20000}, {11, 10000, 20000}};
    for (const Row& r : rows) {
        const FreeGold::Range got = FreeGold::chestRange(r.vip);
        EXPECT_EQ(got.low, r.low) << r.vip;
        EXPECT_EQ(got.high, r.high) << r.vip;
    }
    // With twelve slots of two hours, the VIP chests are 0, 3, 6 and 9, that is 00:00, 06:00,
    // 12:00 and 18:00.
    for (int i = 0; i < FreeGold::kSlots; ++i) EXPECT_EQ(FreeGold::isVipChest(i), i % 3 == 0) << i;
    EXPECT_EQ(FreeGold::slotLabel(0), "00:00");
    EXPECT_EQ(FreeGold::slotLabel(3), "06:00");
    EXPECT_EQ(FreeGold::slotLabel(11), "22:00");
}

// 05:59:59 in UTC+8, by the server's clock or the device's, in several time zones.
class FreeGoldSlotTest : public FreeGoldTest,
                         public ::testing::WithParamInterface<std::tuple<const char*, bool>> {};

TEST_P(FreeGoldSlotTest, AtSixTheArrowMovesToTheVipChestOfSlotThree) {
    const auto& [tz, server] = GetParam();
    TimeZone zone(tz);
    const long long moment = at(5, 59, 59);
    // The device clock is put twelve hours behind the server's. A panel that read the device would
    // show 17:59:59 and slot 8, so slot 2 can only come from nowTime.
    if (server) {
        engine::fixClock(moment - 12 * 3600);
        StaticFunc::nowTime = static_cast<int>(moment);
    } else {
        engine::fixClock(moment);
    }
    // The helper open() is not used because its half second would hide the state at creation and
    // shift the one-second step below.
    auto made = FreeGold::create();
    FreeGold* panel = made.get();
    scene->addChild(made, 1000);
    EXPECT_EQ(panel->slot(), 2);
    EXPECT_EQ(panel->returnTimeLabel(), "05:59:59");
    EXPECT_EQ(panel->clockLabel()->string(), "05:59:59");
    // Exact equality works here because no frame has run yet, so the bobbing has not moved the
    // arrow.
    EXPECT_EQ(panel->arrow()->position(), arrowSpot(2));
    EXPECT_FALSE(panel->chest(1)->isEnabled());
    EXPECT_TRUE(panel->chest(2)->isEnabled());

    // One second crosses from 05:59:59 to 06:00:00, the smallest step that changes the slot.
    seconds(1);
    EXPECT_EQ(panel->clockLabel()->string(), "06:00:00");
    EXPECT_EQ(panel->slot(), 3);
    EXPECT_TRUE(FreeGold::isVipChest(3));
    seconds(0.5f);
    // Arrived, and bobbing at most 10 units above its spot.
    const engine::Vec2 p = panel->arrow()->position();
    EXPECT_FLOAT_EQ(p.x, arrowSpot(3).x);
    EXPECT_GE(p.y, arrowSpot(3).y - 0.01f);
    EXPECT_LE(p.y, arrowSpot(3).y + 10.01f);
    // The arrow keeps moving over a current chest that is still closed. The count falls to 0 once
    // that chest is opened.
    EXPECT_GT(panel->arrow()->numberOfRunningActions(), 0u);
}

// Each time zone runs twice, with the device clock and with the server clock.
INSTANTIATE_TEST_SUITE_P(Zones, FreeGoldSlotTest,
                         ::testing::Combine(::testing::ValuesIn(kTimeZones), ::testing::Bool()));

// A device clock before 1970 still gives a real time of day, its slot, and the next midnight as
// the day's renewal (a remainder taken toward zero gave negative hours and slots).
TEST_F(FreeGoldTest, AClockBefore1970GivesASaneDayAndSlot) {
    struct Case {
        long long clock;
        int slot;
        const char* label;
        long long renewal;
    };
    const Case cases[] = {
        {-1, 3, "07:59:59", 57600},
        {-28801, 11, "23:59:59", -28800},
        {-86400LL * 365 * 30 + 3 * 3600 + 5, 5, "11:00:05", -86400LL * 365 * 30 + 57600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        engine::Settings::get().setInt64("zd_jiangli_time", c.clock - 2 * 86400);  // days ago
        engine::fixClock(c.clock);
        FreeGold* panel = open();
        EXPECT_EQ(panel->slot(), c.slot);
        EXPECT_EQ(panel->clockLabel()->string(), c.label);
        EXPECT_EQ(engine::Settings::get().getInt64("zd_jiangli_time"), c.renewal);
        EXPECT_TRUE(panel->chest(c.slot)->isEnabled());
        EXPECT_FALSE(panel->chest(c.slot - 1)->isEnabled());
        panel->removeFromParent(true);
    }
}

TEST_F(FreeGoldTest, OddHoursAndMinutesLeaveTheSlotAlone) {
    engine::fixClock(at(6, 59, 58));
    FreeGold* panel = open();
    EXPECT_EQ(panel->slot(), 3);
    // Together with the half second in open() this makes 3.5 seconds after 06:59:58, so the label
    // shows 07:00:01. Hours 6 and 7 both belong to slot 3.
    seconds(3);
    EXPECT_EQ(panel->clockLabel()->string(), "07:00:01");
    EXPECT_EQ(panel->slot(), 3);
}

TEST_F(FreeGoldTest, BelowVipFourAVipChestLeadsToTheVipOffer) {
    // Level 3 is the highest that is still refused a VIP chest.
    StaticFunc::setFileData("vipLevel.txt", 3);
    engine::fixClock(at(6, 0, 0));
    FreeGold* panel = open();
    tap(*panel->chest(3));

    EXPECT_EQ(coins(), 2000);
    EXPECT_EQ(flag(3), 0);
    // A refusal leaves the chest enabled and its flag at 0, so it can be pressed again.
    EXPECT_TRUE(panel->chest(3)->isEnabled());
    EXPECT_TRUE(events.empty());
    auto shown = popups(*panel);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->kind(), 3);
    EXPECT_EQ(popupText(*shown[0]), text("mf_tishi_2"));
    // Its confirm button opens the VIP offer on the panel.
    engine::MenuItem* ok = nullptr;
    // The buttons lie two levels down, inside a menu on the popup's background. The last menu item
    // found is kept.
    for (auto& m : shown[0]->background()->children())
        for (auto& c : m->children())
            if (auto* item = dynamic_cast<engine::MenuItem*>(c.get())) ok = item;
    ASSERT_NE(ok, nullptr);
    tap(*ok);
    Shop* offer = nullptr;
    for (auto& c : panel->children())
        if (auto* shop = dynamic_cast<Shop*>(c.get())) offer = shop;
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->kind(), 4);
    // The offer is a child of the panel itself, with a high order that draws it over the panel's
    // other content.
    EXPECT_EQ(offer->localZOrder(), 1000);
}

// Moving the clock never opens a chest twice for one two-hour period: not a day back, and not
// a day forward (a new day, which pays) and back again.
TEST_F(FreeGoldTest, AChestPaysOncePerPeriodWhateverTheClockDoes) {
    struct Step {
        const char* what;
        long long clock;
        bool pays;
    };
    const long long today = at(9, 30, 0);  // slot 4 (08:00)
    // A chest pays only if its period is later than those already paid. After the day forward has
    // paid, today is in the past, and one minute later on that following day is still the same
    // period.
    const Step steps[] = {
        {"today", today, true},
        {"today again", today + 60, false},
        {"a day back", today - 86400, false},
        {"a day forward", today + 86400, true},
        {"back to today", today, false},
        {"the day after, once more", today + 86400 + 60, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        engine::fixClock(s.clock);
        FreeGold* panel = open();
        // The steps move by whole days or by a minute, so the slot stays 4 and only the day can
        // decide about payment.
        ASSERT_EQ(panel->slot(), 4);
        const int before = coins();
        // The direct call skips the button's enabled state, so the refusal has to come from lingqu
        // itself.
        panel->lingqu(4);
        EXPECT_EQ(coins() > before, s.pays);
        if (!s.pays) {
            // The check above would also accept a loss of coins, so a refused step must leave the
            // balance exactly as it was.
            EXPECT_EQ(coins(), before);
        }
        panel->removeFromParent();
        // Gives the payment notice time to go before the next step opens its panel.
        seconds(2.5f);
    }
}

TEST_F(FreeGoldTest, FromVipFourTheVipChestPaysTwiceTheDraw) {
    StaticFunc::setFileData("vipLevel.txt", 4);
    engine::fixClock(at(6, 30, 0));
    std::vector<int> paid;
    // Fixed seeds give a varied but repeatable set of draws, wide enough for the spread check at
    // the end.
    for (long seed = 1; seed <= 40; ++seed) {
        // The same chest again, as if on a new day (each period pays once).
        engine::Settings::get().setInt("zd_jiangli_4", 0);
        // The flag and the paid period both have to be cleared. The clock stands at the same
        // moment in each round, so the period left from the last round would block the payment.
        engine::Settings::get().setInt64("zd_paid_period", 0);
        engine::seedRand48(seed);
        FreeGold* panel = open();
        const int before = coins();
        panel->lingqu(3);
        paid.push_back(coins() - before);
        EXPECT_EQ(flag(3), 1);
        EXPECT_FALSE(panel->chest(3)->isEnabled());
        panel->removeFromParent();
    }
    for (int p : paid) {
        // An even amount shows that one draw was doubled. The draw lies in 300 to 599, so the
        // payment lies in 600 to 1198.
        EXPECT_EQ(p % 2, 0) << p;
        EXPECT_GE(p, 2 * 300) << p;
        EXPECT_LE(p, 2 * 599) << p;
    }
    const auto [lo, hi] = std::minmax_element(paid.begin(), paid.end());
    // At least one payment below 800 and one above 1000 show that the draws spread over the range
    // and do not cluster at one end.
    EXPECT_LT(*lo, 2 * 400);
    EXPECT_GT(*hi, 2 * 500);
}

TEST_F(FreeGoldTest, OpeningTheCurrentChestPaysOnceAndTellsTheHall) {
    StaticFunc::setFileData("vipLevel.txt", 10);
    engine::fixClock(at(9, 15, 0));
    FreeGold* panel = open();
    ASSERT_EQ(panel->slot(), 4);
    tap(*panel->chest(4));
    // Slot 4 is an ordinary chest, so even at VIP 10 the draw is paid once and not doubled. The
    // player starts with 2000 coins.
    const int got = coins() - 2000;
    EXPECT_GE(got, 10000);
    EXPECT_LE(got, 19999);
    EXPECT_EQ(events, std::vector<std::string>{"HALLMONEY "});
    EXPECT_EQ(popupTexts(), std::vector<std::string>{rewards::withNumber(text("mf_tishi_1"), got)});
    // The analytics name carries the slot counted from 0, while the flag of the same chest is
    // zd_jiangli_5.
    EXPECT_NE(analyticsLog().find("zdjiangli4"), std::string::npos);
    EXPECT_EQ(panel->arrow()->numberOfRunningActions(), 0u);
    // Stored at once: a reload of the settings file still has the flag.
    engine::Settings::get().open(dir_ / "settings.txt");
    EXPECT_EQ(flag(4), 1);
    // The chest is disabled: a second press pays nothing.
    seconds(2.5f);
    // The wait before this lets the notice go, so the press is aimed at the chest and not at a
    // popup.
    tap(*panel->chest(4));
    EXPECT_EQ(coins() - 2000, got);
}

TEST_F(FreeGoldTest, TheTopDrawRoundsToOneAndPaysTheTopOfTheRange) {
    // Seed whose first lrand48 is within 64 of 2^31: in single precision the fraction is 1.
    engine::seedRand48(599087533);
    // Just below 2^31 single-precision values are 128 apart, so a number within 64 of 2^31 rounds
    // up to it and the fraction becomes exactly 1.
    ASSERT_GE(engine::rand48(), 2147483648L - 64);
    StaticFunc::setFileData("vipLevel.txt", 10);
    engine::fixClock(at(9, 15, 0));
    FreeGold* panel = open();
    // The check above used up the first number. Seeding again after opening makes sure lingqu
    // draws that number, whatever was drawn in between.
    engine::seedRand48(599087533);
    panel->lingqu(4);
    // The range is 10000 to 20000, so a fraction of 1 pays 10000 + 1 * 10000.
    EXPECT_EQ(coins(), 2000 + 20000);
}

TEST_F(FreeGoldTest, ReopeningShowsTodaysOpenedChestsAndPastSlots) {
    engine::fixClock(at(9, 0, 0));
    auto& settings = engine::Settings::get();
    // This key holds the midnight at which the flags expire. It must lie ahead of the clock, or
    // opening the panel would clear the two flags set below.
    settings.setInt("zd_jiangli_time", static_cast<int>(at(24, 0, 0)));
    setOpened(1);
    setOpened(4);
    FreeGold* panel = open();
    ASSERT_EQ(panel->slot(), 4);
    for (int i = 0; i < FreeGold::kSlots; ++i) {
        SCOPED_TRACE(i);
        // Slots 0, 2 and 3 are disabled because their time has passed, 1 and 4 because they are
        // opened. Slots 5 to 11 stay enabled.
        EXPECT_EQ(panel->chest(i)->isEnabled(), i > 4);
        const bool stamped = i == 1 || i == 4;
        // The current chest has a mark here only because it is opened. While closed it has none,
        // as the midnight test shows for slot 0.
        ASSERT_NE(panel->chestMark(i), nullptr);
        EXPECT_EQ(shows(*panel->chestMark(i), "mf_zd_ylq.png"), stamped);
        if (!stamped) {
            auto* label = dynamic_cast<engine::DigitLabel*>(panel->chestMark(i));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->string(), FreeGold::slotLabel(i));
        }
    }
    // The current chest is open already: the arrow stands still over it.
    EXPECT_EQ(panel->arrow()->numberOfRunningActions(), 0u);
    // A later ordinary chest is not yet due.
    tap(*panel->chest(7));
    // A chest that is not yet due stays enabled so that pressing it can answer with this notice.
    EXPECT_EQ(popupTexts(), std::vector<std::string>{text("mf_tishi_3")});
    EXPECT_EQ(coins(), 2000);
}

// The parameter is the device's time zone, which must not move the day's border away from midnight
// in UTC+8.
class FreeGoldMidnightTest : public FreeGoldTest,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(FreeGoldMidnightTest, ReopeningAfterMidnightClearsYesterdaysChests) {
    TimeZone zone(GetParam());
    auto& settings = engine::Settings::get();
    settings.setInt("zd_jiangli_time", static_cast<int>(at(24, 0, 0)));
    setOpened(10);
    setOpened(11);
    // Five seconds past the stored expiry is enough to make the flags of slots 10 and 11
    // yesterday's.
    engine::fixClock(at(24, 0, 5));
    FreeGold* panel = open();
    EXPECT_EQ(panel->slot(), 0);
    // Renewal also moves the expiry on by a day. Left at the old midnight, it would make the next
    // opening clear the new day's chests.
    EXPECT_EQ(settings.getInt("zd_jiangli_time"), at(48, 0, 0));
    for (int i = 0; i < FreeGold::kSlots; ++i) {
        EXPECT_EQ(flag(i), 0) << i;
        EXPECT_TRUE(panel->chest(i)->isEnabled()) << i;
        // The current chest has no mark while it is closed, so the pointer may be null.
        if (panel->chestMark(i)) {
            EXPECT_FALSE(shows(*panel->chestMark(i), "mf_zd_ylq.png")) << i;
        }
    }
}

TEST_P(FreeGoldMidnightTest, AnOpenPanelRenewsEveryChestAtMidnight) {
    TimeZone zone(GetParam());
    StaticFunc::setFileData("vipLevel.txt", 5);
    engine::fixClock(at(23, 59, 57));
    FreeGold* panel = open();
    ASSERT_EQ(panel->slot(), 11);
    // Opening the panel alone stores the coming midnight, before a chest is opened.
    EXPECT_EQ(engine::Settings::get().getInt("zd_jiangli_time"), at(24, 0, 0));
    panel->lingqu(11);
    ASSERT_EQ(flag(11), 1);
    ASSERT_FALSE(panel->chest(11)->isEnabled());

    // With the half second in open() the panel has run 3.5 seconds from 23:59:57, which is just
    // past midnight.
    seconds(3);
    EXPECT_EQ(panel->clockLabel()->string(), "00:00:00");
    EXPECT_EQ(panel->slot(), 0);
    EXPECT_EQ(engine::Settings::get().getInt("zd_jiangli_time"), at(48, 0, 0));
    for (int i = 0; i < FreeGold::kSlots; ++i) {
        // This includes slot 11, opened seconds earlier, so the renewal clears the stored flags as
        // well as the buttons on show.
        EXPECT_EQ(flag(i), 0) << i;
        EXPECT_TRUE(panel->chest(i)->isEnabled()) << i;
    }
    ASSERT_NE(panel->chestMark(11), nullptr);
    EXPECT_FALSE(shows(*panel->chestMark(11), "mf_zd_ylq.png"));
    EXPECT_EQ(panel->chestMark(0), nullptr);
    seconds(0.6f);
    // Only x is compared, since y keeps changing while the arrow bobs.
    EXPECT_FLOAT_EQ(panel->arrow()->position().x, arrowSpot(0).x);
    // The new day's first chest (a VIP chest, VIP 5) opens.
    const int before = coins();
    tap(*panel->chest(0));
    // The low end at VIP 5 is 600, and a VIP chest pays twice the draw.
    EXPECT_GE(coins() - before, 2 * 600);
    EXPECT_EQ(flag(0), 1);
}

INSTANTIATE_TEST_SUITE_P(Zones, FreeGoldMidnightTest, ::testing::ValuesIn(kTimeZones));

// Where a node shows on the screen.
engine::Rect onScreen(const engine::Node& n) { return n.nodeToWorld().applyToBox(n.contentSize()); }

// The half unit of slack on each side absorbs rounding in the transforms.
bool within(const engine::Rect& in, const engine::Rect& out) {
    return in.minX() >= out.minX() - 0.5f && in.maxX() <= out.maxX() + 0.5f &&
           in.minY() >= out.minY() - 0.5f && in.maxY() <= out.maxY() + 0.5f;
}

// Two boxes are apart if a gap exists on at least one axis. Touching edges and an overlap of up to
// half a unit also pass.
bool apart(const engine::Rect& a, const engine::Rect& b) {
    return a.maxX() <= b.minX() + 0.5f || b.maxX() <= a.minX() + 0.5f ||
           a.maxY() <= b.minY() + 0.5f || b.maxY() <= a.minY() + 0.5f;
}

TEST_F(FreeGoldTest, TheClockFaceFitsItsPageWithTheRingOnTheChests) {
    FreeGold* panel = open();
    const engine::Rect page = onScreen(*panel->page(FreeGold::kChests));
    const engine::Rect clock = onScreen(*panel->clockLabel());
    // The limits start reversed, so the first chest replaces all four.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (int i = 0; i < FreeGold::kSlots; ++i) {
        SCOPED_TRACE(FreeGold::slotLabel(i));
        const engine::Rect chest = onScreen(*panel->chest(i));
        EXPECT_TRUE(within(chest, page));
        EXPECT_TRUE(apart(chest, clock));
        x0 = std::min(x0, chest.midX());
        x1 = std::max(x1, chest.midX());
        y0 = std::min(y0, chest.midY());
        y1 = std::max(y1, chest.midY());
        // Starting at i + 1 compares each pair once and never a chest with itself.
        for (int j = i + 1; j < FreeGold::kSlots; ++j)
            EXPECT_TRUE(apart(chest, onScreen(*panel->chest(j)))) << FreeGold::slotLabel(j);
        if (const engine::Node* mark = panel->chestMark(i)) {
            EXPECT_TRUE(within(onScreen(*mark), page));
            EXPECT_TRUE(apart(onScreen(*mark), clock));
        }
    }
    // The ring is drawn at the page's middle.
    EXPECT_NEAR((x0 + x1) / 2, page.midX(), 1);
    EXPECT_NEAR((y0 + y1) / 2, page.midY(), 1);
}

TEST_F(FreeGoldTest, TabsShowOnePageEach) {
    FreeGold* panel = open();
    // The chests page comes last so that the way back to it is tested too.
    const int tabs[] = {FreeGold::kReview, FreeGold::kFollow, FreeGold::kChests};
    for (int t : tabs) {
        tap(*panel->tabButton(t));
        for (int other = FreeGold::kChests; other <= FreeGold::kFollow; ++other) {
            SCOPED_TRACE(std::to_string(t) + " " + std::to_string(other));
            EXPECT_EQ(panel->page(other)->isVisible(), other == t);
            // The button of the open page uses the picture ending in _d, the other two the plain
            // one.
            const std::string picture =
                rewards::named("mf_btn_%d", other) + (other == t ? "_d.png" : ".png");
            EXPECT_TRUE(shows(*panel->tabButton(other)->normalImage(), picture));
        }
    }
}

// The review button of the review page.
engine::MenuItem* reviewButton(FreeGold& panel) {
    // Like the popup's buttons, the item sits inside a menu on the page. The first one found is
    // returned.
    for (auto& m : panel.page(FreeGold::kReview)->children())
        for (auto& c : m->children())
            if (auto* item = dynamic_cast<engine::MenuItem*>(c.get())) return item;
    return nullptr;
}

TEST_F(FreeGoldTest, WithoutAReviewLinkTheReviewButtonOnlySaysSo) {
    engine::setOpenUrlHeadless(true);
    // The last address outlives a test, so the check compares with the value from before the press
    // and does not expect it to be empty.
    const std::string lastUrl = engine::lastOpenedUrl();
    FreeGold* panel = open();
    tap(*panel->tabButton(FreeGold::kReview));
    ASSERT_NE(reviewButton(*panel), nullptr);
    tap(*reviewButton(*panel));
    EXPECT_EQ(popupTexts(), std::vector<std::string>{text("mf_tishi_0")});
    // Without a link the offer must not be recorded, or the hall could pay for a review that was
    // never opened.
    EXPECT_FALSE(engine::Settings::get().has("deng_flag"));
    EXPECT_EQ(analyticsLog().find("pinglun"), std::string::npos);
    EXPECT_EQ(engine::lastOpenedUrl(), lastUrl);
}

TEST_F(FreeGoldTest, WithAReviewLinkTheReviewIsOfferedOnceAndTheLinkOpens) {
    engine::setOpenUrlHeadless(true);
    ReviewLink::set("https://store.example/reefshot");
    FreeGold* panel = open();
    tap(*panel->tabButton(FreeGold::kReview));
    tap(*reviewButton(*panel));
    EXPECT_TRUE(popupTexts().empty());
    EXPECT_EQ(engine::lastOpenedUrl(), "https://store.example/reefshot");
    EXPECT_NE(analyticsLog().find("pinglun"), std::string::npos);
    // Reading the file again proves that the offer was saved at once and not just held in memory.
    engine::Settings::get().open(dir_ / "settings.txt");
    EXPECT_EQ(engine::Settings::get().getInt("deng_flag"), 1);
    // Once the hall has paid it (2), another review does not offer it again.
    engine::Settings::get().setInt("deng_flag", 2);
    tap(*reviewButton(*panel));
    EXPECT_EQ(engine::Settings::get().getInt("deng_flag"), 2);
}

TEST_F(FreeGoldTest, TheFollowButtonAsksTheHostForTheFollowOffer) {
    FreeGold* panel = open();
    tap(*panel->tabButton(FreeGold::kFollow));
    engine::MenuItem* ok = nullptr;
    for (auto& m : panel->page(FreeGold::kFollow)->children())
        for (auto& c : m->children())
            if (auto* item = dynamic_cast<engine::MenuItem*>(c.get())) ok = item;
    ASSERT_NE(ok, nullptr);
    tap(*ok);
    EXPECT_EQ(online, std::vector<std::string>{"host 33"});
    // The number sent to the host and the one kept in item_index have to agree.
    EXPECT_EQ(StaticFunc::item_index, 33);
    EXPECT_NE(analyticsLog().find("guanzhu"), std::string::npos);
}

TEST_F(FreeGoldTest, ClosingStopsTheClock) {
    engine::fixClock(at(23, 59, 50));
    FreeGold* panel = open();
    // Leaving the scene drops the scene's hold on the panel, so this reference keeps it valid for
    // the checks after exit().
    engine::Ptr<FreeGold> keep(panel);
    panel->exit();
    EXPECT_EQ(panel->parent(), nullptr);
    // Fifteen seconds pass midnight. A clock still running would move to slot 0 and store the next
    // day's expiry.
    seconds(15);
    EXPECT_EQ(panel->slot(), 11);
    EXPECT_EQ(engine::Settings::get().getInt("zd_jiangli_time"), at(24, 0, 0));
}

}  // namespace
}  // namespace reef::test
