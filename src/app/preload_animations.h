#pragma once
// The frame animations the loading steps put into the animation cache, under the names the
// screens play them by. Each name is built only when the cache does not hold it yet; frames that
// are missing from the sprite-frame cache are reported by it and left out.

#include <string>
#include <string_view>
#include <vector>

namespace reef {

// Caches `name` from the frames unless it is cached already. False when nothing was added (it
// was there, or not one frame was found).
bool addFrameAnimation(std::string_view name, const std::vector<std::string>& frameNames,
                       float delayPerFrame);

// "hall_fish_1" to "hall_fish_3": the hall's ambient fish.
void loadHallFishAnimations();
// "xiaoniao": the hall's gull.
void loadGullAnimation();
// "jinbi_zhuan", "jinbi_shan", "nengliang_shan": spinning coin, coin and diamond glints.
void loadCoinAnimations();
// "boss_animation_%d" and its fast twin "dboss_animation_%d" for rooms 1 to `rooms`.
void loadBossAnimations(int rooms);
// "shuibo", "jineng_daodan", "hailang": water ripple, missile, wave.
void loadWaveAnimations();
// "jineng_zhadan": the bomb.
void loadBombAnimation();
// "longpao_zidan": the dragon cannon's burst.
void loadBurstAnimation();
// "jineng_tianhuo": sky-fire.
void loadSkyFireAnimation();
// "fish_animation_%d" and "dfish_animation_%d" for fish types 0 to 24, unless the first is cached.
void loadFishAnimations();

}  // namespace reef
