// Every sound effect and tune of the package, synthesised: names without "." are fruit-machine
// sounds in "shuiguoji/music/", names ending in "." are "<name>mp3". Effects are levelled by their
// loudest moment and tunes by their average, so the set plays at one even loudness.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/data_synth.h"
#include "package/package.h"

namespace assetgen::data {
namespace {

// Builds a list of sound recipes, each a path, a music flag and a function that renders samples at
// a given rate, and turns them into MP3 files in the package. The effect helpers mix synthesiser
// tones, noise bursts and instrument notes into one buffer through add_at, while a tune is first
// written as a Song by compose and then rendered. all_sounds joins both lists once, and twelve
// generation steps each take a different stride through that shared list, rendering, levelling,
// encoding and recording one sound at a time. Nothing is rendered while the list is built, so each
// recipe must own the values it captures.
constexpr int kFxRate = 32000;
constexpr int kFxKbps = 64;
constexpr int kMusicRate = 44100;
constexpr int kMusicKbps = 96;

using Make = std::function<Samples(int rate)>;
// The position of a definition in the list decides which generation step makes it, and `music`
// selects the sample rate, the bit rate, the levelling and the form of the game name.
struct SoundDef {
    std::string path;
    bool music;
    // Called by make_sounds long after the function that created it has returned, so it must not
    // hold references to that function's locals.
    Make make;
};

// ---- small helpers for effects ------------------------------------------------------------

Samples blank(int rate, double seconds) {
    // The length is cut down to whole samples: 1.0 s at 32000 gives 32000 zeros.
    return Samples(static_cast<size_t>(rate * seconds), 0.0f);
}

// Mixes `src` into `dst` by addition, starting at `at` seconds. Both buffers must have been made
// at `rate`, as nothing is resampled, and they must be different objects, because growing `dst`
// would change `src` too. Sums are not limited here; levelling comes later in make_sounds.
void add_at(Samples& dst, const Samples& src, int rate, double at, double gain = 1) {
    // A negative time, which a random jitter could give, is clamped to 0 before the cast, since a
    // negative value has no valid size_t. 0.5 s at 32000 starts at sample 16000.
    const size_t start = static_cast<size_t>(std::max(0.0, at) * rate);
    // The buffer only ever grows, so callers may start from an empty one and add layers in any
    // order; gaps are filled with silence.
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[start + i] += static_cast<float>(src[i] * gain);
}

// A bright metallic ping: the coin voice.
Samples ping(int rate, double f, double seconds = 0.35, double gain = 1) {
    // Three sine partials at 1, 2.76 and 5.4 times `f`. The uneven ratios give the metallic
    // colour, and the higher partials are both quieter and shorter, so the ring darkens as it
    // fades. For 1000 Hz they lie at 1000, 2760 and 5400 Hz.
    Samples s =
        tone(rate, {f, -1, seconds, 0.001, seconds * 0.35, 0, 0.02, Tone::Sine, 0, 0, gain});
    add_at(s,
           tone(rate, {f * 2.76, -1, seconds * 0.6, 0.001, seconds * 0.15, 0, 0.02, Tone::Sine, 0,
                       0, gain * 0.35}),
           rate, 0);
    add_at(s,
           tone(rate, {f * 5.4, -1, seconds * 0.3, 0.001, seconds * 0.06, 0, 0.01, Tone::Sine, 0, 0,
                       gain * 0.15}),
           rate, 0);
    return s;
}

// A glide from `f0` to `f1`. Apart from the fixed 3 ms, the envelope times are fractions of
// `seconds`, so short and long chirps keep the same shape.
Samples chirp(int rate, double f0, double f1, double seconds, Tone::Wave w = Tone::Sine,
              double gain = 1) {
    return tone(rate, {f0, f1, seconds, 0.003, seconds * 0.5, 0.3, seconds * 0.3, w, 0, 0, gain});
}

// An explosion: a bright crack, a rumbling cloud of noise and a falling thump underneath.
Samples boom(int rate, double seconds, std::uint64_t seed, double bright = 1) {
    // `bright` raises the starting frequency of the noise cloud and the gain of the crack, but
    // leaves the low thump alone. At 1.4 the cloud starts from 8400 instead of 6000 and the
    // crack's gain is 1.26 instead of 0.9.
    Samples s =
        noise_burst(rate, {seconds, 0.003, seconds * 0.3, 6000 * bright, 250, 0, 1.6, seed});
    // The crack takes another seed so that it does not repeat the noise of the cloud it is mixed
    // with.
    add_at(s, noise_burst(rate, {0.18, 0.001, 0.04, 11000, 3000, 800, 0.9 * bright, seed + 7}),
           rate, 0);
    add_at(s, tone(rate, {110, 38, seconds, 0.002, seconds * 0.3, 0, 0.05, Tone::Sine, 0, 0, 0.8}),
           rate, 0);
    return s;
}

Samples whoosh(int rate, double seconds, double c0, double c1, std::uint64_t seed,
               double gain = 1) {
    // The two envelope times are fractions of the length, 0.45 and 0.35 of it, so that the noise
    // swells slowly instead of striking, whatever its length.
    NoiseBurst n{seconds, seconds * 0.45, seconds * 0.35, c0, c1, 300, gain, seed};
    return noise_burst(rate, n);
}

// Notes one after another with an instrument.
Samples run(int rate, Instrument ins, const std::vector<double>& notes, double step, double length,
            std::uint64_t seed, double gain = 1) {
    // One noise source serves the whole run, so each note continues the random sequence where the
    // last one stopped. Adding or reordering notes therefore can change the noise in the notes
    // after them.
    Noise noise(seed);
    Samples out;
    // Notes start `step` seconds apart whatever their `length`, so a length above the step makes
    // them overlap: step 0.12 with length 0.2 leaves 0.08 s of overlap. An empty list gives an
    // empty buffer.
    for (size_t i = 0; i < notes.size(); ++i)
        add_at(out, instrument_note(rate, ins, notes[i], length, 0.9, noise), rate, i * step, gain);
    return out;
}

// Like run, but all the notes start at 0 and are summed, so the level grows with the number of
// notes.
Samples chord(int rate, Instrument ins, const std::vector<double>& notes, double length,
              std::uint64_t seed, double gain = 1) {
    Noise noise(seed);
    Samples out;
    for (double n : notes)
        add_at(out, instrument_note(rate, ins, n, length, 0.8, noise), rate, 0, gain);
    return out;
}

// A short fanfare: a rising arpeggio and a held chord on brass, with a bell on top.
Samples fanfare(int rate, double root, std::uint64_t seed, double scale = 1) {
    // `scale` stretches the timing, not the pitch. The three brass notes start at 0, 0.11 and 0.22
    // s times `scale`, and the chord enters at 0.33 as the fourth step; these numbers must change
    // together to keep the rhythm even. At scale 0.8 the chord enters at 0.264 s.
    Samples s =
        run(rate, Instrument::Brass, {root, root + 4, root + 7}, 0.11 * scale, 0.1 * scale, seed);
    add_at(s,
           chord(rate, Instrument::Brass, {root, root + 4, root + 7, root + 12}, 0.7 * scale,
                 seed + 1),
           rate, 0.33 * scale);
    // The bells begin with the held chord, two octaves above the brass notes. Their length stays
    // at 0.2 s whatever the scale. The three layers use consecutive seeds.
    add_at(
        s,
        run(rate, Instrument::Bell, {root + 24, root + 28, root + 31}, 0.11 * scale, 0.2, seed + 2),
        rate, 0.33 * scale, 0.4);
    return s;
}

// Quick ticks, evenly spaced or speeding up or slowing down.
Samples ticks(int rate, double seconds, double f, double start_gap, double end_gap,
              std::uint64_t seed) {
    // The full length is allocated first, so the result lasts at least `seconds` even when the
    // last tick comes early.
    Samples out = blank(rate, seconds);
    Noise noise(seed);
    // Stopping 0.05 s before the end leaves room for a tick, whose tone is 0.05 s long. The gaps
    // must be above zero, or `t` would not advance and the loop would not end.
    for (double t = 0; t < seconds - 0.05;) {
        const double k = t / seconds;
        // Each tick gets a slightly different pitch and its own noise seed, so that a long row
        // does not sound like one sample repeated.
        add_at(out,
               tone(rate, {f * (1 + 0.04 * noise.next()), -1, 0.05, 0.0005, 0.012, 0, 0.01,
                           Tone::Square}),
               rate, t, 0.7);
        add_at(out,
               noise_burst(rate, {0.02, 0.0005, 0.004, 9000, 5000, 2000, 0.5, noise_seed(noise)}),
               rate, t);
        // The gap moves in a straight line from `start_gap` to `end_gap` with the time passed. For
        // 1.4 s with gaps 0.04 and 0.16, the gap at 0.7 s is 0.04 + 0.12 * 0.5 = 0.10 s. Equal
        // gaps give an even beat.
        t += start_gap + (end_gap - start_gap) * k;
    }
    return out;
}

// ---- effects ---------------------------------------------------------------------------------

std::vector<SoundDef> sound_effects() {
    std::vector<SoundDef> d;
    // `d` is captured by reference, which is sound because fx is used only inside this function.
    // The makers passed to it outlive the call, so those in loops capture the loop variable by
    // value.
    auto fx = [&](std::string name, Make m) {
        d.push_back({std::move(name), false, std::move(m)});
    };
    const std::string M = "music/", F = "shuiguoji/music/";

    // Buttons and the hall.
    fx(M + "button1.mp3", [](int r) {
        Samples s = noise_burst(r, {0.012, 0.0003, 0.003, 9000, 4000, 1500, 0.8, 11});
        add_at(s, tone(r, {1500, 900, 0.07, 0.0005, 0.018, 0, 0.01, Tone::Sine}), r, 0);
        return s;
    });
    fx(M + "button2.mp3", [](int r) { return chirp(r, 500, 1300, 0.12, Tone::Triangle); });
    fx(M + "begin_logo.mp3", [](int r) {
        Samples s = whoosh(r, 0.6, 800, 6000, 21, 0.6);
        add_at(s, chord(r, Instrument::Bell, {76, 83, 88}, 1.2, 22), r, 0.45);
        return s;
    });
    fx(M + "haiou.mp3", [](int r) {  // two gull cries
        Samples s;
        // The second cry starts 0.4 s later and 150 Hz lower, at 1750 instead of 1900, and both
        // fall to 1100.
        for (int k = 0; k < 2; ++k)
            add_at(s,
                   tone(r, {1900.0 - k * 150, 1100, 0.32, 0.02, 0.2, 0.5, 0.08, Tone::Saw, 11, 0.6,
                            0.5}),
                   r, k * 0.4);
        return s;
    });
    fx(M + "paopao.mp3", [](int r) {  // bubbles rising
        Samples s = blank(r, 1.0);
        Noise n(31);
        // Each bubble rises to 2.2 times its starting pitch, for example from 600 to 1320 Hz. They
        // start about 0.1 s apart, and the random shift keeps them from sounding like a steady
        // beat.
        for (int k = 0; k < 9; ++k) {
            const double f = 350 + 500 * n.uniform01();
            add_at(s, tone(r, {f, f * 2.2, 0.06, 0.002, 0.03, 0, 0.01, Tone::Sine}), r,
                   0.05 + k * 0.1 + 0.04 * n.next(), 0.8);
        }
        return s;
    });
    fx(M + "shengji.mp3", [](int r) { return fanfare(r, 60, 41); });
    for (int room = 1; room <= 12; ++room) {  // each room a motif of its own
        fx(M + "hall_room_" + std::to_string(room) + ".mp3", [room](int r) {
            // Since 5 and 12 share no factor, the twelve rooms get twelve different roots from 60
            // to 71: room 1 has 65, room 2 has 70 and room 12 has 60.
            const double root = 60 + (room * 5) % 12;
            const Instrument ins = room % 3 == 0   ? Instrument::Bell
                                   : room % 3 == 1 ? Instrument::Marimba
                                                   : Instrument::Pluck;
            // The third note is 4 above the root in even rooms and 12 above it in odd ones, so an
            // odd room sounds its octave twice: room 3 plays 63, 70, 75, 75.
            return run(r, ins, {root, root + 7, root + 4 + (room % 2) * 8, root + 12}, 0.12, 0.2,
                       100 + room);
        });
    }
    fx(M + "yuchao.mp3", [](int r) {  // a big wave rolling in
        Samples s = whoosh(r, 2.8, 300, 3000, 51, 1);
        add_at(s, whoosh(r, 2.2, 200, 1200, 52, 0.7), r, 0.5);
        return s;
    });
    fx(M + "boss_come_tishi.mp3", [](int r) {  // alarm: two-tone siren
        Samples s;
        // The tones last 0.3 s and start 0.3 s apart, so they follow each other without a planned
        // pause: 880, 660, 880, 660.
        for (int k = 0; k < 4; ++k)
            add_at(s,
                   tone(r, {k % 2 ? 660.0 : 880.0, -1, 0.3, 0.01, 1e9, 1, 0.04, Tone::Square, 0, 0,
                            0.6}),
                   r, k * 0.3);
        return s;
    });

    // Coins and payouts.
    fx(M + "coin.mp3", [](int r) {
        Samples s = ping(r, 1976, 0.3);
        add_at(s, ping(r, 2637, 0.35), r, 0.06);
        return s;
    });
    for (int k = 1; k <= 5; ++k) {
        fx(M + "coin" + std::to_string(k) + ".mp3", [k](int r) {
            Samples s;
            // Variant k plays k + 1 coins. The modulo scatters them over 0 to 8 semitones above
            // 1760 Hz instead of climbing: k = 3 gives 3, 8, 4 and 0 semitones.
            for (int i = 0; i <= k; ++i)
                add_at(s, ping(r, 1760 * std::pow(2.0, ((i * 5 + k) % 9) / 12.0), 0.3), r, i * 0.05,
                       0.8);
            return s;
        });
    }
    fx(M + "coin_huode.mp3", [](int r) {
        Samples s = run(r, Instrument::Bell, {84, 88, 91, 96}, 0.07, 0.2, 61, 0.8);
        add_at(s, ping(r, 2093, 0.4), r, 0.28);
        return s;
    });
    fx(M + "addMoneyEnd.mp3", [](int r) {
        Samples s;
        // The pings climb in whole tones, 0, 2, 4, 6, 8 semitones, then start again at 0 for the
        // last three. Dividing by 12.0 matters, since a whole-number division would make each
        // exponent 0.
        for (int i = 0; i < 8; ++i)
            add_at(s, ping(r, 1568 * std::pow(2.0, (i % 5) * 2 / 12.0), 0.25), r, i * 0.045, 0.7);
        add_at(s, chord(r, Instrument::Bell, {84, 88, 91}, 0.8, 62), r, 0.4);
        return s;
    });
    fx(M + "laba_money.mp3", [](int r) {  // a slot paying out: a stream of coins
        Samples s;
        Noise n(63);
        // Eighteen coins at 0.06 s intervals, the last at 1.02 s, each with a random pitch from
        // 1800 Hz up to about 2700 Hz.
        for (int i = 0; i < 18; ++i)
            add_at(s, ping(r, 1800 + 900 * n.uniform01(), 0.25), r, i * 0.06, 0.7);
        return s;
    });

    // Cannon, nets and catches.
    fx(M + "sfx_switch.mp3", [](int r) {
        Samples s = noise_burst(r, {0.05, 0.0005, 0.012, 5000, 2000, 600, 1, 71});
        add_at(s, chirp(r, 500, 900, 0.09, Tone::Square, 0.5), r, 0.03);
        return s;
    });
    fx(M + "sfx_switch1.mp3", [](int r) {
        Samples s = noise_burst(r, {0.05, 0.0005, 0.012, 5000, 2000, 600, 1, 72});
        add_at(s, chirp(r, 900, 500, 0.09, Tone::Square, 0.5), r, 0.03);
        return s;
    });
    for (int k = 1; k <= 3; ++k) {
        // Shots: a quick falling zap with a puff; heavier with each variant.
        fx(M + "shootok2" + std::to_string(k) + ".mp3", [k](int r) {
            // A higher k is lower and longer: variant 1 falls from 1200 to 160 Hz in 0.19 s,
            // variant 3 from 800 to 120 Hz in 0.25 s.
            Samples s = tone(r, {1400.0 - k * 200, 180.0 - k * 20, 0.16 + k * 0.03, 0.001, 0.06, 0,
                                 0.03, Tone::Saw, 0, 0, 0.6});
            // The `u` suffix keeps the seed unsigned. A plain int sum would be a narrowing
            // conversion inside the braces and would not compile; the double literals in the
            // frequencies serve the same purpose.
            add_at(s, noise_burst(r, {0.12, 0.001, 0.03, 6000, 900, 200, 0.8, 80u + k}), r, 0);
            return s;
        });
        // A dry click when the coins do not pay for a shot.
        fx(M + "shootok1" + std::to_string(k) + ".mp3", [k](int r) {
            Samples s = noise_burst(r, {0.04, 0.0003, 0.008, 4000, 2500, 800, 1, 90u + k});
            add_at(
                s,
                tone(r, {320.0 - k * 30, 200, 0.06, 0.001, 0.02, 0, 0.01, Tone::Square, 0, 0, 0.4}),
                r, 0.005);
            return s;
        });
    }
    for (int k = 1; k <= 6; ++k) {  // a small fish caught: splash and bloop
        fx(M + "die" + std::to_string(k) + ".mp3", [k](int r) {
            // Pitches rise with k, so the six catches can be told apart: the chirp runs from 340
            // to 960 Hz for k = 1 and from 540 to 1260 Hz for k = 6.
            Samples s = noise_burst(r, {0.25, 0.003, 0.06, 5000, 900, 300, 0.6, 100u + k});
            add_at(s, chirp(r, 300 + 40 * k, 900 + 60 * k, 0.14), r, 0.02);
            add_at(s, ping(r, 1400 + 120 * k, 0.25, 0.5), r, 0.12);
            return s;
        });
    }
    for (int k = 1; k <= 15; ++k) {  // a big fish caught: a splash and a cheerful flourish
        fx(M + "qpby_" + std::to_string(k) + ".mp3", [k](int r) {
            // The roots of k = 1 to 12 are all different, as 7 and 12 share no factor; from 13 on
            // they start again. k = 1 gives 71 and k = 3 gives 73.
            const double root = 64 + (k * 7) % 12;
            Samples s = noise_burst(r, {0.4, 0.004, 0.1, 4000, 600, 200, 0.7, 120u + k});
            const Instrument ins = k % 3 == 0   ? Instrument::Bell
                                   : k % 3 == 1 ? Instrument::Marimba
                                                : Instrument::Pluck;
            // The flourish ends 16 semitones above the root for odd k and 19 for even k.
            add_at(s,
                   run(r, ins, {root, root + 4, root + 7, root + 12, root + (k % 2 ? 16 : 19)},
                       0.07, 0.15, 140u + k),
                   r, 0.08);
            return s;
        });
    }
    fx(M + "shuangdiao.mp3", [](int r) {
        Samples s = ping(r, 1568, 0.4);
        add_at(s, ping(r, 2349, 0.5), r, 0.14);
        return s;
    });
    fx(M + "threekillone.mp3", [](int r) {
        Samples s = boom(r, 0.9, 171);
        add_at(s, run(r, Instrument::Bell, {79, 84, 88}, 0.12, 0.3, 172, 0.7), r, 0.15);
        return s;
    });
    fx(M + "threekilltwo.mp3", [](int r) {
        Samples s = boom(r, 0.9, 173);
        add_at(s, run(r, Instrument::Bell, {76, 81, 85, 88}, 0.1, 0.3, 174, 0.7), r, 0.15);
        return s;
    });
    for (int k = 1; k <= 3; ++k) {  // a boss caught: explosion and fanfare
        fx(M + "boss_die_" + std::to_string(k) + ".mp3", [k](int r) {
            // The blast comes first and the fanfare enters 0.25 s later, while the blast is still
            // fading. Roots are 62, 64 and 66 for the three variants.
            Samples s = boom(r, 1.2, 180u + k, 1.2);
            add_at(s, fanfare(r, 60 + 2 * k, 190u + k, 1.1), r, 0.25, 0.9);
            return s;
        });
    }
    fx(M + "sfx_slot_appear.mp3", [](int r) {
        Samples s = whoosh(r, 0.4, 1500, 8000, 201, 0.5);
        add_at(s, chirp(r, 600, 2400, 0.3, Tone::Triangle, 0.6), r, 0.05);
        return s;
    });
    fx(M + "sfx_slot_rolling.mp3", [](int r) { return ticks(r, 1.6, 900, 0.07, 0.045, 202); });

    // Skills.
    fx(M + "ice.mp3", [](int r) {  // frost: glassy shimmer and a cold hiss
        Samples s = noise_burst(r, {1.2, 0.05, 0.4, 12000, 5000, 3000, 0.5, 211});
        Noise n(212);
        for (int i = 0; i < 10; ++i)
            add_at(s, ping(r, 2500 + 2500 * n.uniform01(), 0.3, 0.35), r, i * 0.08);
        return s;
    });
    fx(M + "xy_bingfeng.mp3", [](int r) {
        Samples s = chord(r, Instrument::Bell, {88, 93, 95, 100}, 1.0, 213, 0.6);
        add_at(s, whoosh(r, 1.0, 6000, 2000, 214, 0.4), r, 0);
        return s;
    });
    fx(M + "xy_jisu.mp3", [](int r) {  // rapid fire: engine rev
        Samples s = tone(r, {120, 480, 1.0, 0.05, 1e9, 1, 0.15, Tone::Saw, 18, 0.3, 0.5});
        add_at(s, whoosh(r, 1.0, 800, 5000, 215, 0.5), r, 0);
        return s;
    });
    fx(M + "jineng_daodan.mp3", [](int r) {  // missile launch
        Samples s = whoosh(r, 0.7, 900, 7000, 216, 0.9);
        add_at(s, tone(r, {300, 1200, 0.5, 0.01, 0.3, 0.3, 0.1, Tone::Saw, 0, 0, 0.3}), r, 0);
        return s;
    });
    fx(M + "xy_tianhuo.mp3", [](int r) {  // sky-fire called down: a rising roar
        Samples s = whoosh(r, 1.2, 400, 4000, 217, 1);
        add_at(s, tone(r, {80, 160, 1.2, 0.2, 1e9, 1, 0.3, Tone::Saw, 6, 0.5, 0.4}), r, 0);
        return s;
    });
    for (int k = 1; k <= 5; ++k) {  // one fire strike: crackling blast
        fx(M + "jineng_tianhuo" + std::to_string(k) + ".mp3", [k](int r) {
            Samples s = boom(r, 0.8, 220u + k, 1.4);
            Noise n(230u + k);
            // Twelve crackles spread from about 0.05 to 0.6 s, each with its own seed and a small
            // random shift, on top of the blast.
            for (int i = 0; i < 12; ++i)
                add_at(s,
                       noise_burst(r, {0.03, 0.0005, 0.006, 9000, 6000, 2500, 0.6, noise_seed(n)}),
                       r, 0.05 + 0.05 * i + 0.02 * n.next());
            return s;
        });
    }
    fx(M + "xy_zhadan.mp3", [](int r) { return fanfare(r, 55, 241, 0.8); });
    fx(M + "xy_zhadan1.mp3", [](int r) {  // the bomb armed: a fuse
        Samples s = noise_burst(r, {0.9, 0.02, 1e9, 7000, 7000, 2500, 0.4, 242});
        add_at(s, chirp(r, 400, 1600, 0.8, Tone::Square, 0.25), r, 0);
        return s;
    });
    fx(M + "zhadan.mp3", [](int r) { return boom(r, 1.4, 243); });
    fx(M + "zhadan1.mp3", [](int r) {  // chain of blasts
        Samples s;
        // Each blast is duller as well as quieter than the one before: 1.0, 0.8 and 0.6 are used
        // both for `bright` and for the mixing gain.
        for (int i = 0; i < 3; ++i)
            add_at(s, boom(r, 0.9, 244u + i, 1.0 - 0.2 * i), r, i * 0.22, 1.0 - 0.2 * i);
        return s;
    });
    fx(M + "bomb.mp3", [](int r) { return boom(r, 1.2, 247); });

    // The fruit machine.
    fx(F + "train.mp3", [](int r) {  // lamps racing round in a train
        Samples s = ticks(r, 1.4, 1200, 0.05, 0.05, 301);
        // The closing tone starts at 1.0 s and lasts 0.4 s, so it ends together with the 1.4 s of
        // ticks.
        add_at(s, tone(r, {880, -1, 0.4, 0.02, 1e9, 1, 0.1, Tone::Square, 6, 0.2, 0.3}), r, 1.0);
        return s;
    });
    fx(F + "dtrain.mp3", [](int r) {
        Samples s = ticks(r, 1.8, 1500, 0.035, 0.035, 302);
        add_at(s, chord(r, Instrument::Brass, {72, 76, 79}, 0.5, 303), r, 1.3, 0.7);
        return s;
    });
    fx(F + "sorry.mp3", [](int r) {  // wah-wah: the play lost
        return run(r, Instrument::Brass, {67, 66, 65, 64}, 0.3, 0.28, 304);
    });
    for (int k = 1; k <= 2; ++k) {
        fx(F + "eat" + std::to_string(k) + ".mp3", [k](int r) {  // the luck lamp eats the board
            Samples s;
            // Three falling bites at 0, 0.14 and 0.28 s, then the fanfare from 0.45 s on.
            for (int i = 0; i < 3; ++i)
                add_at(s, chirp(r, 220.0 + 60 * k, 120, 0.1, Tone::Square, 0.6), r, i * 0.14);
            add_at(s, fanfare(r, 62 + k * 3, 305u + k, 0.9), r, 0.45);
            return s;
        });
    }
    const std::pair<const char*, double> jackpots[] = {{"xiaomanguan", 60},
                                                       {"damanguan", 65},
                                                       {"dasixi", 67},
                                                       {"xiaosanyuan", 62},
                                                       {"dasanyuan", 69}};
    int jk = 0;
    for (const auto& [name, root] : jackpots) {
        // The counter is frozen in a local for this entry, and the root is copied because a
        // structured binding could not be captured by a lambda before C++20. The number keeps the
        // seeds of the five jackpots apart.
        const int kk = jk++;
        const double rt = root;
        fx(F + name + ".mp3", [kk, rt](int r) {
            Samples s = fanfare(r, rt, 310u + kk, 1.0);
            add_at(s,
                   run(r, Instrument::Bell, {rt + 12, rt + 16, rt + 19, rt + 24, rt + 28}, 0.08,
                       0.2, 320u + kk, 0.5),
                   r, 0.9);
            return s;
        });
    }
    fx(F + "win.mp3", [](int r) {
        Samples s = run(r, Instrument::Marimba, {72, 76, 79, 84}, 0.09, 0.2, 330);
        add_at(s, ping(r, 2093, 0.5), r, 0.36);
        return s;
    });
    for (int k = 1; k <= 2; ++k) {  // looped while luck runs: a shimmering trill of whole cycles
        fx(F + "luck" + std::to_string(k) + "long.mp3", [k](int r) {
            // The tempo is 160 beats a minute and the loop 8 beats, which is 3 s. The 16 notes at
            // half-beat steps fill exactly these 8 beats; changing one count without the other
            // would leave a hole or an overrun at the loop point.
            Song song{160, 8, {}, true};
            Part p{Instrument::Bell, {}, 0.6};
            for (int i = 0; i < 16; ++i)
                p.notes.push_back(
                    {i * 0.5, 0.4, static_cast<double>(i % 2 ? 79 + k * 2 : 84 + k * 2), 0.8});
            song.parts.push_back(p);
            return render_song(r, song, 340u + k).samples();
        });
    }
    fx(F + "luckshan1.mp3", [](int r) {
        return run(r, Instrument::Bell, {88, 91, 96}, 0.06, 0.2, 350, 0.8);
    });
    fx(F + "luckshan2.mp3", [](int r) {
        return run(r, Instrument::Bell, {91, 96, 100}, 0.06, 0.2, 351, 0.8);
    });
    fx(F + "ft_speed_up.mp3", [](int r) { return ticks(r, 1.2, 1000, 0.12, 0.04, 352); });
    fx(F + "ft_speed_down.mp3", [](int r) { return ticks(r, 1.4, 1000, 0.04, 0.16, 353); });
    fx(F + "ft_runing.mp3", [](int r) { return ticks(r, 1.0, 1100, 0.05, 0.05, 354); });
    fx(F + "ft_da_qiang.mp3", [](int r) {  // the big gun
        Samples s = boom(r, 0.8, 355, 1.6);
        add_at(s, noise_burst(r, {0.05, 0.0005, 0.01, 10000, 4000, 1500, 1, 356}), r, 0);
        return s;
    });
    fx(F + "ft_warning_1.mp3", [](int r) {  // big or small: a ticking heartbeat
        Samples s;
        // Four low beats, one each half second, with a short high tick midway between them.
        for (int i = 0; i < 4; ++i) {
            add_at(s, tone(r, {70, 50, 0.18, 0.003, 0.07, 0, 0.03, Tone::Sine}), r, i * 0.5);
            add_at(s, tone(r, {1800, -1, 0.03, 0.0005, 0.008, 0, 0.01, Tone::Square, 0, 0, 0.3}), r,
                   i * 0.5 + 0.25);
        }
        return s;
    });
    for (int k = 0; k <= 8; ++k) {  // each fruit's own voice
        fx(F + "fruit_" + std::to_string(k) + ".mp3", [k](int r) {
            // The two terms together give 60 + 2k: the remainder falls back to 0 at k = 6, where
            // the added octave takes over. So the roots climb evenly from 60 to 76, for example 70
            // for k = 5 and 72 for k = 6.
            const double root = 60 + (k * 2) % 12 + (k > 5 ? 12 : 0);
            const Instrument ins = k == 0  ? Instrument::Bell
                                   : k % 2 ? Instrument::Marimba
                                           : Instrument::Pluck;
            return run(r, ins, {root, root + 7, root + 12}, 0.08, 0.25, 360u + k);
        });
    }
    for (int k = 1; k <= 8; ++k) {  // bet buttons climb a scale
        fx(F + "ft_bet_fruit_" + std::to_string(k) + ".mp3", [k](int r) {
            // A major scale over one octave, from MIDI note 72 for button 1 to 84 for button 8.
            // The index is k - 1, so k must stay within 1 to 8.
            const int scale[] = {0, 2, 4, 5, 7, 9, 11, 12};
            Samples s = ping(r, midi_hz(72 + scale[k - 1]), 0.25);
            add_at(s, noise_burst(r, {0.01, 0.0003, 0.003, 8000, 4000, 1500, 0.6, 370u + k}), r, 0);
            return s;
        });
    }
    for (int k = 1; k <= 3; ++k) {  // the table's celebration after a win
        fx(F + "sgj_bj" + std::to_string(k) + ".mp3", [k](int r) {
            // 16 beats at 150 a minute make a 6.4 s loop. The bell's 32 half beats, the bass's 8
            // double beats and the hat's 16 beats each add up to 16, so the parts meet again at
            // the loop point.
            Song song{150, 16, {}, true};
            const double root = 60 + 2 * k;
            Part bell{Instrument::Bell, {}, 0.5}, bass{Instrument::Bass, {}, 0.8},
                hat{Instrument::Hat, {}, 0.5};
            const double arp[] = {0, 4, 7, 12, 7, 4, 0, 7};
            for (int i = 0; i < 32; ++i)
                bell.notes.push_back({i * 0.5, 0.4, root + 12 + arp[i % 8], 0.8});
            for (int i = 0; i < 8; ++i)
                bass.notes.push_back({i * 2.0, 1.5, root - 12 + (i % 2 ? 7 : 0), 0.9});
            for (int i = 0; i < 16; ++i) hat.notes.push_back({i * 1.0 + 0.5, 0.1, 0, 0.7});
            song.parts = {bell, bass, hat};
            return render_song(r, song, 380u + k).samples();
        });
    }
    return d;
}

// ---- music -----------------------------------------------------------------------------------

struct Style {
    double bpm;
    // Counted in bars of four beats. bars_for supplies whole groups of four, which the drum fill
    // in compose relies on to land in the last bar.
    int bars;
    int root;  // MIDI note of the key
    bool minor;
    // Must not be empty, since compose takes the bar number modulo its size.
    std::vector<int> chords;  // scale degree (0-based) per bar, repeated
    // `comp` plays the broken chords in eighth notes, `lead` the melody.
    Instrument comp, lead;
    bool drums, shaker;
    // Fixes the melody drawn in compose; tunes derives the rendering seed from it as well.
    std::uint64_t seed;
};

// Turns a scale degree into a MIDI note. Degrees from 7 up go into higher octaves: degree 9 in
// major is one octave plus degree 2, so root + 16.
int scale_note(const Style& st, int degree) {
    static const int major[] = {0, 2, 4, 5, 7, 9, 11}, minor[] = {0, 2, 3, 5, 7, 8, 10};
    // Rounds down for negative degrees too, so that `d` stays within 0 to 6 and is a valid index.
    // Degree -1 gives octave -1 and d = 6, the note just below the root; plain division would give
    // octave 0 and index -1.
    const int oct = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    const int d = degree - oct * 7;
    return st.root + 12 * oct + (st.minor ? minor[d] : major[d]);
}

// Phrases of two bars, stated, answered and restated: melody that a player can hum.
Song compose(const Style& st) {
    // Works in two passes: first three two-bar phrases are drawn as scale degrees, then the bars
    // are laid out with chords, drums and those phrases turned into notes. All random draws belong
    // to the first pass, so an extra draw there alters the melody from that point on, while
    // changes to the accompaniment leave it as it is.
    Song song;
    song.bpm = st.bpm;
    song.beats = st.bars * 4.0;
    song.loop = true;
    Noise rnd(st.seed);
    Part bass{Instrument::Bass, {}, 0.75}, pad{Instrument::Pad, {}, 0.35}, comp{st.comp, {}, 0.45},
        lead{st.lead, {}, 0.5}, kick{Instrument::Kick, {}, 0.8}, snare{Instrument::Snare, {}, 0.5},
        hat{Instrument::Hat, {}, 0.35}, shaker{Instrument::Shaker, {}, 0.4},
        answer{Instrument::Bell, {}, 0.35};
    // Two-bar phrases: A, A', B, A.
    std::vector<std::vector<Note>> phrases;
    // Start times in beats within one bar; -1 pads the row and ends it for the loop below.
    const double rhythms[][8] = {{0, 1, 1.5, 2, 3, -1, -1, -1},
                                 {0, 0.5, 1, 2, 2.5, 3, -1, -1},
                                 {0, 1.5, 2, 3, 3.5, -1, -1, -1},
                                 {0, 1, 2, 2.5, 3, 3.5, -1, -1}};
    for (int p = 0; p < 3; ++p) {
        std::vector<Note> ph;
        // The degree starts one to almost two octaves above the root, 7 to 11, and is carried from
        // the first bar into the second so that the phrase flows on.
        int deg = 7 + static_cast<int>(rnd.uniform01() * 5);
        for (int bar = 0; bar < 2; ++bar) {
            // The remainder keeps the row index valid even if the draw were exactly 1.
            const auto& rh = rhythms[static_cast<int>(rnd.uniform01() * 4) % 4];
            for (int i = 0; i < 8 && rh[i] >= 0; ++i) {
                // A note lasts until the next start, or until beat 4 if it is the last, and is
                // then cut to nine tenths to separate it from its neighbour. In the first row the
                // note at 1.5 lasts 0.45 beats and the one at 3 lasts 0.9.
                const double next = (i + 1 < 8 && rh[i + 1] >= 0) ? rh[i + 1] : 4;
                const int step = static_cast<int>(rnd.uniform01() * 5) - 2;
                // Moves of at most two degrees keep the line singable, and the clamp keeps it
                // between degrees 5 and 14, however the random steps add up.
                deg = std::clamp(deg + step, 5, 14);
                ph.push_back(
                    {bar * 4 + rh[i], (next - rh[i]) * 0.9, 0, 0.75 + 0.2 * rnd.uniform01()});
                ph.back().pitch = deg;  // a scale degree for now
            }
        }
        phrases.push_back(ph);
    }
    const int order[] = {0, 1, 2, 0};
    for (int bar = 0; bar < st.bars; ++bar) {
        const int cd = st.chords[static_cast<size_t>(bar) % st.chords.size()];
        const double b0 = bar * 4.0;
        // Every second degree of the scale, counted from the chord's own, makes a triad that stays
        // in the key. With root 62 in major, chord 5 gives 71, 74 and 78, a minor chord.
        const int r = scale_note(st, cd), third = scale_note(st, cd + 2),
                  fifth = scale_note(st, cd + 4);
        // The casts here and below are needed because an int variable would be a narrowing
        // conversion to double inside the braces.
        for (int n : {r, third, fifth}) pad.notes.push_back({b0, 3.8, static_cast<double>(n), 0.6});
        bass.notes.push_back({b0, 1.4, static_cast<double>(r - 24), 0.9});
        bass.notes.push_back({b0 + 2, 0.9, static_cast<double>(fifth - 24), 0.8});
        bass.notes.push_back({b0 + 3, 0.9, static_cast<double>(r - 12), 0.7});
        const int arp[] = {r, third, fifth, r + 12, fifth, third, r + 12, fifth};
        for (int i = 0; i < 8; ++i)
            comp.notes.push_back({b0 + i * 0.5, 0.45, static_cast<double>(arp[i] + 12), 0.55});
        if (st.drums) {
            kick.notes.push_back({b0, 0.2, 0, 0.9});
            kick.notes.push_back({b0 + 2, 0.2, 0, 0.8});
            if (bar % 2) kick.notes.push_back({b0 + 2.5, 0.2, 0, 0.6});
            snare.notes.push_back({b0 + 1, 0.2, 0, 0.7});
            // Every fourth bar swaps the snare on beat 3 for four quick hits of growing strength,
            // 0.45 to 0.81. As the bar count is a multiple of four, the last bar also has a fill
            // and leads back into the start of the loop.
            if (bar % 4 == 3) {
                // A fill into the next phrase.
                for (int i = 0; i < 4; ++i)
                    snare.notes.push_back({b0 + 3 + i * 0.25, 0.1, 0, 0.45 + 0.12 * i});
            } else {
                snare.notes.push_back({b0 + 3, 0.2, 0, 0.7});
            }
            for (int i = 0; i < 8; ++i)
                hat.notes.push_back({b0 + i * 0.5, 0.1, 0, i % 2 ? 0.5 : 0.8});
        }
        // The quarter-beat offset puts the shaker between the eighth notes of the hat and the
        // chords.
        if (st.shaker)
            for (int i = 0; i < 8; ++i) shaker.notes.push_back({b0 + i * 0.5 + 0.25, 0.1, 0, 0.6});
        // The melody rests in the first two bars of every eight, so the loop breathes; a bell
        // answers the chord there instead.
        if (bar % 8 < 2) {
            answer.notes.push_back({b0 + 1.5, 1.0, static_cast<double>(fifth + 12), 0.6});
            answer.notes.push_back({b0 + 3, 1.0, static_cast<double>(third + 12), 0.5});
        } else {
            const int phrase_bar = (bar % 8) - 2;  // 0..5
            // Each phrase covers two bars, and the starting point moves on by one with each eight
            // bars, so the sections differ. In bar 13, phrase_bar is 3, the index is 3 / 2 + 13 /
            // 8 = 2, and the third phrase is played.
            const auto& ph = phrases[static_cast<size_t>(order[(phrase_bar / 2 + bar / 8) % 4])];
            for (const auto& n : ph) {
                // A phrase holds beats 0 to 8, so this keeps only the half that belongs to the
                // current bar: the first for an even phrase_bar, the second for an odd one.
                if (static_cast<int>(n.beat / 4) != phrase_bar % 2) continue;
                Note m = n;
                // Moves the note from phrase time to song time. In bar 13, which starts at beat 52
                // and plays the second half, a note at phrase beat 5.5 lands on 53.5.
                m.beat = b0 + (n.beat - 4 * (phrase_bar % 2));
                // The stored pitch is still a whole scale degree, so the cast loses nothing; only
                // here does it become a MIDI note. The phrase itself stays untouched, as later
                // bars use it again.
                m.pitch = scale_note(st, static_cast<int>(n.pitch));
                lead.notes.push_back(m);
            }
        }
    }
    song.parts = {bass, pad, comp, lead, answer};
    // These parts hold notes only when the style asks for them, so they are added under the same
    // conditions.
    if (st.drums) {
        song.parts.push_back(kick);
        song.parts.push_back(snare);
        song.parts.push_back(hat);
    }
    if (st.shaker) song.parts.push_back(shaker);
    return song;
}

// Bars for a tune of about `seconds`, in whole four-bar phrases.
int bars_for(double bpm, double seconds) {
    // Beats are seconds * bpm / 60; dividing by 4 twice gives four-bar phrases, which are rounded
    // and turned back into bars, with 8 bars as the minimum. 50 s at 104 gives 5.4 phrases, so 20
    // bars or about 46 s.
    return std::max(8, static_cast<int>(std::lround(seconds * bpm / 60 / 4 / 4)) * 4);
}

std::vector<SoundDef> tunes() {
    using I = Instrument;
    // Matched by position with `names` below: the loop runs over the styles, so each one needs a
    // name at the same index.
    std::vector<Style> styles = {
        // The hall: calm and sunny.
        {96, bars_for(96, 40), 62, false, {0, 5, 3, 4}, I::Marimba, I::Bell, false, true, 1},
        // Five fishing tunes of about 50 s.
        {112,
         bars_for(112, 50),
         60,
         false,
         {0, 3, 4, 0, 5, 3, 1, 4},
         I::Marimba,
         I::Lead,
         true,
         false,
         2},
        {104, bars_for(104, 50), 65, false, {0, 4, 5, 3}, I::Pluck, I::Bell, true, true, 3},
        {120, bars_for(120, 50), 57, true, {0, 5, 2, 6}, I::Pluck, I::Lead, true, false, 4},
        {100, bars_for(100, 50), 67, false, {0, 2, 3, 4}, I::Marimba, I::Brass, false, true, 5},
        {116, bars_for(116, 50), 62, true, {0, 3, 6, 4}, I::Bell, I::Lead, true, false, 6},
        // The boss arrives: driving minor.
        {140, bars_for(140, 28), 52, true, {0, 0, 5, 6}, I::Pluck, I::Brass, true, false, 7},
        // The little boss: tense but lighter.
        {128, bars_for(128, 24), 57, true, {0, 6, 5, 4}, I::Marimba, I::Lead, true, false, 8},
        // The slot panels: bright and bouncy.
        {150, bars_for(150, 26), 64, false, {0, 3, 4, 4}, I::Bell, I::Lead, true, true, 9},
    };
    const char* names[] = {"hall_music1",     "scene_music1",     "scene_music2",
                           "scene_music3",    "scene_music4",     "scene_music5",
                           "boss_come_music", "small_come_music", "laba_music"};
    std::vector<SoundDef> d;
    for (size_t i = 0; i < styles.size(); ++i) {
        // A copy, captured by value below, because `styles` is gone when the tune is made. compose
        // also runs only then.
        const Style st = styles[i];
        d.push_back({std::string("music/") + names[i] + ".mp3", true,
                     [st](int r) { return render_song(r, compose(st), st.seed * 977).samples(); }});
    }
    return d;
}

// Tunes first, so that the heavy ones spread over the steps.
const std::vector<SoundDef>& all_sounds() {
    // Built on first use and only read afterwards; C++ guarantees that a local static is
    // initialised once even if several threads arrive together.
    static const std::vector<SoundDef> all = [] {
        // There are nine tunes and twelve steps, so with the tunes at indices 0 to 8 no step gets
        // more than one of them.
        auto v = tunes();
        auto e = sound_effects();
        v.insert(v.end(), e.begin(), e.end());
        return v;
    }();
    return all;
}

// The name the game plays a sound by: fruit-machine sounds bare, the others ending in "." (the
// player appends "mp3"); tunes are asked for by their file name.
std::string game_name(const SoundDef& def) {
    // "music/hall_music1.mp3" is returned whole, "music/coin.mp3" becomes "music/coin." and
    // "shuiguoji/music/win.mp3" becomes "win".
    if (def.music) return def.path;
    const std::string fruit = "shuiguoji/music/";
    // Cuts exactly three characters, so each path must end in a three-letter extension such as
    // "mp3".
    const std::string stem = def.path.substr(0, def.path.size() - 3);  // keeps the "."
    // rfind with position 0 tests for the prefix only; the final - 1 drops the dot that the stem
    // still carries.
    if (stem.rfind(fruit, 0) == 0) return stem.substr(fruit.size(), stem.size() - fruit.size() - 1);
    return stem;
}

// Must equal the number of DATA_SOUND_STEP lines at the end, numbered from 0. With a larger value
// and no further lines, the sounds of the extra steps would not be made.
constexpr size_t kSoundSteps = 12;

// Takes each twelfth sound from `step` on: step 2 makes the sounds 2, 14, 26 and so on. Together
// the steps cover each index exactly once without sharing any progress.
void make_sounds(Package& pkg, size_t step) {
    const auto& all = all_sounds();
    for (size_t i = step; i < all.size(); i += kSoundSteps) {
        const auto& def = all[i];
        const int rate = def.music ? kMusicRate : kFxRate;
        try {
            // The order matters: the maker must render at the same rate that is given to levelling
            // and encoding, and levelling has to work on the finished mix before it is encoded.
            Samples s = def.make(rate);
            if (def.music)
                level_music(s, rate);
            else
                level_effect(s, rate);
            pkg.write(def.path, encode_mp3(s, rate, def.music ? kMusicKbps : kFxKbps));
        } catch (const GenerationError& e) {
            // Adds the path, as the message from below may not tell which sound failed. Other
            // exception types pass through unchanged, and in either case the sound is not noted
            // and the step ends.
            throw GenerationError(def.path + ": " + e.what());
        }
        pkg.note(game_name(def), def.music ? "music" : "sound", def.path);
    }
}

}  // namespace

// The argument is pasted into the step's name as well as passed as a number, so it must be a plain
// literal such as 3, not an expression or a constant's name.
#define DATA_SOUND_STEP(k) \
    ASSETGEN_STEP(data_sounds_##k) { make_sounds(pkg, k); }
// One line for each value from 0 to kSoundSteps - 1; a repeated number would define the same step
// twice.
DATA_SOUND_STEP(0)
DATA_SOUND_STEP(1)
DATA_SOUND_STEP(2)
DATA_SOUND_STEP(3)
DATA_SOUND_STEP(4)
DATA_SOUND_STEP(5)
DATA_SOUND_STEP(6)
DATA_SOUND_STEP(7)
DATA_SOUND_STEP(8)
DATA_SOUND_STEP(9)
DATA_SOUND_STEP(10)
DATA_SOUND_STEP(11)

}  // namespace assetgen::data
