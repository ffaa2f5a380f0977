#pragma once
// The settings panel, from the hall's top-right row and the fishing scene's side menu: music and
// effect volume sliders (applied while they move, kept in the settings store when let go),
// fullscreen on and off, the language (English or Chinese, at once), and "reset my save" behind a
// confirmation that names what would be lost. A settings store that cannot be written keeps the
// new values for this session and says so.

#include <functional>

#include "core/language.h"
#include "engine/core/node.h"
#include "engine/ui/label.h"
#include "engine/ui/menu_item.h"
#include "shop/volume_slider.h"

namespace reef {

class SettingsPanel : public engine::Node {
  public:
    static constexpr int kConfirmTag = 61;  // the reset confirmation, while it shows
    static constexpr int kNoticeTag = 62;   // the "could not be saved" notice

    // Kind 2 is the fishing scene's: the fish wait while it is open. `onReset` leaves the
    // screen for a fresh start after the record has been reset (the panel is gone by then).
    // `onLanguage`, when given, builds the opener's screen again after the language changed
    // (the panel is gone by then), told whether the choice could be kept; without it a new panel
    // in the new language takes this one's place.
    static engine::Ptr<SettingsPanel> create(int kind, std::function<void()> onReset,
                                             std::function<void(bool kept)> onLanguage = nullptr);

    void setMusic(int level);
    void setEffects(int level);
    // Writes the volumes out; the first failure of the session shows the notice.
    void saveVolumes();
    // The "could not be saved" notice.
    void showNotSaved();
    void toggleFullscreen();
    // The language buttons: plays in `lang` from now on and keeps the choice.
    void chooseLanguage(Language lang);
    // Opens the confirmation.
    void askReset();
    // The confirmation's RESET: wipes the record, closes the panel, then runs `onReset`.
    void confirmReset();
    // The confirmation's KEEP IT.
    void keepSave();
    void exit();

    // --- parts, for tests ---
    VolumeSlider* musicSlider() const { return music_.get(); }
    VolumeSlider* effectsSlider() const { return effects_.get(); }
    engine::MenuItem* fullscreenButton() const { return fullscreen_.get(); }
    engine::MenuItem* resetButton() const { return reset_.get(); }
    engine::MenuItem* languageButton(Language lang) const {
        return (lang == Language::En ? english_ : chinese_).get();
    }
    engine::Node* confirmation() const { return getChildByTag(kConfirmTag); }
    // The sentence of the confirmation: what a reset takes away, with the player's figures.
    static std::string lossText();

    SettingsPanel() = default;
    void onExit() override;

  private:
    void setup(int kind);
    void showFullscreen();

    std::function<void()> onReset_;
    std::function<void(bool)> onLanguage_;
    int kind_ = 1;
    bool pausedFishing_ = false;
    engine::Ptr<VolumeSlider> music_, effects_;
    engine::Ptr<engine::MenuItem> fullscreen_, english_, chinese_, reset_;
};

}  // namespace reef
