/*
 * Lets the player change the volumes and the window mode, and start the record over. A moving
 * slider changes SoundLevels at once, while writing the levels out waits until it is let go. A
 * reset takes two steps, askReset and then confirmReset or keepSave, and the tagged confirmation
 * child is itself the record of whether the question is open. For kind 2 the panel also sets the
 * shared StaticFunc::isPause flag, and onExit clears it again.
 */
#include "shop/settings_panel.h"

#include <string>

#include "core/save_reset.h"
#include "core/sound_levels.h"
#include "core/static_func.h"
#include "engine/core/director.h"
#include "engine/core/window_mode.h"
#include "engine/io/log.h"
#include "engine/res/settings.h"
#include "engine/ui/layer_color.h"
#include "shop/panel_art.h"

namespace reef {

namespace {

constexpr engine::Color3B kGold{255, 214, 80};
constexpr engine::Color3B kPale{190, 225, 255};
constexpr float kLabelX = 30, kSliderX = 150;

}  // namespace

engine::Ptr<SettingsPanel> SettingsPanel::create(int kind, std::function<void()> onReset) {
    auto panel = engine::make<SettingsPanel>();
    // May be empty; confirmReset tests it before the call.
    panel->onReset_ = std::move(onReset);
    panel->setup(kind);
    return panel;
}

// The figures are read at each call, so the confirmation shows what the player has at the moment
// it opens.
std::string SettingsPanel::lossText() {
    const auto& s = engine::Settings::get();
    const int rooms = s.getInt("unlockRoomNum");
    return "Reset your save and start again as a new player? You lose your " +
           std::to_string(StaticFunc::getFileData("gameMoney.txt")) + " coins, " +
           std::to_string(StaticFunc::getFileData("nengLiang.txt")) + " diamonds, VIP level " +
           std::to_string(StaticFunc::getFileData("vipLevel.txt")) + ", cannon levels up to " +
           std::to_string(StaticFunc::getFileData("maxpao.txt")) + ", " + std::to_string(rooms) +
           (rooms == 1 ? " unlocked room, " : " unlocked rooms, ") +
           (s.getInt("player_vip") == 1 ? "the VIP pack, " : "") +
           "your missions, bosses and login days. This cannot be undone.";
}

void SettingsPanel::setup(int kind) {
    // pausedFishing_ remembers that this panel set the pause. If the scene was paused already, the
    // flag stays false and onExit leaves that pause alone.
    if (kind == 2 && !StaticFunc::isPause) {
        StaticFunc::isPause = true;
        pausedFishing_ = true;
    }
    const shop::PanelFrame frame = shop::buildFrame(*this, "option_title.png", [this] { exit(); });
    shop::popIn(*frame.background);
    engine::Node* box = shop::addBox(*frame.background, {490, 220});
    const float top = box->contentSize().height;

    shop::caption(*box, "Music", 22, kGold, {kLabelX, top - 60});
    music_ = VolumeSlider::create(
        SoundLevels::music(), [this](int level) { setMusic(level); },
        [this](int) { saveVolumes(); });
    music_->setPosition(kSliderX - 20, top - 60);
    music_->setScale(0.75f);
    box->addChild(music_, 3);
    shop::caption(*box, "Effects", 22, kGold, {kLabelX, top - 120});
    effects_ = VolumeSlider::create(
        SoundLevels::effects(), [this](int level) { setEffects(level); },
        [this](int) {
            StaticFunc::buttonSound();
            saveVolumes();
        });
    effects_->setPosition(kSliderX - 20, top - 120);
    effects_->setScale(0.75f);
    box->addChild(effects_, 3);
    // The sliders still take new levels while sound is off, so this line explains why nothing is
    // heard.
    if (!StaticFunc::canPlayMusic)
        shop::caption(*box, "Sound is switched off: the speaker button turns it on.", 14, kPale,
                {kLabelX, top - 150});

    shop::caption(*box, "Fullscreen", 22, kGold, {kLabelX, top - 190});
    fullscreen_ =
        shop::button("option_off.png", "option_off_d.png", [this] { toggleFullscreen(); });
    fullscreen_->setPosition(kSliderX + 110, top - 190);
    // The button was made with the "off" pictures; this brings it in line with the window's
    // present mode and needs fullscreen_ to be assigned.
    showFullscreen();
    shop::caption(*box, "or F11", 14, kPale, {kSliderX + 185, top - 190});

    reset_ = shop::button("option_reset.png", "option_reset_d.png", [this] { askReset(); });
    reset_->setPosition(box->contentSize().width / 2, 62);
    box->addChild(shop::menuOf({fullscreen_, reset_}), 3);

    shop::claimTouches(*this);
}

void SettingsPanel::onExit() {
    // Lifted here and not in exit, because confirmReset removes the panel without calling exit.
    // Clearing pausedFishing_ afterwards keeps a second onExit from ending a pause set by
    // something else.
    if (pausedFishing_) StaticFunc::isPause = false;
    pausedFishing_ = false;
    engine::Node::onExit();
}

void SettingsPanel::setMusic(int level) { SoundLevels::setMusic(level); }

void SettingsPanel::setEffects(int level) { SoundLevels::setEffects(level); }

void SettingsPanel::saveVolumes() {
    // Any result other than Saved::No returns without a word, so the notice appears just for the
    // outcome that SoundLevels reports that way.
    if (SoundLevels::save() != SoundLevels::Saved::No) return;
    engine::Node* popup =
        shop::notice(*this, "Your settings could not be saved.#They hold until you quit.");
    popup->setTag(kNoticeTag);
}

void SettingsPanel::toggleFullscreen() {
    StaticFunc::buttonSound();
    auto& mode = engine::WindowMode::get();
    mode.setFullscreen(!mode.fullscreen());
    // Asks the window for its mode again instead of assuming that the switch took place, so the
    // button shows the actual state.
    showFullscreen();
}

void SettingsPanel::showFullscreen() {
    const bool on = engine::WindowMode::get().fullscreen();
    fullscreen_->setNormalImage(shop::picture(on ? "option_on.png" : "option_off.png"));
    fullscreen_->setPressedImage(shop::picture(on ? "option_on_d.png" : "option_off_d.png"));
}

void SettingsPanel::askReset() {
    StaticFunc::buttonSound();
    // A second press while the question is open would otherwise stack another confirmation on the
    // first.
    if (confirmation()) return;
    auto layer = engine::Node::create();
    const engine::Size screen = engine::Director::get().visibleSize();
    layer->addChild(engine::LayerColor::create({0, 0, 0, 120}, screen.width, screen.height));
    auto board = shop::picture("common_tishi_bg.png");
    board->setPosition(shop::visibleCentre());
    const engine::Size size = board->contentSize();
    shop::caption(*board, lossText(), 20, {255, 255, 255}, {size.width / 2, size.height * 0.6f},
                  {0.5f, 0.5f}, size.width - 80);
    auto keep = shop::button("option_keep.png", "option_keep_d.png", [this] { keepSave(); });
    keep->setPosition(size.width * 0.3f, size.height * 0.18f);
    auto wipe = shop::button("option_wipe.png", "option_wipe_d.png", [this] { confirmReset(); });
    wipe->setPosition(size.width * 0.7f, size.height * 0.18f);
    board->addChild(shop::menuOf({keep, wipe}), 3);
    layer->addChild(std::move(board));
    shop::claimTouches(*layer);
    // The high order draws the layer over the panel, and the tag is what confirmation() looks for,
    // both here and in keepSave.
    addChild(std::move(layer), 2000, kConfirmTag);
}

void SettingsPanel::keepSave() {
    StaticFunc::buttonSound();
    // Without an open confirmation this does nothing but play the sound.
    if (engine::Node* c = confirmation()) c->removeFromParent(true);
}

void SettingsPanel::confirmReset() {
    StaticFunc::buttonSound();
    // Removing the panel may drop the last other reference to it while this method is still
    // running, so keep holds it to the end. The callback is copied out for use after the removal.
    engine::Ptr<SettingsPanel> keep(this);
    std::function<void()> then = onReset_;
    removeFromParent(true);
    // The opener leaves first (the fishing scene credits and backs up what it holds), then the
    // record starts over.
    if (then) then();
    // Must stay behind the callback: in the other order, what the opener saves on leaving would
    // land in the fresh record. A failure is just logged, as the panel has already been taken
    // down.
    if (!resetSave()) engine::log("save reset: the settings store could not be written");
}

void SettingsPanel::exit() {
    StaticFunc::buttonSound();
    removeFromParent(true);
}

}  // namespace reef
