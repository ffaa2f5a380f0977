#include "fruit/sg_scene.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/analytics.h"
#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "engine/res/settings.h"
#include "engine/ui/focus_walk.h"
#include "engine/ui/layer_color.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "fruit/fruit_help.h"
#include "shop/gongxi.h"
#include "shop/panel_art.h"
#include "shop/shop.h"

namespace reef {
namespace {

constexpr const char* kDigits = "shuiguoji/sgj_num.png";
constexpr int kGlyphW = 22, kGlyphH = 35;
// Shared by the lamp ring and the reel window, so moving it moves both together; the other
// pictures on the table have their own fixed positions.
constexpr engine::Vec2 kRingCentre{512, 428};

engine::Ptr<engine::DigitLabel> digits(std::string_view text) {
    return engine::DigitLabel::create(text, kDigits, kGlyphW, kGlyphH, '0');
}

engine::Ptr<engine::Sprite> frame(std::string_view name) {
    return engine::Sprite::createWithFrame(name);
}

// A menu whose origin is the given point, holding one button there.
engine::Ptr<engine::Menu> menuAt(engine::Vec2 at, engine::Ptr<engine::MenuItem> item) {
    auto menu = engine::Menu::create();
    menu->setPosition(at);
    item->setPosition(0, 0);
    menu->addItem(std::move(item));
    return menu;
}

engine::Ptr<engine::Action> blinkForever(float half) {
    return engine::repeatForever(engine::sequence({engine::fadeOut(half), engine::fadeIn(half)}));
}

// Ring positions of the 24 lamps: top row from the left, right column down, bottom row from the
// right, left column up, so lamp numbers grow clockwise.
engine::Vec2 lampPosition(int lamp) {
    // Lamps are 85 apart across and 66 apart down. Lamps 22 and 23 open the top row at x 172 and
    // 257, lamp 0 follows at 342 and lamp 6 ends it at 852, all at y 560. Lamp 10 is the bottom
    // right corner (852, 296) and lamp 18 the bottom left (172, 296). The test for 22 and up has
    // to come first: the last formula would put lamp 23 at y 626, above the ring.
    const float cx = kRingCentre.x, cy = kRingCentre.y;
    if (lamp >= 22) return {cx - 340 + 85.0f * static_cast<float>(lamp - 22), cy + 132};
    if (lamp <= 6) return {cx - 340 + 85.0f * static_cast<float>(lamp + 2), cy + 132};
    if (lamp <= 9) return {cx + 340, cy + 66 - 66.0f * static_cast<float>(lamp - 7)};
    if (lamp <= 18) return {cx + 340 - 85.0f * static_cast<float>(lamp - 10), cy - 132};
    return {cx - 340, cy - 66 + 66.0f * static_cast<float>(lamp - 19)};
}

std::string lampFrame(int lamp, const char* suffix) {
    static constexpr std::array<const char*, 9> stems = {"lucky", "pg", "jz", "nm", "ld",
                                                         "xg",    "sx", "sq", "bar"};
    // Big lamps by the table of multipliers: a small lamp pays 3 or is the small BAR.
    const auto at = static_cast<std::size_t>(lamp);
    const int fruit = SGSceneLogic::kFruit[at];
    // Fruit 0 has no small or big version, so it leaves before the size letter is chosen.
    if (fruit == 0) return std::string("sgj_lucky_") + suffix + ".png";
    const int mult = SGSceneLogic::kMultiplier[at];
    // Size goes by multiplier except for lamp 1, which is small whatever it pays. Fruit 1 with
    // multiplier 3 and suffix "a" gives "sgj_xpg_a.png"; with a larger multiplier on another lamp
    // it gives "sgj_dpg_a.png".
    const bool small = mult == 3 || lamp == 1;
    return std::string("sgj_") + (small ? "x" : "d") + stems[static_cast<std::size_t>(fruit)] +
           "_" + suffix + ".png";
}

}  // namespace

engine::Ptr<SGScene> SGScene::create() {
    auto table = engine::make<SGScene>();
    table->setup();
    return table;
}

SGScene::~SGScene() { stopListening(); }

void SGScene::cleanup() {
    // A quit with the table open settles it as leaving does.
    if (playing_ || stakesOnTable() > 0 || winScore_ > 0) settleTable();
    stopListening();
    Node::cleanup();
}

void SGScene::setup() {
    // Stopping comes before the background sound starts, because stopMusic() ends running effects
    // too and would silence it at once.
    StaticFunc::stopMusic();
    bgSound_ = StaticFunc::playSound("sgj_bj1");
    // Has to be read before buildLayout(), which prints coins_ into the coin label.
    coins_ = StaticFunc::getFileData("gameMoney.txt");
    winScore_ = 0;
    playWin_ = 0;
    buildLayout();
    // With no win yet there is nothing to gamble or collect, so the centre buttons start off and
    // the stake buttons on. refreshMyWinScore() returns to this same state when the win reaches
    // zero.
    changeStatus(1, false);
    changeStatus(2, true);
    listen();
    shanshuo(0);
    scheduleUpdate();
}

void SGScene::placeTable(engine::Size vs) {
    // A window shorter than the table (16:9, 21:9) gets the whole table, smaller; the blinking
    // lamps stand just inside its left and right edges.
    const engine::Size bs = bg_->contentSize();
    const float fit = bs.height > vs.height ? vs.height / bs.height : 1.0f;
    const float halfWidth = (bs.width * 0.5f - 42) * fit;
    bg_->setScale(fit);
    bg_->setPosition(vs.width * 0.5f, vs.height * 0.5f);
    for (const auto& [tag, x] :
         {std::pair{1, vs.width * 0.5f - halfWidth}, std::pair{2, vs.width * 0.5f + halfWidth}}) {
        engine::Node* lamp = getChildByTag(tag);
        lamp->setScale(fit);
        lamp->setPosition(x, vs.height * 0.5f);
    }
}

void SGScene::visibleSizeChanged(engine::Size, engine::Size to) { placeTable(to); }

void SGScene::buildLayout() {
    auto& d = engine::Director::get();
    const engine::Size vs = d.visibleSize();
    fillVisibleArea();

    addChild(engine::LayerColor::create({0, 0, 0, 250}));
    auto bg = frame("sgj_bg.png");
    bg_ = bg.get();
    auto blue = frame("sgj_bg_blueg.png");
    blue->setAnchorPoint({1, 0.5f});
    blue->runAction(blinkForever(0.1f));
    addChild(blue, 0, 1);
    auto red = frame("sgj_bg_redg.png");
    red->setAnchorPoint({0, 0.5f});
    red->runAction(blinkForever(0.1f));
    addChild(red, 0, 2);
    addChild(bg, 1, kBackgroundTag);
    placeTable(vs);

    auto exit = engine::MenuItem::createWithFrames("sgj_menu_exit.png", "sgj_menu_exit_d.png", "",
                                                   [this](engine::MenuItem&) { backToHall(); });
    auto autoButton = engine::MenuItem::createWithFrames(
        "sgj_menu_gj.png", "sgj_menu_gj.png", "", [this](engine::MenuItem&) { autoStart(); });
    exit_ = exit.get();
    auto_button_ = autoButton.get();
    auto top = engine::Menu::create({exit, autoButton});
    top->setPosition(113, 641);
    top->alignItemsHorizontally(20);
    bg_->addChild(top, 1, 1);

    auto win = digits("0");
    win->setAnchorPoint({1, 0.5f});
    win->setPosition(488, 641);
    winLabel_ = win.get();
    bg_->addChild(win);
    auto coins = digits(std::to_string(coins_));
    coins->setAnchorPoint({1, 0.5f});
    coins->setPosition(797, 641);
    coinLabel_ = coins.get();
    bg_->addChild(coins);

    auto shopButton = engine::MenuItem::createWithFrames("sgj_menu_sd.png", "sgj_menu_sd_d.png", "",
                                                         [this](engine::MenuItem&) { goToShop(); });
    bg_->addChild(menuAt({909, 641}, shopButton), 1, 2);
    auto oddsButton = engine::MenuItem::createWithFrames(
        "sgj_menu_odds.png", "sgj_menu_odds_d.png", "", [this](engine::MenuItem&) { showOdds(); });
    bg_->addChild(menuAt({909, 69}, oddsButton), 1, kOddsMenuTag);

    buildReel(*bg_);
    buildLamps(*bg_);
    buildCentre(*bg_);
    buildBottom(*bg_);

    auto chooser = engine::TouchListener::create();
    chooser->swallow = true;
    chooser->modal = true;
    chooser->onBegan = [this](const engine::Touch& t) {
        touchBegin_ = t.location;
        return true;
    };
    chooser->onEnded = [this](const engine::Touch& t) {
        touchEnd_ = t.location;
        if (!chooserOpen_) return;
        if (std::fabs(touchEnd_.x - touchBegin_.x) >= 5 ||
            std::fabs(touchEnd_.y - touchBegin_.y) >= 5)
            return;
        const engine::Vec2 p = options_[2]->convertToNodeSpace(touchEnd_);
        if (p.x < 0 || p.x > 101) return;
        if (p.y >= 80 && p.y <= 120)
            selectBeilv(100);
        else if (p.y >= 40 && p.y <= 80)
            selectBeilv(500);
        else if (p.y >= 0 && p.y <= 40)
            selectBeilv(1000);
    };
    d.touches().addListener(chooser, this);

    auto back = engine::KeyListener::create();
    back->swallow = true;
    back->onReleased = [this](int code) {
        if (code == engine::kKeyBack && !engine::FocusWalk::closeTopPanel()) backToHall();
    };
    d.keys().addListener(back, this);
}

void SGScene::buildLamps(engine::Node& bg) {
    for (int i = 0; i < SGSceneLogic::kLamps; ++i) {
        const engine::Vec2 at = lampPosition(i);
        auto base = frame(lampFrame(i, "a"));
        base->setPosition(at);
        bg.addChild(base, 2);
        // The lit picture lies hidden over the plain one at the same spot, so lighting a lamp is
        // just a matter of showing lights_[i].
        auto light = frame(lampFrame(i, "l"));
        light->setPosition(at);
        light->setVisible(false);
        lights_[static_cast<std::size_t>(i)] = light.get();
        bg.addChild(light, 3);
    }

    auto jp = frame("sgj_jp.png");
    jp->setPosition(512, 394);
    bg.addChild(jp, 2);
    auto jpOverlay = frame("sgj_jp_d.png");
    jpOverlay->setPosition(512, 394);
    jpOverlay->setVisible(false);
    jpOverlay_ = jpOverlay.get();
    bg.addChild(jpOverlay, 3);

    for (bool left : {true, false}) {
        const engine::Vec2 at = left ? engine::Vec2{84, 417} : engine::Vec2{942, 417};
        const engine::Vec2 anchor = left ? engine::Vec2{0, 0.5f} : engine::Vec2{1, 0.5f};
        auto lamp = frame("sgj_bgdeng.png");
        auto glow = frame("sgj_bgdeng_d.png");
        for (auto* s : {lamp.get(), glow.get()}) {
            s->setAnchorPoint(anchor);
            s->setPosition(at);
            // One picture serves both sides; the right one is mirrored and anchored on its other
            // edge to stay symmetrical.
            s->setFlippedX(!left);
        }
        glow->runAction(blinkForever(0.1f));
        bg.addChild(lamp, 2);
        bg.addChild(glow, 3);
    }
}

void SGScene::buildCentre(engine::Node& bg) {
    auto dx = frame("sgj_daxiao_bg.png");
    dx->setPosition(512, 490);
    auto dxLabel = digits("1");
    dxLabel->setAnchorPoint({1, 0.5f});
    dxLabel->setPosition(59, 29);
    dxLabel_ = dxLabel.get();
    dx->addChild(dxLabel);
    bg.addChild(dx, 4);

    struct Centre {
        int tag;
        engine::Vec2 at;
        const char* stem;
        bool flipped;
    };
    const std::array<Centre, 4> centres = {{{kLeftTag, {286, 394}, "sgj_jiantou", false},
                                            {kRightTag, {386, 394}, "sgj_jiantou", true},
                                            {kSmallTag, {642, 394}, "sgj_small", false},
                                            {kBigTag, {742, 394}, "sgj_big", false}}};
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const Centre& c = centres[i];
        auto plate = frame("sgj_oc_bg.png");
        plate->setPosition(c.at);
        bg.addChild(plate, 4);
        const std::string stem = c.stem;
        auto normal = frame(stem + ".png");
        auto pressed = frame(stem + "_d.png");
        auto disabled = frame(stem + "_h.png");
        for (auto* s : {normal.get(), pressed.get(), disabled.get()}) s->setFlippedX(c.flipped);
        auto button = MyFruitButton::create(normal, pressed, disabled,
                                            [this](engine::MenuItem& b) { center_func(b); });
        button->setTag(c.tag);
        centre_[i] = button.get();
        bg.addChild(menuAt(c.at, button), 5);
    }

