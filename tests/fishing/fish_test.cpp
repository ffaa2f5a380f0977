// Fish: pictures and companions by type, circles and the hit test, movement along a track,
// screen quarters, the end of a track, turning back and the lock-on marker.

#include "fishing/fish.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/ui/shader_program.h"
#include "fishing_harness.h"

namespace reef::test {
namespace {

using engine::Vec2;

// Points from `from`, `step` apart, all with the same heading.
VectorTrackInfo straightTrack(int points, Vec2 from, Vec2 step, double angle,
                              std::vector<int> types) {
    VectorTrackInfo t;
    t.fishTypes = std::move(types);
    // Point i is from + step * i, so point 0 is `from` itself. With from {100, 200} and step {5,
    // 3}, point 1 is {105, 203} and point 2 is {110, 206}.
    for (int i = 0; i < points; ++i)
        t.points.push_back({from + step * static_cast<float>(i), angle});
    return t;
}

// The big-track store holds only the given tracks while the object lives.
class BigStore {
  public:
    // The loaded store is swapped into saved_, not copied, so it must be moved out before the
    // test's tracks are assigned. The loaded tracks cannot be looked up until the destructor runs.
    explicit BigStore(std::map<int, VectorTrackInfo> tracks) {
        saved_.swap(FishTrack::m_mapVcBigTrackPoint);
        FishTrack::m_mapVcBigTrackPoint = std::move(tracks);
    }
    // The second swap puts the loaded store back even when an ASSERT leaves the test early. The
    // test's tracks end up in saved_ and are destroyed with it.
    ~BigStore() { saved_.swap(FishTrack::m_mapVcBigTrackPoint); }
    // A copy would swap a second time when destroyed and upset the restored store, so there can be
    // one owner of the saved tracks.
    BigStore(const BigStore&) = delete;
    BigStore& operator=(const BigStore&) = delete;

