/*
 * Plays effects and music through SDL_mixer and keeps the same records when there is no device.
 * loadChunk and loadMusic store one entry per name; playing looks that entry up and, for effects,
 * hands out an id kept in playing_. headless_ picks the mode: it is true from init() until
 * adoptDevice() finds the device open, and again after shutdown(). The opening thread reports back
 * through the future opening_ alone, so entries made in the meantime hold no sound until
 * adoptDevice() decodes and starts them.
 */
#include "engine/io/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>

#include "engine/io/log.h"
#include "engine/res/files.h"

namespace engine {

// Headless, a chunk or music is only the knowledge that the file exists.
struct Audio::Chunk {
    // Null in an entry made while headless; adoptDevice() fills it or drops the entry.
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

struct Audio::Music {
    std::string bytes;  // the mixer streams from this buffer while the music plays
    Mix_Music* music = nullptr;
    // The destructor body runs before the members are destroyed, so the mixer lets go of the music
    // while bytes still exists.
    ~Music() {
        if (music) Mix_FreeMusic(music);
    }
};

namespace {

constexpr int kChannels = 32;

// On a machine without sound, ALSA prints a dozen lines of its configuration errors while SDL
// probes for a device; the one line below says it all. Its handler is set through the library
// SDL itself loads, if there is one.
void silentAlsa(const char*, int, const char*, int, const char*, ...) {}

bool quietAlsa(bool quiet) {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // Looked up once and kept loaded for the life of the process, since the handler is set and
    // reset through it.
    static void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return false;
    using SetHandler = int (*)(Handler);
    const auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
    // True only when the handler was really changed, which tells the caller whether there is
    // anything to restore; passing null brings back ALSA's default handler.
    return set && set(quiet ? silentAlsa : nullptr) == 0;
}

// Runs on the opening thread; nothing of the Audio object is touched there.
bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no device (%s), running silent", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open the device (%s), running silent", Mix_GetError());
        // Undoes the steps that succeeded, in reverse order, so a failed opening leaves nothing
        // for shutdown() to close.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Maps 0..1 to the mixer's 0..128, rounding to the nearest step: 0.5 gives 64, and 1.7 is clamped
// to 1 and gives 128.
int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

Audio& Audio::get() {
    static Audio audio;
    return audio;
}

Audio::~Audio() { shutdown(); }

void Audio::init(bool headless) {
    // Makes a repeated init() start from nothing, and waits for an earlier opening thread before
    // another is launched.
    shutdown();
    headless_ = true;
    if (headless) return;
    opening_ = std::async(std::launch::async, [] {
        const bool quiet = quietAlsa(true);
        const bool open = openDevice();
        if (quiet) quietAlsa(false);
        SDL_TLSCleanup();  // SDL's error text of this thread
        return open;
    });
}

void Audio::adoptDevice() {
    // A zero wait only asks whether the result is there, so a frame is never held up by a slow
    // device.
    if (!opening_.valid() ||
        opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // get() empties the future, so later calls leave at the valid() test above. After a failure
    // headless_ simply stays true.
    if (!opening_.get()) return;
    deviceOpen_ = true;
    headless_ = false;
    // The channels must exist before their volume is set, and the volumes chosen while headless
    // must be applied before anything below starts to sound.
    Mix_AllocateChannels(kChannels);
    Mix_Volume(-1, mixVolume(effectsVolume_));
    Mix_VolumeMusic(mixVolume(musicVolume_));
    // What was bookkept until now gets its sound.
    for (auto it = effects_.begin(); it != effects_.end();)
        it = decode(it->first, *it->second) ? std::next(it) : effects_.erase(it);
    for (auto it = musics_.begin(); it != musics_.end();)
        it = decode(it->first, *it->second) ? std::next(it) : musics_.erase(it);
    // Every entry here is a loop, because headless one-shots are not recorded, hence the endless
    // repeat. Effects had to be decoded first. Loops that find no free channel are forgotten: of
    // 40 loops, the 32 with the lowest ids sound and the other 8 ids become unknown.
    for (auto it = playing_.begin(); it != playing_.end();) {
        const auto effect = effects_.find(it->second.name);
        it->second.channel =
            effect == effects_.end() ? -1 : Mix_PlayChannel(-1, effect->second->chunk, -1);
        it = it->second.channel < 0 ? playing_.erase(it) : std::next(it);
    }
    if (const auto it = musics_.find(music_); !music_.empty() && it != musics_.end()) {
        Mix_PlayMusic(it->second->music, musicLoop_ ? -1 : 1);
        // Started first and then paused, so that resumeMusic() has something to continue.
        if (musicPaused_) Mix_PauseMusic();
    }
}

void Audio::waitForDevice() {
    if (opening_.valid()) opening_.wait();
    adoptDevice();
}

void Audio::shutdown() {
    // A device still opening is closed as soon as it is open, with nothing decoded for it.
    if (opening_.valid() && opening_.get()) deviceOpen_ = true;
    // Playback stops before the sounds are freed below, so the mixer is not reading a buffer that
    // goes away.
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    playing_.clear();
    effects_.clear();
    musics_.clear();
    music_.clear();
    musicPaused_ = false;
    played_.clear();
    // The device closes only after the maps are empty, because chunks and music have to be freed
    // while the mixer is still open. nextId_ is not reset, so an id from before a shutdown does
    // not match a later effect.
    if (deviceOpen_) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen_ = false;
    }
    headless_ = true;
}

// Returns the stored entry or makes one; the pointer stays good until unloadEffect() or
// shutdown(), since the map holds the chunk by unique_ptr. A failed load stores nothing, so the
// next call tries again.
Audio::Chunk* Audio::loadChunk(std::string_view name) {
    if (const auto it = effects_.find(name); it != effects_.end()) return it->second.get();
    auto chunk = std::make_unique<Chunk>();
    if (headless_) {
        if (!Files::get().exists(name)) {
            missingResource(name);
            return nullptr;
        }
    } else if (!decode(name, *chunk)) {
        return nullptr;
    }
    return effects_.emplace(std::string(name), std::move(chunk)).first->second.get();
}

bool Audio::decode(std::string_view name, Chunk& chunk) {
    const auto bytes = Files::get().read(name);
    SDL_RWops* rw =
        bytes ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())) : nullptr;
    // The whole sound is decoded here, so the file's bytes may go at the end of this function. The
    // 1 makes the mixer close rw, also on failure.
    chunk.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk.chunk) missingResource(name);
    return chunk.chunk != nullptr;
}