    auto bei =
        engine::MenuItem::createWithFrames("sgj_beilv.png", "sgj_beilv_d.png", "sgj_beilv_h.png",
                                           [this](engine::MenuItem&) { changeBei(); });
    bei_ = bei.get();
    bg.addChild(menuAt({642, 490}, bei), 5);
    auto display = frame("sgj_beilv_100.png");
    display->setPosition(733, 490);
    beiDisplay_ = display.get();
    bg.addChild(display, 5);
    for (std::size_t i = 0; i < options_.size(); ++i) {
        auto option = frame(shop::named("sgj_beilv_%d.png", kStakeLevels[i]));
        option->setPosition(733, 450 - 40.0f * static_cast<float>(i));
        option->setVisible(false);
        option->setScale(0.1f);
        option->setFocusable(true);  // while the chooser shows: a gamepad's A picks it
        options_[i] = option.get();
        bg.addChild(option, 10);
    }
}

void SGScene::buildBottom(engine::Node& bg) {
    for (int i = 0; i < SGSceneLogic::kFruits; ++i) {
        const auto at = static_cast<std::size_t>(i);
        auto label = digits("0");
        label->setAnchorPoint({1, 0.5f});
        // Fruits run from right to left. Labels and buttons have different spacing, so they drift
        // apart: index 0 has its label at 800 and button at 801, index 7 at about 266 and 225.
        label->setPosition(static_cast<float>(800 - 76.3 * i), 225);
        countLabels_[at] = label.get();
        bg.addChild(label, 5);

        const std::string normal = shop::named("sgj_yz_%d.png", i + 1);
        const std::string pressed = shop::named("sgj_yz_%d_d.png", i + 1);
        auto button = MyFruitButton::create(frame(normal), frame(pressed), frame(pressed),
                                            [this, i](engine::MenuItem&) { selectBet(i); });
        // Must be the fruit's index: a held button sends its tag as the "REFRESHBET" payload, and
        // refreshBet() uses that number as the fruit. Only the picture names count from 1.
        button->setTag(i);
        betButtons_[at] = button.get();
        bg.addChild(menuAt({static_cast<float>(801 - 82.3 * i), 162}, button), 5);
    }

    auto cancel =
        engine::MenuItem::createWithFrames("sgj_quxiao.png", "sgj_quxiao_d.png", "sgj_quxiao_d.png",
                                           [this](engine::MenuItem&) { cancleBet(); });
    cancel_ = cancel.get();
    bg.addChild(menuAt({116, 150}, cancel), 5);
    auto go = engine::MenuItem::createWithFrames("sgj_go.png", "sgj_go_d.png", "sgj_go_d.png",
                                                 [this](engine::MenuItem&) { startBet1(); });
    go_ = go.get();
    bg.addChild(menuAt({918, 150}, go), 5);
    auto all = engine::MenuItem::createWithFrames("sgj_all.png", "sgj_all_d.png", "sgj_all_h.png",
                                                  [this](engine::MenuItem&) { allBet(); });
    all_ = all.get();
    bg.addChild(menuAt({160, 225}, all), 5);
}

