#pragma once
// The sound lists the splash and the fishing loading screen preload. Names are stored names
// (see StaticFunc::soundPath); the fishing list keeps its empty slots, so an entry's number is
// the loading step that preloads it, less one.

#include <string>
#include <string_view>
#include <vector>

namespace reef {

inline constexpr int kSplashSoundCount = 63;
inline constexpr int kFishingSoundCount = 63;

const std::vector<std::string>& splashSounds();
const std::vector<std::string>& fishingSounds();

// Preloads one stored name as an effect; an empty name is skipped.
void preloadStoredSound(std::string_view name);

}  // namespace reef