bool Audio::decode(std::string_view name, Music& music) {
    if (auto bytes = Files::get().read(name)) {
        // The bytes move to their final place before rw is made, because rw points into that
        // buffer and the music keeps reading from it.
        music.bytes = std::move(*bytes);
        SDL_RWops* rw =
            SDL_RWFromConstMem(music.bytes.data(), static_cast<int>(music.bytes.size()));
        music.music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    }
    if (!music.music) missingResource(name);
    return music.music != nullptr;
}

Audio::Music* Audio::loadMusic(std::string_view name) {
    if (const auto it = musics_.find(name); it != musics_.end()) return it->second.get();
    auto music = std::make_unique<Music>();
    if (headless_) {
        if (!Files::get().exists(name)) {
            missingResource(name);
            return nullptr;
        }
    } else if (!decode(name, *music)) {
        return nullptr;
    }
    return musics_.emplace(std::string(name), std::move(music)).first->second.get();
}

bool Audio::preloadEffect(std::string_view name) { return loadChunk(name) != nullptr; }

int Audio::playEffect(std::string_view name, bool loop) {
    Chunk* chunk = loadChunk(name);
    if (!chunk) return 0;
    int channel = -1;
    if (!headless_) {
        // For channels the count is of repeats: 0 plays once, -1 forever. The first -1 asks for
        // any free channel.
        channel = Mix_PlayChannel(-1, chunk->chunk, loop ? -1 : 0);
        if (channel < 0) return 0;  // every channel busy
        // A channel that was reused no longer belongs to the id that played on it before.
        std::erase_if(playing_, [channel](const auto& e) { return e.second.channel == channel; });
    }
    // Ids are handed out only once something plays, so 0 stays free to mean failure.
    const int id = nextId_++;
    // Headless, a one-shot effect is over at once; only loops stay to be stopped.
    if (!headless_ || loop) playing_[id] = Playing{std::string(name), channel};
    // Drops the older half in one go instead of one entry per call: at 4096 entries the oldest
    // 2048 leave, and the new one makes 2049.
    if (played_.size() >= kPlayedHistory) {
        played_.erase(played_.begin(), played_.begin() + kPlayedHistory / 2);
    }
    played_.emplace_back(name);
    return id;
}

