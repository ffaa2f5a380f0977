#pragma once
// The fruit-machine table: a full-screen panel over the screen that opened it, with the ring of
// 24 lamps, the coin and win displays, the eight bet buttons, the stake level, bet all, cancel,
// go, auto play, doubling and collecting, the big/small gamble and the shop. Coins are the
// player's "gameMoney.txt", written at every change; every play-related coin movement also moves
// the house balance "m_bonus_num" the other way. Leaving removes the table and sends "HALLMONEY".
//
// The moving half (lamp run, evaluation, luck sequence, gamble, background reel) is stepped by
// the table's per-frame update; its code lives in sg_scene_run.cpp.

#include "core/coin_cause.h"
#include <array>
#include <deque>
#include <string_view>
#include <vector>

#include "engine/core/event_bus.h"
#include "engine/core/node.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/menu_item.h"
#include "engine/ui/sprite.h"
#include "fruit/my_fruit_button.h"
#include "fruit/sg_scene_logic.h"

namespace engine {
class ScrollView;
}

namespace reef {

class SGScene : public engine::Node {
  public:
    static constexpr int kPanelZ = 1000;      // how the table, its popups and shops are added
    static constexpr int kLowCoinsTag = 10;   // the one "sgj_tishi_4" popup
    static constexpr int kMinCoins = 30000;   // below this the table does not play
    static constexpr int kMaxCount = 99;      // stake presses per fruit
    static constexpr int kBackgroundTag = 3;  // "sgj_bg.png"
    static constexpr int kLeftTag = 99, kRightTag = 100, kSmallTag = 101, kBigTag = 102;
    static constexpr int kOddsMenuTag = 3;  // the help button's menu on the table
    static constexpr std::array<int, 3> kStakeLevels = {100, 500, 1000};
    static constexpr float kAutoPauseAfterSettle = 1.5f;  // a settled play to the next auto play

    // A ready table; the caller adds it over its screen with draw order kPanelZ.
    static engine::Ptr<SGScene> create();
    // Stakes or a win a killed run left on the table go back to the record (at start).
    static void settleLeftTable();

    // --- betting and the table's controls ---
    void selectBet(int index);
    void allBet();
    void cancleBet();
    void changeBei();
    void selectBeilv(int level);
    void startBet1();
    void startBet(float ignored = 0);
    void autoStart();
    bool checkMoney();
    void turnToLeft();
    void turnToRight(std::string_view payload);
    void center_func(engine::MenuItem& button);
    void goToShop();
    // The help page: each bet's return at the player's VIP level.
    void showOdds();
    void backToHall();
    // Leaving or quitting: a drawn play or gamble keeps its result, stakes not played come
    // back, the win is collected.
    void settleTable();
    // Paid stakes not yet played out (none once a play is drawn).
    int stakesOnTable() const;
    // The win not yet collected, with a drawn play's or gamble's result before it is shown.
    int winOnTable() const;
    // A result drawn: stakes and win on the table in one journal entry, before it is shown.
    void journalTable(CoinCause cause);
    // Keeps what is on the table in the settings when it changes without coins moving.
    void saveTable();
    // The coins move by `amount`, journaled with what is left on the table.
    void refreshMyScore(int amount, CoinCause cause = CoinCause::Other);
    void refreshMyWinScore(int amount);
    int getMyBet() const;
    void refreshCoin(std::string_view payload);
    void refreshBet(std::string_view payload);
    // Group 1: the centre buttons; group 2: stake, all, cancel, go and the bet buttons; 3: both.
    void changeStatus(int group, bool enabled);

    // --- the moving half ---
    void update(float dt) override;
    void calcueResult();
    void eatLucky();
    void showGiveLights(int on);
    void ditPreDeng(int lamp);
    void ditLights(int from, int to);
    void shanshuo(int lamp);
    void shanshuo1(const std::vector<int>& lamps);
    void shanshuoJP(float duration);
    void speedRuning();
    void speedDown(float setTime, int lights);
    void downAll();
    void selectSmall();
    void selectBig();
    void randDX();
    void refreshDXScore();
    void calDXResult();
    // A gamble under way (dial running or result about to land) ends now with the number it
    // drew: won, the win doubles; lost, it is gone. Nothing when no gamble runs.
    void settleGamble();
    // A play under way ends now with the lamp it drew: a win goes onto the win figure, a loss
    // keeps the stakes. Nothing when no play runs.
    void settleAsDrawn();
    void changeLayerBG();

    void cleanup() override;

