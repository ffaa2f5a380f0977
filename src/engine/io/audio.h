#pragma once
// Sound effects and one music channel. Without an audio device (headless, or when opening it
// fails) nothing is heard but every call is still bookkept, so tests can see what was asked.

#include <cstddef>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Audio {
  public:
    static Audio& get();

    // Opens the device unless headless, on a thread of its own: probing for a device can take
    // longer than the first frames. Until adoptDevice() takes it into use every call is bookkept
    // as headless; when opening fails the game stays silent. Calls before init() are headless.
    void init(bool headless);
    // Takes the device into use once it has opened: what was preloaded is decoded, the music
    // asked for starts and looping effects sound. Cheap otherwise; the game thread calls it
    // every frame.
    void adoptDevice();
    // Waits for a device still opening, then takes it into use.
    void waitForDevice();
    // Closes the device and forgets every sound and the bookkeeping.
    void shutdown();
    bool isHeadless() const { return headless_; }

    // Names are package names or paths with extension. A sound that cannot be loaded logs a
    // missing resource and plays nothing.
    bool preloadEffect(std::string_view name);
    // The effect's id (> 0), or 0 when nothing plays. Loads the effect if it was not preloaded.
    int playEffect(std::string_view name, bool loop = false);
    void stopEffect(int id);
    void pauseEffect(int id);
    void resumeEffect(int id);
    void stopAllEffects();
    void unloadEffect(std::string_view name);

    bool preloadMusic(std::string_view name);
    void playMusic(std::string_view name, bool loop = true);
    void pauseMusic();
    void resumeMusic();
    void stopMusic();
    void unloadMusic(std::string_view name);
    bool isMusicPlaying() const;  // started and not paused or stopped

    void setEffectsVolume(float volume);  // 0 .. 1
    void setMusicVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }
    float musicVolume() const { return musicVolume_; }

    // Bookkeeping.
    bool isPreloaded(std::string_view name) const;
    const std::string& currentMusic() const { return music_; }  // empty when stopped
    bool isMusicPaused() const { return musicPaused_; }
    bool isMusicLooping() const { return musicLoop_; }
    // The effects started, oldest first; a long run keeps only the latest kPlayedHistory or so.
    static constexpr std::size_t kPlayedHistory = 4096;
    const std::vector<std::string>& playedEffects() const { return played_; }
    void clearPlayedEffects() { played_.clear(); }

    ~Audio();

  private:
    struct Chunk;
    struct Music;
    struct Playing {
        std::string name;
        int channel = -1;
    };

    Chunk* loadChunk(std::string_view name);
    Music* loadMusic(std::string_view name);
    // The device's own copy of a sound; false when the file is missing or does not decode.
    static bool decode(std::string_view name, Chunk& chunk);
    static bool decode(std::string_view name, Music& music);

    bool headless_ = true;
    bool deviceOpen_ = false;
    std::future<bool> opening_;  // valid while the device is being opened
    std::map<std::string, std::unique_ptr<Chunk>, std::less<>> effects_;
    std::map<int, Playing> playing_;  // id -> effect
    int nextId_ = 1;
    std::map<std::string, std::unique_ptr<Music>, std::less<>> musics_;
    std::string music_;
    bool musicPaused_ = false;
    bool musicLoop_ = false;
    float effectsVolume_ = 1;
    float musicVolume_ = 1;
    std::vector<std::string> played_;
};

}  // namespace engine
