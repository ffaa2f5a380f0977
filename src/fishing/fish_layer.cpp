#include "fishing/fish_layer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/io/log.h"
#include "engine/io/random.h"
#include "engine/res/settings.h"

namespace reef {
namespace {

using engine::Ptr;
using engine::Vec2;

double random01() { return engine::random01(); }

// School shapes for 6, 7 and 8 fish, before doubling; five fish swim in a column instead.
constexpr std::array<std::array<Vec2, 8>, 3> kFormations = {{
    {{{0, 0}, {-20, 20}, {20, 20}, {-20, 40}, {20, 40}, {0, 60}}},
    {{{0, 0}, {0, 20}, {0, 40}, {0, 60}, {0, 80}, {20, 0}, {40, 0}}},
    {{{0, 0}, {-10, 20}, {-20, 40}, {-30, 60}, {0, 0}, {15, 20}, {25, 40}, {35, 60}}},
}};

const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kWhite{255, 255, 255};

}  // namespace

FishLayer::FishLayer() {
    // Must come before the clock step below, which adds to the counters set here and can already
    // release a little boss if the stored count is high enough.
    init_ShuZhi();
    visible_ = engine::Director::get().visibleSize();
    if (!bossRoom()) updateGroupFish_zeq();
    scheduleUpdate();
}

Ptr<FishLayer> FishLayer::create() { return Ptr<FishLayer>(new FishLayer()); }

bool FishLayer::bossRoom() const { return StaticFunc::roomType == Fish::kBossRoom; }

void FishLayer::init_ShuZhi() {
    fishes_.clear();
    secondTimer_ = 0;
    // Gives 133 to 192 clock steps of about a second. Unless first_time.txt holds 0, the count
    // starts at 110, so the first boss comes after 23 to 82 steps.
    bigBossThreshold_ = static_cast<int>(std::floor(random01() * 60 + 133));
    bigBossCounter_ = StaticFunc::getFileData("first_time.txt") == 0 ? 0 : 110;
    littleBossThreshold_ = static_cast<int>(std::floor(random01() * 60 + 60));
    littleBossCounter_ = StaticFunc::getFileData("s_boss_times.txt");
    schoolCounter_ = 0;
    tideCounter_ = StaticFunc::getFileData("yuzhen_time.txt");
    chainProbability_ = 0;
    chainPlates_.clear();
    specialTimer_ = 0;
    lockedFishIndex_ = -1;
    // Both lists run in parallel, one age per track, and must change together. Track 0 starts out
    // as used.
    usedTracks_ = {0};
    usedTrackAges_ = {0};
    periodCounter_ = 50;
    lineup_ = FishLineup();
    groups_.clear();
    moveAccumulator_ = 0;
    // Already past the wave interval of either room, so the first wave comes with the first
    // release step that is not held back; the big fish timer still needs three seconds.
    waveTimer_ = 20.0f;
    bigFishTimer_ = 2.0f;
    changePeriod();
}

// An index outside the list, such as the -1 that stands for no lock, gives null.
Fish* FishLayer::fishAt(int index) const {
    if (index < 0 || index >= static_cast<int>(fishes_.size())) return nullptr;
    return fishes_[static_cast<std::size_t>(index)].get();
}

int FishLayer::indexOf(const Fish* fish) const {
    for (std::size_t i = 0; i < fishes_.size(); ++i)
        if (fishes_[i].get() == fish) return static_cast<int>(i);
    return -1;
}

void FishLayer::logLeaving(const Fish& fish, bool sceneClosing) {
    // A fish still swimming as the scene closes had not drawn all the fire it would have.
    const char* end = fish.caught()                    ? "caught"
                      : sceneClosing && !fish.isGone() ? "still swimming"
                                                       : "not caught";
    engine::debugLog("fish left: type %d, %d hits, %s", fish.type(), fish.hits(), end);
}

void FishLayer::onExit() {
    for (const Ptr<Fish>& f : fishes_) logLeaving(*f, true);
    Node::onExit();
}

void FishLayer::removeFish(Fish* fish) {
    const int index = indexOf(fish);
    if (index < 0) return;
    // Keeps the fish alive after the erase, so that removeChild() still gets a valid pointer.
    Ptr<Fish> keep = fishes_[static_cast<std::size_t>(index)];
    fishes_.erase(fishes_.begin() + index);
    removeChild(keep.get(), true);
    // The lock is a position, so it must follow the shift: with fish 5 locked, removing fish 2
    // makes it 4, and removing fish 5 itself ends the lock.
    if (lockedFishIndex_ == index) {
        lockedFishIndex_ = -1;
    } else if (lockedFishIndex_ > index) {
        --lockedFishIndex_;
    }
}

// --- chain plates ---

std::vector<Fish*> FishLayer::liveChainPlates() const {
    std::vector<Fish*> out;
    for (const Ptr<Fish>& f : chainPlates_)
        if (!f->isGone() && f->onScreen()) out.push_back(f.get());
    return out;
}

float FishLayer::chainChance(int multiplierSum) { return CatchOdds::chainChance(multiplierSum); }

void FishLayer::set_spc_fish_info() {
    int sum = 0;
    for (Fish* f : liveChainPlates()) sum += Fish::multiplierOf(f->companionA());
    chainProbability_ = chainChance(sum);
}

void FishLayer::turn_fish_red() {
    for (Fish* f : liveChainPlates()) {
        f->body()->setColor(kRed);
        if (engine::Node* a = f->getChildByTag(Fish::kTagA)) a->setColor(kRed);
    }
}

void FishLayer::turn_fish_red_back() {
    // The plates are looked up again when the half second is over, since some may be gone by then
    // and pointers taken now could be stale.
    runAction(engine::sequence({engine::delay(0.5f), engine::call([this] {
                                    for (Fish* f : liveChainPlates()) {
                                        f->body()->setColor(kWhite);
                                        if (engine::Node* a = f->getChildByTag(Fish::kTagA))
                                            a->setColor(kWhite);
                                    }
                                })}));
}

void FishLayer::dropGoneChainPlates() {
    std::erase_if(chainPlates_, [](const Ptr<Fish>& f) { return f->isGone(); });
}

void FishLayer::refillChainPlates() {
    // Rebuilds the list from fishes_, while dropGoneChainPlates() only thins out the existing one.
    chainPlates_.clear();
    for (const Ptr<Fish>& f : fishes_)
        if (f->type() == Fish::kChainPlate && !f->isGone()) chainPlates_.push_back(f);
}

// --- releases ---

void FishLayer::useTrack(int trackId) {
    usedTracks_.push_back(trackId);
    usedTrackAges_.push_back(0);
}

void FishLayer::ageTracks() {
    // Closes the gaps in place, moving track and age together. An entry starts at age 0 and is
    // dropped on the call that brings it to kTrackAge. Both release steps call this before their
    // pause checks, so age counts frames even while releases wait.
    std::size_t out = 0;
    for (std::size_t i = 0; i < usedTracks_.size(); ++i) {
        const int age = usedTrackAges_[i] + 1;
        if (age >= kTrackAge) continue;
        usedTracks_[out] = usedTracks_[i];
        usedTrackAges_[out] = age;
        ++out;
    }
    usedTracks_.resize(out);
    usedTrackAges_.resize(out);
}

Fish* FishLayer::AddTrackFish(Ptr<Fish> fish, int type, int trackId, int extra) {
    if (!fish) return nullptr;
    if (!fish->SetFishInfo(type, trackId, extra)) {
        fish->cleanup();  // its endless swim animations would otherwise keep it alive
        return nullptr;
    }
    fish->setPosition(-200, -200);
    // Types from the little boss to 27 get a fixed 1000; the others are ordered by scale, so a
    // fish of scale 0.5 gets 500 and lies below one of 0.8.
    const int order = type >= Fish::kLittleBoss && type <= 27
                          ? 1000
                          : static_cast<int>(std::floor(fish->fishScale() * 1000));
    addChild(fish, order);
    fishes_.push_back(fish);
    if (type == Fish::kChainPlate) chainPlates_.push_back(fish);
    return fish.get();
}

void FishLayer::GroupAddTrackFish(int fishType, bool forward, int trackId, float offsetX,
                                  float offsetY) {
    Ptr<Fish> fish = Fish::create(fishType);
    if (fishType > 18) engine::log("iFishType = %d", fishType);
    if (!fish->SetGroupFishInfo(0, trackId, forward, {offsetX, offsetY})) {
        fish->cleanup();  // as above: a fish that cannot be placed must not live on
        return;
    }
    addChild(fish, 1000);
    fishes_.push_back(fish);
}

void FishLayer::CreatFishGroup(int groupId) { groups_.emplace_back(*this, groupId, 0, 0); }

Fish* FishLayer::releaseOnRandomTrack(int type) {
    Ptr<Fish> fish = Fish::create(type);
    const std::vector<int> excluded = usedTracks_;
    // Bosses above the little boss choose their track as if they were one. The type and track are
    // then read back from the fish.
    if (!Fish::CreateTrackFish(*fish, std::min(type, Fish::kLittleBoss), excluded)) {
        fish->cleanup();  // its endless swim animations would otherwise keep it alive
        return nullptr;
    }
    useTrack(fish->trackId());
    return AddTrackFish(fish, fish->type(), fish->trackId(), 0);
}

int FishLayer::drawWaveKind(float window) const {
    // Returns 2 for a wave of chain plates, 1 for pair and triple plates, 0 for plain fish.
    // Special waves need the timer past the window: with a wrap at 35 and a window of 25, they can
    // come in the last 10 of every 35 seconds, and then 12% are chain waves and 8% the other
    // plates.
    if (random01() < 0.2 && specialTimer_ > window) return random01() < 0.6 ? 2 : 1;
    return 0;
}

int FishLayer::periodFor(int p, int room) {
    return CatchOdds::periodFor(StaticFunc::catchTable(), p, room);
}

void FishLayer::changePeriod() {
    const int p = static_cast<int>(static_cast<float>(random01()) * 100);
    StaticFunc::fish_level = static_cast<float>(periodFor(p, StaticFunc::roomType));
}

void FishLayer::time_boss_little() {
    littleBossCounter_ = 0;
    // The stored count is reset with the counter, or the next start would resume from the old
    // count.
    StaticFunc::setFileData("s_boss_times.txt", 0);
    StaticFunc::sbossTimes = 1;
    releaseOnRandomTrack(Fish::kLittleBoss);
}

void FishLayer::time_boss_big() {
    bigBossCounter_ = 0;
    StaticFunc::bossTimes = 1;
    // While this is set, updateGroupFish_zeq() stops counting towards bosses, schools and the
    // tide.
    StaticFunc::isBossing = true;
    engine::Director::get().events().dispatch("BOSSMUSIC");
    releaseOnRandomTrack(2 * StaticFunc::roomType + Fish::kFirstBoss);
}

void FishLayer::time_fish_little() {
    schoolCounter_ = 0;
    const double r = random01();
    const int type = r < 0.4   ? 0
                     : r < 0.5 ? 1
                     : r < 0.6 ? 2
                     : r < 0.7 ? 3
                     : r < 0.8 ? 4
                     : r < 0.9 ? 5
                               : 6;
    const double r2 = random01();
    const int track = FishTrack::GetRandTrackID(type, 4, usedTracks_);
    // With no free track the school is skipped, and as the counter is already back at 0, the next
    // try waits a full interval.
    if (track == -1) return;
    useTrack(track);
    // Gives 5 to 8 fish in nearly equal shares: r2 = 0.5 makes 6.995, so 6. The factor stays below
    // 4 so that the count cannot reach 9, which has no formation.
    const int count = static_cast<int>(std::floor(r2 * 3.99 + 5));
    for (int i = 0; i < count; ++i) {
        Ptr<Fish> fish = Fish::create(type);
        fish->cursor().Reset(track, true, 1);
        Fish* added = AddTrackFish(fish, type, 0, 0);
        if (!added) continue;
        const Vec2 offset =
            count == 5
                ? Vec2{0, 25.0f * static_cast<float>(i)}
                : kFormations[static_cast<std::size_t>(count - 6)][static_cast<std::size_t>(i)];
        added->setGroupOffset(offset * 2);
    }
}

void FishLayer::createYZtishi() {
    tideCounter_ = 0;
    StaticFunc::setFileData("yuzhen_time.txt", 0);
    StaticFunc::isJiaSu = true;
    engine::Director::get().events().dispatch("YUZHENLAI");
    // During these two seconds isJiaSu holds back new releases, while the fish already there go on
    // moving.
    scheduleOnce([this](float) { createYuZhen(); }, 2.0f, "createYuZhen");
}

void FishLayer::createYuZhen() {
    for (const Ptr<Fish>& f : fishes_) {
        logLeaving(*f);
        removeChild(f.get(), true);
    }
    fishes_.clear();
    // Every index into the old list is void now.
    lockedFishIndex_ = -1;
    groups_.clear();
    usedTracks_.clear();
    usedTrackAges_.clear();
    chainPlates_.clear();
    StaticFunc::isBossing = false;
    engine::Director::get().events().dispatch("COMMONMUSIC", "2");
    StaticFunc::isJiaSu = false;
    StaticFunc::isYuZhen = true;
    lineup_.Reset(FishLineup::GetOneRandFixedLineupID(), 0);
}

// --- the steps ---

void FishLayer::update(float dt) {
    if (bossRoom()) {
        updateAddBossFish_zeq(dt);
    } else {
        updateAddFish_zeq(dt);
    }
    updateFishMove_zeq(dt);
    secondTimer_ += dt;
    if (bossRoom()) {
        if (secondTimer_ >= static_cast<float>(kBossRoomPeriodSeconds)) {
            secondTimer_ = 0;
            changePeriod();
        }
    } else if (secondTimer_ > 1.0f) {
        secondTimer_ = 0;
        updateGroupFish_zeq();
    }
}

void FishLayer::updateAddFish_zeq(float dt) {
    ageTracks();
    if (StaticFunc::isBFing || StaticFunc::isYuZhen || StaticFunc::isJiaSu || StaticFunc::isPause)
        return;
    specialTimer_ += dt;
    if (specialTimer_ >= 35) specialTimer_ = 0;
    waveTimer_ += dt;
    bigFishTimer_ += dt;
    if (waveTimer_ >= 1.8f) {
        waveTimer_ = 0;
        // The kind is drawn once per wave; the type of each of the four fish is drawn separately.
        const int kind = drawWaveKind(25);
        for (int i = 0; i < 4; ++i) {
            int type = Fish::kChainPlate;
            if (kind == 1) {
                type = random01() < 0.2 ? Fish::kTriplePlate : Fish::kPairPlate;
            } else if (kind == 0) {
                // Types 1..17 with chances proportional to 18 - type.
                const double u = random01() * 0.999;
                // Inverts the running sum n(n + 1) / 2 of the weights, which total 153, hence 8 *
                // 153 = 1224. A u of 0.5 gives (24.76 - 1) / 2 = 11.88, so type 17 - 11 = 6. The
                // factor 0.999 keeps u below 1, which would give type 0.
                type = 17 - static_cast<int>(std::floor((std::sqrt(1224 * u + 1) - 1) / 2));
            }
            releaseOnRandomTrack(type);
        }
    }
    if (bigFishTimer_ >= 5.0f) {
        bigFishTimer_ = 0;
        // Types 16 to 23; the factor 7.99 keeps 24 out of reach.
        releaseOnRandomTrack(static_cast<int>(std::floor(random01() * 7.99 + 16)));
    }
}

void FishLayer::updateAddBossFish_zeq(float dt) {
    ageTracks();
    // isYuZhen is not tested, as the clock step that starts the tide, updateGroupFish_zeq(), does
    // not run in this room.
    if (StaticFunc::isBFing || StaticFunc::isJiaSu || StaticFunc::isPause) return;
    specialTimer_ += dt;
    if (specialTimer_ >= 45) specialTimer_ = 0;
    waveTimer_ += dt;
    bigFishTimer_ += dt;
    if (waveTimer_ >= 3.0f) {
        waveTimer_ = 0;
        const int kind = drawWaveKind(35);
        for (int i = 0; i < 4; ++i) {
            int type = Fish::kChainPlate;
            if (kind == 1) {
                type = random01() * 0.999 < 0.2 ? Fish::kTriplePlate : Fish::kPairPlate;
            } else if (kind == 0) {
                // Types 1..24 with chances proportional to 25 - type.
                const double u = random01() * 0.999;
                // The same inversion for weights that total 300, hence 8 * 300 = 2400: a u of 0.5
                // gives 16.8, so type 24 - 16 = 8.
                type = 24 - static_cast<int>(std::floor((std::sqrt(2400 * u + 1) - 1) / 2));
            }
            releaseOnRandomTrack(type);
        }
        if (random01() < 0.12) {
            const int rooms = engine::Settings::get().getInt("unlockRoomNum");
            // Without an unlocked room there is no boss to send.
            if (rooms >= 1) {
                // Picks one of the unlocked rooms evenly: with 3 rooms, a draw of 0.7 gives k = 2
                // and the boss kFirstBoss + 4. The step down covers a draw of exactly 1.
                int k = static_cast<int>(std::floor(random01() * rooms));
                if (k == rooms) --k;
                if (random01() < 0.5) {
                    char sound[40];
                    std::snprintf(sound, sizeof sound, "music/hall_room_%d.", k + 1);
                    StaticFunc::playSound(sound);
                }
                releaseOnRandomTrack(Fish::kFirstBoss + 2 * k);
            }
        }
    }
    if (bigFishTimer_ >= 5.0f) {
        bigFishTimer_ = 0;
        time_fish_little();
    }
}

void FishLayer::updateGroupFish_zeq() {
    if (StaticFunc::isPause) return;
    // Counted before the check for bosses and the tide, so the catch period keeps changing during
    // both; only a pause stops it.
    if (++periodCounter_ >= StaticFunc::cFishTime) {
        periodCounter_ = 0;
        changePeriod();
    }
    if (StaticFunc::isBossing || StaticFunc::isYuZhen || StaticFunc::isJiaSu) return;
    ++schoolCounter_;
    // Saved at every step, so the count towards the little boss carries over to the next scene;
    // the tide count below does the same.
    StaticFunc::setFileData("s_boss_times.txt", ++littleBossCounter_);
    ++bigBossCounter_;
    StaticFunc::setFileData("yuzhen_time.txt", ++tideCounter_);
    if (littleBossCounter_ >= littleBossThreshold_) time_boss_little();
    if (bigBossCounter_ >= bigBossThreshold_ && !StaticFunc::isBossing) time_boss_big();
    if (schoolCounter_ > 4) time_fish_little();
    if (tideCounter_ > 399 && !StaticFunc::isYuZhen) createYZtishi();
}

void FishLayer::updateFishMove_zeq(float dt) {
    if (StaticFunc::isBFing || StaticFunc::isPause) return;
    moveAccumulator_ += dt;
    if (static_cast<double>(moveAccumulator_) < 0.028) return;
    moveAccumulator_ -= kMoveTick;

    if (StaticFunc::isYuZhen) {
        std::vector<int> ids;
        if (lineup_.Update(ids))
            for (int id : ids) CreatFishGroup(id);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (!groups_[i].Update()) continue;
        if (kept != i) groups_[kept] = groups_[i];
        ++kept;
    }
    groups_.erase(groups_.begin() + static_cast<std::ptrdiff_t>(kept), groups_.end());

    for (std::size_t i = 0; i < fishes_.size(); ++i) {
        Fish* f = fishes_[i].get();
        if (!f->isGone() && !f->updateFishPos()) engine::debugLog("fish out side");
    }

    if (StaticFunc::isJSing || fishes_.size() <= kSweepAbove) return;
    const auto gone = std::count_if(fishes_.begin(), fishes_.end(),
                                    [](const Ptr<Fish>& f) { return f->isGone(); });
    if (gone <= kSweepGone) return;
    std::erase_if(fishes_, [this](const Ptr<Fish>& f) {
        if (!f->isGone()) return false;
        logLeaving(*f);
        removeChild(f.get(), true);
        return true;
    });
}

}  // namespace reef
