#pragma once
// The fishing scene's root layer. It builds the background maps, the info bar (player picture,
// coin, diamond and VIP figures), the settings button with its fold-out side menu, the shop, VIP
// offer and unlock shortcuts, the mission panels, the shooting layer with its skills, the boss
// overlay and the fish-tide pictures; then it reacts to the scene's events, keeps the music going,
// counts the time spent fishing and leads back to the hall.
//
// Listens (fixed priority 1, until rightExitFunc removes every listener): "REFRASHCOIN",
// "NENGLIANG", "BOSSMUSIC", "COMMONMUSIC", "SHAKESELF", "YUZHENLAI", "SCENE_LABA", "SCENE_VIP",
// "SCENE_NOMONEY", "SCENE_BOSSMISSION". Sends "GUN_SENDMONEY" for every spend.

#include <array>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/touch.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/progress_timer.h"
#include "engine/ui/sprite.h"
#include "fishing/control_layer.h"
#include "fishing/mission.h"
#include "fishing/mission_boss.h"
#include "fishing/skill_bar.h"

namespace reef {

class HelloWorld : public engine::Node {
  public:
    static constexpr int kMapCount = 3;
    static constexpr int kInfoBarTag = 11;
    static constexpr int kWaveTag = 113;
    static constexpr int kToastTag = 120;          // the no-money toast
    static constexpr int kBossBannerTag = 121;     // "boss_coming.png"
    static constexpr int kBossPopupTag = 122;      // boss-mission notice
    static constexpr int kDiamondFlightTag = 123;  // the flying diamond
    static constexpr int kMusicPeriod = 50;        // counted seconds before a new tune
    static constexpr int kHelpBelow = 800;         // newcomer help starts under this many coins
    static constexpr int kHelpUntil = 4000;        // and ends for good from this many
    static constexpr engine::Vec2 kDiamondTarget{92.88f, -23.04f};  // from the top-left corner

    // A scene holding one new HelloWorld; null when the layer cannot be built.
    static engine::Ptr<engine::Scene> scene();
    static engine::Ptr<HelloWorld> create();
    ~HelloWorld() override;

    void sche_bgmusic(float dt);
    void refrashCoin(const std::string& payload);
    void beginBossMusic();
    void beginCommonMusic(const std::string& payload);
    void shakeSelf();
    void nengliang_change(const std::string& payload);
    // The flight of diamonds already on the record ("NENGLIANG_SHOW": an energy bar, a purchase).
    void showDiamondGain();
    void yuzhenLai();
    void yuchaoZou(float dt);
    void scene_laba();
    void scene_vip();
    void scene_nomoney();
    void scene_bossmission();
    void rightSetFunc();
    void rightDuihuanFunc();
    void rightSoundFunc();
    void rightAboutFunc();
    void rightGonggaoFunc();
    void rightExitFunc();
    // The settings panel (its save reset leaves for the hall) and the room's fish guide; both
    // fold the side menu first, like the other side buttons.
    void rightOptionFunc();
    void guideFunc();

    // --- state, for tests and the automation ---
    int mapNumber() const { return map_; }
    engine::ProgressTimer* currentMap() const { return currentMap_.get(); }
    engine::ProgressTimer* nextMap() const { return nextMap_.get(); }
    engine::DigitLabel* coinLabel() const { return coinLabel_.get(); }
    engine::DigitLabel* diamondLabel() const { return diamondLabel_.get(); }
    engine::DigitLabel* vipLabel() const { return vipLabel_.get(); }
    ControlLayer* controlLayer() const { return control_.get(); }
    SkillBar* skills() const { return skills_.get(); }
    Mission* mission() const { return mission_.get(); }
    BossMission* bossMission() const { return bossMission_.get(); }
    engine::NineSlice* bossOverlay() const { return bossOverlay_.get(); }
    engine::Sprite* tideTitle() const { return tideTitle_.get(); }
    engine::Sprite* wave() const { return wave_.get(); }
    engine::MenuItem* settingsButton() const { return setButton_.get(); }
    engine::MenuItem* sideButton(int i) const { return side_[static_cast<std::size_t>(i)].get(); }
    bool menuFolded() const { return folded_; }
    bool noMoneyGuard() const { return noMoney_ != 0; }
    int musicCounter() const { return musicCounter_; }
    float tideStep() const { return tideStep_; }
    const std::vector<engine::Ptr<engine::Node>>& nonVipExtras() const { return extras_; }
    // The shortcut column under the settings button (shop; VIP pack and cannon unlock for
    // players without the pack), top first.
    engine::MenuItem* shortcut(std::size_t i) const {
        return i < shortcuts_.size() ? shortcuts_[i].item.get() : nullptr;
    }
    bool hasLeft() const { return left_; }

    HelloWorld() = default;

  private:
    bool init();
    void buildBackground();
    void buildInfoBar();
    void buildMenus();
    void buildShortcuts();
    // Places the shortcut column for the visible size.
    void placeShortcuts();
    void buildMissions();
    // Where the boss mission panel sits in a window of this visible height.
    engine::Vec2 bossMissionSpot(float visibleHeight) const;
    void buildOverlays();
    void listen();
    void addPanel(engine::Ptr<engine::Node> panel, int z = 1000);
    void openShop(int kind);
    void showNoMoneyToast(engine::Vec2 at);
    void refreshDiamonds();
    void setMapPicture(engine::ProgressTimer& map, int number);

    void visibleSizeChanged(engine::Size from, engine::Size to) override;

    engine::Size visible_;  // w, h now
    engine::Vec2 origin_;   // ox, oy
    int map_ = 1;           // current map number, 1 to 3
    bool folded_ = false;   // side menu folded
    int noMoney_ = 0;       // set by a no-money event, cleared with each new tune
    int musicCounter_ = 0;  // counted seconds since the tune was restarted
    float tideStep_ = 0;    // calls of yuchaoZou in this tide
    bool left_ = false;     // rightExitFunc ran
    engine::Ptr<engine::ProgressTimer> currentMap_, nextMap_;
    engine::Ptr<engine::DigitLabel> coinLabel_, diamondLabel_, vipLabel_;
    engine::Ptr<engine::Sprite> diamondIcon_;
    engine::Ptr<engine::MenuItem> setButton_;
    engine::Ptr<engine::Menu> setMenu_;
    // redeem, sound, about, news, exit, settings, guide
    std::array<engine::Ptr<engine::MenuItem>, 7> side_;
    engine::Ptr<engine::NineSlice> bossOverlay_;
    engine::Ptr<engine::Sprite> tideTitle_, wave_;
    std::vector<engine::Ptr<engine::Node>> extras_;  // glows and buttons for non-VIP buyers
    struct Shortcut {
        engine::Ptr<engine::Sprite> glow;  // behind the button, `glowDrop` below its middle
        engine::Ptr<engine::MenuItem> item;
        float glowDrop;
    };
    std::vector<Shortcut> shortcuts_;  // the column under the settings button, top first
    engine::Ptr<ControlLayer> control_;
    engine::Ptr<SkillBar> skills_;
    engine::Ptr<Mission> mission_;
    engine::Ptr<BossMission> bossMission_;
    engine::Ptr<engine::KeyListener> keys_;
    std::vector<engine::ListenerId> listeners_;
};

}  // namespace reef
