#pragma once
// The hall (lobby): the player's figures, the settings button with its side menu, the bottom
// buttons that open the reward, skill, unlock, shop, boss-challenge and VIP-offer panels, the
// room carousel, and the ambient life (fish schools, gulls, bubbles, a rare diamond a fish
// carries). It offers the daily login reward when it opens and refreshes its figures on
// "HALLMONEY", "HALLZUANSHI", "HALLVIP" and "HALLGONGGAO".

#include <array>
#include <vector>

#include "engine/core/event_bus.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/touch.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/sprite.h"
#include "hall/game_hall_layer1.h"

namespace reef {

class SettingsPanel;

class GameHallLayer : public engine::Node {
  public:
    static constexpr float kBubblePeriod = 20, kFishPeriod = 15, kGullPeriod = 60;
    static constexpr int kMaxPickups = 5;
    static constexpr int kCarouselTag = 90;
    static constexpr int kSettingsMenuTag = 91, kSideMenuTag = 92, kInfoBarTag = 93;
    static constexpr int kFruitMenuTag = 94;  // the fruit-machine button in the sky gap
    static constexpr int kGuideMenuTag = 95;  // the fish guide's button beside it
    static constexpr int kSideButtons = 6;    // redeem, sound, about, news, exit, settings
    static constexpr int kPanelZ = 1000;
    static constexpr int kHintTag = 77;  // the boss-challenge hint toast on button 5

    // The coin and VIP figures of the hall on screen, null while no hall exists.
    static inline engine::DigitLabel* left_hall_jinbi = nullptr;
    static inline engine::DigitLabel* left_hall_vip_level = nullptr;

    static engine::Ptr<engine::Scene> scene();
    static engine::Ptr<GameHallLayer> create();

    GameHallLayer() = default;
    ~GameHallLayer() override;

    void dibuFunc(engine::MenuItem& button);
    void hall_addmoney();
    void hall_addzuanshi();
    void refreshVIP();
    void hall_gonggao();
    void checkHongDian();
    void init1();
    // Opens the login calendar when a reward is due by the trusted clock, and closes an
    // unclaimed one that is not (called again when the server's time arrives).
    void offerLoginReward();
    void random_fish();
    void random_haiou();
    void update(float dt) override;
    void rightSetFunc();
    void rightDuihuanFunc();
    void rightSoundFunc();
    void rightAboutFunc();
    void rightGonggaoFunc();
    void rightExitFunc();
    // The settings panel; its save reset leads back to the title, a new language to a new hall.
    void rightOptionFunc();
    SettingsPanel& openSettings();
    // The fish guide of the room the carousel shows.
    void guideFunc();
    bool touchBegan(const engine::Touch& touch);
    void cleanup() override;
    // After the settings panel changed the language: the hall built again, the panel open on it.
    static void showInNewLanguage(bool kept);

    // --- parts, for tools and tests ---
    engine::Sprite* background() const { return bg_.get(); }
    engine::DigitLabel* diamondLabel() const { return diamonds_.get(); }
    engine::DigitLabel* vipFigure() const { return vip_.get(); }
    engine::DigitLabel* coinFigure() const { return coins_.get(); }
    GameHallLayer1* carousel() const { return carousel_.get(); }
    // Bottom button groups and their red dots, button k + 1 at index k.
    const std::vector<engine::Ptr<engine::Menu>>& bottomMenus() const { return bottomMenus_; }
    const std::vector<engine::Ptr<engine::ParticleSystem>>& redDots() const { return redDots_; }
    engine::MenuItem* bottomButton(int number) const;
    engine::MenuItem* settingsButton() const { return settings_.get(); }
    engine::MenuItem* sideButton(int i) const { return side_[static_cast<std::size_t>(i)].get(); }
    bool isFolded() const { return folded_; }
    engine::Sprite* pickup() const { return pickup_.get(); }

  private:
    void init();
    void buildInfoBar();
    void buildSideMenu();
    void buildBottomButtons();
    // The fruit machine's button, between the info bar and the round buttons, and the fish
    // guide's to its left.
    void buildFruitButton();
    void openPanel(engine::Ptr<engine::Node> panel);
    void placePickup(engine::Sprite& fish);
    void collectPickup();
    void removeHallListeners();
    void setSoundImages();

    void visibleSizeChanged(engine::Size, engine::Size to) override { visible_ = to; }

    engine::Size visible_;
    engine::Vec2 origin_;
    engine::Ptr<engine::Sprite> bg_;
    engine::Ptr<engine::DigitLabel> diamonds_;
    engine::Ptr<engine::DigitLabel> coins_;
    engine::Ptr<engine::DigitLabel> vip_;
    engine::Ptr<engine::MenuItem> settings_;
    std::array<engine::Ptr<engine::MenuItem>, kSideButtons> side_;
    bool folded_ = false;
    std::vector<engine::Ptr<engine::Menu>> bottomMenus_;
    std::vector<engine::Ptr<engine::ParticleSystem>> redDots_;
    engine::Ptr<GameHallLayer1> carousel_;
    float bubbleTimer_ = 0, fishTimer_ = 0, gullTimer_ = 0;
    engine::Ptr<engine::Sprite> pickup_;      // the diamond a fish carries, or none
    engine::Ptr<engine::Sprite> pickupFish_;  // the fish that carries it
    std::vector<engine::ListenerId> listeners_;
    engine::Ptr<engine::Node> loginPanel_;  // the calendar this visit opened
};

}  // namespace reef