void SGScene::buildReel(engine::Node& bg) {
    auto strip = engine::Node::create();
    strip->setContentSize({588, 760});
    // The first picture is repeated at the end, so the top and bottom of the strip look the same
    // and a jump between them does not show. Four pictures of 190 make the height of 760.
    const std::array<const char*, 4> items = {"sgj_bg_item1.png", "sgj_bg_item2.png",
                                              "sgj_bg_item3.png", "sgj_bg_item1.png"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto item = frame(items[i]);
        item->setPosition(294, 665 - 190.0f * static_cast<float>(i));
        strip->addChild(item);
    }
    auto window = engine::ScrollView::create({588, 190}, strip);
    window->setDirection(engine::ScrollView::Direction::Vertical);
    window->setTouchEnabled(false);
    window->setPosition(kRingCentre.x - 294, kRingCentre.y - 95);
    // Shows the topmost picture: 760 - 190 = 570. Offset 0 would show the bottom one.
    window->setContentOffset({0, -570});
    reel_ = window.get();
    bg.addChild(window, 1);
}

engine::Node* SGScene::reelStrip() const { return reel_ ? reel_->container() : nullptr; }

MyFruitButton* SGScene::centreButton(int tag) const {
    for (auto* b : centre_)
        if (b && b->tag() == tag) return b;
    return nullptr;
}

