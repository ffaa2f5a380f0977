#include "app/preload_animations.h"

#include <cstdio>

#include "core/game_data.h"
#include "core/static_data.h"
#include "engine/res/animation_cache.h"
#include "engine/res/sprite_frame_cache.h"

namespace reef {

namespace {

constexpr int kFishTypes = 25;

std::string format(const char* fmt, int a) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, a);
    return buf;
}

std::string format(const char* fmt, int a, int b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

// Frame names fmt(i) for i = first .. last.
std::vector<std::string> frames(const char* fmt, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back(format(fmt, i));
    return names;
}

// Frame names fmt(n, i) for i = first .. last.
std::vector<std::string> frames(const char* fmt, int n, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back(format(fmt, n, i));
    return names;
}

}  // namespace

bool addFrameAnimation(std::string_view name, const std::vector<std::string>& frameNames,
                       float delayPerFrame) {
    auto& cache = engine::AnimationCache::get();
    if (cache.has(name)) return false;
    std::vector<engine::Ptr<engine::SpriteFrame>> found;
    for (const auto& frameName : frameNames) {
        if (auto frame = engine::SpriteFrameCache::get().frame(frameName)) {
            found.push_back(std::move(frame));
        }
    }
    if (found.empty()) return false;
    cache.add(name, engine::make<engine::Animation>(std::move(found), delayPerFrame));
    return true;
}

void loadHallFishAnimations() {
    const int counts[] = {5, 10, 6};
    for (int n = 1; n <= 3; ++n) {
        addFrameAnimation(format("hall_fish_%d", n),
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
        const int count = GameData::sharedGameData().intFromKey(format("fish_%d_num", 2 * g + 61));
        const auto names = frames("boss%d (%d).png", g, 1, count);
        addFrameAnimation(format("boss_animation_%d", g), names, 0.09f);
        addFrameAnimation(format("dboss_animation_%d", g), names, 0.01f);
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
    if (engine::AnimationCache::get().has("fish_animation_0")) return;
    for (int t = 0; t < kFishTypes; ++t) {
        const int count = StaticData::sharedStaticData().intFromKey(format("fish_%d_num", t));
        const auto names = frames("fish_%d_%d.png", t, 0, count - 1);
        addFrameAnimation(format("fish_animation_%d", t), names, 0.1f);
        addFrameAnimation(format("dfish_animation_%d", t), names, 0.01f);
    }
}

}  // namespace reef