void Audio::stopEffect(int id) {
    const auto it = playing_.find(id);
    if (it == playing_.end()) return;
    // With a device the stored channel is never negative; this matters because -1 would halt all
    // channels.
    if (!headless_) Mix_HaltChannel(it->second.channel);
    playing_.erase(it);
}

void Audio::pauseEffect(int id) {
    const auto it = playing_.find(id);
    if (it != playing_.end() && !headless_) Mix_Pause(it->second.channel);
}

void Audio::resumeEffect(int id) {
    const auto it = playing_.find(id);
    if (it != playing_.end() && !headless_) Mix_Resume(it->second.channel);
}

void Audio::stopAllEffects() {
    if (!headless_) Mix_HaltChannel(-1);
    playing_.clear();
}

void Audio::unloadEffect(std::string_view name) {
    // Ids playing this effect are halted and forgotten before the chunk is freed, so none is left
    // pointing at a sound that is gone.
    for (auto it = playing_.begin(); it != playing_.end();) {
        if (it->second.name == name) {
            if (!headless_) Mix_HaltChannel(it->second.channel);
            it = playing_.erase(it);
        } else {
            ++it;
        }
    }
    if (const auto it = effects_.find(name); it != effects_.end()) effects_.erase(it);
}

bool Audio::preloadMusic(std::string_view name) { return loadMusic(name) != nullptr; }

void Audio::playMusic(std::string_view name, bool loop) {
    // Stops the old music first, so when the new one cannot be loaded or played, nothing plays and
    // currentMusic() is empty.
    stopMusic();
    Music* music = loadMusic(name);
    if (!music) return;
    // Unlike the repeat count for channels, this counts plays: 1 is once, -1 forever.
    if (!headless_ && Mix_PlayMusic(music->music, loop ? -1 : 1) != 0) {
        log("audio: cannot play %.*s: %s", static_cast<int>(name.size()), name.data(),
            Mix_GetError());
        return;
    }
    music_ = name;
    musicLoop_ = loop;
    musicPaused_ = false;
}

void Audio::pauseMusic() {
    if (music_.empty()) return;
    if (!headless_) Mix_PauseMusic();
    musicPaused_ = true;
}

void Audio::resumeMusic() {
    if (music_.empty()) return;
    if (!headless_) Mix_ResumeMusic();
    musicPaused_ = false;
}

void Audio::stopMusic() {
    if (!headless_) Mix_HaltMusic();
    music_.clear();
    musicPaused_ = false;
}

void Audio::unloadMusic(std::string_view name) {
    if (music_ == name) stopMusic();
    if (const auto it = musics_.find(name); it != musics_.end()) musics_.erase(it);
}

bool Audio::isMusicPlaying() const {
    if (music_.empty() || musicPaused_) return false;
    // Headless music has no end: even without looping it counts as playing until it is paused or
    // stopped.
    return headless_ || Mix_PlayingMusic() != 0;
}

void Audio::setEffectsVolume(float volume) {
    // Stored even while headless, so that adoptDevice() can apply it to the channels later.
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!headless_) Mix_Volume(-1, mixVolume(effectsVolume_));
}

void Audio::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!headless_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

bool Audio::isPreloaded(std::string_view name) const {
    return effects_.find(name) != effects_.end() || musics_.find(name) != musics_.end();
}

}  // namespace engine
