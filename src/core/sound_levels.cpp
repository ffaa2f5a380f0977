/*
 * Treats the settings store as the single home of both volumes and passes them to the audio
 * service as fractions. The setters clamp, store and apply a value, the getters read it back from
 * the store, and save writes the store out.
 */
#include "core/sound_levels.h"

#include <algorithm>

#include "engine/io/audio.h"
#include "engine/res/settings.h"

namespace reef {

namespace {

constexpr const char* kMusicKey = "music_volume";
constexpr const char* kEffectsKey = "effect_volume";
bool saveFailed = false;  // this session has told the player once

int level(const char* key) {
    return std::clamp(engine::Settings::get().getInt(key, SoundLevels::kMax), 0, SoundLevels::kMax);
}

// The cast comes before the division: 50 gives 0.5, while integer division would turn every level
// below 100 into 0.
float fraction(int level) { return static_cast<float>(level) / SoundLevels::kMax; }

}  // namespace

int SoundLevels::music() { return level(kMusicKey); }

int SoundLevels::effects() { return level(kEffectsKey); }

void SoundLevels::setMusic(int value) {
    value = std::clamp(value, 0, kMax);
    engine::Settings::get().setInt(kMusicKey, value);
    engine::Audio::get().setMusicVolume(fraction(value));
}

void SoundLevels::setEffects(int value) {
    value = std::clamp(value, 0, kMax);
    engine::Settings::get().setInt(kEffectsKey, value);
    engine::Audio::get().setEffectsVolume(fraction(value));
}

void SoundLevels::apply() {
    engine::Audio::get().setMusicVolume(fraction(music()));
    engine::Audio::get().setEffectsVolume(fraction(effects()));
}

SoundLevels::Saved SoundLevels::save() {
    if (engine::Settings::get().flushAndWait()) return Saved::Yes;
    if (saveFailed) return Saved::NoAgain;
    // A later successful save does not clear this, so the player is not told again.
    saveFailed = true;
    return Saved::No;
}

void SoundLevels::resetSaveWarning() { saveFailed = false; }

}  // namespace reef
