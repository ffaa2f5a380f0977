#pragma once
// Animations by name.

#include <map>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/res/animation.h"

namespace engine {

class AnimationCache {
  public:
    static AnimationCache& get();

    // Replaces an animation of the same name.
    void add(std::string_view name, Ptr<Animation> animation);
    // nullptr and a missing-resource log line when absent.
    Ptr<Animation> get(std::string_view name) const;
    bool has(std::string_view name) const;
    void remove(std::string_view name);
    void clear();

  private:
    std::map<std::string, Ptr<Animation>, std::less<>> animations_;
};

}  // namespace engine
