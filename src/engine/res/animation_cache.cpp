/*
 * Holds the process's animations in one map by name; only get logs a miss, while has and remove
 * stay silent about it.
 */
#include "engine/res/animation_cache.h"

#include "engine/io/log.h"

namespace engine {

AnimationCache& AnimationCache::get() {
    static AnimationCache cache;
    return cache;
}

void AnimationCache::add(std::string_view name, Ptr<Animation> animation) {
    animations_.insert_or_assign(std::string(name), std::move(animation));
}

Ptr<Animation> AnimationCache::get(std::string_view name) const {
    // The map's transparent std::less<> compares a string_view with the keys directly, so a lookup
    // builds no std::string.
    const auto it = animations_.find(name);
    if (it == animations_.end()) {
        missingResource(name);
        return nullptr;
    }
    return it->second;
}

bool AnimationCache::has(std::string_view name) const {
    return animations_.find(name) != animations_.end();
}

void AnimationCache::remove(std::string_view name) {
    const auto it = animations_.find(name);
    if (it != animations_.end()) animations_.erase(it);
}

void AnimationCache::clear() { animations_.clear(); }

}  // namespace engine
