// The generated sounds and tunes: every name the game plays resolves, by the sound name rule, to
// a file that decodes; none clips; the set plays at an even loudness; tunes loop without a click
// and the fishing tunes last about 50 s. Decoded with SDL_mixer, as the game plays them.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "data_package.h"

namespace reef::test {
namespace {

// Used both to open the device and to turn sample counts into seconds, so the two stay in step.
constexpr int kRate = 44100;

// Names as the game stores them.
std::vector<std::string> effectNames() {
    std::vector<std::string> n = {"train",
                                  "sorry",
                                  "eat1",
                                  "eat2",
                                  "xiaomanguan",
                                  "damanguan",
                                  "win",
                                  "luck1long",
                                  "luck2long",
                                  "dasixi",
                                  "xiaosanyuan",
                                  "dasanyuan",
                                  "dtrain",
                                  "ft_speed_up",
                                  "ft_speed_down",
                                  "ft_runing",
                                  "luckshan1",
                                  "luckshan2",
                                  "ft_da_qiang",
                                  "ft_warning_1",
                                  "music/begin_logo.",
                                  "music/haiou.",
                                  "music/paopao.",
                                  "music/button1.",
                                  "music/button2.",
                                  "music/shengji.",
                                  "music/addMoneyEnd.",
                                  "music/bomb.",
                                  "music/laba_money.",
                                  "music/boss_come_tishi.",
                                  "music/ice.",
                                  "music/yuchao.",
                                  "music/coin.",
                                  "music/coin_huode.",
                                  "music/shuangdiao.",
                                  "music/jineng_daodan.",
                                  "music/sfx_slot_appear.",
                                  "music/sfx_slot_rolling.",
                                  "music/sfx_switch.",
                                  "music/sfx_switch1.",
                                  "music/xy_bingfeng.",
                                  "music/xy_jisu.",
                                  "music/xy_tianhuo.",
                                  "music/xy_zhadan.",
                                  "music/xy_zhadan1.",
                                  "music/zhadan.",
                                  "music/zhadan1.",
                                  "music/threekillone.",
                                  "music/threekilltwo."};
    // Appends one name per number, both ends included: "music/coin#." from 1 to 5 adds
    // "music/coin1." to "music/coin5.". The pattern must hold a "#", since replace throws when
    // find returns npos.
    auto series = [&](const std::string& pattern, int from, int to) {
        for (int i = from; i <= to; ++i) {
            std::string s = pattern;
            s.replace(s.find('#'), 1, std::to_string(i));
            n.push_back(s);
        }
    };
    // This series counts from 0; the others start at 1.
    series("fruit_#", 0, 8);
    series("ft_bet_fruit_#", 1, 8);
    series("sgj_bj#", 1, 3);
    series("music/hall_room_#.", 1, 12);
    series("music/boss_die_#.", 1, 3);
    series("music/coin#.", 1, 5);
    series("music/die#.", 1, 6);
    series("music/jineng_tianhuo#.", 1, 5);
    series("music/qpby_#.", 1, 15);
    series("music/shootok1#.", 1, 3);
    series("music/shootok2#.", 1, 3);
    return n;
}

// A name without "." is a fruit-machine sound; a name ending in "." gets "mp3".
std::string soundPath(const std::string& name) {
    // "train" becomes "shuiguoji/music/train.mp3", and "music/coin." becomes "music/coin.mp3".
    return name.find('.') == std::string::npos ? "shuiguoji/music/" + name + ".mp3" : name + "mp3";
}

struct Decoded {
    std::vector<std::int16_t> pcm;  // mono at kRate
    // With one channel a sample is a frame, so 44100 samples make one second.
    double seconds() const { return static_cast<double>(pcm.size()) / kRate; }
};

// Decibels relative to 16-bit full scale: an RMS of 3276.8 is a tenth of it and gives -20. The
// floor of 1e-9 keeps the logarithm finite for pure silence, which comes out near -270.
double dbOf(double rms) { return 20 * std::log10(std::max(rms, 1e-9) / 32768.0); }

// Reading stops at the end of the samples but the sum is still divided by n, so a window that ran
// past the end would read too quiet. The callers here pass only windows that fit. An n of zero
// gives 0.
double rmsOf(const std::vector<std::int16_t>& s, size_t from, size_t n) {
    double sum = 0;
    for (size_t i = from; i < from + n && i < s.size(); ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

// Slides a window of 4410 samples forward 441 at a time and keeps the highest RMS, so a long fade
// or a pause does not lower the level of a sound. A clip of 100 ms or less is measured whole: one
// of 2205 samples gives a single RMS over all of them.
double loudest100ms(const std::vector<std::int16_t>& s) {
    const size_t win = kRate / 10, step = kRate / 100;
    if (s.size() <= win) return rmsOf(s, 0, s.size());
    double best = 0;
    for (size_t at = 0; at + win <= s.size(); at += step) best = std::max(best, rmsOf(s, at, win));
    return best;
}

class GeneratedSounds : public PackageTest {
  protected:
    static void SetUpTestSuite() {
        // decode() reads chunks as 16-bit mono at kRate, so the format asked for here and the
        // reading there must change together.
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
        Mix_Init(MIX_INIT_MP3);
    }
    static void TearDownTestSuite() {
        // Undoes the set-up from the device down: the device closes before the decoders are
        // unloaded, and SDL itself quits last.
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    // Takes a path relative to the package folder. A file that does not load records a failure
    // without ending the test and yields empty samples, so callers must check for that before they
    // use front() or back().
    static Decoded decode(const std::string& path) {
        Decoded d;
        const std::string full = (packageDir() / path).string();
        Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
        EXPECT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
        if (!chunk) return d;
        const auto* p = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        // alen counts bytes and a sample takes two, so 8820 bytes are 4410 samples, or 0.1 s. The
        // samples are copied out because the chunk that owns the buffer is freed on the next line.
        d.pcm.assign(p, p + chunk->alen / 2);
        Mix_FreeChunk(chunk);
        return d;
    }
};

TEST_F(GeneratedSounds, EveryEffectDecodesUnclippedAtAnEvenLoudness) {
    std::vector<double> levels;
    for (const auto& name : effectNames()) {
        SCOPED_TRACE(name);
        const Decoded d = decode(soundPath(name));
        // Also protects the back() call below: an undecoded sound lasts 0 s and ends the test
        // here.
        ASSERT_GT(d.seconds(), 0.04);
        EXPECT_LT(d.seconds(), 8.0);
        int peak = 0;
        // Taking the size as an int leaves room for 32768, the magnitude of the lowest 16-bit
        // sample, which does not fit in 16 bits.
        for (auto x : d.pcm) peak = std::max(peak, std::abs(static_cast<int>(x)));
        EXPECT_LT(peak, 32000) << "clips";
        EXPECT_LT(std::abs(static_cast<int>(d.pcm.back())), 600) << "ends with a click";
        // Pushed in the order of effectNames(), so that an index into levels also finds the name
        // for the message at the end.
        levels.push_back(dbOf(loudest100ms(d.pcm)));
    }
    ASSERT_EQ(levels.size(), effectNames().size());
    // Sorts a copy, because levels has to keep the order of the names.
    auto sorted = levels;
    std::sort(sorted.begin(), sorted.end());
    // For an even count this takes the upper of the two middle values: with four levels, the
    // third. Measuring against the median keeps one stray sound from moving the reference for the
    // whole set.
    const double median = sorted[sorted.size() / 2];
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_NEAR(levels[i], median, 3.0) << effectNames()[i] << " is out of step with the set";
}

struct TuneCase {
    const char* path;
    // Bounds are inclusive. The five scene tunes share the narrow range of 45 to 56 s; the others
    // only have to be of a plausible length.
    double minSeconds, maxSeconds;
};

TEST_F(GeneratedSounds, TunesLoopCleanlyAtOneLoudnessAndFishingTunesLastAboutFiftySeconds) {
    const TuneCase tunes[] = {
        {"music/hall_music1.mp3", 20, 90},     {"music/scene_music1.mp3", 45, 56},
        {"music/scene_music2.mp3", 45, 56},    {"music/scene_music3.mp3", 45, 56},
        {"music/scene_music4.mp3", 45, 56},    {"music/scene_music5.mp3", 45, 56},
        {"music/boss_come_music.mp3", 15, 60}, {"music/small_come_music.mp3", 15, 60},
        {"music/laba_music.mp3", 15, 60}};
    std::vector<double> levels;
    for (const auto& t : tunes) {
        SCOPED_TRACE(t.path);
        const Decoded d = decode(t.path);
        // Must stay fatal, since front() and back() below need at least one sample.
        ASSERT_FALSE(d.pcm.empty());
        EXPECT_GE(d.seconds(), t.minSeconds);
        EXPECT_LE(d.seconds(), t.maxSeconds);
        int peak = 0;
        for (auto x : d.pcm) peak = std::max(peak, std::abs(static_cast<int>(x)));
        EXPECT_LT(peak, 32000) << "clips";
        // The loop joins end to start: both sit at silence, so the seam cannot click.
        EXPECT_LT(std::abs(static_cast<int>(d.pcm.front())), 600);
        EXPECT_LT(std::abs(static_cast<int>(d.pcm.back())), 600);
        // A tune is judged by its RMS over the full length, unlike the effects, which are judged
        // by their loudest 100 ms.
        levels.push_back(dbOf(rmsOf(d.pcm, 0, d.pcm.size())));
    }
    // Compares the loudest tune with the quietest, so the limit holds for any pair. A gap of 3 dB
    // is a ratio of about 1.41 in RMS.
    const auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_LT(*hi - *lo, 3.0) << "tunes differ in loudness";
}

}  // namespace
}  // namespace reef::test
