#pragma once
// One swimming creature of the fishing scene: an ordinary fish, the room's own fish, one of the
// three plates or a room boss. It carries a body sprite, a shadow sprite and (plates) further
// child sprites, walks a stored track one point per movement tick, keeps the collision circles of
// the hit tests and decides on a hit whether it is caught (ifCatch).
//
// Types: 0..23 ordinary, 24 little boss, 25 the room fish (stored as 25 + StaticFunc::roomType),
// 30 pair plate, 31 triple plate, 32 chain plate, 63 + 2k the boss of room k.

#include <array>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/node.h"
#include "engine/ui/sprite.h"
#include "odds/catch_odds.h"
#include "track/fish_track.h"

namespace reef {

// A collision circle in scene coordinates: centre and radius as they show after the transforms of
// the fish and its picture (radius measured along the picture's x axis).
struct FishCircle {
    engine::Vec2 centre;
    float radius = 0;
};

class Fish : public engine::Node {
  public:
    static constexpr int kLittleBoss = 24;
    static constexpr int kRoomFish = 25;  // as requested; the stored type adds the room
    static constexpr int kPairPlate = 30;
    static constexpr int kTriplePlate = 31;
    static constexpr int kChainPlate = 32;
    static constexpr int kFirstBoss = 63;  // room k's boss is 63 + 2k
    static constexpr int kBossMultiplier = 300;
    static constexpr float kShadowDistance = 30;

    // Child tags of the plates: pair plate fish A / B at 11 / 12; triple plate discs 11 and 21
    // with their shadows 12 and 22, its fish at 3, 13 and 23; chain plate fish A at 11.
    static constexpr int kTagA = 11;
    static constexpr int kTagB = 12;
    static constexpr int kTagLeftDisc = 11;
    static constexpr int kTagLeftDiscShadow = 12;
    static constexpr int kTagRightDisc = 21;
    static constexpr int kTagRightDiscShadow = 22;
    static constexpr int kTagCentreFish = 3;
    static constexpr int kTagLeftFish = 13;
    static constexpr int kTagRightFish = 23;
    // The lock-on marker, a child of the body.
    static constexpr int kZhunxinTag = 1111;

    // Payout multiplier by fish type 0..25 (25: the room boss entry of the capture table).
    static constexpr std::array<int, 26> kMultiplier = CatchOdds::kMultiplier;
    // Coins the player may be behind in the boss-challenge room, by VIP level 1..10.
    static constexpr std::array<int, 10> kBossAllowance = {
        20000, 50000, 100000, 200000, 500000, 2500000, 5000000, 6000000, 7000000, 8000000};
    // The boss-challenge room's number in StaticFunc::roomType.
    static constexpr int kBossRoom = 90;

    // The fish types a plate draws.
    using CompanionDraw = CatchOdds::CompanionDraw;
    static constexpr CompanionDraw kPairA = CatchOdds::kPairA;
    static constexpr CompanionDraw kPairB = CatchOdds::kPairB;
    static constexpr CompanionDraw kTripleA = CatchOdds::kTripleA;
    static constexpr CompanionDraw kChainA = CatchOdds::kChainA;

    // A fish of the type with its pictures, companions and circles, on an empty track (it yields
    // no point until it is given one). Draws from the engine's random number.
    static engine::Ptr<Fish> create(int type);

    // Multiplier of a type 0..25; 0 for any other.
    static int multiplierOf(int type);
    // Cannon level 1..15 whose shot costs value (by the cannon's price table); 1 when none does.
    static int cannonLevelOfValue(int value);

    // Gives the fish a random track for the type (kind 4 for types 0..4, 1 for 5..14, else 2)
    // that is not excluded and resets its cursor forward. False when no track is left.
    static bool CreateTrackFish(Fish& fish, int type, const std::vector<int>& excluded);

    // Stores type and track id and takes the cursor's first point as the position; a backward
    // cursor flips the pictures. The cursor must already hold a track. Always true.
    bool SetFishInfo(int type, int trackId, int unused);
    // Puts the fish on a small track (kind 1) with a fixed offset to every point. False when the
    // track yields no point.
    bool SetGroupFishInfo(int unused, int trackId, bool forward, engine::Vec2 offset);

    // One movement step. False when the fish is not in the running scene or its track ended (it
    // is then gone and hidden).
    bool updateFishPos();
    // Within 20 points of the end of its track in its direction of travel.
    bool isOutSideOfVis() const;
    // Turns back: a fresh big track forward, or else its own track reversed.
    void fanzhuan_fish();
    // Whether a point (scene coordinates) with reach r touches the fish (strict less-than).
    bool CheckRadius(engine::Vec2 point, float r) const;
    void createZhunxin();
    void eraseZhunxin();
    bool hasZhunxin() const;
    // Loads the circles of the type from the fish table (types below 63) or the text table.
    void setCollision();
    void groupCircles();  // circleGroups_ from the circles setCollision read

    // The capture draw for a hit of the given value (the price of the shot). Caught: sends the
    // mission events and starts the fish's own death reactions. Never for the chain plate, whose
    // draw is the layer's.
    bool ifCatch(int value);
    // The chance in percent that ifCatch compares its draw with, for the current period, room,
    // newcomer help and player figures (no draw, nothing written).
    double captureChance(int value) const;
    // A draw of 0..100 catches only strictly below the chance: a chance of 0 never catches.
    static bool drawCatches(double draw, double chance) { return draw < chance; }
    // The part of that chance the tables give, for period index 0..2 in a room: no
    // newcomer help, a player who has caught a room boss before, a boss-room balance within its
    // allowance. Chain plates are 0 here: their chance is the fish layer's.
    static double tableChance(int type, int companionA, int companionB, int period, int value,
                              int room);