void SGScene::listen() {
    // Call once per table; a second call would register the handlers twice, and each held repeat
    // would then stake or collect double.
    auto& events = engine::Director::get().events();
    listeners_.push_back(events.addListener(
        "REFRESHBET", [this](const std::string& p) { refreshBet(p); }, 1));
    listeners_.push_back(events.addListener(
        "REFRESHRIGHT", [this](const std::string& p) { turnToRight(p); }, 1));
    listeners_.push_back(events.addListener(
        "REFRASHSGJCOIN", [this](const std::string& p) { refreshCoin(p); }, 1));
}

void SGScene::stopListening() {
    auto& events = engine::Director::get().events();
    for (engine::ListenerId id : listeners_) events.remove(id);
    listeners_.clear();
}

// Group 1 is the centre buttons, 2 the stake buttons with GO, cancel, all and the level button, 3
// is both. Works on stored pointers, so it may run only after buildLayout().
void SGScene::changeStatus(int group, bool enabled) {
    if (group == 1 || group == 3)
        for (auto* b : centre_) b->setEnabled(enabled);
    if (group == 2 || group == 3) {
        for (auto* item : {bei_, all_, cancel_, go_}) item->setEnabled(enabled);
        for (auto* b : betButtons_) b->setEnabled(enabled);
    }
}

