#include "fishing/fish.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "core/game_data.h"
#include "core/name_format.h"
#include "core/static_data.h"
#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/io/log.h"
#include "engine/io/random.h"
#include "engine/res/settings.h"
#include "engine/ui/animate.h"
#include "engine/ui/shader_program.h"
#include "fishing/gun.h"

namespace reef {
namespace {

using engine::Ptr;
using engine::Vec2;

constexpr int kSwimTag = 0x5157;  // the repeating swim animation on body and shadow
constexpr float kShadowScale = 0.8f;
constexpr float kDiscOffset = 125;
constexpr float kPairOffset = 25;
constexpr float kPlateTurn = 60;  // degrees per second of the plates
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kWhite{255, 255, 255};

double random01() { return engine::random01(); }

Ptr<engine::Sprite> frameSprite(const std::string& frame) {
    if (frame.empty()) return engine::Sprite::create();
    return engine::Sprite::createWithFrame(frame);
}

// The tag goes on the outer repeating action, since that is the one the node runs and can stop by
// tag; -1 leaves it untagged.
Ptr<engine::Action> forever(Ptr<engine::Action> action, int tag = -1) {
    Ptr<engine::Action> a = engine::repeatForever(std::move(action));
    if (tag != -1) a->setTag(tag);
    return a;
}

// A null node is skipped, so callers can pass the result of getChildByTag unchecked.
void runAnimationForever(engine::Node* node, const std::string& name, int tag = -1) {
    if (node) node->runAction(forever(engine::animate(name), tag));
}

void turnForever(engine::Node* node, float degreesPerSecond) {
    if (node) node->runAction(forever(engine::rotateBy(1.0f, degreesPerSecond)));
}

bool isBoss(int type) { return type >= Fish::kFirstBoss; }

// Boss number in the art and animation names: 1 for room 0's boss.
int bossNumber(int type) { return (type - 61) / 2; }

void dispatch(std::string_view event, std::string_view payload = "") {
    engine::Director::get().events().dispatch(event, payload);
}

}  // namespace

Fish::Fish(int type) { setUp(type); }

Ptr<Fish> Fish::create(int type) { return Ptr<Fish>(new Fish(type)); }

int Fish::multiplierOf(int type) { return CatchOdds::multiplierOf(type); }

// The level is the position in the price list plus one. A price found nowhere gives 1, so
// tableChance can subtract one and still have an index of at least 0.
int Fish::cannonLevelOfValue(int value) {
    const auto it = std::find(Gun::kCost.begin(), Gun::kCost.end(), value);
    return it == Gun::kCost.end() ? 1 : static_cast<int>(it - Gun::kCost.begin()) + 1;
}

// The order matters: the scale and stored type come first, then the sprites, then the size, and
// last the circles, which are computed from the size. Pictures follow requestedType, while table
// lookups follow type_, which differs for the room fish.
void Fish::setUp(int requestedType) {
    shadowDistance_ = kShadowDistance;
    scale_ = 1;
    type_ = requestedType;
    if (requestedType >= 0 && requestedType <= kLittleBoss) {
        // The draw takes up to a quarter off the full size: a draw of 0.4 gives 1.0 - 0.4 * 0.25 =
        // 0.9.
        scale_ = static_cast<float>(1.0 - random01() * 2.5 / 10);
        frameName_ = formatName("fish_%d_0.png", requestedType);
    } else if (requestedType == kRoomFish) {
        scale_ = static_cast<float>(1.0 - random01() * 2.5 / 10);
        frameName_ = formatName("fish_24_%d_0.png", StaticFunc::roomType + 1);
        // The picture name counts rooms from 1 but the type counts from 0: in room 2 the frame is
        // fish_24_3_0.png and the stored type is 27.
        type_ = kRoomFish + StaticFunc::roomType;
    } else if (requestedType == kPairPlate) {
        scale_ = static_cast<float>(1.0 - 0.3 * random01());
        frameName_ = "fish_sp_1bg.png";
    } else if (requestedType == kTriplePlate) {
        const double r = random01();
        // The draw counts twice, so the scale runs down from 0.95 towards 0.75; a draw of 0.5
        // gives 0.85.
        scale_ = static_cast<float>(0.95 - (r + r) / 10);
        frameName_ = "fish_sp_2bg.png";
    } else if (requestedType == kChainPlate) {
        scale_ = static_cast<float>(1.0 - 0.2 * random01());
        frameName_ = "fish_sp_3bg.png";
    } else if (isBoss(requestedType)) {
        frameName_ = formatName("boss%d (1).png", bossNumber(requestedType));
    }

    setScale(scale_);
    // This only sets the stored offset; the shadow sprite is first moved to it by updateFishPos.
    shadowOffset_ = {0, -shadowDistance_};

    body_ = frameSprite(frameName_);
    addChild(body_, 0);
    shadow_ = frameSprite(frameName_);
    shadow_->setScale(kShadowScale);
    shadow_->setShaderProgram(engine::ShaderProgram::shadow());
    addChild(shadow_, -1);

    // The room fish is a still picture, and a room fish whose number falls on a plate's stays
    // one: the pictures follow the type asked for.
    if (requestedType >= 0 && requestedType < kRoomFish) {
        const std::string name = formatName("fish_animation_%d", requestedType);
        // Body and shadow each run their own copy of the loop, started together so that the shadow
        // shows the same pose. The tag lets ifCatch stop both before the death animation.
        runAnimationForever(body_.get(), name, kSwimTag);
        runAnimationForever(shadow_.get(), name, kSwimTag);
    } else if (isBoss(requestedType)) {
        const std::string name = formatName("boss_animation_%d", bossNumber(requestedType));
        runAnimationForever(body_.get(), name, kSwimTag);
        runAnimationForever(shadow_.get(), name, kSwimTag);
    } else if (requestedType >= kPairPlate && requestedType <= kChainPlate) {
        turnForever(body_.get(), kPlateTurn);
        turnForever(shadow_.get(), kPlateTurn);
        createCompanions();
    }

    gone_ = false;
    x_ = y_ = 0;
    groupOffset_ = {};

    // Bosses have their sizes in a different table from all other types. The cast gives both arms
    // of the choice the common base type, so the lookups below need no second branch.
    const KeyTable& table = isBoss(type_) ? static_cast<const KeyTable&>(GameData::sharedGameData())
                                          : StaticData::sharedStaticData();
    width_ = static_cast<float>(table.intFromKey(formatName("weight%d", type_)));
    height_ = static_cast<float>(table.intFromKey(formatName("height%d", type_)));
    // Needs width_ and height_ from the lines above, because the fallback radius and the centres
    // of ordinary fish are computed from them.
    setCollision();
    groupCircles();
    quarter_ = 0;
}

// Draws the fish types a plate carries and adds their sprites. The types are kept in companionA_
// and companionB_, from which the capture chance, payout and mission events are later worked out.
// The sprites are children of the fish node and not of the turning plate, so they do not spin with
// it.
void Fish::createCompanions() {
    // Without a picture the sprite starts empty and gets its frames from the animation alone.
    auto addFish = [this](int fishType, Vec2 at, int tag, bool picture) {
        Ptr<engine::Sprite> s =
            picture ? frameSprite(formatName("fish_%d_0.png", fishType)) : engine::Sprite::create();
        s->setPosition(at);
        addChild(s, 1, tag);
        runAnimationForever(s.get(), formatName("fish_animation_%d", fishType));
    };
    if (type_ == kPairPlate) {
        // With a draw of 0.5 the first fish is floor(0.5 * 6.99) = 3; the second, from its own
        // draw of 0.5, is floor(0.5 * 5.99 + 7) = 9.
        companionA_ = kPairA.draw(random01());
        companionB_ = kPairB.draw(random01());
        addFish(companionA_, {-kPairOffset, 0}, kTagA, true);
        addFish(companionB_, {kPairOffset, 0}, kTagB, true);
    } else if (type_ == kTriplePlate) {
        companionA_ = kTripleA.draw(random01());
        // The body serves as the middle disc, so only the left and right ones are built here. Each
        // disc shadow is a separate child with its own tag because updateFishPos has to place it
        // anew on each step.
        for (const auto& [x, discTag, shadowTag] :
             {std::tuple{-kDiscOffset, kTagLeftDisc, kTagLeftDiscShadow},
              std::tuple{kDiscOffset, kTagRightDisc, kTagRightDiscShadow}}) {
            Ptr<engine::Sprite> disc = frameSprite("fish_sp_2bg.png");
            disc->setPosition(x, 0);
            addChild(disc, 1, discTag);
            turnForever(disc.get(), kPlateTurn);
            Ptr<engine::Sprite> discShadow = frameSprite("fish_sp_2bg.png");
            discShadow->setPosition(x, 0);
            discShadow->setScale(kShadowScale);
            discShadow->setShaderProgram(engine::ShaderProgram::shadow());
            addChild(discShadow, -1, shadowTag);
            turnForever(discShadow.get(), kPlateTurn);
        }
        addFish(companionA_, {0, 0}, kTagCentreFish, true);
        addFish(companionA_, {-kDiscOffset, 0}, kTagLeftFish, false);
        addFish(companionA_, {kDiscOffset, 0}, kTagRightFish, false);
    } else if (type_ == kChainPlate) {
        companionA_ = kChainA.draw(random01());
        addFish(companionA_, {0, 0}, kTagA, true);
        // For the chain plate this field is the on-screen flag and not a fish type; it reads as on
        // screen until the first movement step decides.
        companionB_ = 1;
    }
}

// The fish is changed only when a track is found, so after false it keeps its old track and
// cursor. No point is taken here; that is left to SetFishInfo or the next movement step.
bool Fish::CreateTrackFish(Fish& fish, int type, const std::vector<int>& excluded) {
    const int kind = type <= 4 ? 4 : type <= 14 ? 1 : 2;
    const int id = FishTrack::GetRandTrackID(type, kind, excluded);
    if (id == -1) return false;
    fish.trackId_ = id;
    fish.cursor_.Reset(id, true, kind);
    return true;
}

// Size, circles and pictures are not reloaded for the new type; they stay as set-up made them. The
// node itself is not moved either, only the stored position.
bool Fish::SetFishInfo(int type, int trackId, int /*unused*/) {
    type_ = type;
    trackId_ = trackId;
    heading_ = 0;
    // Reading a point advances the cursor, so the next updateFishPos carries on from the point
    // after this one. If the track yields nothing, the old position stays.
    if (const auto point = cursor_.getNextTrackPoint()) {
        x_ = point->position.x;
        y_ = point->position.y;
    }
    if (!cursor_.forward()) flipForDirection(true);
    groupOffset_ = {};
    return true;
}

// The position stored here is the bare track point; the offset is added by updateFishPos from the
// next step on.
bool Fish::SetGroupFishInfo(int /*unused*/, int trackId, bool forward, Vec2 offset) {
    groupOffset_ = offset;
    trackId_ = trackId;
    cursor_.Reset(trackId, forward, 1);
    const auto point = cursor_.getNextTrackPoint();
    if (!point) return false;
    x_ = point->position.x;
    y_ = point->position.y;
    return true;
}

// Mirroring on both axes amounts to a half turn of each picture. The side discs of the triple
// plate are left out, and children that are missing are skipped.
void Fish::flipForDirection(bool backward) {
    std::vector<engine::Node*> nodes = {body_.get(), shadow_.get()};
    const auto child = [this, &nodes](int tag) {
        if (engine::Node* n = getChildByTag(tag)) nodes.push_back(n);
    };
    // The type must be settled before looking up tags, because the plates reuse numbers: 11 is the
    // first fish of a pair plate but the left disc of a triple plate.
    if (type_ == kPairPlate) {
        child(kTagA);
        child(kTagB);
    } else if (type_ == kTriplePlate) {
        child(kTagCentreFish);
        child(kTagLeftFish);
        child(kTagRightFish);
    } else if (type_ == kChainPlate) {
        child(kTagA);
    }
    for (engine::Node* n : nodes) {
        n->setFlippedX(backward);
        n->setFlippedY(backward);
    }
}

// False has two meanings: a body that is not running leaves the fish untouched and its track where
// it was, while a finished track also marks it gone. Callers tell them apart with isGone.
bool Fish::updateFishPos() {
    if (!body_ || !body_->isRunning()) return false;
    const auto point = cursor_.getNextTrackPoint();
    if (!point) {
        quarter_ = 0;
        gone_ = true;
        stopAllActions();
        setVisible(false);
        return false;
    }
    x_ = point->position.x + groupOffset_.x;
    y_ = point->position.y + groupOffset_.y;
    heading_ = static_cast<float>(point->angle);

    // Only x decides whether the fish counts as far outside. The point (600, 200) gives quarter 1
    // and (100, 400) gives quarter 3; a y of exactly 300 belongs to the upper quarters.
    if (x_ < -50 || x_ > 1074) {
        quarter_ = 0;
    } else if (x_ >= 512) {
        quarter_ = y_ < 300 ? 1 : 2;
    } else {
        quarter_ = y_ >= 300 ? 3 : 4;
    }

    setPosition(x_, y_);
    setRotation(heading_);

    // The shadow is a child and turns with the fish, so its offset is turned by the heading to
    // keep it below the fish in the scene. At scale 1, heading 0 gives (0, -30) and heading 90
    // gives (30, 0); at scale 0.9, heading 0 gives (0, -27).
    const double a = static_cast<double>(heading_) * std::numbers::pi / 180.0;
    const double d = shadowDistance_;
    const double s = scale_;
    shadowOffset_ = {static_cast<float>(d * std::sin(a) * s),
                     static_cast<float>(-d * std::cos(a) * s)};
    shadow_->setPosition(shadowOffset_);

    if (type_ == kLittleBoss) {
        // The counter is shared by all little bosses, not kept per fish. Once it reaches 3, the
        // fish swims on to the end of its track and is then marked gone.
        if (isOutSideOfVis() && StaticFunc::sbossTimes < 3) {
            fanzhuan_fish();
            ++StaticFunc::sbossTimes;
        }
    } else if (type_ == kTriplePlate) {
        // The side shadows start from their disc's own place, so the common offset is added to it:
        // at heading 0 and scale 1 the left one lies at (-125, -30).
        if (engine::Node* n = getChildByTag(kTagLeftDiscShadow))
            n->setPosition(Vec2{-kDiscOffset, 0} + shadowOffset_);
        if (engine::Node* n = getChildByTag(kTagRightDiscShadow))
            n->setPosition(Vec2{kDiscOffset, 0} + shadowOffset_);
    } else if (type_ == kChainPlate) {
        const engine::Size vis = engine::Director::get().visibleSize();
        // The visible area is widened by 50 on each side, so a plate just past the edge still
        // counts as on screen.
        const engine::Rect screen(-50, -50, vis.width + 100, vis.height + 100);
        companionB_ = screen.contains({x_, y_}) ? 1 : -1;
    } else if (isBoss(type_)) {
        if (isOutSideOfVis() && StaticFunc::isBossing && StaticFunc::roomType < kBossRoom) {
            if (StaticFunc::bossTimes < 3) {
                fanzhuan_fish();
                ++StaticFunc::bossTimes;
            } else {
                // After three turns the boss is let go. The event is sent again on each step of
                // this last stretch for as long as isBossing holds.
                dispatch("COMMONMUSIC", "2");
            }
        }
    }
    return true;
}

// On a track of 100 points a forward cursor qualifies from index 81 on, a backward one from index
// 19 down.
bool Fish::isOutSideOfVis() const {
    if (cursor_.forward()) return cursor_.pointIndex() + 19 >= cursor_.GetTrackPointSize();
    return cursor_.pointIndex() < 20;
}

// The lock-on marker is dropped first, so a turn ends any lock shown on the fish. Type 24 asks for
// a track of kind 2 with none excluded, for room bosses as well. The position is left alone here,
// and the next movement step takes it from the new cursor.
void Fish::fanzhuan_fish() {
    eraseZhunxin();
    if (!CreateTrackFish(*this, kLittleBoss, {})) {
        // Walk the same track back from where the fish is: a cursor the other way, stepped one
        // point at a time (whatever the speed-up) to the same index.
        const int index = cursor_.pointIndex();
        const bool forward = !cursor_.forward();
        FishTrack back(cursor_.trackId(), forward, cursor_.kind());
        // A forward cursor starts at 0 and needs index steps. A backward one starts at the high
        // end: if that is 100 and the fish is at 85, it needs 15.
        const int steps = forward ? index : back.pointIndex() - index;
        // The flag is shared by all fish, so it is cleared for this walk only and then put back to
        // whatever it was.
        const bool jiaSu = StaticFunc::isJiaSu;
        StaticFunc::isJiaSu = false;
        for (int i = 0; i < steps; ++i) back.getNextTrackPoint();
        StaticFunc::isJiaSu = jiaSu;
        cursor_ = back;
    }
    // Both flips are written even for a forward track, which undoes the flip of an earlier
    // backward run. Body and shadow suffice for the little boss and the room bosses, the types
    // updateFishPos turns back, as they carry no plate fish.
    const bool backward = !cursor_.forward();
    for (engine::Node* n :
         {static_cast<engine::Node*>(body_.get()), static_cast<engine::Node*>(shadow_.get())}) {
        n->setFlippedX(backward);
        n->setFlippedY(backward);
    }
}

bool Fish::hitsCircle(const engine::Node& space, Vec2 world, Vec2 centre, float radius,
                      float r) const {
    // The point is brought into the node's space, which undoes position, rotation and scale. The
    // reach r is added as it is, so it counts in the node's units and not in scene units.
    const Vec2 local = space.convertToNodeSpace(world);
    return (local - centre).length() < radius + r;
}

bool Fish::CheckRadius(Vec2 point, float r) const {
    if (!body_) return false;
    // A type without circles is tested with one circle round the middle of its picture; otherwise
    // touching a single circle is enough, and circles whose node is missing are passed over.
    if (radii_.empty()) {
        return hitsCircle(*body_, point, {width_ / 2, height_ / 2}, singleRadius_, r);
    }
    for (std::size_t i = 0; i < radii_.size(); ++i) {
        const engine::Node* space = circleSpace(i);
        if (space && hitsCircle(*space, point, centres_[i], static_cast<float>(radii_[i]), r))
            return true;
    }
    return false;
}

std::vector<FishCircle> Fish::circlesInWorld() const {
    std::vector<FishCircle> out;
    if (!body_) return out;
    // The radius is measured between two transformed points, so it includes the scale whatever the
    // rotation: a radius of 40 on a fish scaled to 0.75 comes out as 30.
    const auto add = [&out](const engine::Node& space, Vec2 centre, float radius) {
        const Vec2 c = space.convertToWorldSpace(centre);
        const Vec2 edge = space.convertToWorldSpace(centre + Vec2{radius, 0});
        out.push_back({c, (edge - c).length()});
    };
    if (radii_.empty()) {
        add(*body_, {width_ / 2, height_ / 2}, singleRadius_);
        return out;
    }
    for (std::size_t i = 0; i < radii_.size(); ++i)
        if (const engine::Node* space = circleSpace(i))
            add(*space, centres_[i], static_cast<float>(radii_[i]));
    return out;
}

void Fish::createZhunxin() {
    if (!body_) return;
    Ptr<engine::Sprite> marker = engine::Sprite::createWithFrame("js_zhunxin.png");
    const engine::Size size = body_->contentSize();
    marker->setPosition(size.width / 2, size.height / 2);
    marker->setScale(0.6f);
    body_->addChild(marker, 10, kZhunxinTag);
    // A quarter turn each half second makes one full turn in two seconds.
    marker->runAction(forever(engine::rotateBy(0.5f, 90)));
}

void Fish::eraseZhunxin() {
    if (body_ && body_->getChildByTag(kZhunxinTag)) body_->removeChildByTag(kZhunxinTag, true);
}

bool Fish::hasZhunxin() const { return body_ && body_->getChildByTag(kZhunxinTag); }

const engine::Node* Fish::circleSpace(std::size_t i) const {
    if (type_ == kTriplePlate && i == 1) return getChildByTag(kTagLeftDisc);
    if (type_ == kTriplePlate && i == 2) return getChildByTag(kTagRightDisc);
    return body_.get();
}

// Circles in the same space share a group; the triple plate's discs are a space each.
static std::size_t groupKey(int type, std::size_t circle) {
    // This has to match the mapping in circleSpace; otherwise one group would mix centres measured
    // in different nodes.
    return type == Fish::kTriplePlate && (circle == 1 || circle == 2) ? circle : 0;
}

// Each group's circle is centred on the bounding box of its members and made just large enough to
// hold them all. Circles at (0, 0) with radius 10 and (40, 0) with radius 20 give a box from x -10
// to 60, so centre (25, 0) and radius max(25 + 10, 15 + 20) = 35.
void Fish::groupCircles() {
    circleGroups_.clear();
    if (radii_.empty()) {
        // The lone circle is the same one CheckRadius falls back to, so the list has an entry even
        // for a type without circles.
        circleGroups_.push_back({0, {width_ / 2, height_ / 2}, singleRadius_});
        return;
    }
    for (std::size_t key = 0; key < 3; ++key) {
        Vec2 low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
        // The size of the list stands for no circle found, and such a key is skipped below. Types
        // other than the triple plate fill key 0 only.
        std::size_t first = radii_.size();
        for (std::size_t i = 0; i < radii_.size() && i < centres_.size(); ++i) {
            if (groupKey(type_, i) != key) continue;
            first = std::min(first, i);
            const float r = static_cast<float>(radii_[i]);
            low = {std::min(low.x, centres_[i].x - r), std::min(low.y, centres_[i].y - r)};
            high = {std::max(high.x, centres_[i].x + r), std::max(high.y, centres_[i].y + r)};
        }
        if (first == radii_.size()) continue;
        const Vec2 centre = (low + high) * 0.5f;
        float radius = 0;
        for (std::size_t i = 0; i < radii_.size() && i < centres_.size(); ++i)
            if (groupKey(type_, i) == key)
                radius = std::max(radius, centre.distance(centres_[i]) +
                                              static_cast<float>(radii_[i]));
        circleGroups_.push_back({first, centre, radius});
    }
}

// Replaces the old circles completely. groupCircles has to run afterwards, or the groups would
// still describe the previous ones.
void Fish::setCollision() {
    radii_.clear();
    centres_.clear();
    const bool boss = isBoss(type_);
    const KeyTable& table = boss ? static_cast<const KeyTable&>(GameData::sharedGameData())
                                 : StaticData::sharedStaticData();
    const int n = table.intFromKey(formatName(boss ? "QuanNum%d" : "yuanNum%d", type_));
    if (n <= 0) {
        // A boss gets half the diagonal, which encloses its whole picture; other types get half
        // the shorter side. For 80 by 60 that is 50 against 30.
        singleRadius_ = boss
                            ? std::sqrt((width_ / 2) * (width_ / 2) + (height_ / 2) * (height_ / 2))
                            : std::min(width_, height_) / 2;
        return;
    }
    // The table numbers circles from 1 and the vectors from 0, so the triple plate's second table
    // circle is index 1, which circleSpace puts on the left disc.
    for (int i = 1; i <= n; ++i) {
        if (boss) {
            centres_.push_back(
                {static_cast<float>(table.intFromKey(formatName("Dian%dx%d", type_, i))),
                 static_cast<float>(table.intFromKey(formatName("Dian%dy%d", type_, i)))});
            radii_.push_back(table.intFromKey(formatName("Radius%d_%d", type_, i)));
        } else {
            const float cx =
                static_cast<float>(table.intFromKey(formatName("yuanxin%d_%d_x", type_, i)));
            const float cy =
                static_cast<float>(table.intFromKey(formatName("yuanxin%d_%d_y", type_, i)));
            // Ordinary circles are stored relative to the picture's middle and are shifted by half
            // the size here: with a width of 100, a stored x of -20 becomes 30. Boss centres are
            // used as stored.
            centres_.push_back({cx + width_ / 2, cy + height_ / 2});
            radii_.push_back(table.intFromKey(formatName("yuanxin%d_%d_r", type_, i)));
        }
    }
}

double Fish::tableChance(int type, int companionA, int companionB, int period, int value,
                         int room) {
    return CatchOdds::tableChance(StaticFunc::catchTable(), type, companionA, companionB, period,
                                  cannonLevelOfValue(value), room);
}

double Fish::captureChance(int value) const {
    // Any level other than exactly 1 or 2 falls into the third period. The equality test is exact
    // because small whole numbers have exact float values.
    const int k = StaticFunc::fish_level == 1.0f ? 0 : StaticFunc::fish_level == 2.0f ? 1 : 2;
    double c = tableChance(type_, companionA_, companionB_, k, value, StaticFunc::roomType);
    if (isBoss(type_) && StaticFunc::roomType == kBossRoom) {
        // The VIP level reads 1..10; anything else takes the nearest end of the allowance table.
        const int vip = std::clamp(StaticFunc::getFileData("vipLevel.txt"), 1,
                                   static_cast<int>(kBossAllowance.size()));
        const int allowance = kBossAllowance[static_cast<std::size_t>(vip - 1)];
        // The allowance itself is still permitted: at VIP level 1 a balance of -20000 keeps the
        // chance and -20001 makes it 0.
        if (engine::Settings::get().getInt("bossBonus") < -allowance) c = 0;
    } else if (isBoss(type_) && StaticFunc::getFileData("first_boss_time.txt") == 0) {
        // Replaces the table chance while the first-boss record reads 0. For a shot of 100 the
        // limit is 5000 coins: 4999 gives 1.5 percent and 5000 gives 0.3.
        c = StaticFunc::getFileData("gameMoney.txt") < 50 * value ? 1.5 : 0.3;
    }
    // Bosses start at 63 and so get no newcomer help; for the rest a chance of 10 becomes 18.
    if (StaticFunc::isXinshouTime && type_ < 62) c = c * 1.8;
    return c;
}

bool Fish::ifCatch(int value) {
    const double r = 100.0 * random01();
    const int k = StaticFunc::fish_level == 1.0f ? 0 : StaticFunc::fish_level == 2.0f ? 1 : 2;
    // Taken before this hit is paid into the balance below, so a shot can't lift its own chance
    // back over the allowance.
    const double c = captureChance(value);
    auto& settings = engine::Settings::get();
    // Every boss hit in the boss-challenge room pays into its balance, caught or not.
    if (isBoss(type_) && StaticFunc::roomType == kBossRoom)
        settings.setInt("bossBonus", settings.getInt("bossBonus") + value);
    // The figures logged are the period index, the draw and the chance, in that order.
    engine::debugLog("roomIndex : %d , tmpGailv : %f , tmpTTT : %f ", k, r, c);
    if (!drawCatches(r, c)) return false;

    const bool forward = cursor_.forward();
    // The swim loop has to end before the death loop starts, or two animations would set frames on
    // the same sprite.
    const auto stopSwim = [this] {
        body_->stopActionByTag(kSwimTag);
        shadow_->stopActionByTag(kSwimTag);
    };
    if (type_ >= 0 && type_ < kRoomFish) {
        dispatch("MISSION_ADDNUM", std::to_string(type_));
        stopSwim();
        const std::string name = formatName("dfish_animation_%d", type_);
        runAnimationForever(body_.get(), name);
        runAnimationForever(shadow_.get(), name);
    } else if (type_ == kPairPlate) {
        // The spin depends on size and direction: a plate at scale 0.8 turns 432 degrees per
        // second, the other way round on a backward track.
        const float turn = 540 * scale_ * (forward ? 1.0f : -1.0f);
        turnForever(body_.get(), turn);
        turnForever(shadow_.get(), turn);
        runAnimationForever(getChildByTag(kTagA), formatName("dfish_animation_%d", companionA_));
        runAnimationForever(getChildByTag(kTagB), formatName("dfish_animation_%d", companionB_));
        dispatch("MISSION_ADDNUM", std::to_string(companionA_));
        dispatch("MISSION_ADDNUM", std::to_string(companionB_));
    } else if (type_ == kTriplePlate) {
        const float turn = 630 * scale_ * (forward ? 1.0f : -1.0f);
        turnForever(body_.get(), turn);
        turnForever(shadow_.get(), turn);
        for (int tag : {kTagLeftDisc, kTagLeftDiscShadow, kTagRightDisc, kTagRightDiscShadow})
            turnForever(getChildByTag(tag), turn);
        const std::string name = formatName("dfish_animation_%d", companionA_);
        for (int tag : {kTagCentreFish, kTagLeftFish, kTagRightFish})
            runAnimationForever(getChildByTag(tag), name);
        // One event for each of the three fish on the plate, in line with the triple payout.
        for (int i = 0; i < 3; ++i) dispatch("MISSION_ADDNUM", std::to_string(companionA_));
    } else if (isBoss(type_)) {
        if (StaticFunc::roomType == kBossRoom) {
            // The same hit has already paid in its value, so a catch with a shot of 100 changes
            // the balance by 100 - 25000 = -24900 in all.
            settings.setInt("bossBonus", settings.getInt("bossBonus") - 250 * value);
        } else {
            // Ends the boss phase for the room, which also stops updateFishPos from turning the
            // boss back or sending its music event.
            StaticFunc::isBossing = false;
            dispatch("COMMONMUSIC", "2");
            dispatch("BOSSMISSION_ADDNUM");
        }
        stopSwim();
        const std::string name = formatName("dboss_animation_%d", bossNumber(type_));
        runAnimationForever(body_.get(), name);
        runAnimationForever(shadow_.get(), name);
    }
    return true;
}

int Fish::catchMultiplier() const {
    if (type_ >= 0 && type_ < kRoomFish) return multiplierOf(type_);
    if (type_ == kPairPlate) return multiplierOf(companionA_) + multiplierOf(companionB_);
    if (type_ == kTriplePlate) return 3 * multiplierOf(companionA_);
    if (type_ == kChainPlate) return multiplierOf(companionA_);
    if (isBoss(type_)) return kBossMultiplier;
    return 0;
}

// The disc shadows and the chain plate's fish are not listed, so a hit does not colour them and
// fadeAway gives them no fade of their own.
std::vector<engine::Node*> Fish::hitChildren() const {
    std::vector<engine::Node*> out;
    const auto child = [this, &out](int tag) {
        if (engine::Node* n = getChildByTag(tag)) out.push_back(n);
    };
    if (type_ == kPairPlate) {
        child(kTagA);
        child(kTagB);
    } else if (type_ == kTriplePlate) {
        for (int tag : {kTagLeftDisc, kTagRightDisc, kTagCentreFish, kTagLeftFish, kTagRightFish})
            child(tag);
    }
    return out;
}

void Fish::turnRed() {
    if (body_) body_->setColor(kRed);
    for (engine::Node* n : hitChildren()) n->setColor(kRed);
}

void Fish::turnWhiteLater() {
    if (!body_ || (type_ >= 25 && type_ <= 29)) return;
    // The shared handle keeps the fish alive until the delayed call has run, even if it is taken
    // out of the scene meanwhile. The children are looked up again at that moment, not remembered
    // from the hit.
    Ptr<Fish> self = engine::share(this);
    body_->runAction(engine::sequence({engine::delay(0.5f), engine::call([self] {
                                           self->body_->setColor(kWhite);
                                           for (engine::Node* n : self->hitChildren())
                                               n->setColor(kWhite);
                                       })}));
}

void Fish::fadeAway(float seconds) {
    // Set at once and not after the fade, so code that asks isGone stops counting the fish while
    // it is still visible.
    gone_ = true;
    std::vector<engine::Node*> nodes = hitChildren();
    if (body_) nodes.push_back(body_.get());
    if (shadow_) nodes.push_back(shadow_.get());
    for (engine::Node* n : nodes) n->runAction(engine::fadeOut(seconds));
    // The wait equals the fade time, so the node hides when its pictures have faded out. It runs
    // on the fish itself, so a track that ends earlier stops it in updateFishPos, which hides the
    // fish straight away.
    runAction(engine::sequence({engine::delay(seconds), engine::hide()}));
}

}  // namespace reef
