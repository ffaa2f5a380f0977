// The settings panel: the volume sliders (dragged past their ends they stay at the end; they
// apply at once and are kept in the settings store), a store that cannot be written (the values
// hold, the player is told once), the fullscreen switch, and the save reset behind a
// confirmation that names what goes.

#include "shop/settings_panel.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/language.h"
#include "core/sound_levels.h"
#include "engine/core/window_mode.h"
#include "engine/ui/focus_walk.h"
#include "shop_fixture.h"

namespace reef::test {
namespace {

class SettingsPanelTest : public ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        SoundLevels::resetSaveWarning();
    }
    void TearDown() override {
        Languages::apply(Language::En);
        engine::WindowMode::get().install({});
        engine::WindowMode::get().setFullscreen(false);
        ShopTest::TearDown();
    }

    SettingsPanel& open() {
        auto panel = SettingsPanel::create(1, [this] { ++resets; });
        SettingsPanel& raw = *panel;
        scene->addChild(std::move(panel), 1000);
        ticks(30);  // the pop-in has settled
        return raw;
    }
    // A point on a slider's rail, at a fraction of its length (outside 0..1: beyond its ends).
    static engine::Vec2 along(VolumeSlider& slider, float fraction) {
        return slider.convertToWorldSpace(
            {VolumeSlider::kRailWidth * fraction, VolumeSlider::kRailHeight / 2});
    }
    // A drag along a slider from one fraction to another, in steps, then lifted.
    static void drag(VolumeSlider& slider, float from, float to) {
        auto& d = engine::Director::get();
        d.queueTouch(engine::TouchPhase::Began, 0, along(slider, from));
        d.tick(kDt);
        for (int i = 1; i <= 4; ++i) {
            d.queueTouch(engine::TouchPhase::Moved, 0, along(slider, from + (to - from) * i / 4));
            d.tick(kDt);
        }
        d.queueTouch(engine::TouchPhase::Ended, 0, along(slider, to));
        d.tick(kDt);
    }

    int resets = 0;
};

TEST_F(SettingsPanelTest, SlidersStayAtTheirEndsApplyAtOnceAndAreKept) {
    SettingsPanel& panel = open();
    VolumeSlider& music = *panel.musicSlider();
    VolumeSlider& effects = *panel.effectsSlider();
    EXPECT_EQ(music.level(), 100);
    struct Case {
        float from, to;
        int level;
    };
    for (const Case c : {Case{0.5f, 3.0f, 100}, Case{0.5f, -2.0f, 0}, Case{0.2f, 0.4f, 40}}) {
        drag(music, c.from, c.to);
        EXPECT_EQ(music.level(), c.level) << c.to;
        EXPECT_FLOAT_EQ(engine::Audio::get().musicVolume(), c.level / 100.0f);
    }
    drag(effects, 0.9f, 0.75f);
    EXPECT_EQ(effects.level(), 75);
    EXPECT_FLOAT_EQ(engine::Audio::get().effectsVolume(), 0.75f);
    EXPECT_FLOAT_EQ(engine::Audio::get().musicVolume(), 0.4f);  // the other slider left alone
    // Kept in the settings file, read back by a fresh start.
    const std::string file = readFile(dir_ / "settings.txt");
    EXPECT_NE(file.find("music_volume=40"), std::string::npos) << file;
    EXPECT_NE(file.find("effect_volume=75"), std::string::npos) << file;
    engine::Settings::get().open(dir_ / "settings.txt");
    engine::Audio::get().setMusicVolume(1);
    SoundLevels::apply();
    EXPECT_FLOAT_EQ(engine::Audio::get().musicVolume(), 0.4f);
    EXPECT_TRUE(notices(*scene).empty());
}