void SGScene::tishi(std::string_view key, int kind, int tag) {
    auto popup = Gongxi::create(shop::text(key), kind);
    // Kind 3 is used where coins are short and adds a button that opens the shop.
    if (kind == 3) {
        engine::Node* bg = popup->background();
        const engine::Size size = bg->contentSize();
        // The shop goes on the table, not the screen beneath: a table shop left open after the
        // table closed would send its coins to nobody.
        auto ok = engine::MenuItem::createWithFrames(
            "common_queding.png", "common_queding_d.png", "",
            [this](engine::MenuItem&) { addChild(Shop::create(3), kPanelZ); });
        bg->addChild(menuAt({size.width * 0.5f, size.height * 0.18f}, ok), 100);
    }
    addChild(popup, kPanelZ, tag);
}

namespace {

// What the table holds for the player while it is open, kept so that a quit or a kill never
// loses it: stakes paid and not yet played out, and the win not yet collected.
constexpr const char* kStakesKey = "sg_stakes";
constexpr const char* kWinKey = "sg_win";

// The table's parts of a coin change: its running balance (and the newcomer odds it ends) and
// what is left on the table after it.
ClaimMarks tableParts(int amount, int stakes, int win) {
    const int balance = engine::Settings::get().getInt("m_bonus_num", 0) - amount;
    ClaimMarks parts = {{"m_bonus_num", balance}, {kStakesKey, stakes}, {kWinKey, win}};
    if (balance < -2000) parts.emplace_back("fruit_xinshou", 1);
    return parts;
}

}  // namespace

void SGScene::settleLeftTable() {
    const auto& settings = engine::Settings::get();
    const int win = settings.getInt(kWinKey), stakes = settings.getInt(kStakesKey);
    if (win > 0)
        StaticFunc::addFileData("gameMoney.txt", win, CoinCause::FruitWin,
                                tableParts(win, stakes, 0));
    if (stakes > 0)
        StaticFunc::addFileData("gameMoney.txt", stakes, CoinCause::FruitRefund,
                                tableParts(stakes, 0, 0));
}