    // --- hooks of the capture step (the shooting layer calls them) ---

    // The multiplier m of a caught fish: table for 0..24, A + B for the pair plate, 3 A for the
    // triple plate, 300 for a boss, table[A] for a chain plate; 0 for types that are never caught.
    int catchMultiplier() const;
    // Colours the body and the pictures that belong to the hit red.
    void turnRed();
    // After 0.5 s colours them white again (a hit that did not catch). Types 25..29 stay red.
    void turnWhiteLater();
    // The leave of a caught fish: body, shadow and plate pictures fade out over `seconds`, the
    // fish hides itself after that, and it is gone from now on.
    void fadeAway(float seconds = 2.0f);

    // --- state ---

    int type() const { return type_; }
    float fishScale() const { return scale_; }
    int companionA() const { return companionA_; }
    // Chain plate: 1 while the plate is on screen, -1 otherwise.
    int companionB() const { return companionB_; }
    bool onScreen() const { return companionB_ != -1; }
    bool isGone() const { return gone_; }
    void setGone(bool gone) { gone_ = gone; }
    // Hits taken and whether one of them caught it: logged when the fish is swept, so long runs
    // can tell how many hits each kind of fish draws (scripts/odds-run).
    void countHit() { ++hits_; }
    void markCaught() { caught_ = true; }
    int hits() const { return hits_; }
    bool caught() const { return caught_; }
    // 1..4 by screen quarter (right-bottom, right-top, left-top, left-bottom), 0 far outside.
    int quarter() const { return quarter_; }
    float heading() const { return heading_; }
    // Where the fish was last put on its track (the node sits at (-200, -200) until its first
    // movement tick).
    engine::Vec2 fishPosition() const { return {x_, y_}; }
    engine::Vec2 groupOffset() const { return groupOffset_; }
    void setGroupOffset(engine::Vec2 offset) { groupOffset_ = offset; }
    engine::Vec2 shadowOffset() const { return shadowOffset_; }
    FishTrack& cursor() { return cursor_; }
    const FishTrack& cursor() const { return cursor_; }
    int trackId() const { return trackId_; }
    float fishWidth() const { return width_; }
    float fishHeight() const { return height_; }
    const std::vector<int>& radii() const { return radii_; }
    const std::vector<engine::Vec2>& centres() const { return centres_; }
    float singleRadius() const { return singleRadius_; }
    // The node whose space circle i lies in: the body, or for the triple plate's second and third
    // circle its discs. Null when that node is gone.
    const engine::Node* circleSpace(std::size_t i) const;
    // The circles of one space held by one circle (in that space), for quick rejects: the hit
    // test cannot touch a point outside it. Fixed at set-up.
    struct CircleGroup {
        std::size_t firstCircle;  // a circle of the group: its space is the group's
        engine::Vec2 centre;
        float radius;
    };
    const std::vector<CircleGroup>& circleGroups() const { return circleGroups_; }
    // The circles as they lie in the scene now (the single radius round the middle when the type
    // has none).
    std::vector<FishCircle> circlesInWorld() const;

    engine::Sprite* body() const { return body_.get(); }
    engine::Sprite* shadow() const { return shadow_.get(); }

  protected:
    explicit Fish(int type);

  private:
    void setUp(int requestedType);
    void createCompanions();
    // Body, shadow and the plate fish pictures flipped for the direction of travel.
    void flipForDirection(bool backward);
    // The plate children that go red with a hit and fade with a catch.
    std::vector<engine::Node*> hitChildren() const;
    bool hitsCircle(const engine::Node& space, engine::Vec2 world, engine::Vec2 centre,
                    float radius, float r) const;

    engine::Ptr<engine::Sprite> body_;    // body picture at (0, 0), draw order 0
    engine::Ptr<engine::Sprite> shadow_;  // same picture, scale 0.8, draw order -1, shadow mode
    engine::Vec2 shadowOffset_{0, -kShadowDistance};  // shadow position, kept below the fish
    float width_ = 0;                                 // "weight%d" of the type
    float height_ = 0;                                // "height%d" of the type
    float heading_ = 0;                               // angle of the current track point
    float x_ = 0, y_ = 0;                             // last track position
    engine::Vec2 groupOffset_;                        // added to every track point
    FishTrack cursor_;                                // walks the track
    int trackId_ = 0;                                 // the id the fish was given
    int type_ = 0;                                    // stored type (room fish with the room)
    float scale_ = 1;                                 // drawn at set-up
    int companionA_ = 0;                              // plate fish type
    int companionB_ = 0;                              // pair plate: second fish; chain: on screen
    bool gone_ = false;                               // track ended or caught
    int hits_ = 0;                                    // hits taken
    bool caught_ = false;                             // one of them caught it
    int quarter_ = 0;                                 // screen quarter 0..4
    std::string frameName_;                           // body frame name
    float shadowDistance_ = kShadowDistance;          // shadow below the fish, before scale
    std::vector<int> radii_;                          // circle radii
    std::vector<engine::Vec2> centres_;               // circle centres in the body's space
    float singleRadius_ = 0;                          // reach when there are no circles
    std::vector<CircleGroup> circleGroups_;           // per space, the circles' enclosure
};

}  // namespace reef
