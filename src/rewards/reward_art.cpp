/*
 * Plays one shop effect, centred by halving the visible size as it is at the call.
 */
#include "rewards/reward_art.h"

#include "engine/core/director.h"

namespace reef::rewards {

void payoutBurst(engine::Node& parent) {
    const engine::Size visible = engine::Director::get().visibleSize();
    shop::effect(parent, "bossdie.plist", {visible.width / 2, visible.height / 2}, kPopupZ, 1.5f);
}

}  // namespace reef::rewards