int SGScene::stakesOnTable() const { return settled_ || playing_ ? 0 : getMyBet(); }

int SGScene::winOnTable() const {
    if (gambleDrawn_) return gambleWon() ? 2 * winScore_ : 0;
    return winScore_ + (playing_ ? playWin_ : 0);
}

void SGScene::journalTable(CoinCause cause) {
    // No coins move; the entry is what a kill during the show is settled from.
    StaticFunc::setFileData("gameMoney.txt", coins_, cause,
                            tableParts(0, stakesOnTable(), winOnTable()));
}

void SGScene::saveTable() {
    auto& settings = engine::Settings::get();
    if (settings.getInt(kStakesKey) == stakesOnTable() && settings.getInt(kWinKey) == winOnTable())
        return;
    settings.setInt(kStakesKey, stakesOnTable());
    settings.setInt(kWinKey, winOnTable());
    settings.flush();
}

void SGScene::refreshMyScore(int amount, CoinCause cause) {
    coins_ += amount;
    coinLabel_->setString(std::to_string(coins_));
    // The coins and what is left on the table in one journal entry.
    StaticFunc::setFileData("gameMoney.txt", coins_, cause,
                            tableParts(amount, stakesOnTable(), winOnTable()));
}

void SGScene::refreshMyWinScore(int amount) {
    winScore_ += amount;
    winLabel_->setString(std::to_string(winScore_));
    // The win is used up, so gambling closes and staking opens. Callers that go on to start a play
    // must switch group 2 off again afterwards.
    if (winScore_ == 0) {
        changeStatus(1, false);
        changeStatus(2, true);
    }
}

int SGScene::getMyBet() const {
    int sum = 0;
    for (int b : bets_) sum += b;
    return sum;
}

void SGScene::refreshCoin(std::string_view) {
    // Credited to the record already (a purchase, a redeem): the table shows what it holds now.
    coins_ = StaticFunc::getFileData("gameMoney.txt");
    coinLabel_->setString(std::to_string(coins_));
}

void SGScene::refreshBet(std::string_view payload) {
    const int i = std::atoi(std::string(payload).c_str());
    if (i >= 0 && i < SGSceneLogic::kFruits) selectBet(i);
}

// True means too few coins and tells the caller to stop. It tests the saved coins, not coins_, and
// the popup's tag keeps a second one from stacking on the first.
bool SGScene::checkMoney() {
    if (StaticFunc::getFileData("gameMoney.txt") >= kMinCoins) return false;
    if (!getChildByTag(kLowCoinsTag)) tishi("sgj_tishi_4", 3, kLowCoinsTag);
    return true;
}

void SGScene::addStake(int index) {
    const auto at = static_cast<std::size_t>(index);
    if (counts_[at] > kMaxCount - 1) return;
    bets_[at] += stake_;
    counts_[at] += 1;
    refreshMyScore(-stake_, CoinCause::FruitBet);
    countLabels_[at]->setString(std::to_string(counts_[at]));
}

void SGScene::selectBet(int index) {
    if (index < 0 || index >= SGSceneLogic::kFruits) return;
    // A drawn play's stakes are spent: none join it.
    if (checkMoney() || auto_ || playing_) return;
    if (coins_ <= stake_) {
        tishi("sgj_tishi_1", 3);
        return;
    }
    if (settled_)
        cancleBet();
    else
        StaticFunc::playSound(shop::named("ft_bet_fruit_%d", index + 1));
    addStake(index);
}

void SGScene::allBet() {
    if (checkMoney() || auto_ || playing_) return;
    StaticFunc::buttonSound1();
    if (8 * stake_ < coins_) {
        for (int c : counts_)
            if (c > kMaxCount - 1) return;
        if (settled_) cancleBet();
        for (int i = 0; i < SGSceneLogic::kFruits; ++i) addStake(i);
    } else {
        tishi("sgj_tishi_1", 3);
    }
}

void SGScene::cancleBet() {
    if (auto_) return;
    StaticFunc::buttonSound();
    const int refund = stakesOnTable();
    settled_ = false;
    bets_.fill(0);
    counts_.fill(0);
    if (refund > 0) refreshMyScore(refund, CoinCause::FruitRefund);
    for (auto* label : countLabels_) label->setString("0");
}

