/*
 * Checks the shared audio object with and without a device: preloading, effect ids, the record of
 * played effects and the state of the music. The fixture writes small sound files into a temporary
 * package before each test, and shuts the audio down afterwards because the one object serves all
 * tests. The tests that want a device fall back on SDL's dummy driver and skip themselves if none
 * opens.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/io/audio.h"
#include "res_temp_dir.h"

using engine::Audio;
using enginetest::TempDir;

namespace {

// 0.1 s of a 16-bit mono square wave as a WAV file.
std::string wav() {
    // 22050 / 10 = 2205 samples of two bytes each, so 4410 bytes of data.
    const std::uint32_t rate = 22050, samples = rate / 10, dataBytes = samples * 2;
    std::string w;
    // WAV stores numbers low byte first; shifting gives that order whatever the host's own is.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) w += static_cast<char>(v >> (8 * i));
    };
    auto u16 = [&](std::uint16_t v) {
        for (int i = 0; i < 2; ++i) w += static_cast<char>(v >> (8 * i));
    };
    w += "RIFF";
    // The RIFF size leaves out its own eight-byte start: 36 further header bytes plus the data,
    // here 4446.
    u32(36 + dataBytes);
    w += "WAVEfmt ";
    u32(16);
    // Format 1 is plain PCM, and the next 1 is the channel count. Then come samples per second,
    // bytes per second, bytes per sample frame and bits per sample.
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(dataBytes);
    // The sign flips every 50 samples, so a full wave takes 100, about 220 Hz. The cast keeps the
    // bit pattern of -8000.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16((i / 50) % 2 ? 8000 : static_cast<std::uint16_t>(-8000));
    return w;
}

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TempDir::write(dir.pkg() / "sound/shot.wav", wav());
        TempDir::write(dir.pkg() / "sound/hall.wav", wav());
        // Exists but cannot be decoded, which lets the tests tell a broken file from a missing
        // one.
        TempDir::write(dir.pkg() / "sound/broken.wav", "RIFF but not really");
    }
    void TearDown() override { Audio::get().shutdown(); }
    TempDir dir;
};

TEST_F(AudioTest, HeadlessCallsAreBookkept) {
    Audio& a = Audio::get();
    a.init(true);
    EXPECT_TRUE(a.isHeadless());
    // The count is shared beyond this test, so only the difference is checked.
    const int before = engine::missingResourceCount();
    EXPECT_TRUE(a.preloadEffect("sound/shot.wav"));
    EXPECT_TRUE(a.isPreloaded("sound/shot.wav"));
    EXPECT_FALSE(a.preloadEffect("sound/audio_test_gone.mp3"));
    EXPECT_FALSE(a.isPreloaded("sound/audio_test_gone.mp3"));
    EXPECT_EQ(engine::missingResourceCount(), before + 1);

    const int first = a.playEffect("sound/shot.wav");
    const int second = a.playEffect("sound/shot.wav", true);
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
    // 0 means that nothing was played; such a call leaves no trace in the record below.
    EXPECT_EQ(a.playEffect("sound/audio_test_gone.mp3"), 0);
    EXPECT_EQ(a.playedEffects(), (std::vector<std::string>{"sound/shot.wav", "sound/shot.wav"}));
    a.unloadEffect("sound/shot.wav");
    EXPECT_FALSE(a.isPreloaded("sound/shot.wav"));

    // Hours of shooting must not grow the record without bound.
    for (int i = 0; i < 3 * static_cast<int>(Audio::kPlayedHistory); ++i)
        a.playEffect("sound/hall.wav");
    EXPECT_LE(a.playedEffects().size(), Audio::kPlayedHistory);
    // The lower bound lets the record be trimmed by up to half at a time, but not emptied.
    EXPECT_GE(a.playedEffects().size(), Audio::kPlayedHistory / 2);

    a.playMusic("sound/hall.wav", true);
    EXPECT_EQ(a.currentMusic(), "sound/hall.wav");
    EXPECT_TRUE(a.isMusicPlaying());
    EXPECT_TRUE(a.isMusicLooping());
    a.pauseMusic();
    // A paused track counts as not playing, although it is still the current music.
    EXPECT_FALSE(a.isMusicPlaying());
    EXPECT_TRUE(a.isMusicPaused());
    a.resumeMusic();
    EXPECT_TRUE(a.isMusicPlaying());
    a.stopMusic();
    EXPECT_EQ(a.currentMusic(), "");
    EXPECT_FALSE(a.isMusicPlaying());
    a.playMusic("sound/audio_test_gone_music.mp3", false);
    EXPECT_EQ(a.currentMusic(), "");
}

TEST_F(AudioTest, DeviceLoadsRealSoundsAndRefusesBrokenOnes) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // a silent device, unless the caller chose one
    Audio& a = Audio::get();
    a.init(false);
    // Opening goes on in the background, so the test must wait for the outcome before it can tell
    // whether there is a device.
    a.waitForDevice();
    if (a.isHeadless()) GTEST_SKIP() << "no audio device, not even the dummy driver";
    EXPECT_TRUE(a.preloadEffect("sound/shot.wav"));
    // With a device the file is really decoded, so existing is no longer enough.
    EXPECT_FALSE(a.preloadEffect("sound/broken.wav"));
    EXPECT_FALSE(a.isPreloaded("sound/broken.wav"));
    EXPECT_EQ(a.playEffect("sound/broken.wav"), 0);
    const int id = a.playEffect("sound/shot.wav", true);
    EXPECT_GT(id, 0);
    a.stopEffect(id);
    a.playMusic("sound/hall.wav", true);
    EXPECT_TRUE(a.isMusicPlaying());
    a.pauseMusic();
    EXPECT_FALSE(a.isMusicPlaying());
    a.resumeMusic();
    EXPECT_TRUE(a.isMusicPlaying());
    // Unloading the track that is playing also stops it.
    a.unloadMusic("sound/hall.wav");
    EXPECT_FALSE(a.isMusicPlaying());
    EXPECT_FALSE(a.isPreloaded("sound/hall.wav"));
}

// The device opens off the start-up path: what the game asked for meanwhile sounds once it is
// taken into use, and what turns out not to decode is dropped then.
TEST_F(AudioTest, SoundsAskedForWhileTheDeviceOpensPlayOnceItIsOpen) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    Audio& a = Audio::get();
    a.init(false);
    // Still headless straight after init: the device is not in use until the wait below.
    EXPECT_TRUE(a.isHeadless());
    EXPECT_TRUE(a.preloadEffect("sound/shot.wav"));
    EXPECT_TRUE(a.preloadEffect("sound/broken.wav"));  // headless, existing is enough
    const int loop = a.playEffect("sound/shot.wav", true);
    EXPECT_GT(loop, 0);
    a.playMusic("sound/hall.wav", true);
    a.waitForDevice();
    if (a.isHeadless()) GTEST_SKIP() << "no audio device, not even the dummy driver";
    EXPECT_TRUE(a.isPreloaded("sound/shot.wav"));
    EXPECT_FALSE(a.isPreloaded("sound/broken.wav"));
    EXPECT_EQ(a.currentMusic(), "sound/hall.wav");
    EXPECT_TRUE(a.isMusicPlaying());  // asks the mixer now
    // The id was handed out before the device was in use.
    a.stopEffect(loop);
    a.shutdown();
    EXPECT_TRUE(a.isHeadless());
}

}  // namespace
