#include "shop/settings_panel.h"

#include <string>

#include "core/save_reset.h"
#include "core/sound_levels.h"
#include "core/static_func.h"
#include "core/texts.h"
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
constexpr engine::Color3B kDimmed{120, 120, 140};
constexpr float kLabelX = 30, kSliderX = 150;

}  // namespace

engine::Ptr<SettingsPanel> SettingsPanel::create(int kind, std::function<void()> onReset,
                                                 std::function<void(bool)> onLanguage) {
    auto panel = engine::make<SettingsPanel>();
    panel->onReset_ = std::move(onReset);
    panel->onLanguage_ = std::move(onLanguage);
    panel->setup(kind);
    return panel;
}

std::string SettingsPanel::lossText() {
    const auto& s = engine::Settings::get();
    const int rooms = s.getInt("unlockRoomNum");
    const std::string roomText = rooms == 1 ? text("set_rooms_1") : textWith("set_rooms", {rooms});
    const std::string vip = s.getInt("player_vip") == 1 ? text("set_vip_pack") : std::string();
    return fillWords(textWith("set_reset_loss", {StaticFunc::getFileData("gameMoney.txt"),
                                                 StaticFunc::getFileData("nengLiang.txt"),
                                                 StaticFunc::getFileData("vipLevel.txt"),
                                                 StaticFunc::getFileData("maxpao.txt")}),
                     {roomText, vip});
}

void SettingsPanel::setup(int kind) {
    kind_ = kind;
    if (kind == 2 && !StaticFunc::isPause) {
        StaticFunc::isPause = true;
        pausedFishing_ = true;
    }
    const shop::PanelFrame frame = shop::buildFrame(*this, "option_title.png", [this] { exit(); });
    shop::popIn(*frame.background);
    engine::Node* box = shop::addBox(*frame.background, {490, 220});
    const float top = box->contentSize().height;

    shop::caption(*box, text("set_music"), 22, kGold, {kLabelX, top - 50});
    music_ = VolumeSlider::create(
        SoundLevels::music(), [this](int level) { setMusic(level); },
        [this](int) { saveVolumes(); });
    music_->setPosition(kSliderX - 20, top - 50);
    music_->setScale(0.75f);
    box->addChild(music_, 3);
    shop::caption(*box, text("set_effects"), 22, kGold, {kLabelX, top - 100});
    effects_ = VolumeSlider::create(
        SoundLevels::effects(), [this](int level) { setEffects(level); },
        [this](int) {
            StaticFunc::buttonSound();
            saveVolumes();
        });
    effects_->setPosition(kSliderX - 20, top - 100);
    effects_->setScale(0.75f);
    box->addChild(effects_, 3);
    if (!StaticFunc::canPlayMusic)
        shop::caption(*box, text("set_sound_off"), 14, kPale, {kLabelX, top - 128});

    shop::caption(*box, text("set_fullscreen"), 22, kGold, {kLabelX, top - 160});
    fullscreen_ =
        shop::button("option_off.png", "option_off_d.png", [this] { toggleFullscreen(); });
    fullscreen_->setPosition(kSliderX + 110, top - 160);
    showFullscreen();
    shop::caption(*box, text("set_f11"), 14, kPale, {kSliderX + 185, top - 160});

    shop::caption(*box, text("set_language"), 22, kGold, {kLabelX, top - 215});
    english_ = shop::button("option_lang_en.png", "option_lang_en_d.png",
                            [this] { chooseLanguage(Language::En); });
    english_->setPosition(kSliderX + 100, top - 215);
    chinese_ = shop::button("option_lang_zh.png", "option_lang_zh_d.png",
                            [this] { chooseLanguage(Language::Zh); });
    chinese_->setPosition(kSliderX + 235, top - 215);
    // The language not being played is dimmed.
    (Languages::current() == Language::En ? chinese_ : english_)->setColor(kDimmed);

    reset_ = shop::button("option_reset.png", "option_reset_d.png", [this] { askReset(); });
    reset_->setPosition(box->contentSize().width / 2, 50);
    box->addChild(shop::menuOf({fullscreen_, english_, chinese_, reset_}), 3);

    shop::claimTouches(*this);
}

void SettingsPanel::chooseLanguage(Language lang) {
    StaticFunc::buttonSound();
    if (lang == Languages::current()) return;
    const bool kept = Languages::choose(lang);
    engine::Ptr<SettingsPanel> hold(this);
    if (onLanguage_) {
        // The opener builds its screen again in the new language, with a new panel on it.
        auto then = onLanguage_;
        removeFromParent(true);
        then(kept);
        return;
    }
    // Over the fishing scene a panel in the new language takes this one's place, and its hold on
    // the waiting fish; the room's pictures have changed already, its few labels change when it
    // is entered again.
    engine::Node* host = parent();
    if (!host) return;
    auto fresh = create(kind_, onReset_);
    fresh->pausedFishing_ = pausedFishing_;
    pausedFishing_ = false;
    SettingsPanel& next = *fresh;
    host->addChild(std::move(fresh), localZOrder(), tag());
    removeFromParent(true);
    if (!kept) next.showNotSaved();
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
    if (SoundLevels::save() == SoundLevels::Saved::No) showNotSaved();
}

void SettingsPanel::showNotSaved() {
    engine::Node* popup = shop::notice(*this, text("set_not_saved"));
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
