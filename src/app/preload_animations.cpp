/*
 * Builds named animations from runs of numbered sprite frames and puts them into the shared
 * animation cache. The loaders format the frame names, from fixed ranges or from counts read out
 * of the game's data, and pass them to addFrameAnimation, which resolves them against the
 * sprite-frame cache. The sheets with those frames must therefore be added beforehand. Calling a
 * loader again leaves cached animations as they are.
 */
#include "app/preload_animations.h"

#include "core/game_data.h"
#include "core/name_format.h"
#include "core/static_data.h"
#include "engine/res/animation_cache.h"
#include "engine/res/sprite_frame_cache.h"

namespace reef {

namespace {

constexpr int kFishTypes = 25;

// Frame names fmt(i) for i = first .. last.
std::vector<std::string> frames(const char* fmt, int first, int last) {
    // Both ends are included; a last below first gives an empty list, which addFrameAnimation
    // turns down.
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back(formatName(fmt, i));
    return names;
}

// Frame names fmt(n, i) for i = first .. last.
std::vector<std::string> frames(const char* fmt, int n, int first, int last) {
    // n stays fixed while i runs: "hall_fish_%d (%d).png" with n = 2 starts at "hall_fish_2
    // (1).png".
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back(formatName(fmt, n, i));
    return names;
}

}  // namespace

bool addFrameAnimation(std::string_view name, const std::vector<std::string>& frameNames,
                       float delayPerFrame) {
    auto& cache = engine::AnimationCache::get();
    // The cached entry wins even if it was built from fewer frames. To rebuild one, remove it
    // first, as LoadRes1::leave does with "shuibo".
    if (cache.has(name)) return false;
    std::vector<engine::Ptr<engine::SpriteFrame>> found;
    for (const auto& frameName : frameNames) {
        // A missing frame closes up rather than leaving a gap: five names with one missing play as
        // four frames at the same delay.
        if (auto frame = engine::SpriteFrameCache::get().frame(frameName)) {
            found.push_back(std::move(frame));
        }
    }
    // An empty animation is not cached, so a later call can still build it once its sheet is
    // loaded.
    if (found.empty()) return false;
    cache.add(name, engine::make<engine::Animation>(std::move(found), delayPerFrame));
    return true;
}

void loadHallFishAnimations() {
    const int counts[] = {5, 10, 6};
    for (int n = 1; n <= 3; ++n) {
        addFrameAnimation(formatName("hall_fish_%d", n),
                          frames("hall_fish_%d (%d).png", n, 1, counts[n - 1]), 0.1f);
    }
}

void loadGullAnimation() { addFrameAnimation("xiaoniao", frames("haiou (%d).png", 1, 7), 0.125f); }

void loadCoinAnimations() {
    addFrameAnimation("jinbi_zhuan", frames("jinbi_%d.png", 1, 5), 0.08f);
    addFrameAnimation("jinbi_shan", frames("bar_coin1%d.png", 1, 7), 0.1f);
    addFrameAnimation("nengliang_shan", frames("nl_icon_%d.png", 1, 7), 0.07f);
}

void loadBossAnimations(int rooms) {
    for (int g = 1; g <= rooms; ++g) {
        // Boss counts sit under every second key: room 1 reads "fish_63_num", room 2 "fish_65_num"
        // and room 12 "fish_85_num".
        const int count =
            GameData::sharedGameData().intFromKey(formatName("fish_%d_num", 2 * g + 61));
        const auto names = frames("boss%d (%d).png", g, 1, count);
        addFrameAnimation(formatName("boss_animation_%d", g), names, 0.09f);
        addFrameAnimation(formatName("dboss_animation_%d", g), names, 0.01f);
    }
}

void loadWaveAnimations() {
    addFrameAnimation("shuibo", frames("wave_frame_%d.png", 1, 32), 0.07f);
    addFrameAnimation("jineng_daodan", frames("jineng_jisu (%d).png", 1, 6), 0.08f);
    addFrameAnimation("hailang", frames("bolang_%d.png", 1, 4), 0.08f);
}

void loadBombAnimation() {
    addFrameAnimation("jineng_zhadan", frames("jineng_dd (%d).png", 1, 14), 0.08f);
}

void loadBurstAnimation() {
    addFrameAnimation("longpao_zidan", frames("net_bao%d.png", 1, 3), 0.08f);
}

void loadSkyFireAnimation() {
    addFrameAnimation("jineng_tianhuo", frames("tianhuo (%d).png", 1, 18), 0.08f);
}

void loadFishAnimations() {
    // Type 0 stands for the whole set: while it is cached, no other type is rebuilt here, even if
    // its own animation was removed.
    if (engine::AnimationCache::get().has("fish_animation_0")) return;
    for (int t = 0; t < kFishTypes; ++t) {
        const int count = StaticData::sharedStaticData().intFromKey(formatName("fish_%d_num", t));
        // These frames are numbered from 0, unlike the boss frames, so a count of 12 means frames
        // 0 to 11.
        const auto names = frames("fish_%d_%d.png", t, 0, count - 1);
        addFrameAnimation(formatName("fish_animation_%d", t), names, 0.1f);
        addFrameAnimation(formatName("dfish_animation_%d", t), names, 0.01f);
    }
}

}  // namespace reef