void SGScene::showOptions(bool open, int level) {
    // Off until the cascade ends, so the button cannot turn it round halfway.
    bei_->setEnabled(false);
    // Opening cascades 100, 500, 1000; closing 1000, 500, 100. The last one hands the button back.
    for (int k = 0; k < 3; ++k) {
        const std::size_t i = static_cast<std::size_t>(open ? k : 2 - k);
        engine::Sprite* option = options_[i];
        // Also drops the closing call of a cascade still running, so just the newest one sets
        // chooserOpen_.
        option->stopAllActions();
        std::vector<engine::Ptr<engine::Action>> steps;
        // The three start at 0, 0.15 and 0.3 s and take 0.25 s each, so the whole cascade lasts
        // 0.55 s.
        if (k > 0) steps.push_back(engine::delay(0.15f * static_cast<float>(k)));
        const auto click = engine::call([] { StaticFunc::playSound("music/button2."); });
        if (open) {
            steps.push_back(engine::show());
            steps.push_back(engine::scaleTo(0.15f, 1.05f));
            steps.push_back(click);
            steps.push_back(engine::scaleTo(0.1f, 1.0f));
        } else {
            steps.push_back(engine::scaleTo(0.1f, 1.05f));
            steps.push_back(click);
            steps.push_back(engine::scaleTo(0.15f, 0.1f));
            steps.push_back(engine::hide());
        }
        if (k == 2)
            steps.push_back(engine::call([this, open] {
                chooserOpen_ = open;
                bei_->setEnabled(true);
            }));
        option->runAction(engine::sequence(std::move(steps)));
    }
    // The new level holds at once, not when the options have closed. Level 0, from changeBei(),
    // leaves it as it is. Stakes already laid keep their amounts.
    if (level > 0) {
        stake_ = level;
        beiDisplay_->setSpriteFrame(shop::named("sgj_beilv_%d.png", level));
    }
}

void SGScene::changeBei() {
    StaticFunc::playSound("music/button2.");
    showOptions(!chooserOpen_, 0);
}

void SGScene::selectBeilv(int level) { showOptions(false, level); }

void SGScene::collect(int amount) {
    refreshMyWinScore(-amount);
    refreshMyScore(amount, CoinCause::FruitWin);
}

void SGScene::stopBackgroundSound() {
    if (bgSound_ == 0) return;
    StaticFunc::stopSound(bgSound_);
    bgSound_ = 0;
}

void SGScene::stopLoopSound() {
    if (loopSound_ == 0) return;
    StaticFunc::stopSound(loopSound_);
    loopSound_ = 0;
}

void SGScene::startBet(float) {
    Analytics::get().event("dit_start_bet");
    StaticFunc::stopMusic();
    loopSound_ = 0;  // every effect has just been stopped
    StaticFunc::buttonSound();
    downAll();
    stopBackgroundSound();
    // A gamble under way is not escaped by collecting: its result stands first.
    const bool gambling = isGambleActive() || isScheduled("dxResult");
    settleGamble();
    if (auto_) {
        if (checkMoney()) {
            auto_ = false;
            if (!playing_) changeStatus(2, true);
            auto_button_->setNormalImage(frame("sgj_menu_gj.png"));
            return;
        }
        collect(winScore_);
        if (settled_) {
            if (getMyBet() >= coins_) {
                tishi("sgj_tishi_1", 3);
                // Handing the table back, as every other end of auto play does.
                auto_ = false;
                changeStatus(2, true);
                auto_button_->setNormalImage(frame("sgj_menu_gj.png"));
                return;
            }
            settled_ = false;
            refreshMyScore(-getMyBet(), CoinCause::FruitBet);
        }
    } else {
        if (winScore_ > 0) {
            collect(winScore_);
            return;
        }
        if (gambling) return;  // the press was a collect, and the gamble left nothing
        if (getMyBet() < 1) {
            tishi("sgj_tishi_0", 1);
            return;
        }
        if (settled_) {
            if (getMyBet() >= coins_) {
                tishi("sgj_tishi_1", 3);
                return;
            }
            settled_ = false;
            refreshMyScore(-getMyBet(), CoinCause::FruitBet);
        }
    }
    changeStatus(2, false);
    runTimer_ = 0;
    runPhase_ = 0;
    runActive_ = true;
    playing_ = true;
    playWin_ = 0;
    runTarget_ = SGSceneLogic::GetInstance().getRandPro(bets_);
    // The whole outcome is decided and kept now; the lamps only show it.
    drawOutcome();
    journalTable(CoinCause::FruitBet);
}

