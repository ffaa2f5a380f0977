#pragma once
// The player's music and effect volumes, 0 to 100 each. They live in the settings store under
// "music_volume" and "effect_volume" (100 when missing; a stored value outside 0..100 reads as the
// nearest end) and reach the audio service at once. The sound on/off switch stays apart: off
// silences both whatever the volumes say.

namespace reef {

class SoundLevels {
  public:
    static constexpr int kMax = 100;

    static int music();
    static int effects();
    // Held to 0..kMax, applied at once and kept in memory; save() writes them out.
    static void setMusic(int level);
    static void setEffects(int level);
    // Gives the audio service the stored volumes (at start-up).
    static void apply();

    enum class Saved { Yes, No, NoAgain };
    // Writes the settings store. No: it could not be written, for the first time this session
    // (tell the player once); NoAgain: it failed before too. The volumes hold either way.
    static Saved save();
    // Forgets an earlier failure (tests, a new session).
    static void resetSaveWarning();
};

}  // namespace reef
