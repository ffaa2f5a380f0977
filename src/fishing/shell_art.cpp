/*
 * Turns an animation name into an action that can be run, and reads the amount out of an event
 * payload.
 */
#include "fishing/shell_art.h"

#include <charconv>

#include "engine/res/animation_cache.h"
#include "engine/ui/animate.h"

namespace reef {

engine::Ptr<engine::Action> shellAnimation(std::string_view name, float fallback) {
    if (engine::AnimationCache::get().has(name)) return engine::animate(name);
    return engine::delay(fallback);
}

int payloadNumber(const std::string& payload) {
    int value = 0;
    const char* begin = payload.data();
    const char* end = begin + payload.size();
    // std::from_chars accepts a minus sign but no plus, so "+20" must lose its plus first.
    if (begin != end && *begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // A coin event may name its cause after the amount.
    if (ec != std::errc() || (ptr != end && *ptr != ' ')) return 0;
    return value;
}

}  // namespace reef