  private:
    std::map<int, VectorTrackInfo> saved_;
};

class FishTest : public FishingTest {
  protected:
    // A fish of the type in the scene, on big track 4000 of the current store.
    engine::Ptr<Fish> onTrack(int type, bool forward = true) {
        engine::Ptr<Fish> fish = Fish::create(type);
        // Kind 2 is the one that reads the big-track store. The cursor is reset first because
        // SetFishInfo takes point 1 from it, so the first updateFishPos of a test reaches point 2.
        // The step counts below depend on this.
        fish->cursor().Reset(4000, forward, 2);
        // This is EXPECT and not ASSERT because a fatal gtest assertion needs a function that
        // returns void, and this helper returns the fish.
        EXPECT_TRUE(fish->SetFishInfo(fish->type(), 4000, 0));
        // The fish has to be in the running scene, since updateFishPos returns false and does
        // nothing for a fish that is not running.
        scene_->addChild(fish);
        return fish;
    }
};

TEST_F(FishTest, PicturesScaleAndChildrenFollowTheType) {
    struct Case {
        int type;
        const char* frame;
        float minScale, maxScale;
        std::set<int> tags;  // children besides body and shadow
    };
    // Equal bounds, as for type 63, mean the scale is fixed. The tags are what tells the plates 30
    // to 32 from plain fish, which have no children besides body and shadow.
    const Case cases[] = {
        {5, "fish_5_0.png", 0.75f, 1.0f, {}},
        {24, "fish_24_0.png", 0.75f, 1.0f, {}},
        {30, "fish_sp_1bg.png", 0.7f, 1.0f, {11, 12}},
        {31, "fish_sp_2bg.png", 0.75f, 0.95f, {3, 11, 12, 13, 21, 22, 23}},
        {32, "fish_sp_3bg.png", 0.8f, 1.0f, {11}},
        {63, "boss1 (1).png", 1.0f, 1.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The scale is drawn anew for each fish, so one type is created 20 times to try its range
        // more than once.
        for (int n = 0; n < 20; ++n) {
            engine::Ptr<Fish> fish = Fish::create(c.type);
            EXPECT_EQ(fish->type(), c.type);
            EXPECT_GE(fish->fishScale(), c.minScale);
            EXPECT_LE(fish->fishScale(), c.maxScale);
            EXPECT_FLOAT_EQ(fish->scaleX(), fish->fishScale());
            // The picture is compared only when its frame is loaded, so a package without that
            // sheet skips these two checks and still runs the others.
            if (engine::SpriteFrameCache::get().has(c.frame)) {
                const auto frame = engine::SpriteFrameCache::get().frame(c.frame);
                EXPECT_EQ(fish->body()->spriteFrame(), frame);
                EXPECT_EQ(fish->shadow()->spriteFrame(), frame);
            }
            EXPECT_EQ(fish->body()->localZOrder(), 0);
            EXPECT_EQ(fish->shadow()->localZOrder(), -1);
            // The shadow is a child of the fish, so its 0.8 comes on top of the fish's own scale:
            // a fish at 0.75 shows a shadow at 0.6 of the picture size.
            EXPECT_FLOAT_EQ(fish->shadow()->scaleX(), 0.8f);
            ASSERT_TRUE(fish->shadow()->shaderProgram());
            EXPECT_EQ(fish->shadow()->shaderProgram()->drawMode(), engine::DrawMode::Shadow);
            EXPECT_FALSE(fish->isGone());
            EXPECT_EQ(fish->quarter(), 0);
            // Body and shadow are left out by pointer and the other children are known by tag. A
            // set hides repeats, so two children with the same tag would count as one here.
            std::set<int> tags;
            for (const auto& child : fish->children())
                if (child.get() != fish->body() && child.get() != fish->shadow())
                    tags.insert(child->tag());
            EXPECT_EQ(tags, c.tags);
            EXPECT_GT(fish->body()->numberOfRunningActions(), 0u);
        }
    }
}

TEST_F(FishTest, CompanionsAreDrawnInTheirRanges) {
    std::set<int> pairA, pairB, triple, chain;
    // The sets are compared for equality below, so a value outside a range and a value that never
    // comes up both fail. With at most seven values to a range, 300 draws make a missing one very
    // unlikely if they are drawn evenly.
    for (int n = 0; n < 300; ++n) {
        auto pair = Fish::create(Fish::kPairPlate);
        pairA.insert(pair->companionA());
        pairB.insert(pair->companionB());
        triple.insert(Fish::create(Fish::kTriplePlate)->companionA());
        auto c = Fish::create(Fish::kChainPlate);
        chain.insert(c->companionA());
        // On the chain plate companionB is not a second fish but an on-screen mark of 1 or -1, and
        // it starts at 1.
        EXPECT_EQ(c->companionB(), 1);
    }
    EXPECT_EQ(pairA, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(pairB, (std::set<int>{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(triple, (std::set<int>{13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(chain, (std::set<int>{14, 15, 16, 17, 18}));
}

TEST_F(FishTest, RoomFishTakesTheRoomNumberAndStaysStill) {
    // The room has to be set before create, which turns kRoomFish into a number for that room:
    // room index 2 gives type 27 and the picture numbered 3.
    StaticFunc::roomType = 2;
    engine::Ptr<Fish> fish = Fish::create(Fish::kRoomFish);
    EXPECT_EQ(fish->type(), 27);
    ASSERT_TRUE(engine::SpriteFrameCache::get().has("fish_24_3_0.png"));
    EXPECT_EQ(fish->body()->spriteFrame(),
              engine::SpriteFrameCache::get().frame("fish_24_3_0.png"));
    EXPECT_EQ(fish->body()->numberOfRunningActions(), 0u);

    // Room 6's fish shares its number with the pair plate but keeps the room fish's look.
    StaticFunc::roomType = 5;
    engine::Ptr<Fish> six = Fish::create(Fish::kRoomFish);
    EXPECT_EQ(six->type(), Fish::kPairPlate);
    // Two children are the body and the shadow alone, so none of the pair plate's companion nodes
    // were added although type() reports its number.
    EXPECT_EQ(six->childCount(), 2u);
    EXPECT_EQ(six->body()->numberOfRunningActions(), 0u);
}

TEST_F(FishTest, CircleCentresSitInTheBodyPictureSpace) {
    const auto& table = StaticData::sharedStaticData();
    engine::Ptr<Fish> fish = Fish::create(9);
    const int n = table.intFromKey("yuanNum9");
    ASSERT_GT(n, 0);
    ASSERT_EQ(fish->radii().size(), static_cast<std::size_t>(n));
    // Width and height are made float before they are halved, so an odd size keeps its half.
    const float w = static_cast<float>(table.intFromKey("weight9"));
    const float h = static_cast<float>(table.intFromKey("height9"));
    EXPECT_EQ(fish->fishWidth(), w);
    EXPECT_EQ(fish->fishHeight(), h);
    // The table gives centres from the middle of the picture, while centres() counts from its
    // corner, so half the size is added. With width 100, a table x of -20 becomes 30. Keys count
    // circles from 1 and the vector from 0.
    EXPECT_EQ(fish->centres()[0].x, table.intFromKey("yuanxin9_1_x") + w / 2);
    EXPECT_EQ(fish->centres()[0].y, table.intFromKey("yuanxin9_1_y") + h / 2);
    EXPECT_EQ(fish->radii()[0], table.intFromKey("yuanxin9_1_r"));

    const auto& text = GameData::sharedGameData();
    engine::Ptr<Fish> boss = Fish::create(63);
    ASSERT_EQ(boss->radii().size(), static_cast<std::size_t>(text.intFromKey("QuanNum63")));
    ASSERT_FALSE(boss->radii().empty());
    // Boss circles come from GameData and are already measured from the corner, so no half size is
    // added. Adding one would move the hit area off the picture.
    EXPECT_EQ(boss->centres()[0].x, text.intFromKey("Dian63x1"));
    EXPECT_EQ(boss->centres()[0].y, text.intFromKey("Dian63y1"));
    EXPECT_EQ(boss->radii()[0], text.intFromKey("Radius63_1"));
}

TEST_F(FishTest, HitTestIsStrictAtTheCircleEdge) {
    // Type 1 has one circle. Unit scale, no turn: the circle edge lies on whole numbers.
    engine::Ptr<Fish> fish = Fish::create(1);
    ASSERT_EQ(fish->radii().size(), 1u);
    // create draws a random scale, which would shrink the circle and spoil the exact edge worked
    // out below.
    fish->setScale(1);
    fish->setPosition(300, 400);
    scene_->addChild(fish);
    const engine::Size size = fish->body()->contentSize();
    // The body is centred on the fish, so the picture's corner lies half its size below and left
    // of the position. From there the circle centre is added: in a 100 x 60 picture, centre {50,
    // 30} falls exactly on {300, 400}.
    const Vec2 centre = Vec2{300, 400} - Vec2{size.width / 2, size.height / 2} + fish->centres()[0];
    const float reach = 7;
    // A hit needs a distance below radius + reach. With radius 20 and reach 7, a point 27 away
    // misses and one 26.99 away hits.
    const float edge = static_cast<float>(fish->radii()[0]) + reach;
    EXPECT_FALSE(fish->CheckRadius(centre + Vec2{edge, 0}, reach));
    EXPECT_TRUE(fish->CheckRadius(centre + Vec2{edge - 0.01f, 0}, reach));
    EXPECT_TRUE(fish->CheckRadius(centre, 0));
    // The circles follow the fish's turn.
    fish->setRotation(90);
    // The expected centre comes from circlesInWorld, so this part checks that it and CheckRadius
    // agree on a turned fish. The miss is radius + 1 away with a reach of 0.5, which leaves it
    // half a unit outside.
    const auto circles = fish->circlesInWorld();
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_TRUE(fish->CheckRadius(circles[0].centre, 0.5f));
    EXPECT_FALSE(fish->CheckRadius(circles[0].centre + Vec2{circles[0].radius + 1, 0}, 0.5f));

    // A type without circles reaches its single radius round the picture's middle (here 0).
    engine::Ptr<Fish> bare = Fish::create(40);
    EXPECT_TRUE(bare->radii().empty());
    EXPECT_EQ(bare->singleRadius(), 0);
    bare->setScale(1);
    bare->setPosition(100, 100);
    scene_->addChild(bare);
    // With a single radius of 0 only the bullet's reach counts: 3 away with reach 3 misses, 2.9
    // away hits.
    EXPECT_FALSE(bare->CheckRadius({103, 100}, 3));
    EXPECT_TRUE(bare->CheckRadius({102.9f, 100}, 3));
}

TEST_F(FishTest, TriplePlateTestsItsSideCirclesInTheDiscs) {
    engine::Ptr<Fish> fish = Fish::create(Fish::kTriplePlate);
    ASSERT_EQ(fish->radii().size(), 3u);
    fish->setPosition(500, 400);
    scene_->addChild(fish);
    const auto circles = fish->circlesInWorld();
    ASSERT_EQ(circles.size(), 3u);
    // The empty vector is the disc's anchor point, so this gives the place in the scene where the
    // disc is pinned.
    const Vec2 leftDisc = fish->getChildByTag(Fish::kTagLeftDisc)->convertToWorldSpaceAR({});
    EXPECT_LT(circles[1].centre.x, 500 - 50) << "circle 2 rides the left disc";
    EXPECT_GT(circles[2].centre.x, 500 + 50) << "circle 3 rides the right disc";
    EXPECT_TRUE(fish->CheckRadius(circles[1].centre, 0.5f));
    EXPECT_TRUE(fish->CheckRadius(circles[2].centre, 0.5f));
    // The disc is 125 units left of the middle in the fish's own space and follows its random
    // scale. At scale 0.8 it lies at x = 400, which is why the checks above only ask for more than
    // 50 from the middle.
    EXPECT_NEAR(leftDisc.x, 500 - 125 * fish->fishScale(), 0.01);
    EXPECT_FALSE(fish->CheckRadius({500, 400 + 300}, 1));
}

TEST_F(FishTest, MovesOnePointPerStepWithItsShadowBelow) {
    BigStore store({{4000, straightTrack(10, {100, 200}, {5, 3}, 90, {5})}});
    engine::Ptr<Fish> fish = onTrack(5);
    EXPECT_EQ(fish->fishPosition(), (Vec2{105, 203})) << "placed on the first point";
    // The offset does not move the fish at once; the next step adds it to the track point. Point 2
    // is {110, 206}, and with {10, -10} the fish stands at {120, 196}.
    fish->setGroupOffset({10, -10});
    ASSERT_TRUE(fish->updateFishPos());
    EXPECT_EQ(fish->fishPosition(), (Vec2{120, 196}));
    EXPECT_EQ(fish->position(), (Vec2{120, 196}));
    EXPECT_EQ(fish->rotation(), 90);
    EXPECT_EQ(fish->heading(), 90);
    const float s = fish->fishScale();
    // The shadow's position is in the fish's space. Rotation runs clockwise, so at 90 degrees the
    // fish's own x axis points down the screen, and an offset along x alone puts the shadow
    // straight below.
    EXPECT_NEAR(fish->shadow()->position().x, 30 * s, 1e-4);
    EXPECT_NEAR(fish->shadow()->position().y, 0, 1e-4);
    // Seen from the scene, the shadow sits straight below the fish.
    const Vec2 shadow = fish->shadow()->convertToWorldSpaceAR({});
    EXPECT_NEAR(shadow.x, 120, 1e-3);
    EXPECT_LT(shadow.y, 196);
}

TEST_F(FishTest, TrackEndHidesTheFishOnTheStepAfterTheLastPoint) {
    BigStore store({{4000, straightTrack(6, {100, 100}, {10, 0}, 90, {5})}});
    engine::Ptr<Fish> fish = onTrack(5);
    // Here i is the point reached. The six points are numbered 0 to 5, and the fish already stands
    // on point 1, so four steps succeed and the fifth finds no point.
    for (int i = 2; i <= 5; ++i) ASSERT_TRUE(fish->updateFishPos()) << i;
    EXPECT_EQ(fish->fishPosition(), (Vec2{150, 100}));
    EXPECT_TRUE(fish->isVisible());
    EXPECT_FALSE(fish->isGone());
    EXPECT_FALSE(fish->updateFishPos());
    EXPECT_TRUE(fish->isGone());
    EXPECT_FALSE(fish->isVisible());
    EXPECT_EQ(fish->quarter(), 0);
}

TEST_F(FishTest, NotRunningFishDoesNotMove) {
    BigStore store({{4000, straightTrack(6, {100, 100}, {10, 0}, 90, {5})}});
    engine::Ptr<Fish> fish = onTrack(5);
    // The local Ptr keeps the fish alive after it leaves the scene.
    fish->removeFromParent();
    EXPECT_FALSE(fish->updateFishPos());
    // A false return alone does not mean the track has ended. Code that drops fish has to ask
    // isGone, which stays false here.
    EXPECT_FALSE(fish->isGone());
}

TEST_F(FishTest, ScreenQuarterByPosition) {
    // The cases sit on the borders. x counts as on screen from -50 to 1074, both included, and the
    // quarters split at x = 512 and y = 300, where the border value belongs to the higher side.
    // Off screen is quarter 0.
    const std::vector<std::pair<Vec2, int>> cases = {
        {{-50, 100}, 4}, {{-50.5f, 100}, 0}, {{1074, 400}, 2}, {{1074.5f, 400}, 0}, {{512, 300}, 2},
        {{511, 299}, 4}, {{512, 299}, 1},    {{511, 300}, 3},  {{-60, 900}, 0},
    };
    VectorTrackInfo track;
    track.fishTypes = {5};
    track.points.push_back({{0, 0}, 0});  // point 0 is never walked
    track.points.push_back({{0, 0}, 0});  // taken by SetFishInfo
    for (const auto& c : cases) track.points.push_back({c.first, 0});
    BigStore store({{4000, track}});
    engine::Ptr<Fish> fish = onTrack(5);
    // One step moves one point, so the cases are met in the order they were added, starting from
    // point 2.
    for (const auto& [at, quarter] : cases) {
        ASSERT_TRUE(fish->updateFishPos());
        EXPECT_EQ(fish->quarter(), quarter) << at.x << "," << at.y;
    }
}

TEST_F(FishTest, SpeedUpRunsTenPointsAStep) {
    // The points are numbered 0 to 100 and the fish starts on point 1. A tenth step would need
    // point 101, so it fails and is not counted.
    BigStore store({{4000, straightTrack(101, {0, 0}, {1, 0}, 90, {5})}});
    engine::Ptr<Fish> fish = onTrack(5);
    StaticFunc::isJiaSu = true;
    int steps = 0;
    while (fish->updateFishPos()) ++steps;
    EXPECT_EQ(steps, 9) << "points 11, 21, ..., 91";
}

TEST_F(FishTest, ChainPlateMarksWhetherItIsOnScreen) {
    VectorTrackInfo track;
    track.fishTypes = {32};
    for (Vec2 p :
         {Vec2{0, 0}, Vec2{0, 0}, Vec2{-50, -50}, Vec2{-51, 0}, Vec2{1074, 818}, Vec2{1074, 819}})
        track.points.push_back({p, 0});
    BigStore store({{4000, track}});
    engine::Ptr<Fish> fish = onTrack(Fish::kChainPlate);
    // The first two points are used up before the loop, so these values belong to points 2 to 5.
    // The screen with a margin of 50 ends at 1074 x 818, edges included: {1074, 818} gives 1 and
    // {1074, 819} gives -1.
    for (int expected : {1, -1, 1, -1}) {
        ASSERT_TRUE(fish->updateFishPos());
        EXPECT_EQ(fish->companionB(), expected);
    }
}

TEST_F(FishTest, LittleBossTurnsBackTwiceOnFreshTracks) {
    // The only track in the store accepts type 24, so the fresh track the fish turns to is this
    // same one again.
    BigStore store({{4000, straightTrack(40, {100, 100}, {10, 0}, 90, {24})}});
    engine::Ptr<Fish> fish = onTrack(Fish::kLittleBoss);
    StaticFunc::sbossTimes = 1;
    int steps = 0;
    while (fish->updateFishPos()) ++steps;
    EXPECT_EQ(StaticFunc::sbossTimes, 3);
    // Turns at point 21 twice (each time back to the start of a fresh track), then runs out.
    EXPECT_EQ(steps, 20 + 21 + 39);
    EXPECT_TRUE(fish->isGone());
}

TEST_F(FishTest, BossWithoutFreshTrackWalksBackAndFlips) {
    // No big track takes type 24, so turning back reverses the fish on its own track.
    BigStore store({{4000, straightTrack(50, {0, 100}, {10, 0}, 90, {63})}});
    // record returns a reference to the list its listener fills, so `music` grows as the boss
    // moves. It must stay a reference, since a copy would remain empty.
    auto& music = record("COMMONMUSIC");
    StaticFunc::isBossing = true;
    StaticFunc::bossTimes = 1;
    engine::Ptr<Fish> fish = onTrack(63);
    fish->createZhunxin();
    while (fish->cursor().forward()) ASSERT_TRUE(fish->updateFishPos());
    EXPECT_EQ(StaticFunc::bossTimes, 2);
    EXPECT_EQ(fish->fishPosition().x, 310) << "turned at point 31";
    // Turning back on the same track flips body and shadow on both axes and removes the lock-on
    // marker. The second turn undoes the flips.
    EXPECT_TRUE(fish->body()->isFlippedX());
    EXPECT_TRUE(fish->body()->isFlippedY());
    EXPECT_TRUE(fish->shadow()->isFlippedX());
    EXPECT_FALSE(fish->hasZhunxin());
    ASSERT_TRUE(fish->updateFishPos());
    // Point 31 is at x = 310, so the first backward step lands on point 30 at x = 300.
    EXPECT_EQ(fish->fishPosition().x, 300) << "walks back from where it was";

    while (!fish->cursor().forward()) ASSERT_TRUE(fish->updateFishPos());
    EXPECT_EQ(StaticFunc::bossTimes, 3);
    EXPECT_FALSE(fish->body()->isFlippedX());
    EXPECT_FALSE(fish->shadow()->isFlippedY());
    EXPECT_TRUE(music.empty());

    // No turns left: near the end it says the boss is leaving, every step until it is gone.
    while (fish->updateFishPos()) {
    }
    EXPECT_FALSE(music.empty());
    for (const auto& payload : music) EXPECT_EQ(payload, "2");
}

TEST_F(FishTest, BossInTheChallengeRoomNeverTurnsBack) {
    // The track accepts type 24 too, so a fresh track would be there to turn to. It is the
    // challenge room that stops the turn, not a lack of tracks.
    BigStore store({{4000, straightTrack(50, {0, 100}, {10, 0}, 90, {63, 24})}});
    auto& music = record("COMMONMUSIC");
    StaticFunc::roomType = Fish::kBossRoom;
    StaticFunc::isBossing = true;
    StaticFunc::bossTimes = 1;
    engine::Ptr<Fish> fish = onTrack(63);
    int steps = 0;
    while (fish->updateFishPos()) ++steps;
    // Points 2 to 49 are each walked once, which makes 48 steps. A turn would add to the count and
    // raise bossTimes.
    EXPECT_EQ(steps, 48);
    EXPECT_EQ(StaticFunc::bossTimes, 1);
    EXPECT_TRUE(music.empty());
}

TEST_F(FishTest, LockOnMarkerSitsOnTheBody) {
    engine::Ptr<Fish> fish = Fish::create(12);
    fish->createZhunxin();
    engine::Node* marker = fish->body()->getChildByTag(Fish::kZhunxinTag);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->localZOrder(), 10);
    EXPECT_FLOAT_EQ(marker->scaleX(), 0.6f);
    const engine::Size size = fish->body()->contentSize();
    // The marker is a child of the body, so its position is in picture space, where half the size
    // is the middle. In fish space the middle would be the origin.
    EXPECT_EQ(marker->position(), (Vec2{size.width / 2, size.height / 2}));
    fish->eraseZhunxin();
    EXPECT_FALSE(fish->hasZhunxin());
    // The marker is already gone here, so the call shows that erasing twice does no harm.
    fish->eraseZhunxin();
}

TEST_F(FishTest, CreateTrackFishPicksTheKindByType) {
    struct Case {
        int type, kind;
    };
    // The cases are the ends of three type ranges: 0 to 4 use kind 4, 5 to 14 use kind 1 and 15 to
    // 24 use kind 2.
    for (const Case c :
         {Case{0, 4}, Case{4, 4}, Case{5, 1}, Case{14, 1}, Case{15, 2}, Case{24, 2}}) {
        engine::Ptr<Fish> fish = Fish::create(c.type);
        ASSERT_TRUE(Fish::CreateTrackFish(*fish, c.type, {})) << c.type;
        EXPECT_EQ(fish->cursor().kind(), c.kind) << c.type;
        EXPECT_EQ(fish->cursor().trackId(), fish->trackId());
        EXPECT_TRUE(fish->cursor().forward());
    }
    // With every candidate excluded there is no track.
    std::vector<int> all;
    // This fills the list with the kind 2 tracks that take type 20, from the loaded package and
    // not from a BigStore. If it came back empty, the refusal below would prove nothing about
    // exclusion, hence the check.
    FishTrack::GetTrackIDByFishType(20, 2, all);
    ASSERT_FALSE(all.empty());
    engine::Ptr<Fish> fish = Fish::create(20);
    EXPECT_FALSE(Fish::CreateTrackFish(*fish, 20, all));
}

}  // namespace
}  // namespace reef::test