// With a gamepad the focus rings a slider's knob: left and right step the level by a tenth and
// keep it, at the ends it stays, and A on the knob leaves the level as it is.
TEST_F(SettingsPanelTest, AGamepadStepsASliderFromItsKnob) {
    SettingsPanel& panel = open();
    VolumeSlider& music = *panel.musicSlider();
    auto& walk = engine::FocusWalk::get();
    walk.reset();
    engine::Director::get().setPointer(along(music, 1));
    walk.move(engine::FocusWalk::Direction::Left);  // shows the focus on the knob
    ASSERT_TRUE(walk.focused());
    ASSERT_EQ(walk.focused()->node, &music);
    for (int i = 0; i < 3; ++i) walk.move(engine::FocusWalk::Direction::Left);
    EXPECT_EQ(music.level(), 70);
    EXPECT_FLOAT_EQ(engine::Audio::get().musicVolume(), 0.7f);
    EXPECT_NE(readFile(dir_ / "settings.txt").find("music_volume=70"), std::string::npos);
    for (int i = 0; i < 5; ++i) walk.move(engine::FocusWalk::Direction::Right);
    EXPECT_EQ(music.level(), 100);
    walk.move(engine::FocusWalk::Direction::Left);
    const auto at = walk.pressPoint();
    ASSERT_TRUE(at);
    auto& d = engine::Director::get();
    d.queueTouch(engine::TouchPhase::Began, 0, *at);
    d.tick(kDt);
    d.queueTouch(engine::TouchPhase::Ended, 0, *at);
    d.tick(kDt);
    EXPECT_EQ(music.level(), 90);
    walk.reset();
}

TEST_F(SettingsPanelTest, StoredVolumesOutOfRangeReadAsTheNearestEnd) {
    struct Case {
        const char* stored;
        int level;
    };
    for (const Case c : {Case{"250", 100}, Case{"-5", 0}, Case{"loud", 100}, Case{"37", 37}}) {
        engine::Settings::get().setString("music_volume", c.stored);
        EXPECT_EQ(SoundLevels::music(), c.level) << c.stored;
    }
    SoundLevels::setEffects(180);
    EXPECT_EQ(SoundLevels::effects(), 100);
}

TEST_F(SettingsPanelTest, AStoreThatCannotBeWrittenKeepsTheValuesAndSaysSoOnce) {
    // The store's folder is gone: every flush fails.
    engine::Settings::get().open(dir_ / "gone" / "settings.txt");
    SettingsPanel& panel = open();
    drag(*panel.musicSlider(), 0.5f, 0.1f);
    EXPECT_EQ(panel.musicSlider()->level(), 10);
    EXPECT_FLOAT_EQ(engine::Audio::get().musicVolume(), 0.1f);
    EXPECT_EQ(SoundLevels::music(), 10);  // held for the session
    ASSERT_EQ(notices(panel).size(), 1u);
    EXPECT_NE(notices(panel)[0].find("could not be saved"), std::string::npos);
    panel.getChildByTag(SettingsPanel::kNoticeTag)->removeFromParent(true);  // read and closed
    drag(*panel.effectsSlider(), 0.5f, 0.3f);
    drag(*panel.musicSlider(), 0.1f, 0.6f);
    EXPECT_TRUE(notices(*scene).empty());  // told once only
    EXPECT_EQ(SoundLevels::effects(), 30);
    EXPECT_EQ(SoundLevels::music(), 60);
}

TEST_F(SettingsPanelTest, TheFullscreenSwitchUsesTheWindowsToggle) {
    bool full = false;
    std::vector<bool> asked;
    engine::WindowMode::get().install({[&] { return full; },
                                       [&](bool on) {
                                           asked.push_back(on);
                                           full = on;
                                       }});
    SettingsPanel& panel = open();
    EXPECT_TRUE(showsFrame(*panel.fullscreenButton(), "option_off.png"));
    panel.fullscreenButton()->activate();
    EXPECT_TRUE(full);
    EXPECT_TRUE(showsFrame(*panel.fullscreenButton(), "option_on.png"));
    full = false;  // F11 in the window turned it off meanwhile
    panel.fullscreenButton()->activate();
    EXPECT_EQ(asked, (std::vector<bool>{true, true}));
}