void SGScene::startBet1() {
    if (!auto_) startBet();
}

void SGScene::scheduleAutoBet(float delay) {
    // The name lets autoStart() cancel the waiting play when auto is switched off.
    if (auto_) scheduleOnce([this](float) { startBet(); }, delay, "autoBet");
}

void SGScene::autoStart() {
    if (checkMoney()) return;
    StaticFunc::buttonSound();
    if (getMyBet() < 1) {
        tishi("sgj_tishi_0", 1);
    } else if (auto_) {
        auto_ = false;
        // A play that was waiting to start by itself must not start any more.
        unschedule("autoBet");
        // Switching off lets a running play finish; the stake buttons come back here only if none
        // is running.
        if (!playing_) changeStatus(2, true);
        auto_button_->setNormalImage(frame("sgj_menu_gj.png"));
    } else {
        auto_ = true;
        auto_button_->setNormalImage(frame("sgj_menu_gj_d.png"));
        changeStatus(3, false);
        // A play already under way is not started over. If startBet() finds too few coins, it
        // switches auto off again.
        if (!playing_) startBet();
    }
}

void SGScene::turnToLeft() {
    if (checkMoney() || auto_) return;
    StaticFunc::buttonSound();
    const int w = winScore_, p = playWin_;
    if (w > 0 && p < coins_) {
        refreshMyWinScore(2 * p - w);
        refreshMyScore(w - 2 * p, CoinCause::Gamble);
        stopBackgroundSound();
    } else {
        tishi("sgj_tishi_1", 3);
    }
}

void SGScene::turnToRight(std::string_view payload) {
    if (auto_) return;
    StaticFunc::buttonSound();
    // A gamble still open can change the win, so it is settled before the win is read.
    settleGamble();
    const int w = winScore_, s = stake_;
    if (w > s) {
        collect(s);
    } else if (w < 1) {
        changeStatus(1, false);
        changeStatus(2, true);
        // Nothing left to collect: the button groups go back to staking.
        return;
    } else if (payload == "100") {
        // Holding the arrow stops short of the last part, which is left for a press. With a win of
        // 250 and a level of 100, repeats bring it to 150 and then 50; the press, with payload
        // "2", collects the final 50.
        return;
    } else {
        collect(w);
    }
    stopBackgroundSound();
}

void SGScene::center_func(engine::MenuItem& button) {
    switch (button.tag()) {
        case kLeftTag:
            turnToLeft();
            break;
        case kRightTag:
            // Goes through the event so that a press and a held repeat end in the same
            // turnToRight(), told apart by the payload.
            engine::Director::get().events().dispatch("REFRESHRIGHT", "2");
            break;
        case kSmallTag:
            selectSmall();
            break;
        case kBigTag:
            selectBig();
            break;
        default:
            break;
    }
}

void SGScene::showOdds() {
    StaticFunc::buttonSound();
    addChild(FruitHelp::create(), kPanelZ);
}

void SGScene::goToShop() {
    StaticFunc::buttonSound();
    addChild(Shop::create(3), kPanelZ);
}

void SGScene::settleTable() {
    // Leaving ends a drawn play or gamble with its result; only stakes not played come back.
    auto_ = false;
    settleAsDrawn();
    settleGamble();
    cancleBet();
    if (winScore_ > 0) collect(winScore_);
}

void SGScene::backToHall() {
    if (auto_) {
        tishi("sgj_tishi_3", 1);
        return;
    }
    settleTable();
    StaticFunc::stopMusic();
    StaticFunc::buttonSound();
    StaticFunc::playMusic(0);
    stopListening();
    engine::Ptr<SGScene> hold = engine::share(this);
    engine::Director::get().events().dispatch("HALLMONEY");
    removeFromParent(true);
}

}  // namespace reef
