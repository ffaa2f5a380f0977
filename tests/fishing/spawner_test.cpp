// The fish spawner: release timing, schools in formation, track ageing, the room boss and its
// frozen counters, the fish tide, the capture period draw, the sweep, the chain-plate operations
// and the boss-challenge room.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/io/log.h"
#include "engine/res/settings.h"
#include "fishing/fish_layer.h"
#include "fishing_harness.h"

namespace reef::test {
namespace {

using engine::Ptr;
using engine::Vec2;

// Layers made with enter() run inside the harness scene, so frames() and seconds() drive them.
// Tests that call FishLayer::create() without adding the layer never tick the director and advance
// it by calling its update methods themselves.
class SpawnerTest : public FishingTest {
  protected:
    // Adding the layer to the scene can already release events: a tide whose counter is past its
    // end starts here, before any frame. Saved files, settings and record() listeners therefore
    // have to be in place before this call.
    Ptr<FishLayer> enter() {
        Ptr<FishLayer> layer = FishLayer::create();
        scene_->addChild(layer, 10);
        return layer;
    }
    // Both ends of the range count, so (63, 63) counts a single type. Gone fish that are still
    // listed are counted too.
    static int countTypes(const FishLayer& layer, int from, int to) {
        return static_cast<int>(std::count_if(
            layer.fishes().begin(), layer.fishes().end(),
            [&](const Ptr<Fish>& f) { return f->type() >= from && f->type() <= to; }));
    }
};

TEST_F(SpawnerTest, FirstWaveOnTheFirstFrameAndFirstBigFishAfterThreeSeconds) {
    StaticFunc::setFileData("first_time.txt", 1);
    Ptr<FishLayer> layer = enter();
    EXPECT_EQ(layer->fishCount(), 0u);
    // The first wave does not wait for the 1.8 s interval: one frame is enough for its four fish.
    frames(1);
    ASSERT_EQ(layer->fishCount(), 4u);
    for (const auto& f : layer->fishes()) {
        EXPECT_GE(f->type(), 1);
        EXPECT_LE(f->type(), 17);
        EXPECT_EQ(f->position(), (Vec2{-200, -200})) << "off screen until the first tick";
        EXPECT_EQ(f->localZOrder(), static_cast<int>(f->fishScale() * 1000));
    }
    frames(177);  // 2.97 s: the second wave came at 1.8 s
    EXPECT_EQ(layer->fishCount(), 8u);
    // That makes 1 + 177 + 4 = 182 frames, or 3.03 s. The third wave is not due before 3.6 s, so
    // the ninth fish can only be the big one.
    frames(4);  // 3.03 s
    ASSERT_EQ(layer->fishCount(), 9u);
    // New fish go to the end of the list, so the latest release is at the back.
    const int big = layer->fishes().back()->type();
    EXPECT_GE(big, 16);
    EXPECT_LE(big, 23);
    EXPECT_NE(layer->fishes().back()->position(), (Vec2{-200, -200}));
}

TEST_F(SpawnerTest, WaveTypesFollowTheirShares) {
    // Types 1..17 with chances proportional to 18 - type: type 1 seventeen times as often as 17.
    StaticFunc::setFileData("first_time.txt", 1);
    // The layer stays out of the scene, so the only time it sees is what the calls below pass in.
    Ptr<FishLayer> layer = FishLayer::create();
    std::vector<int> counts(18, 0);
    for (int wave = 0; wave < 2000; ++wave) {
        // One step of the full wave interval makes a wave due on each pass, without running 108
        // frames for it.
        layer->updateAddFish_zeq(1.8f);
        // The wave's four come first; a big fish may follow them.
        for (std::size_t i = 0; i < std::min<std::size_t>(4, layer->fishCount()); ++i) {
            // A wave can come out short of four, and then a big fish may fall within the first
            // four places. The check on 17 keeps the types that only big fish have out of the
            // counts.
            const int type = layer->fishes()[i]->type();
            if (type <= 17) ++counts[static_cast<std::size_t>(type)];
        }
        while (layer->fishCount() > 0) layer->removeFish(layer->fishes().front().get());
        // Let every track age out so that no draw is narrowed by earlier ones.
        StaticFunc::isPause = true;
        // Ageing counts calls and not seconds, so a step of 0 is enough. The pause keeps these
        // calls from releasing fish that would use up tracks again.
        for (int f = 0; f < FishLayer::kTrackAge; ++f) layer->updateAddFish_zeq(0);
        StaticFunc::isPause = false;
    }
    EXPECT_EQ(counts[0], 0);
    const double total = 153;  // 17 + 16 + ... + 1
    int all = 0;
    for (int t = 1; t <= 17; ++t) all += counts[static_cast<std::size_t>(t)];
    // Four fish in each of 2000 waves would give 8000. The floor allows for draws that found no
    // free track, yet keeps the sample large enough for the shares below.
    ASSERT_GT(all, 5000);
    for (int t = 1; t <= 17; ++t) {
        // Type 1 has p = 17/153, about 0.111, and type 17 has 1/153, about 0.0065. The tolerance
        // is five standard errors: with 8000 fish it is about 0.018 for type 1, wide enough that
        // chance alone hardly ever fails the test.
        const double p = (18 - t) / total;
        EXPECT_NEAR(counts[static_cast<std::size_t>(t)] / static_cast<double>(all), p,
                    5 * std::sqrt(p * (1 - p) / all))
            << "type " << t;
    }
}

TEST_F(SpawnerTest, SchoolsSwimInFormation) {
    // Each row holds the offsets of one school size, from five fish up to eight, before the layer
    // doubles them. In the last row the fifth fish shares the first one's offset, because two arms
    // start from the same point.
    const std::vector<std::vector<Vec2>> shapes = {
        {{0, 0}, {0, 25}, {0, 50}, {0, 75}, {0, 100}},
        {{0, 0}, {-20, 20}, {20, 20}, {-20, 40}, {20, 40}, {0, 60}},
        {{0, 0}, {0, 20}, {0, 40}, {0, 60}, {0, 80}, {20, 0}, {40, 0}},
        {{0, 0}, {-10, 20}, {-20, 40}, {-30, 60}, {0, 0}, {15, 20}, {25, 40}, {35, 60}},
    };
    StaticFunc::isPause = true;  // only the schools asked for here
    Ptr<FishLayer> layer = enter();
    std::set<std::size_t> sizes;
    // The size of a school is drawn at random, so the loop goes on until all four sizes have been
    // seen. Sixty tries bound it, and the final check fails if a size never came.
    for (int school = 0; school < 60 && sizes.size() < 4; ++school) {
        // A school is appended to the list, so its members are those from this index on.
        const std::size_t before = layer->fishCount();
        layer->time_fish_little();
        const std::size_t count = layer->fishCount() - before;
        // A call may release nothing, which is no failure here.
        if (count == 0) continue;
        ASSERT_GE(count, 5u);
        ASSERT_LE(count, 8u);
        sizes.insert(count);
        const auto& shape = shapes[count - 5];
        std::vector<Fish*> members;
        for (std::size_t i = before; i < layer->fishCount(); ++i)
            members.push_back(layer->fishes()[i].get());
        const int track = members[0]->cursor().trackId();
        // The whole school swims on one track, and that track is the latest entry among the
        // excluded ones.
        EXPECT_EQ(layer->usedTracks().back(), track);
        for (std::size_t i = 0; i < members.size(); ++i) {
            EXPECT_EQ(members[i]->type(), members[0]->type());
            EXPECT_LE(members[i]->type(), 6);
            EXPECT_EQ(members[i]->cursor().trackId(), track);
            EXPECT_EQ(members[i]->groupOffset(), shape[i] * 2) << count << " fish, member " << i;
        }
        // Fish do not move while paused, so the pause is lifted for a single move tick. No frame
        // runs in between, so no wave can slip in.
        StaticFunc::isPause = false;
        layer->updateFishMove_zeq(FishLayer::kMoveTick);
        StaticFunc::isPause = true;
        for (std::size_t i = 0; i < members.size(); ++i) {
            // Positions are compared with the first fish, whose offset is zero in every shape. The
            // second of five must therefore be {0, 25} * 2 = {0, 50} away from it, wherever the
            // track has taken them.
            EXPECT_EQ(members[i]->fishPosition() - members[0]->fishPosition(), shape[i] * 2);
            EXPECT_EQ(members[i]->position(), members[i]->fishPosition());
        }
    }
    EXPECT_EQ(sizes, (std::set<std::size_t>{5, 6, 7, 8}));
}

TEST_F(SpawnerTest, UsedTrackStaysExcludedFor600Frames) {
    StaticFunc::isPause = true;  // ageing goes on while paused
    Ptr<FishLayer> layer = FishLayer::create();
    // A new layer starts with one entry, track 0, which ages like the others and is the first to
    // leave.
    EXPECT_EQ(layer->usedTracks(), (std::vector<int>{0}));
    std::vector<int> candidates;
    // These are the tracks a fish of type 20 can draw. The loop below takes as many fish as there
    // are tracks, so it uses up each of them exactly once.
    FishTrack::GetTrackIDByFishType(20, 2, candidates);
    ASSERT_FALSE(candidates.empty());
    std::set<int> used;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        Fish* fish = layer->releaseOnRandomTrack(20);
        ASSERT_NE(fish, nullptr);
        used.insert(fish->trackId());
    }
    EXPECT_EQ(used.size(), candidates.size()) << "no track twice while it is excluded";
    // With all candidates excluded the release gives up and returns null; it does not reuse a
    // track.
    EXPECT_EQ(layer->releaseOnRandomTrack(20), nullptr);
    // After 599 calls the exclusion still holds; the next call is the one that ends it. Testing
    // both sides pins the limit to exactly 600.
    for (int i = 0; i < 599; ++i) layer->updateAddFish_zeq(kDt);
    EXPECT_EQ(layer->releaseOnRandomTrack(20), nullptr);
    EXPECT_EQ(layer->usedTracks().front(), 0);
    EXPECT_EQ(layer->usedTrackAges().front(), 599);
    // No ageing ran between the releases, so all entries share one age and leave in the same call,
    // track 0 included.
    layer->updateAddFish_zeq(kDt);
    EXPECT_TRUE(layer->usedTracks().empty());
    EXPECT_TRUE(layer->usedTrackAges().empty());
    EXPECT_NE(layer->releaseOnRandomTrack(20), nullptr);
}

TEST_F(SpawnerTest, RoomBossWaitsByPlayerAndFreezesTheCounters) {
    StaticFunc::setFileData("first_time.txt", 0);
    Ptr<FishLayer> fresh = FishLayer::create();
    EXPECT_EQ(fresh->bigBossCounter(), 1) << "a new player waits the whole threshold";
    EXPECT_GE(fresh->bigBossThreshold(), 133);
    EXPECT_LE(fresh->bigBossThreshold(), 192);

    // With the flag at 1 the layer takes the player for a returning one and starts the counter at
    // 111, which brings the first boss closer.
    StaticFunc::setFileData("first_time.txt", 1);
    // record() hands back a list that grows as events arrive, so the loop below can watch it for
    // the boss.
    auto& bossMusic = record("BOSSMUSIC");
    Ptr<FishLayer> layer = enter();
    EXPECT_EQ(layer->bigBossCounter(), 111);
    int frame = 0;
    // The frame limit only ends the wait if no boss comes; the size check after the loop then
    // fails.
    while (bossMusic.empty() && frame < 83 * 60) {
        frames(1);
        ++frame;
    }
    ASSERT_EQ(bossMusic.size(), 1u);
    // The bounds follow from the counter starting at 111: 133 - 111 = 22 s at the earliest and 192
    // - 111 = 81 s at the latest, with two seconds to spare.
    EXPECT_GE(frame, 22 * 60);
    EXPECT_LE(frame, 83 * 60);
    EXPECT_TRUE(StaticFunc::isBossing);
    EXPECT_EQ(StaticFunc::bossTimes, 1);
    EXPECT_EQ(countTypes(*layer, 63, 63), 1);

    // The four release counters must stand still while the boss is in the room. The period counter
    // is noted as well, to show that the freeze does not reach it.
    const int school = layer->schoolCounter();
    const int little = layer->littleBossCounter();
    const int big = layer->bigBossCounter();
    const int tide = layer->tideCounter();
    const int period = layer->periodCounter();
    seconds(5);
    EXPECT_EQ(layer->schoolCounter(), school);
    EXPECT_EQ(layer->littleBossCounter(), little);
    EXPECT_EQ(layer->bigBossCounter(), big);
    EXPECT_EQ(layer->tideCounter(), tide);
    EXPECT_NE(layer->periodCounter(), period) << "the period keeps changing";
    EXPECT_GT(layer->fishCount(), 20u) << "waves go on";
}

TEST_F(SpawnerTest, TideClearsEveryFishAndHandsOverToTheLineup) {
    StaticFunc::setFileData("first_time.txt", 1);
    auto& tide = record("YUZHENLAI");
    auto& music = record("COMMONMUSIC");
    Ptr<FishLayer> layer = enter();
    seconds(3);
    // Calling for the boss directly saves waiting for its counter and gives the tide a boss to
    // clear away.
    layer->time_boss_big();
    ASSERT_TRUE(StaticFunc::isBossing);
    // The copied pointers keep the fish alive after the layer has let go of them, so their parent
    // can still be read below.
    const std::vector<Ptr<Fish>> before = layer->fishes();
    ASSERT_GT(before.size(), 8u);

    // The announcement comes first: the event, the speed-up flag and the saved counter's return to
    // 0 happen within this call, while the fish are still there.
    layer->createYZtishi();
    EXPECT_EQ(tide.size(), 1u);
    EXPECT_TRUE(StaticFunc::isJiaSu);
    EXPECT_EQ(StaticFunc::getFileData("yuzhen_time.txt"), 0);
    seconds(1.9);
    EXPECT_TRUE(music.empty());
    EXPECT_TRUE(before.back()->parent() != nullptr);
    // The clearing is due 2 s after the announcement. The checks at 1.9 s and 2.1 s lie on either
    // side of it, clear of rounding in the summed frame times.
    seconds(0.2);
    EXPECT_EQ(music, (std::vector<std::string>{"2"}));
    EXPECT_FALSE(StaticFunc::isBossing);
    EXPECT_FALSE(StaticFunc::isJiaSu);
    EXPECT_TRUE(StaticFunc::isYuZhen);
    for (const Ptr<Fish>& f : before) {
        EXPECT_EQ(f->parent(), nullptr);
        EXPECT_EQ(layer->indexOf(f.get()), -1);
    }
    EXPECT_TRUE(layer->chainPlates().empty());
    EXPECT_EQ(layer->lockedFishIndex(), -1);

    // Only the lineup releases now; the wave timer stands still.
    const float wave = layer->waveTimer();
    // Ten seconds would be enough for several ordinary waves. An untouched timer keeps its exact
    // value, so the floats can be compared for equality.
    seconds(10);
    EXPECT_EQ(layer->waveTimer(), wave);
    EXPECT_GT(layer->fishCount(), 0u);
}

// Six minutes in an ordinary room with a little boss, a room boss and a tide: the list stays
// bounded by the sweep, every listed fish hangs in the layer, and the tide ends.
TEST_F(SpawnerTest, LongVisitStaysBoundedThroughBossesAndATide) {
    StaticFunc::setFileData("first_time.txt", 1);
    // Both saved counters start well advanced, so that the little boss and the tide fall within
    // the six minutes.
    StaticFunc::setFileData("s_boss_times.txt", 100);
    StaticFunc::setFileData("yuzhen_time.txt", 250);
    auto& tide = record("YUZHENLAI");
    auto& boss = record("BOSSMUSIC");
    // The scene shell's part: the boss leaving clears the flag.
    engine::Director::get().events().addListener(
        "COMMONMUSIC", [](const std::string&) { StaticFunc::isBossing = false; });
    std::vector<std::string> missing;
    // Counting starts afresh here, so the final check covers this visit alone.
    engine::resetMissingResources();
    engine::setLogHook([&missing](const std::string& line) {
        if (line.starts_with("missing resource")) missing.push_back(line);
    });
    // The hook writes into a local vector, so it must be gone before that vector is. Being
    // declared later, this guard is destroyed first, also when an ASSERT leaves the test early.
    struct HookOff {
        ~HookOff() { engine::setLogHook({}); }
    } hookOff;
    Ptr<FishLayer> layer = enter();
    std::size_t most = 0;
    bool tideEnded = false;
    for (int s = 0; s < 360; ++s) {
        seconds(1);
        most = std::max(most, layer->fishCount());
        // The speed-up flag covers the announcement and the other flag the lineup. The tide has
        // ended only once its event was seen and both flags are down; before the event both are
        // down as well.
        if (!tide.empty() && !StaticFunc::isYuZhen && !StaticFunc::isJiaSu) tideEnded = true;
        for (const auto& f : layer->fishes()) {
            ASSERT_EQ(f->parent(), layer.get());
            // Gone fish may stay in the list until a sweep takes them, so only the others have to
            // be visible.
            if (!f->isGone()) {
                ASSERT_TRUE(f->isVisible());
            }
        }
    }
    EXPECT_EQ(tide.size(), 1u);
    EXPECT_TRUE(tideEnded);
    EXPECT_GE(boss.size(), 1u);
    RecordProperty("most_fish", static_cast<int>(most));
    EXPECT_LT(most, 400u);
    EXPECT_EQ(engine::missingResourceCount(), 0) << testing::PrintToString(missing);
}

TEST_F(SpawnerTest, TideCounterPastItsEndStartsATideOnEntering) {
    StaticFunc::setFileData("first_time.txt", 1);
    // The value must be saved before the layer enters. No frame runs in this test, so the tide can
    // only have been started by entering.
    StaticFunc::setFileData("yuzhen_time.txt", 399);
    auto& tide = record("YUZHENLAI");
    Ptr<FishLayer> layer = enter();
    EXPECT_EQ(tide.size(), 1u);
    EXPECT_EQ(layer->tideCounter(), 0);
    EXPECT_TRUE(StaticFunc::isJiaSu);
}

TEST_F(SpawnerTest, PeriodThresholdsByRoom) {
    struct Case {
        int room;
        std::size_t first;  // the pair of cFishPers the room reads
    };
    Ptr<FishLayer> layer = FishLayer::create();
    // Each room reads two neighbouring entries, from index first on. Rooms 2 and 7 share the pair
    // at 4, and room 90 reads the pair at 6.
    for (const Case c : {Case{0, 0}, Case{1, 2}, Case{2, 4}, Case{7, 4}, Case{90, 6}}) {
        SCOPED_TRACE(c.room);
        StaticFunc::roomType = c.room;
        for (const auto& [a, b, level] :
             {std::tuple{100, 100, 1.0f}, std::tuple{0, 100, 2.0f}, std::tuple{0, 0, 3.0f}}) {
            // The other entries are set to 50, so a room that read the wrong pair would get mixed
            // levels. The extremes 0 and 100 leave nothing to chance: 100 first gives level 1, 0
            // then 100 gives level 2, and 0 twice gives level 3.
            StaticFunc::cFishPers.fill(50);
            StaticFunc::cFishPers[c.first] = a;
            StaticFunc::cFishPers[c.first + 1] = b;
            // One draw could hit the right level by luck; twenty in a row from a wrong pair hardly
            // could.
            for (int i = 0; i < 20; ++i) {
                layer->changePeriod();
                EXPECT_EQ(StaticFunc::fish_level, level);
            }
        }
    }
}

TEST_F(SpawnerTest, PeriodChangesAfterItsTime) {
    StaticFunc::setFileData("first_time.txt", 1);
    StaticFunc::cFishTime = 3;
    StaticFunc::cFishPers = {0, 0, 0, 0, 0, 0, 0, 0};  // every draw gives period 3
    Ptr<FishLayer> layer = enter();
    // Set after entering, so the value read at 2.5 s is known to be this one and not the result of
    // a draw.
    StaticFunc::fish_level = 1;
    seconds(2.5);
    EXPECT_EQ(StaticFunc::fish_level, 1.0f);
    seconds(0.7);
    EXPECT_EQ(StaticFunc::fish_level, 3.0f);
}

TEST_F(SpawnerTest, GoneFishAreSweptOnlyFromLongLists) {
    struct Case {
        int total, gone;
        bool rapidFire;
        std::size_t left;
    };
    // A sweep needs more than 80 listed fish, more than 10 of them gone, and no rapid fire. 85
    // fish with 11 gone leave 74, while 10 gone leave all 85; 80 fish stay even with 20 gone, and
    // 81 with 11 gone leave 70.
    for (const Case c : {Case{85, 11, false, 74}, Case{85, 10, false, 85}, Case{85, 11, true, 85},
                         Case{80, 20, false, 80}, Case{81, 11, false, 70}}) {
        SCOPED_TRACE(testing::Message() << c.total << " fish, " << c.gone << " gone");
        StaticFunc::isJSing = c.rapidFire;
        Ptr<FishLayer> layer = FishLayer::create();
        std::vector<Ptr<Fish>> gone;
        for (int i = 0; i < c.total; ++i) {
            Ptr<Fish> fish = Fish::create(5);
            ASSERT_TRUE(Fish::CreateTrackFish(*fish, 5, {}));
            ASSERT_NE(layer->AddTrackFish(fish, 5, fish->trackId(), 0), nullptr);
            // Every third fish is marked until the quota is met, so the gone ones lie scattered
            // among the others and removal has to cope with gaps throughout the list.
            if (i % 3 == 0 && static_cast<int>(gone.size()) < c.gone) {
                fish->setGone(true);
                gone.push_back(fish);
            }
        }
        // The sweep is part of the move tick, so one tick shows its whole effect.
        layer->updateFishMove_zeq(FishLayer::kMoveTick);
        EXPECT_EQ(layer->fishCount(), c.left);
        if (c.left < static_cast<std::size_t>(c.total)) {
            for (const Ptr<Fish>& f : gone) EXPECT_EQ(f->parent(), nullptr);
        }
    }
}

TEST_F(SpawnerTest, FreezeAndPauseStopMovementAndReleases) {
    StaticFunc::setFileData("first_time.txt", 1);
    Ptr<FishLayer> layer = enter();
    seconds(2);
    // Both flags go through the same checks, one after the other, on the same layer.
    for (bool* flag : {&StaticFunc::isBFing, &StaticFunc::isPause}) {
        *flag = true;
        const std::size_t count = layer->fishCount();
        const float wave = layer->waveTimer();
        std::vector<Vec2> at;
        for (const auto& f : layer->fishes()) at.push_back(f->position());
        seconds(6);
        EXPECT_EQ(layer->waveTimer(), wave);
        // Only the fish noted before the stop are compared, by index. Under the freeze new schools
        // may still be appended behind them.
        for (std::size_t i = 0; i < at.size(); ++i)
            EXPECT_EQ(layer->fishes()[i]->position(), at[i]);
        // Paused, not even the once-a-second releases (schools) go on.
        if (flag == &StaticFunc::isPause) {
            EXPECT_EQ(layer->fishCount(), count);
        }
        *flag = false;
    }
}

TEST_F(SpawnerTest, ChainPlateOperations) {
    StaticFunc::isPause = true;
    Ptr<FishLayer> layer = enter();
    layer->set_spc_fish_info();
    EXPECT_EQ(layer->chainProbability(), 0);

    std::vector<Fish*> plates;
    for (int i = 0; i < 3; ++i) {
        // Releasing a plate also enters it in the layer's list of chain plates, which the size
        // check below relies on.
        Fish* plate = layer->releaseOnRandomTrack(Fish::kChainPlate);
        ASSERT_NE(plate, nullptr);
        plates.push_back(plate);
    }
    ASSERT_EQ(layer->chainPlates().size(), 3u);
    plates[1]->setGone(true);
    layer->set_spc_fish_info();
    // The chance is 70 divided by one plus the multipliers of the companions on the plates still
    // in play. With multipliers of 4 and 9 it would be 70 / 14 = 5. The gone plate must not add to
    // the sum.
    const int sum = 1 + Fish::multiplierOf(plates[0]->companionA()) +
                    Fish::multiplierOf(plates[2]->companionA());
    EXPECT_FLOAT_EQ(layer->chainProbability(), 70.0f / static_cast<float>(sum));

    const engine::Color3B red{255, 0, 0}, white{255, 255, 255};
    layer->turn_fish_red();
    EXPECT_EQ(plates[0]->body()->color(), red);
    EXPECT_EQ(plates[0]->getChildByTag(Fish::kTagA)->color(), red);
    EXPECT_EQ(plates[1]->body()->color(), white) << "gone plates are left alone";
    // The way back to white is delayed by about half a second: still red after 0.4 s, white after
    // 0.6 s. It runs although the pause flag is set.
    layer->turn_fish_red_back();
    seconds(0.4);
    EXPECT_EQ(plates[2]->body()->color(), red);
    seconds(0.2);
    EXPECT_EQ(plates[2]->body()->color(), white);
    EXPECT_EQ(plates[2]->getChildByTag(Fish::kTagA)->color(), white);

    layer->dropGoneChainPlates();
    EXPECT_EQ(layer->chainPlates().size(), 2u);
    // Emptying the list by hand shows that the refill finds the two plates in play by itself and
    // does not take the gone one back.
    layer->chainPlates().clear();
    layer->refillChainPlates();
    EXPECT_EQ(layer->chainPlates().size(), 2u);
}

// A school fish whose track has no point cannot be placed: it is dropped, and its endless swim
// animations go with it instead of keeping it alive.
TEST_F(SpawnerTest, AGroupFishThatCannotBePlacedIsDroppedWithItsAnimations) {
    Ptr<FishLayer> layer = enter();
    constexpr int kNoSuchTrack = 999999;
    // The test means something only if the track really has no points, so this is checked first.
    ASSERT_EQ(FishTrack::m_mapVcBigTrackPoint.count(kNoSuchTrack), 0u);
    const std::size_t fish = layer->fishCount();
    // Both baselines are taken after entering, so the layer's own fish and actions do not blur the
    // comparison.
    const std::size_t actions = engine::Director::get().actions().actionCount();
    for (int type : {3, 12, 20}) layer->GroupAddTrackFish(type, true, kNoSuchTrack, 10, 20);
    EXPECT_EQ(layer->fishCount(), fish);
    EXPECT_EQ(engine::Director::get().actions().actionCount(), actions);
}

// The fish stand on the test's own tracks: the bookkeeping is under test, not the draw of a free
// track from the package's (which made the test depend on the random source and the track store).
TEST_F(SpawnerTest, RemovingAFishKeepsTheLockOnTheSameFish) {
    struct Case {
        const char* what;
        int locked;   // -1: no lock
        int removed;  // index of the fish taken out
    };
    const Case cases[] = {
        {"a fish before the locked one", 2, 0},
        {"a fish after the locked one", 1, 3},
        {"the locked fish itself", 2, 2},
        {"any fish without a lock", -1, 1},
    };
    StaticFunc::isPause = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ptr<FishLayer> layer = FishLayer::create();
        for (int i = 0; i < 4; ++i) pin(*layer, 8, {200.0f + 150.0f * static_cast<float>(i), 400});
        ASSERT_EQ(layer->fishCount(), 4u);
        Fish* locked = layer->fishAt(c.locked);
        const engine::Ptr<Fish> removed = engine::share(layer->fishAt(c.removed));
        layer->setLockedFishIndex(c.locked);
        layer->removeFish(removed.get());
        EXPECT_EQ(layer->fishCount(), 3u);
        EXPECT_EQ(layer->indexOf(removed.get()), -1);
        if (c.locked == c.removed || c.locked == -1)
            EXPECT_EQ(layer->lockedFishIndex(), -1);
        else
            EXPECT_EQ(layer->fishAt(layer->lockedFishIndex()), locked);
        layer->removeFish(removed.get());  // a second removal of the same fish changes nothing
        EXPECT_EQ(layer->fishCount(), 3u);
        unpinAll();
    }
}

