#include "fishing/guide_odds.h"

#include "core/static_func.h"
#include "fishing/fish.h"
#include "fishing/gun.h"

namespace reef {

std::array<double, 3> GuideOdds::periodWeights(int room) {
    return CatchOdds::periodWeights(StaticFunc::catchTable(), room);
}

double GuideOdds::returnOf(int type, int room, int value) {
    return CatchOdds::returnOf(StaticFunc::catchTable(), type, room,
                               Fish::cannonLevelOfValue(value));
}

double GuideOdds::roomReturn(int room) {
    return CatchOdds::roomReturn(StaticFunc::catchTable(), room, Gun::kMinLevel);
}

}  // namespace reef
