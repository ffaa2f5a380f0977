/*
 * Synthesises game-style audio from numbers alone and packs it as MP3. Oscillator tones and
 * filtered noise bursts are the raw material; instrument notes layer them, and a song render mixes
 * those notes into one mono buffer at their beat positions. A finished buffer is then levelled, as
 * an effect or as music, before it is encoded, because mixing sums samples without limiting them.
 * Randomness comes from a seeded generator passed by reference, so a given seed and note order
 * repeat the same result. Silent input and encoder failures are reported by throwing
 * GenerationError.
 */
#include "data/data_synth.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "package/package.h"

namespace assetgen::data {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// Band-limiting correction for the jumps of saw and square waves.
double poly_blep(double t, double dt) {
    // Here t is the phase in 0..1 and dt the phase step per sample, so this covers the sample just
    // after a jump. With dt 0.1 and phase 0.05, t becomes 0.5 and the result is -0.25, which moves
    // a raw saw value of -0.9 to -0.65.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    // The sample just before the wrap mirrors the case above: phase 0.95 with dt 0.1 gives +0.25,
    // pulling a saw value of 0.9 down to 0.65.
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Decibels of amplitude, not power: -20 gives 0.1 and 0 gives 1.
double db_to_gain(double db) { return std::pow(10.0, db / 20.0); }

// One-pole low-pass filter. The cutoff may change between samples because set() replaces the
// coefficient but leaves the output state alone, so sweeps don't click. Callers chain two for a
// steeper slope, or subtract the output from the input to get a high-pass.
class OnePole {
  public:
    OnePole(int rate, double cutoff) : rate_(rate) { set(cutoff); }
    void set(double cutoff) {
        // The upper clamp keeps the cutoff below half the sample rate. The rate itself must be
        // high enough that 0.45 of it is not under 10, since std::clamp needs ordered bounds.
        a_ = 1 - std::exp(-kTwoPi * std::clamp(cutoff, 10.0, rate_ * 0.45) / rate_);
    }
    double low(double x) { return y_ += a_ * (x - y_); }

  private:
    int rate_;
    double a_ = 1, y_ = 0;
};

// Linear fades that bring the first and last sample to exactly zero. Lengths are cut to the buffer
// size, so in a very short sound the two fades overlap and multiply. A zero length skips its loop,
// and with it the division.
void fade_ends(Samples& s, int rate, double in_s, double out_s) {
    const size_t in = std::min(s.size(), static_cast<size_t>(in_s * rate));
    const size_t out = std::min(s.size(), static_cast<size_t>(out_s * rate));
    for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

// Above `knee` peaks bend smoothly towards the ceiling and never reach it.
void soft_limit(Samples& s) {
    // The curve has slope 1 at the knee, so it joins the untouched part without a corner. This
    // needs kCeiling to be above the knee.
    constexpr double knee = 0.6, room = kCeiling - knee;
    for (float& x : s) {
        const double a = std::fabs(x);
        if (a <= knee) continue;
        const double y = knee + room * std::tanh((a - knee) / room);
        x = static_cast<float>(x < 0 ? -y : y);
    }
}

// The sum stops at the end of the buffer but is still divided by n, so a range reaching past the
// end counts the excess as silence. An n of zero gives 0.
double rms(const Samples& s, size_t from, size_t n) {
    double sum = 0;
    for (size_t i = from; i < from + n && i < s.size(); ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

}  // namespace

float Noise::next() { return uniform01() * 2 - 1; }

// Xorshift step, then the bits from 40 up, masked to 24, become a float in [0, 1). A float holds
// 24 bits exactly, so the result cannot round up to 1. A zero state would stay zero for ever,
// hence the +1 in noise_seed().
float Noise::uniform01() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return static_cast<float>((s_ >> 40) & 0xffffff) / 16777216.0f;
}

// Twelve steps double the frequency: 69 gives 440 Hz and 81 gives 880 Hz. Fractional notes work
// too.
double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Adds src on top of what is there, starting at `at` seconds. The source is taken to be at this
// sound's own rate; nothing is resampled.
void Sound::mix(const Samples& src, double at, double gain, bool wrap) {
    const long start = std::lround(at * rate_);
    const long n = static_cast<long>(s_.size());
    for (size_t i = 0; i < src.size(); ++i) {
        long j = start + static_cast<long>(i);
        // The second modulo handles negative positions, since % keeps the sign in C++. With n =
        // 1000, position 1005 lands on 5 and -3 on 997. In a loop this carries the ringing end of
        // late notes into the start.
        if (wrap && n > 0) j = ((j % n) + n) % n;
        if (j < 0 || j >= n) continue;
        s_[static_cast<size_t>(j)] += static_cast<float>(src[i] * gain);
    }
}

// Renders one oscillator with its envelope. Frequencies and decay must be above zero, as they are
// divided by; attack and release may be zero, because their branches are then not entered.
Samples tone(int rate, const Tone& t) {
    const size_t n = static_cast<size_t>(t.seconds * rate);
    Samples out(n);
    double phase = 0, mod_phase = 0;
    // An f1 of zero or less means no glide, which is why the instruments pass -1.
    const double end_f = t.f1 > 0 ? t.f1 : t.f0;
    const double release_at = t.seconds - t.release;
    // Glide and decay advance by a constant factor per sample.
    const double glide = std::pow(end_f / t.f0, 1.0 / std::max<double>(1, static_cast<double>(n)));
    // After `decay` seconds the level has dropped to 1/e of its way towards sustain. The Bell
    // modulation index falls twice as fast, so the timbre mellows before the note fades.
    const double fall = std::exp(-1.0 / (t.decay * rate));
    const double index_fall = std::exp(-1.0 / (t.decay * 0.5 * rate));
    double base_f = t.f0, decaying = 1, index = 2.5;
    for (size_t i = 0; i < n; ++i) {
        const double time = static_cast<double>(i) / rate;
        double f = base_f;
        base_f *= glide;
        // Depth is in semitones. The vibrato bends this sample's copy of the frequency and leaves
        // base_f alone, so it cannot build up in the glide.
        if (t.vibrato_depth > 0)
            f *= std::exp2(t.vibrato_depth / 12 * std::sin(kTwoPi * t.vibrato_hz * time));
        const double dt = f / rate;
        double v = 0;
        switch (t.wave) {
            case Tone::Sine:
                v = std::sin(kTwoPi * phase);
                break;
            case Tone::Triangle:
                v = 1 - 4 * std::fabs(phase - 0.5);
                break;
            case Tone::Saw:
                v = 2 * phase - 1 - poly_blep(phase, dt);
                break;
            case Tone::Square:
                // A square jumps up at phase 0 and down at 0.5, so it needs two corrections of
                // opposite sign, the second read half a cycle away.
                v = (phase < 0.5 ? 1 : -1) + poly_blep(phase, dt) -
                    poly_blep(std::fmod(phase + 0.5, 1.0), dt);
                v *= 0.7;
                break;
            case Tone::Bell:
                v = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * mod_phase));
                index *= index_fall;
                break;
        }
        phase += dt;
        // Wrapping to [0, 1) is required by poly_blep and the wave formulas, which read the phase
        // as a position within one cycle.
        phase -= std::floor(phase);
        mod_phase += dt * 3.5;
        mod_phase -= std::floor(mod_phase);
        double env;
        if (time < t.attack) {
            env = time / t.attack;
        } else {
            // Decay starts counting once the attack is over, with `decaying` still 1, so the
            // envelope continues from full level without a step.
            env = t.sustain + (1 - t.sustain) * decaying;
            decaying *= fall;
        }
        if (time > release_at) env *= std::max(0.0, (t.seconds - time) / t.release);
        out[i] = static_cast<float>(v * env * t.gain);
    }
    return out;
}

// White noise through two low-passes whose cutoff sweeps from cutoff0 to cutoff1, with an optional
// high-pass.
Samples noise_burst(int rate, const NoiseBurst& nb) {
    const size_t n = static_cast<size_t>(nb.seconds * rate);
    Samples out(n);
    Noise noise(nb.seed);
    OnePole lp1(rate, nb.cutoff0), lp2(rate, nb.cutoff0),
        hp(rate, nb.highpass > 0 ? nb.highpass : 10);
    for (size_t i = 0; i < n; ++i) {
        const double time = static_cast<double>(i) / rate;
        // The sweep is geometric, so both cutoffs must be positive: from 3000 to 1500 Hz the
        // midpoint is about 2121 Hz, not 2250.
        const double c = nb.cutoff0 * std::pow(nb.cutoff1 / nb.cutoff0, time / nb.seconds);
        lp1.set(c);
        lp2.set(c);
        double v = lp2.low(lp1.low(noise.next()));
        if (nb.highpass > 0) v -= hp.low(v);
        const double env =
            time < nb.attack ? time / nb.attack : std::exp(-(time - nb.attack) / nb.decay);
        // Ramps the last 10 ms down linearly, so a burst whose decay is still audible doesn't end
        // in a click.
        const double tail = std::min(1.0, (nb.seconds - time) / 0.01);
        out[i] = static_cast<float>(v * env * tail * nb.gain * 2.5);
    }
    return out;
}

// Builds one note from layers. The result may outlast `seconds`, and several instruments,
// including the drums, ignore it. Velocity must stay a plain linear factor for pitched
// instruments: render_song() caches them at velocity 1 and scales afterwards.
Samples instrument_note(int rate, Instrument ins, double pitch, double seconds, double vel,
                        Noise& noise) {
    const double f = midi_hz(pitch);
    auto add = [](Samples& a, const Samples& b, double g) {
        // Layers differ in length, so the sum grows to the longest one and shorter layers simply
        // end early.
        if (a.size() < b.size()) a.resize(b.size(), 0.0f);
        for (size_t i = 0; i < b.size(); ++i) a[i] += static_cast<float>(b[i] * g);
    };
    Samples out;
    switch (ins) {
        case Instrument::Marimba:
            add(out, tone(rate, {f, -1, 0.9, 0.002, 0.28, 0, 0.05, Tone::Sine}), vel);
            add(out, tone(rate, {f * 4, -1, 0.3, 0.001, 0.05, 0, 0.02, Tone::Sine}), vel * 0.25);
            add(out, tone(rate, {f * 10, -1, 0.08, 0.001, 0.012, 0, 0.01, Tone::Sine}), vel * 0.08);
            break;
        case Instrument::Pluck: {
            Samples s =
                tone(rate, {f, -1, std::max(0.5, seconds), 0.002, 0.22, 0, 0.05, Tone::Saw});
            OnePole lp(rate, f * 6);
            for (size_t i = 0; i < s.size(); ++i) {
                // The cutoff follows the pitch, falling from 9.5 times the note's frequency
                // towards 1.5 times with an 80 ms time constant. For 440 Hz that is 4180 Hz down
                // to 660 Hz.
                lp.set(f * (1.5 + 8 * std::exp(-static_cast<double>(i) / rate / 0.08)));
                s[i] = static_cast<float>(lp.low(s[i]));
            }
            add(out, s, vel * 0.8);
            break;
        }
        case Instrument::Pad: {
            // The extra 0.6 s equals the release, so the fade begins when the written note ends.
            const double len = seconds + 0.6;
            // Offsets in semitones; the slight mistuning makes the three saws beat against each
            // other.
            for (double detune : {-0.08, 0.0, 0.07}) {
                Samples s = tone(
                    rate, {f * std::pow(2.0, detune / 12), -1, len, 0.35, 1e9, 1, 0.6, Tone::Saw});
                OnePole a(rate, 1400), b(rate, 1400);
                for (float& x : s) x = static_cast<float>(b.low(a.low(x)));
                add(out, s, vel * 0.3);
            }
            break;
        }
        case Instrument::Bass:
            add(out, tone(rate, {f, -1, seconds + 0.08, 0.006, 0.35, 0.55, 0.07, Tone::Triangle}),
                vel);
            add(out, tone(rate, {f, -1, seconds + 0.08, 0.006, 0.4, 0.5, 0.07, Tone::Sine}),
                vel * 0.6);
            break;
        case Instrument::Lead: {
            Samples s =
                tone(rate, {f, -1, seconds + 0.12, 0.02, 0.4, 0.7, 0.12, Tone::Square, 5.5, 0.12});
            OnePole lp(rate, 3500);
            for (float& x : s) x = static_cast<float>(lp.low(x));
            add(out, s, vel * 0.55);
            add(out,
                tone(rate,
                     {f, -1, seconds + 0.12, 0.02, 0.4, 0.7, 0.12, Tone::Triangle, 5.5, 0.12}),
                vel * 0.4);
            break;
        }
        case Instrument::Bell:
            add(out, tone(rate, {f, -1, 1.6, 0.002, 0.6, 0, 0.1, Tone::Bell}), vel * 0.7);
            break;
        case Instrument::Brass: {
            Samples s = tone(rate, {f, -1, seconds + 0.1, 0.03, 0.5, 0.75, 0.1, Tone::Saw});
            OnePole lp(rate, 600);
            for (size_t i = 0; i < s.size(); ++i) {
                const double time = static_cast<double>(i) / rate;
                // The filter opens over 60 ms and then settles: 700 Hz at the start, about 3111 Hz
                // at the peak, drifting down towards 2260 Hz while the note holds.
                lp.set(700 +
                       2600 * std::min(1.0, time / 0.06) * (0.6 + 0.4 * std::exp(-time / 0.3)));
                s[i] = static_cast<float>(lp.low(s[i]));
            }
            add(out, s, vel * 0.75);
            break;
        }
        case Instrument::Kick:
            add(out, tone(rate, {150, 42, 0.35, 0.001, 0.16, 0, 0.03, Tone::Sine}), vel);
            add(out, noise_burst(rate, {0.02, 0.0005, 0.004, 3000, 1500, 0, 1, noise_seed(noise)}),
                vel * 0.3);
            break;
        case Instrument::Snare:
            add(out, noise_burst(rate, {0.22, 0.001, 0.07, 7000, 3000, 900, 1, noise_seed(noise)}),
                vel * 0.7);
            add(out, tone(rate, {200, 170, 0.12, 0.001, 0.05, 0, 0.02, Tone::Triangle}), vel * 0.5);
            break;
        case Instrument::Hat:
            add(out,
                noise_burst(rate, {0.06, 0.0005, 0.018, 12000, 9000, 6500, 1, noise_seed(noise)}),
                vel * 0.5);
            break;
        case Instrument::Shaker:
            add(out, noise_burst(rate, {0.09, 0.012, 0.03, 9000, 6000, 4000, 1, noise_seed(noise)}),
                vel * 0.35);
            break;
    }
    return out;
}

// Draws from the shared generator, so each call advances it and adding or reordering drum hits
// changes the noise of later ones. The +1 keeps the seed from being zero.
std::uint64_t noise_seed(Noise& noise) {
    return static_cast<std::uint64_t>(noise.uniform01() * 4294967296.0) + 1;
}

Sound render_song(int rate, const Song& song, std::uint64_t seed) {
    // Seconds per beat. At 120 bpm it is 0.5, so a note at beat 3 with length 2 starts at 1.5 s
    // and lasts 1 s.
    const double spb = 60.0 / song.bpm;
    Sound out(rate, song.beats * spb);
    Noise noise(seed);
    // Pitched notes scale with their velocity, so each pitch and length is rendered once; drums
    // are rendered every time, each hit with noise of its own.
    std::map<std::tuple<int, double, long>, Samples> cache;
    for (const auto& part : song.parts) {
        const bool drum =
            part.instrument == Instrument::Kick || part.instrument == Instrument::Snare ||
            part.instrument == Instrument::Hat || part.instrument == Instrument::Shaker;
        for (const auto& n : part.notes) {
            const double len = n.length * spb;
            if (drum) {
                out.mix(instrument_note(rate, part.instrument, n.pitch, len, n.velocity, noise),
                        n.beat * spb, part.gain, song.loop);
                continue;
            }
            // Length is keyed in whole milliseconds, so notes that round to the same value share
            // the first one's rendering. Pitch is compared exactly.
            const auto key = std::make_tuple(static_cast<int>(part.instrument), n.pitch,
                                             std::lround(len * 1000));
            auto it = cache.find(key);
            if (it == cache.end())
                it = cache
                         .emplace(key,
                                  instrument_note(rate, part.instrument, n.pitch, len, 1.0, noise))
                         .first;
            out.mix(it->second, n.beat * spb, part.gain * n.velocity, song.loop);
        }
    }
    return out;
}

namespace {
// The encoder drops the top of the spectrum; taking it out first keeps the decoded peaks where
// the limiter put them instead of ringing above them.
void band_limit(Samples& s, int rate, double cutoff) {
    OnePole a(rate, cutoff), b(rate, cutoff);
    for (float& x : s) x = static_cast<float>(b.low(a.low(x)));
}
}  // namespace

void level_effect(Samples& s, int rate) {
    band_limit(s, rate, 9000);
    // Loudness is taken from the loudest 100 ms window, moved in 10 ms steps, so a short hit with
    // a long quiet tail is not judged by its average. A sound shorter than the window is measured
    // whole in one pass.
    const size_t win = static_cast<size_t>(0.1 * rate), step = static_cast<size_t>(0.01 * rate);
    double loudest = 0;
    for (size_t at = 0; at == 0 || at + win <= s.size(); at += step) {
        loudest = std::max(loudest, rms(s, at, std::min(win, s.size())));
        if (win >= s.size()) break;
    }
    // Guards the division below; an empty buffer ends up here as well.
    if (loudest <= 0) throw GenerationError("a sound came out silent");
    const double g = db_to_gain(kEffectLoudnessDb) / loudest;
    for (float& x : s) x = static_cast<float>(x * g);
    soft_limit(s);
    // Fading has to come before the padding, or the fade-out would fall on the added silence and
    // leave the real end abrupt.
    fade_ends(s, rate, 0.001, 0.012);
    // Some decoders drop the last partial frame; a little silence keeps the fade in the sound.
    s.resize(s.size() + static_cast<size_t>(0.06 * rate), 0.0f);
}

void level_music(Samples& s, int rate) {
    band_limit(s, rate, 12000);
    // Music is levelled by its average over the full length, unlike effects. The limiter runs
    // after the gain, so a tune with strong peaks can end slightly under the target.
    const double r = rms(s, 0, s.size());
    if (r <= 0) throw GenerationError("a tune came out silent");
    const double g = db_to_gain(kMusicLoudnessDb) / r;
    for (float& x : s) x = static_cast<float>(x * g);
    soft_limit(s);
    // No silence is appended here, so the tune keeps its exact length, which a loop depends on.
    fade_ends(s, rate, 0.004, 0.004);
}

std::string encode_mp3(const Samples& s, int rate, int kbps) {
    // The deleter closes the encoder on every exit, including the throws below.
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), lame_close);
    if (!lame) throw GenerationError("mp3 encoder unavailable");
    lame_set_in_samplerate(lame.get(), rate);
    // Setting the output rate to the input rate stops LAME from choosing a lower one to suit the
    // bitrate.
    lame_set_out_samplerate(lame.get(), rate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), kbps);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_quality(lame.get(), 5);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0)
        throw GenerationError("mp3 encoder rejected its settings");
    std::string out;
    // LAME's worst-case output for one call is 1.25 times the sample count plus 7200 bytes, here
    // 17440. Raising kChunk means raising this too.
    std::vector<unsigned char> buf(static_cast<size_t>(1.25 * 8192 + 7200));
    constexpr size_t kChunk = 8192;
    for (size_t at = 0; at < s.size(); at += kChunk) {
        const int n = static_cast<int>(std::min(kChunk, s.size() - at));
        const int got = lame_encode_buffer_ieee_float(lame.get(), s.data() + at, nullptr, n,
                                                      buf.data(), static_cast<int>(buf.size()));
        // Zero is a normal result, as the encoder holds samples back until it has a whole frame;
        // negative values are errors.
        if (got < 0) throw GenerationError("mp3 encoding failed");
        out.append(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(got));
    }
    // Pushes out the samples still held back. It must precede the tag request, whose totals are
    // complete once the stream is finished.
    const int got = lame_encode_flush(lame.get(), buf.data(), static_cast<int>(buf.size()));
    if (got < 0) throw GenerationError("mp3 encoding failed");
    out.append(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(got));
    // The info frame at the start carries the encoder delay and padding for gapless decoders.
    const size_t tag = lame_get_lametag_frame(lame.get(), buf.data(), buf.size());
    // The encoder reserved this frame at the start of the stream, so the final one overwrites it
    // in place and the audio after it doesn't move.
    if (tag > 0 && tag <= out.size())
        out.replace(0, tag, reinterpret_cast<const char*>(buf.data()), tag);
    return out;
}

}  // namespace assetgen::data