TEST_F(SettingsPanelTest, ResetNamesWhatIsLostAndStartsANewPlayer) {
    setFile("gameMoney.txt", 98765);
    setFile("nengLiang.txt", 3);
    setFile("vipLevel.txt", 4);
    setFile("maxpao.txt", 9);
    setSetting("unlockRoomNum", 5);
    setSetting("LoginDays", 6);
    engine::Settings::get().setString("DeviceNo", "device-42");
    SoundLevels::setMusic(30);

    SettingsPanel& panel = open();
    panel.resetButton()->activate();
    ASSERT_NE(panel.confirmation(), nullptr);
    const std::string loss = SettingsPanel::lossText();
    for (const char* part :
         {"98,765 coins", "3 diamonds", "VIP level 4", "up to 9", "5 unlocked rooms"})
        EXPECT_NE(loss.find(part), std::string::npos) << part;
    // KEEP IT changes nothing.
    panel.keepSave();
    EXPECT_EQ(panel.confirmation(), nullptr);
    EXPECT_EQ(file("gameMoney.txt"), 98765);

    engine::Ptr<SettingsPanel> hold(&panel);
    panel.askReset();
    panel.confirmReset();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(panel.parent(), nullptr);
    EXPECT_EQ(file("gameMoney.txt"), 2000);
    EXPECT_EQ(file("nengLiang.txt"), 20);
    EXPECT_EQ(file("vipLevel.txt"), 1);
    EXPECT_EQ(file("maxpao.txt"), 1);
    EXPECT_EQ(setting("unlockRoomNum"), 1);
    EXPECT_EQ(setting("LoginDays"), 0);
    // What is the device's, not the player's, stays; and the reset reached the file.
    EXPECT_EQ(engine::Settings::get().getString("DeviceNo"), "device-42");
    EXPECT_EQ(SoundLevels::music(), 30);
    const std::string stored = readFile(dir_ / "settings.txt");
    EXPECT_NE(stored.find("DeviceNo=device-42"), std::string::npos);
    EXPECT_NE(stored.find("unlockRoomNum=1"), std::string::npos);
}

// Without an opener to build its screen again (the fishing scene), a panel in the new language
// takes the old one's place at once, its buttons work, and the choice is in the file.
TEST_F(SettingsPanelTest, ALanguageButtonRedrawsThePanelAndKeepsTheChoice) {
    open();
    const auto panel = [this] {
        const auto all = childrenOf<SettingsPanel>(*scene);
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? nullptr : all[0];
    };
    const auto shows = [&panel](const std::string& want) {
        bool found = false;
        std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
            if (auto* l = dynamic_cast<engine::Label*>(&n)) found |= l->string() == want;
            for (const auto& c : n.children()) walk(*c);
        };
        walk(*panel());
        return found;
    };
    EXPECT_TRUE(shows("Music"));
    panel()->languageButton(Language::Zh)->activate();
    EXPECT_EQ(Languages::current(), Language::Zh);
    EXPECT_TRUE(shows("音乐"));
    EXPECT_FALSE(shows("Music"));
    EXPECT_NE(readFile(dir_ / "settings.txt").find("language=zh"), std::string::npos);
    panel()->languageButton(Language::En)->activate();
    EXPECT_EQ(Languages::current(), Language::En);
    EXPECT_TRUE(shows("Music"));
    EXPECT_NE(readFile(dir_ / "settings.txt").find("language=en"), std::string::npos);
}

// Over the fishing scene the fish wait while the panel is open, in either language, and swim
// again when the new panel closes.
TEST_F(SettingsPanelTest, TheFishWaitThroughALanguageChange) {
    StaticFunc::isPause = false;
    scene->addChild(SettingsPanel::create(2, [] {}), 1000);
    ticks(2);
    ASSERT_TRUE(StaticFunc::isPause);
    childrenOf<SettingsPanel>(*scene)[0]->languageButton(Language::Zh)->activate();
    EXPECT_TRUE(StaticFunc::isPause);
    ASSERT_EQ(childrenOf<SettingsPanel>(*scene).size(), 1u);
    childrenOf<SettingsPanel>(*scene)[0]->exit();
    ticks(1);
    EXPECT_FALSE(StaticFunc::isPause);
}

}  // namespace
}  // namespace reef::test
