// The relief-fund slot: the lever, spins per VIP level, the prize and its bonus, claiming and
// closing, and the reels landing on their digits.

#include "rewards/jiuji1.h"

#include <algorithm>
#include <cmath>

#include "engine/io/audio.h"
#include "engine/ui/focus_walk.h"
#include "rewards/reward_art.h"
#include "rewards_fixture.h"
#include "shop/coin_history.h"

namespace reef::test {
namespace {

// Its first lrand48 is within 64 of 2^31 (a fraction of exactly 1 in single precision) and its
// second makes a bonus roll of 95: the top prize with a x3 bonus.
constexpr long kTopSeed = 599087533;

// Its helpers work the slot by touch as a player would and read the result from the reels, the
// events and the scene.
class Jiuji1Test : public RewardsTest {
  protected:
    void SetUp() override {
        RewardsTest::SetUp();
        // A known last prize lets a test check what the reels show at opening, and whether a spin
        // has replaced the stored value.
        engine::Settings::get().setInt("last_lj_money", 1234);
    }
    // The slot on the scene, ready to claim.
    Jiuji1* open(int kind = Jiuji1::kFishingKind) {
        auto panel = Jiuji1::create(kind);
        Jiuji1* raw = panel.get();
        scene->addChild(panel, 1000);
        // The claim button is disabled at first, and these 0.4 seconds take the panel past that
        // delay.
        seconds(0.4f);
        return raw;
    }
    // Only addresses are compared, so this may be called with a panel that has already left the
    // scene.
    bool onScene(const engine::Node* panel) const {
        for (auto& c : scene->children())
            if (c.get() == panel) return true;
        return false;
    }
    // The middle of the lever's knob on the screen.
    static engine::Vec2 knob(const Jiuji1& panel) {
        // The point is given in the lever's own coordinates, so the result follows the lever as it
        // turns and grows.
        return panel.lever()->convertToWorldSpace({104, 69});
    }
    // Grab the knob and drag it down by `distance`.
    static void pull(Jiuji1& panel, float distance) {
        // The start is read once, before the touch. Grabbing scales the lever and dragging turns
        // it, so reading the knob again would shift the path.
        const engine::Vec2 from = knob(panel);
        touch(engine::TouchPhase::Began, from);
        touch(engine::TouchPhase::Moved, from - engine::Vec2{0, distance});
        touch(engine::TouchPhase::Ended, from - engine::Vec2{0, distance});
    }
    // 260 units are far enough to spin, while a drag of 150 only turns the lever to 45 degrees.
    static void spin(Jiuji1& panel) { pull(panel, 260); }
    static int shownAmount(const Jiuji1& panel) {
        int n = 0;
        // Reads the reels from left to right as decimal digits, so 1, 2, 3, 4 gives 1234. With
        // four reels a larger prize shows only its last four digits.
        for (int i = 0; i < Jiuji1::kReels; ++i) n = n * 10 + panel.reelDigit(i);
        return n;
    }
    static void tapClose(Jiuji1& panel) {
        engine::Node* frame = nullptr;
        // The frame is found by its picture, and the close button is then pressed at a fixed point
        // in the frame's own coordinates.
        for (auto& c : panel.background()->children())
            if (shows(*c, "common_kuang.png")) frame = c.get();
        // A failed ASSERT leaves only this helper, and the calling test goes on without the press.
        ASSERT_NE(frame, nullptr);
        tap(frame->convertToWorldSpace({764, 402}));
    }
    // Counts payments by the event's name alone, whatever their amount.
    int refrashCoin() const {
        int n = 0;
        for (const auto& e : events)
            if (e.rfind("REFRASHCOIN ", 0) == 0) ++n;
        return n;
    }
};

TEST(Jiuji1Table, PrizeBaseByVipLevel) {
    const int bases[] = {208, 408, 608, 808, 1008, 1318, 1618, 1908, 2318, 2889};
    for (int v = 1; v <= 10; ++v) EXPECT_EQ(Jiuji1::base(v), bases[v - 1]) << v;
    // Levels outside 1 to 10 take the nearest row: 0 gives the base of level 1, and 12 that of
    // level 10.
    EXPECT_EQ(Jiuji1::base(0), 208);
    EXPECT_EQ(Jiuji1::base(12), 2889);
}

TEST_F(Jiuji1Test, OpeningPausesTheSceneShowsTheLastPrizeAndStartsTheTuneLater) {
    StaticFunc::setFileData("vipLevel.txt", 6);
    // A time is set beforehand so that the 0 expected below proves that opening forgot it and
    // asked the server again.
    StaticFunc::nowTime = static_cast<int>(at(8, 0, 0));
    // The helper open() would already run past the delay, and the disabled button and missing
    // music could not be seen.
    auto made = Jiuji1::create(Jiuji1::kFishingKind);
    Jiuji1* panel = made.get();
    scene->addChild(made, 1000);
    EXPECT_TRUE(StaticFunc::isPause);
    EXPECT_EQ(StaticFunc::nowTime, 0);
    EXPECT_EQ(online, std::vector<std::string>{"getTime"});
    EXPECT_EQ(panel->spinsLeft(), 6);
    EXPECT_EQ(panel->spinCounter()->string(), "6");
    // Before a spin the reels show the stored prize, though nothing can be claimed for it yet.
    EXPECT_EQ(shownAmount(*panel), 1234);
    for (int i = 0; i < Jiuji1::kReels; ++i)
        EXPECT_FLOAT_EQ(panel->reel(i)->stripY(), -70.0f * static_cast<float>(panel->reelDigit(i)));
    EXPECT_FALSE(panel->claimButton()->isEnabled());
    EXPECT_TRUE(engine::Audio::get().currentMusic().empty());
    seconds(0.4f);
    EXPECT_TRUE(panel->claimButton()->isEnabled());
    EXPECT_EQ(engine::Audio::get().currentMusic(), "music/laba_music.mp3");
}

TEST_F(Jiuji1Test, TheLeverFollowsTheFingerAndSpinsOnlyWhenPulledFarEnough) {
    StaticFunc::setFileData("vipLevel.txt", 2);
    Jiuji1* panel = open();
    // Off the knob: nothing is grabbed.
    touch(engine::TouchPhase::Began, knob(*panel) + engine::Vec2{-90, 0});
    EXPECT_FALSE(panel->isLeverGrabbed());
    touch(engine::TouchPhase::Ended, knob(*panel) + engine::Vec2{-90, 0});

    const engine::Vec2 from = knob(*panel);
    touch(engine::TouchPhase::Began, from);
    EXPECT_TRUE(panel->isLeverGrabbed());
    EXPECT_FLOAT_EQ(panel->lever()->scale(), 1.1f);
    touch(engine::TouchPhase::Moved, from - engine::Vec2{0, 150});
    // A drag of 150 units turns the lever by 45 degrees, in proportion to the way down.
    EXPECT_NEAR(panel->lever()->rotation(), 45.0f, 1e-3f);
    touch(engine::TouchPhase::Moved, from + engine::Vec2{0, 30});
    // Moving the finger back above its start does not raise the lever while it is held.
    EXPECT_NEAR(panel->lever()->rotation(), 45.0f, 1e-3f);
    touch(engine::TouchPhase::Ended, from);
    EXPECT_FALSE(panel->isLeverGrabbed());
    EXPECT_FLOAT_EQ(panel->lever()->scale(), 1.0f);
    // Letting go at 45 degrees is too early to spin, so the lever falls back and both spins
    // remain.
    EXPECT_FLOAT_EQ(panel->lever()->rotation(), 0.0f);
    EXPECT_EQ(panel->spinsLeft(), 2);

    spin(*panel);
    EXPECT_EQ(panel->spinsLeft(), 1);
    EXPECT_FALSE(panel->isLeverEnabled());
    // During the spin the lever stays down at 60 degrees, and it comes back up when the spin is
    // over.
    EXPECT_FLOAT_EQ(panel->lever()->rotation(), 60.0f);
    for (int i = 0; i < Jiuji1::kReels; ++i) EXPECT_TRUE(panel->reel(i)->isSpinning()) << i;
    // Locked while the spin runs.
    spin(*panel);
    EXPECT_EQ(panel->spinsLeft(), 1);
    seconds(4.5f);
    EXPECT_TRUE(panel->isLeverEnabled());
    EXPECT_FLOAT_EQ(panel->lever()->rotation(), 0.0f);
    // Opening accounts for one request. A single further one shows that the short, the accepted
    // and the locked pull do not each ask for the time.
    EXPECT_EQ(online, (std::vector<std::string>{"getTime", "getTime"}));
}

// A tap on the knob pulls the lever: a click, or a gamepad's A on the knob, which the focus walk
// offers as a target. A cancelled grab pulls nothing.
TEST_F(Jiuji1Test, ATapOnTheKnobPullsTheLever) {
    StaticFunc::setFileData("vipLevel.txt", 3);
    Jiuji1* panel = open();
    const engine::Vec2 from = knob(*panel);
    touch(engine::TouchPhase::Began, from);
    touch(engine::TouchPhase::Cancelled, from);
    EXPECT_FALSE(panel->isLeverGrabbed());
    EXPECT_EQ(panel->spinsLeft(), 3);

    const auto targets = engine::FocusWalk::targets();
    const auto lever = std::find_if(targets.begin(), targets.end(),
                                    [&](const auto& t) { return t.node == panel->lever(); });
    ASSERT_NE(lever, targets.end()) << "the gamepad's focus cannot reach the lever";
    EXPECT_TRUE(lever->area.contains(from));
    const engine::Vec2 middle =
        lever->area.origin + engine::Vec2{lever->area.size.width / 2, lever->area.size.height / 2};
    touch(engine::TouchPhase::Began, middle);
    touch(engine::TouchPhase::Moved, middle + engine::Vec2{3, -4});
    touch(engine::TouchPhase::Ended, middle + engine::Vec2{3, -4});
    EXPECT_EQ(panel->spinsLeft(), 2);
    // The back key closes panels, but not this one: closing would forfeit the prize.
    ASSERT_FALSE(engine::FocusWalk::closeTopPanel());
    EXPECT_TRUE(onScene(panel));
    EXPECT_FALSE(panel->isLeverEnabled());
    for (int i = 0; i < Jiuji1::kReels; ++i) EXPECT_TRUE(panel->reel(i)->isSpinning()) << i;
}

// Spins of a whole opening at a VIP level: each spin's prize lies in its range, a bonus shows up
// on the reels at the end of the spin, the pull after the last spin is refused, and the claim
// pays the last spin.
class Jiuji1SpinsTest : public Jiuji1Test, public ::testing::WithParamInterface<int> {};

TEST_P(Jiuji1SpinsTest, OneSpinPerVipLevelAndTheLastOnePays) {
    const int vip = GetParam();
    StaticFunc::setFileData("vipLevel.txt", vip);
    Jiuji1* panel = open();
    const int base = Jiuji1::base(vip);
    int bonuses = 0;
    for (int k = 0; k < vip; ++k) {
        SCOPED_TRACE(k);
        spin(*panel);
        const int drawn = panel->prize();
        EXPECT_GE(drawn, base / 2);
        EXPECT_LE(drawn, base);
        EXPECT_EQ(shownAmount(*panel), drawn % 10000);
        const int stored = engine::Settings::get().getInt("last_lj_money");
        const int multiplier = stored / drawn;
        EXPECT_EQ(stored % drawn, 0);
        EXPECT_TRUE(multiplier >= 1 && multiplier <= 3) << multiplier;
        EXPECT_EQ(panel->bonusPending(), multiplier > 1);
        bonuses += multiplier > 1;
        seconds(4.6f);
        // After the spin the prize is the multiplied one, shown on the reels.
        EXPECT_EQ(panel->prize(), stored);
        EXPECT_EQ(shownAmount(*panel), stored % 10000);
        EXPECT_FALSE(panel->bonusPending());
    }
    EXPECT_EQ(panel->spinsLeft(), 0);
    EXPECT_EQ(panel->spinCounter()->string(), "0");
    spin(*panel);
    EXPECT_EQ(popupTexts(), std::vector<std::string>{rewards::text("jiuji_tishi_0")});
    EXPECT_TRUE(panel->isLeverEnabled());
    seconds(2.5f);  // the notice goes by itself

    const int prize = panel->prize();
    tap(*panel->claimButton());
    EXPECT_EQ(coins(), 2000 + prize);
    EXPECT_EQ(events, std::vector<std::string>{"REFRASHCOIN 0 slot"});
    EXPECT_FALSE(onScene(panel));
    EXPECT_FALSE(StaticFunc::isPause);
    if (vip == 10) {
        EXPECT_GT(bonuses, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(VipLevels, Jiuji1SpinsTest, ::testing::Values(1, 3, 10));

TEST_F(Jiuji1Test, ClaimingBeforeAnySpinOnlySaysSo) {
    StaticFunc::setFileData("vipLevel.txt", 3);
    Jiuji1* panel = open();
    tap(*panel->claimButton());
    EXPECT_EQ(popupTexts(), std::vector<std::string>{rewards::text("jiuji_tishi_3")});
    EXPECT_TRUE(onScene(panel));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(StaticFunc::isPause);
    // The reels show 1234 from the last opening, but that amount is not paid again.
    EXPECT_EQ(coins(), 2000);
}

TEST_F(Jiuji1Test, ClosingDuringASpinPaysNothingAndResumesTheScene) {
    StaticFunc::setFileData("vipLevel.txt", 4);
    // The boss flag decides which music comes back when the panel closes.
    for (bool boss : {false, true}) {
        SCOPED_TRACE(boss);
        StaticFunc::isBossing = boss;
        Jiuji1* panel = open();
        // The reels are read after closing, so the panel must outlive its removal from the scene.
        engine::Ptr<Jiuji1> keep(panel);
        spin(*panel);
        // Pulling the lever has already replaced the stored prize, and closing must not put the
        // old one back or change the new one.
        const int stored = engine::Settings::get().getInt("last_lj_money");
        seconds(1);
        tapClose(*panel);
        EXPECT_FALSE(onScene(panel));
        EXPECT_FALSE(StaticFunc::isPause);
        const std::string music = engine::Audio::get().currentMusic();
        if (boss) {
            EXPECT_EQ(music, "music/boss_come_music.mp3");
        } else {
            EXPECT_EQ(music.rfind("music/scene_music", 0), 0u) << music;
        }
        // The spin's end never comes: no payment, no bonus, the stored prize stays.
        seconds(5);
        EXPECT_EQ(refrashCoin(), 0);
        EXPECT_EQ(engine::Settings::get().getInt("last_lj_money"), stored);
        EXPECT_NE(stored, 1234);
        // Off the scene the reels get no more frames, so they stay in the spinning state for good.
        for (int i = 0; i < Jiuji1::kReels; ++i) EXPECT_TRUE(panel->reel(i)->isSpinning());
    }
}

TEST_F(Jiuji1Test, StageTwoTopPrizeWithTripleBonusPays17334WhileTheReelsShow7334) {
    engine::seedRand48(kTopSeed);
    ASSERT_GE(engine::rand48(), 2147483648L - 64);
    ASSERT_GE(static_cast<int>(static_cast<float>(engine::rand48()) / 2147483648.0f * 99999) % 100,
              90);
    StaticFunc::setFileData("vipLevel.txt", 10);
    engine::Settings::get().setInt("rw_index.txt", 3);
    Jiuji1* panel = open();
    engine::seedRand48(kTopSeed);
    spin(*panel);
    EXPECT_EQ(panel->prize(), 2889 * 2);
    EXPECT_EQ(shownAmount(*panel), 5778);
    EXPECT_TRUE(panel->bonusPending());
    EXPECT_EQ(engine::Settings::get().getInt("last_lj_money"), 17334);

    seconds(4.6f);
    EXPECT_EQ(panel->prize(), 17334);
    EXPECT_EQ(shownAmount(*panel), 7334);
    for (int i = 0; i < Jiuji1::kReels; ++i)
        EXPECT_FLOAT_EQ(panel->reel(i)->stripY(), -70.0f * static_cast<float>(panel->reelDigit(i)));
    tap(*panel->claimButton());
    EXPECT_EQ(coins(), 2000 + 17334);
    EXPECT_EQ(popupTexts(), std::vector<std::string>{
                                rewards::withNumber(rewards::text("denglu_success"), 17334)});
}

TEST_F(Jiuji1Test, ClaimingDuringASpinPaysTheDrawnAmountWithoutItsBonus) {
    StaticFunc::setFileData("vipLevel.txt", 10);
    engine::Settings::get().setInt("rw_index.txt", 3);
    Jiuji1* panel = open();
    engine::seedRand48(kTopSeed);
    spin(*panel);
    seconds(2);
    tap(*panel->claimButton());
    EXPECT_EQ(coins(), 2000 + 5778);
}

// A stage's slot stays owed until claimed or closed; a game that dies with it up opens it again
// with the spins left and the prize drawn, and the claim clears the mark in the prize's entry.
TEST_F(Jiuji1Test, AnOwedSlotComesBackAsItStoodAndPaysOnce) {
    StaticFunc::setFileData("vipLevel.txt", 3);
    Jiuji1::owe();
    {
        Jiuji1* panel = open();
        spin(*panel);
        seconds(4.6f);
        // The process dies: the panel goes without closing.
        panel->removeFromParent();
    }
    ASSERT_TRUE(Jiuji1::owed());
    const int drawn = engine::Settings::get().getInt("last_lj_money");
    Jiuji1* again = open();
    EXPECT_EQ(again->spinsLeft(), 2);
    EXPECT_EQ(again->prize(), drawn);
    tap(*again->claimButton());
    EXPECT_EQ(coins(), 2000 + drawn);
    EXPECT_FALSE(Jiuji1::owed());
    // The journal's last line: the prize with the cleared mark.
    const auto text = engine::Files::get().readTail(
        engine::Files::get().writableDir() / CoinJournal::kFileName, 200);
    ASSERT_TRUE(text);
    const std::string last = text->substr(text->rfind('\n', text->size() - 2) + 1);
    ClaimMarks marks;
    const auto entry = CoinJournal::parseLine(last.substr(0, last.size() - 1), &marks);
    ASSERT_TRUE(entry) << last;
    EXPECT_EQ(entry->cause, CoinCause::Slot);
    EXPECT_EQ(entry->amount, drawn);
    EXPECT_EQ(marks, (ClaimMarks{{Jiuji1::kOwedKey, 0},
                                 {Jiuji1::kSpunKey, 0},
                                 {"rw_index.txt", 1},
                                 {"MISION_next_time", 0}}));

    // Not owed any more: a new opening starts over and pays nothing before a spin.
    Jiuji1* fresh = open();
    EXPECT_EQ(fresh->spinsLeft(), 3);
    tap(*fresh->claimButton());
    EXPECT_EQ(coins(), 2000 + drawn);
    // Closed unclaimed, an owed slot is forfeit.
    tapClose(*fresh);
    Jiuji1::owe();
    Jiuji1* closed = open();
    spin(*closed);
    tapClose(*closed);
    EXPECT_FALSE(Jiuji1::owed());
    EXPECT_EQ(coins(), 2000 + drawn);
}

TEST_F(Jiuji1Test, FromTheHallTheClaimGoesIntoTheRecord) {
    StaticFunc::setFileData("vipLevel.txt", 1);
    Jiuji1* panel = open(1);
    spin(*panel);
    seconds(4.6f);
    const int prize = panel->prize();
    tap(*panel->claimButton());
    EXPECT_EQ(coins(), 2000 + prize);
    EXPECT_EQ(CoinJournal::get().recent().back().cause, CoinCause::Slot);
    EXPECT_EQ(CoinHistory::causeText(CoinCause::Slot, false), "Lucky slot");
    EXPECT_EQ(events, std::vector<std::string>{"HALLMONEY "});
    EXPECT_EQ(engine::Audio::get().currentMusic(), "music/hall_music1.mp3");
}

// Every reel of many spins, frame by frame: it stops once its time is up, exactly on its digit,
// having slowed down onto it (the final correction is less than half a digit).
class SlotsItemLandingTest : public RewardsTest, public ::testing::WithParamInterface<float> {};

TEST_P(SlotsItemLandingTest, EveryReelLandsExactlyOnItsDigit) {
    const float dt = GetParam();
    for (long seed = 1; seed <= 12; ++seed) {
        engine::seedRand48(seed);
        // The twelve seeds cover durations of 2.5, 3, 3.5 and 4 seconds.
        const float duration = 2.5f + 0.5f * static_cast<float>(seed % 4);
        // Seven steps at a time modulo 10 reach all ten digits within the first ten seeds.
        const int digit = static_cast<int>(seed * 7 % 10);
        // The reel starts five digits away from its target, so one that never moved could not
        // pass.
        auto reel = SlotsItem::create(duration, (digit + 5) % 10);
        scene->addChild(reel);
        reel->setDigit(digit);
        reel->start();
        float last = reel->stripY(), elapsed = 0;
        int frames = 0;
        // The limit ends the loop for a reel that never stops, and the assertion after it then
        // reports the failure.
        while (reel->isSpinning() && frames < 1000) {
            last = reel->stripY();
            engine::Director::get().tick(dt);
            elapsed += dt;
            ++frames;
        }
        SCOPED_TRACE(std::to_string(seed) + " digit " + std::to_string(digit));
        ASSERT_FALSE(reel->isSpinning());
        // Compared exactly, because the last frame sets the strip onto the digit and leaves no
        // rounding error to build up.
        EXPECT_EQ(reel->stripY(), -70.0f * static_cast<float>(digit));
        EXPECT_GT(elapsed, duration);
        // A reel may need up to two and a half frames after its time to settle.
        EXPECT_LE(elapsed, duration + 2.5f * dt);
        // The size of the last correction is checked only at the fixture's own frame step, since a
        // coarser step moves the strip further in one frame.
        if (dt == RewardsTest::kDt) {
            // The strip repeats after ten digits of 70 units. A difference of 690 across the seam
            // is therefore really 10, which the smaller of the two distances gives.
            const float jump = std::fmod(std::fabs(reel->stripY() - last), 700.0f);
            EXPECT_LT(std::min(jump, 700.0f - jump), 35.0f);
        }
        // And it stays there.
        engine::Director::get().tick(dt);
        EXPECT_EQ(reel->stripY(), -70.0f * static_cast<float>(digit));
        reel->removeFromParent();
    }
}

INSTANTIATE_TEST_SUITE_P(FrameSteps, SlotsItemLandingTest,
                         ::testing::Values(1.0f / 60, 1.0f / 45, 1.0f / 30));

TEST_F(RewardsTest, UnevenFramesDoNotSetASlowingReelRacingAgain) {
    engine::seedRand48(3);
    auto reel = SlotsItem::create(3.0f, 0);
    scene->addChild(reel);
    reel->setDigit(6);
    reel->start();
    // Once slowing, every frame moves the strip less than the one before.
    std::vector<float> steps;
    float last = 0;
    bool slowing = false;
    for (int frame = 0; frame < 400 && reel->isSpinning(); ++frame) {
        // Long and short frames alternate, so a movement that simply followed the frame time would
        // grow again after each short frame.
        engine::Director::get().tick(frame % 2 ? 1.0f / 60 : 1.0f / 20);
        const float y = reel->stripY();
        // The frame on which the reel stops is left out, because its correction onto the digit is
        // not part of the slowing.
        if (slowing && reel->isSpinning()) {
            float step = last - y;
            // Undoes the jump at the strip's seam. Going from -690 to -5 gives -685, and adding
            // 700 yields the real step of 15.
            if (step > 350) step -= 700;
            if (step < -350) step += 700;
            steps.push_back(step);
        }
        // Updated after the step is recorded, so the first slowing frame only supplies the
        // position that the next one is measured from.
        slowing = slowing || reel->isDecelerating();
        last = y;
    }
    // Without enough steps the comparison below would pass without testing anything.
    ASSERT_GT(steps.size(), 10u);
    for (std::size_t k = 1; k < steps.size(); ++k) EXPECT_LT(steps[k], steps[k - 1]) << k;
    EXPECT_FALSE(reel->isSpinning());
    EXPECT_EQ(reel->stripY(), -420.0f);
}

TEST_F(RewardsTest, TheBonusRevealJumpsTheReelToItsNewDigit) {
    auto reel = SlotsItem::create(2.5f, 4);
    scene->addChild(reel);
    reel->setDisplayNum(9);
    // The digit changes at once, while the strip and its label still need the following half
    // second to get there.
    EXPECT_EQ(reel->digit(), 9);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(reel->stripY(), -630.0f);
    engine::DigitLabel* label = reel->digitLabel(9);
    EXPECT_EQ(label->opacity(), 255);
    EXPECT_FLOAT_EQ(label->scale(), 1.0f);
    // The label sits 9 * 70 units up the strip, which the strip's offset of -630 cancels, so the
    // digit ends up in the window.
    EXPECT_NEAR(label->positionY(), 630.0f, 1e-3f);
}

}  // namespace
}  // namespace reef::test