TEST_F(SpawnerTest, BossRoomSendsBossesOfUnlockedRoomsButNoTimedBossOrTide) {
    StaticFunc::roomType = Fish::kBossRoom;
    engine::Settings::get().setInt("unlockRoomNum", 2);
    // In an ordinary room this value starts a tide on entering; here it must have no effect.
    StaticFunc::setFileData("yuzhen_time.txt", 399);
    auto& bossMusic = record("BOSSMUSIC");
    auto& tide = record("YUZHENLAI");
    Ptr<FishLayer> layer = enter();
    std::set<int> types;
    for (int s = 0; s < 150; ++s) {
        seconds(1);
        // The list is sampled once a second and the types collected over the whole visit, so it
        // does not matter when each fish leaves.
        for (const auto& f : layer->fishes()) types.insert(f->type());
    }
    EXPECT_TRUE(bossMusic.empty());
    EXPECT_TRUE(tide.empty());
    for (int t : types) {
        const bool allowed = (t >= 0 && t <= 24) || (t >= 30 && t <= 32) || t == 63 || t == 65;
        EXPECT_TRUE(allowed) << t;
    }
    EXPECT_TRUE(types.count(24) || types.count(23) || types.count(22)) << "big fish in waves";
    EXPECT_TRUE(types.count(63) || types.count(65)) << "a boss in 50 waves";
}

}  // namespace
}  // namespace reef::test
