#include "fishing/shell_art.h"

#include <charconv>

#include "engine/res/animation_cache.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/ui/animate.h"

namespace reef {

engine::Ptr<engine::Sprite> shellPicture(std::string_view name) {
    if (engine::SpriteFrameCache::get().has(name)) return engine::Sprite::createWithFrame(name);
    return engine::Sprite::create(name);
}

engine::Ptr<engine::MenuItem> shellButton(std::string_view normal, std::string_view pressed,
                                          engine::MenuItem::Handler onActivate) {
    return engine::MenuItem::create(shellPicture(normal), shellPicture(pressed), nullptr,
                                    std::move(onActivate));
}

engine::Ptr<engine::Action> shellAnimation(std::string_view name, float fallback) {
    if (engine::AnimationCache::get().has(name)) return engine::animate(name);
    return engine::delay(fallback);
}

int payloadNumber(const std::string& payload) {
    int value = 0;
    const char* begin = payload.data();
    const char* end = begin + payload.size();
    if (begin != end && *begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return 0;
    return value;
}

}  // namespace reef
