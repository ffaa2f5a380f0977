#pragma once
// A small synthesiser for the package's sounds and music: oscillators, envelopes, filters, a
// few instruments, a pattern sequencer that renders seamless loops, loudness levelling and MP3
// encoding. Everything is deterministic: noise comes from a seeded generator, never the clock.

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen::data {

using Samples = std::vector<float>;

class Noise {
  public:
    explicit Noise(std::uint64_t seed) : s_(seed * 2654435761u + 1) {}
    float next();       // uniform in [-1, 1)
    float uniform01();  // uniform in [0, 1)

  private:
    std::uint64_t s_;
};

double midi_hz(double note);  // 69 = A4 = 440 Hz
// A fresh seed drawn from a generator, for a sub-sound of its own.
std::uint64_t noise_seed(Noise& noise);

// A sound being built at a fixed sample rate. Times in seconds, gains linear.
class Sound {
  public:
    Sound(int rate, double seconds) : rate_(rate), s_(static_cast<size_t>(rate * seconds), 0.0f) {}
    int rate() const { return rate_; }
    Samples& samples() { return s_; }
    const Samples& samples() const { return s_; }
    double seconds() const { return static_cast<double>(s_.size()) / rate_; }
    // Adds `src` at `at` seconds; with `wrap` the overhang lands at the start (seamless loops).
    void mix(const Samples& src, double at, double gain = 1, bool wrap = false);

  private:
    int rate_;
    Samples s_;
};

// Building blocks, each returning a fresh buffer at `rate`.
struct Tone {
    double f0 = 440, f1 = -1;  // start and end frequency (exponential glide); -1: no glide
    double seconds = 0.3;
    double attack = 0.005, decay = 0.25;  // exponential decay time constant after the attack
    double sustain = 0, release = 0.02;   // sustain level held until the release at the end
    enum Wave { Sine, Triangle, Square, Saw, Bell } wave = Sine;
    double vibrato_hz = 0, vibrato_depth = 0;  // depth in semitones
    double gain = 1;
};
Samples tone(int rate, const Tone& t);

struct NoiseBurst {
    double seconds = 0.3, attack = 0.002, decay = 0.1;
    double cutoff0 = 8000, cutoff1 = 800;  // low-pass sweep (Hz)
    double highpass = 0;                   // Hz; 0 for none
    double gain = 1;
    std::uint64_t seed = 1;
};
Samples noise_burst(int rate, const NoiseBurst& n);

// A musical pattern: notes on a beat grid, rendered with an instrument into a loop.
enum class Instrument { Marimba, Pluck, Pad, Bass, Lead, Bell, Brass, Kick, Snare, Hat, Shaker };
struct Note {
    double beat;      // start, in beats
    double length;    // in beats
    double pitch;     // MIDI note (ignored by drums)
    double velocity;  // 0..1
};
struct Part {
    Instrument instrument;
    std::vector<Note> notes;
    double gain = 1;
};
struct Song {
    double bpm = 110;
    double beats = 64;  // loop length
    std::vector<Part> parts;
    bool loop = true;  // notes ringing past the end wrap to the start
};
Sound render_song(int rate, const Song& song, std::uint64_t seed);
Samples instrument_note(int rate, Instrument ins, double pitch, double seconds, double velocity,
                        Noise& noise);

// Levelling: effects by their loudest 100 ms, music by their whole length, to the same target;
// then a soft limiter keeps every peak below `ceiling`. Short fades at both ends so a loop or a
// cut never clicks.
void level_effect(Samples& s, int rate);
void level_music(Samples& s, int rate);
inline constexpr float kCeiling = 0.89f;
inline constexpr double kEffectLoudnessDb = -15.0;
inline constexpr double kMusicLoudnessDb = -19.0;

// MP3 bytes (mono, constant bit rate, with the encoder's gapless info frame).
std::string encode_mp3(const Samples& s, int rate, int kbps);

}  // namespace assetgen::data