    // --- state, for tools and tests ---
    int coins() const { return coins_; }
    int winScore() const { return winScore_; }
    int playWin() const { return playWin_; }
    const SGSceneLogic::Bets& bets() const { return bets_; }
    const SGSceneLogic::Bets& counts() const { return counts_; }
    int stake() const { return stake_; }
    bool isSettled() const { return settled_; }
    bool isAuto() const { return auto_; }
    bool isChooserOpen() const { return chooserOpen_; }
    // A play runs from its start until it is settled.
    bool isPlaying() const { return playing_; }
    bool isRunActive() const { return runActive_; }
    int runPosition() const { return runPos_; }
    int runTarget() const { return runTarget_; }
    int runPhase() const { return runPhase_; }
    bool isLuckActive() const { return luckActive_; }
    int luckKind() const { return luckKind_; }
    const std::vector<int>& litLamps() const { return lit_; }
    bool isGambleActive() const { return dxActive_; }
    int gambleTarget() const { return dxTarget_; }
    int displayNumber() const { return dxDisplay_; }
    int streak() const { return streak_; }
    int reelIndex() const { return reelIndex_; }
    engine::Node* background() const { return bg_; }
    engine::Sprite* light(int lamp) const { return lights_[static_cast<std::size_t>(lamp)]; }
    MyFruitButton* betButton(int i) const { return betButtons_[static_cast<std::size_t>(i)]; }
    // Centre button by tag 99 to 102.
    MyFruitButton* centreButton(int tag) const;
    engine::MenuItem* goButton() const { return go_; }
    engine::MenuItem* cancelButton() const { return cancel_; }
    engine::MenuItem* allButton() const { return all_; }
    engine::MenuItem* stakeButton() const { return bei_; }
    engine::MenuItem* autoButton() const { return auto_button_; }
    engine::MenuItem* exitButton() const { return exit_; }
    engine::DigitLabel* countLabel(int i) const {
        return countLabels_[static_cast<std::size_t>(i)];
    }
    engine::DigitLabel* coinLabel() const { return coinLabel_; }
    engine::DigitLabel* winLabel() const { return winLabel_; }
    engine::DigitLabel* gambleLabel() const { return dxLabel_; }
    engine::Sprite* stakeOption(int i) const { return options_[static_cast<std::size_t>(i)]; }
    engine::Sprite* jackpotOverlay() const { return jpOverlay_; }
    engine::Node* reelStrip() const;

    SGScene() = default;

  protected:
    ~SGScene() override;

  private:
    enum class Choice { Small, Big };

    void setup();
    void placeTable(engine::Size visible);
    void visibleSizeChanged(engine::Size from, engine::Size to) override;
    void buildLayout();
    void buildLamps(engine::Node& bg);
    void buildCentre(engine::Node& bg);
    void buildBottom(engine::Node& bg);
    void buildReel(engine::Node& bg);
    void listen();
    void stopListening();
    // A notice popup of a kind with a text-table sentence; kind 3 carries the shop button.
    void tishi(std::string_view key, int kind, int tag = kNoTag);
    void addStake(int index);
    void collect(int amount);
    void stopBackgroundSound();
    void stopLoopSound();
    void showOptions(bool open, int level);
    // The end of an evaluated play: the bets count as paid, the go button is back.
    void settle();
    void winStep();
    // Ends the play and moves its win onto the win figure, once: nothing when no play runs.
    void landPlayWin();
    void scheduleAutoBet(float delay);
    void luckStep();
    void travelStep(float dt);
    void reelStep(float dt);
    void gambleStep(float dt);
    bool gambleWon() const;
    // The gamble's result lands: the win figure doubles or is lost.
    void gambleResult();
    // What the drawn lamp pays: playWin_, and for a luck lamp its kind and lamps (queue_).
    void drawOutcome();
    void runStep(float dt);
    void blink(engine::Node& node, int times);

    // table
    int coins_ = 0;
    int winScore_ = 0;
    int playWin_ = 0;
    bool gambleDrawn_ = false;  // the gamble's number is drawn and not shown yet
    SGSceneLogic::Bets bets_{};
    SGSceneLogic::Bets counts_{};
    int stake_ = 100;
    bool settled_ = false;
    bool auto_ = false;
    bool chooserOpen_ = false;
    bool playing_ = false;
    engine::Vec2 touchBegin_, touchEnd_;
    unsigned bgSound_ = 0;    // the table's background sound, 0 when none
    unsigned loopSound_ = 0;  // running, luck and gamble-warning loops
    std::vector<engine::ListenerId> listeners_;

    // lamp run
    int runPos_ = 0, runTarget_ = 0, runPhase_ = 0;
    float runTimer_ = 0;
    bool runActive_ = false;

    // luck sequence and its travelling light
    int luckKind_ = 0, luckLamp_ = SGSceneLogic::kLuckyA;
    std::deque<int> queue_;
    std::vector<int> lit_;
    int luckPhase_ = 0;
    float luckTimer_ = 0;
    bool luckActive_ = false, busy_ = false;
    bool travelActive_ = false;
    float travelTimer_ = 0;
    int travelPos_ = 0, travelTarget_ = 0;
    bool clockwise_ = true;

    // big/small gamble
    Choice choice_ = Choice::Big;
    int dxTarget_ = 1, dxDisplay_ = 1, dxPhase_ = 0;
    float dxTimer_ = 0;
    bool dxActive_ = false;
    int streak_ = 0;

    // background reel
    int reelIndex_ = 1;
    float reelTimer_ = 0;

    // pictures and controls (children of the table)
    engine::Node* bg_ = nullptr;
    std::array<engine::Sprite*, SGSceneLogic::kLamps> lights_{};
    std::array<MyFruitButton*, SGSceneLogic::kFruits> betButtons_{};
    std::array<MyFruitButton*, 4> centre_{};
    std::array<engine::DigitLabel*, SGSceneLogic::kFruits> countLabels_{};
    std::array<engine::Sprite*, 3> options_{};
    engine::MenuItem* bei_ = nullptr;
    engine::MenuItem* all_ = nullptr;
    engine::MenuItem* cancel_ = nullptr;
    engine::MenuItem* go_ = nullptr;
    engine::MenuItem* exit_ = nullptr;
    engine::MenuItem* auto_button_ = nullptr;
    engine::Sprite* beiDisplay_ = nullptr;
    engine::Sprite* jpOverlay_ = nullptr;
    engine::DigitLabel* coinLabel_ = nullptr;
    engine::DigitLabel* winLabel_ = nullptr;
    engine::DigitLabel* dxLabel_ = nullptr;
    engine::ScrollView* reel_ = nullptr;
};

}  // namespace reef
