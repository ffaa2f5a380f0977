// The moving half of the fruit-machine table: the lamp run, the evaluation of its lamp, the luck
// sequence with its travelling light, the big/small gamble and the background reel. All of it is
// stepped from the table's per-frame update.

#include <cmath>
#include <string>

#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/ui/scroll_view.h"
#include "fruit/sg_scene.h"
#include "shop/panel_art.h"

namespace reef {
namespace {

constexpr int kLamps = SGSceneLogic::kLamps;

// The remainder of a negative number is negative in C++, hence the added kLamps: -1 becomes 23,
// and 24 becomes 0.
int wrap(int lamp) { return ((lamp % kLamps) + kLamps) % kLamps; }

// 1 or 2, for the luck and eat sounds.
int oneOrTwo() {
    // The product stays below 1.99, so the cast gives 0 or 1. The number comes from the same
    // source as the game's draws, so each sound picked this way also uses up one of them.
    return static_cast<int>(static_cast<double>(SGSceneLogic::GetInstance().random()) * 1.99) + 1;
}

// 1 to 3, for the table's background sound after a win.
int backgroundNumber() {
    return static_cast<int>(static_cast<double>(SGSceneLogic::GetInstance().random()) * 2.99 + 1);
}

// The gamble number n steps after `number` on the dial 1 to 13.
int dialAhead(int number, int n) { return (number - 1 + n) % 13 + 1; }

}  // namespace

void SGScene::update(float dt) {
    // luckStep reads the front of queue_, so it must not run on an empty one. It comes before
    // travelStep, so a light that arrives in this frame is noticed in the next.
    if (luckActive_ && !queue_.empty()) {
        luckTimer_ += dt;
        luckStep();
    }
    travelStep(dt);
    reelStep(dt);
    gambleStep(dt);
    runStep(dt);
}

// --- lights ---

void SGScene::downAll() {
    for (auto* light : lights_) {
        // The blink has to stop first, or its next show step would light the lamp again.
        light->stopAllActions();
        light->setVisible(false);
    }
}

void SGScene::blink(engine::Node& node, int times) {
    // Dropping the old actions keeps two blinks from running on one node. One round takes 0.2
    // seconds and ends with the node shown, so 50 rounds last about 10 seconds.
    node.stopAllActions();
    node.runAction(engine::repeat(engine::sequence({engine::hide(), engine::delay(0.1f),
                                                    engine::show(), engine::delay(0.1f)}),
                                  static_cast<unsigned>(times)));
}

void SGScene::shanshuo(int lamp) {
    if (lamp < 0 || lamp >= kLamps) return;
    blink(*light(lamp), 50);
}

// These blinks have no end of their own; they last until the lamp's actions are stopped, as
// downAll does. luckStep passes the whole lit list each time a lamp joins, which restarts all of
// them together and keeps them in step.
void SGScene::shanshuo1(const std::vector<int>& lamps) {
    for (int lamp : lamps) {
        if (lamp < 0 || lamp >= kLamps) continue;
        engine::Sprite* l = light(lamp);
        l->stopAllActions();
        l->runAction(engine::repeatForever(engine::sequence(
            {engine::hide(), engine::delay(0.125f), engine::show(), engine::delay(0.125f)})));
    }
}

void SGScene::shanshuoJP(float duration) {
    // One blink takes 0.2 seconds, so a duration of 2 gives 10 blinks.
    blink(*jpOverlay_, static_cast<int>(static_cast<double>(duration) / 0.2));
}

// --- lamp run ---

void SGScene::speedRuning() {
    // Moves the head one lamp per call and redraws it with the three lamps behind it: a head on
    // lamp 1 lights 22, 23, 0 and 1. runStep calls this once a frame, so the speed of the run
    // follows the frame rate.
    runPos_ = wrap(runPos_ + 1);
    downAll();
    for (int k = 3; k >= 0; --k) light(wrap(runPos_ - k))->setVisible(true);
}

void SGScene::speedDown(float setTime, int lights) {
    runPos_ = wrap(runPos_ + 1);
    runPhase_ += 1;
    // The timer is set to a fixed value rather than left to run on, so a long frame delays the
    // following steps but cannot swallow one.
    runTimer_ = setTime;
    downAll();
    for (int k = 0; k < lights; ++k) light(wrap(runPos_ - k))->setVisible(true);
}

// Phases 0 to 3 light the first four lamps at growing speed, 4 and 5 run at one lamp a frame, and
// 6 to 15 are the ten steps of the slow-down. The start needs both timer and phase at 0, and
// runTarget_ must be drawn before phase 5 looks for it.
void SGScene::runStep(float dt) {
    if (!runActive_) return;
    const float t = runTimer_;
    // The lamp behind is left on, so the four single steps build up the trail of four lamps that
    // speedRuning then carries on.
    auto stepOn = [this] {
        runPos_ = wrap(runPos_ + 1);
        light(runPos_)->setVisible(true);
    };
    if (t == 0 && runPhase_ == 0) {
        StaticFunc::playSound("ft_speed_up");
        runPhase_ = 1;
        // The lamp the run starts from may still be blinking from the last result.
        light(runPos_)->stopAllActions();
        light(runPos_)->setVisible(false);
        stepOn();
    } else if (t > 0.35f && runPhase_ == 1) {
        runPhase_ = 2;
        stepOn();
    } else if (t > 0.65f && runPhase_ == 2) {
        runPhase_ = 3;
        stepOn();
    } else if (t > 0.85f && runPhase_ == 3) {
        runPhase_ = 4;
        stepOn();
    } else if (t > 1.0f && runPhase_ == 4) {
        speedRuning();
        if (t > 1.7f) {
            runPhase_ = 5;
            loopSound_ = StaticFunc::playSound("ft_runing", true);
        }
    } else if (runPhase_ == 5) {
        speedRuning();
    }

    // The slow-down starts ten lamps short of the target, so its ten steps end on it.
    struct Slow {
        float after, set;
        int lights;
    };
    // Each step waits for its own "after", counted from the "set" of the step before: about 0.05
    // seconds for the early steps (3.38 - 3.33), then 0.15 to 0.2 for the last ones (4.35 - 4.15).
    static constexpr std::array<Slow, 10> slow = {{{3.34f, 3.33f, 4},
                                                   {3.38f, 3.37f, 4},
                                                   {3.42f, 3.41f, 4},
                                                   {3.46f, 3.45f, 4},
                                                   {3.5f, 3.49f, 4},
                                                   {3.65f, 3.65f, 1},
                                                   {3.8f, 3.8f, 1},
                                                   {3.97f, 3.97f, 1},
                                                   {4.15f, 4.15f, 1},
                                                   {4.35f, 4.35f, 1}}};
    // The run moves one lamp a frame here, so it meets this position within one round. For target
    // 3 it is lamp 17, since 27 wraps to 3.
    if (t > 3.0f && runPhase_ == 5 && wrap(runPos_ + 10) == runTarget_) {
        runPhase_ = 6;
        runTimer_ = 3.3f;
        stopLoopSound();
        StaticFunc::playSound("ft_speed_down");
    } else if (runPhase_ >= 6 && runPhase_ <= 15) {
        const Slow& s = slow[static_cast<std::size_t>(runPhase_ - 6)];
        if (t > s.after) {
            speedDown(s.set, s.lights);
            // speedDown has already raised the phase, so the ninth step also arrives here with 15,
            // but one lamp short of the target. The position check holds the evaluation back until
            // the tenth.
            if (runPhase_ >= 15 && runPos_ == runTarget_) {
                runTimer_ += dt;
                calcueResult();
                return;
            }
        }
    }
    runTimer_ += dt;
}

// --- evaluation ---

void SGScene::settle() {
    settled_ = true;
    playing_ = false;
    saveTable();
    if (!auto_)
        go_->setEnabled(true);
    else if (!isScheduled("autoBet"))
        // Auto play was switched on while this play was ending: the next one follows as usual.
        scheduleAutoBet(kAutoPauseAfterSettle);
}

void SGScene::landPlayWin() {
    if (!playing_) return;
    // The play ends first: from here the win is the table's, never also still the play's.
    playing_ = false;
    if (playWin_ > 0) refreshMyWinScore(playWin_);
}

void SGScene::winStep() {
    // A play settled already (left, quit) has had its win.
    if (!playing_) return;
    StaticFunc::playSound("win");
    stopBackgroundSound();
    bgSound_ = StaticFunc::playSound(shop::named("sgj_bj%d", backgroundNumber()));
    landPlayWin();
    changeStatus(1, true);
    settle();
}

// Fixes the whole result before any of it is shown, so it must run just once per play: a second
// call would draw a new luck kind and new lamps. With kind 4 and 100 on each fruit, lamps 0, 17
// and 11 pay 1500 + 1000 + 1000 = 3500.
void SGScene::drawOutcome() {
    queue_.clear();
    if (!SGSceneLogic::isLucky(runTarget_)) {
        playWin_ = SGSceneLogic::calcuMyScore(bets_, runTarget_);
        return;
    }
    auto& logic = SGSceneLogic::GetInstance();
    luckKind_ = logic.getluckPro();
    if (luckKind_ == 1) {
        std::vector<int> lamps;
        logic.randDeng(lamps);
        queue_.assign(lamps.begin(), lamps.end());
    } else if (luckKind_ != 0) {
        const auto& lamps = SGSceneLogic::luckLamps(luckKind_);
        queue_.assign(lamps.begin(), lamps.end());
    }
    playWin_ =
        queue_.empty() ? 0 : SGSceneLogic::calcuMyScoreDJ(bets_, {queue_.begin(), queue_.end()});
}

void SGScene::calcueResult() {
    runActive_ = false;
    shanshuo(runTarget_);
    const int fruit = SGSceneLogic::kFruit[static_cast<std::size_t>(runTarget_)];
    StaticFunc::playSound(shop::named("fruit_%d", fruit));
    if (!SGSceneLogic::isLucky(runTarget_)) {
        if (playWin_ == 0) {
            scheduleOnce(
                [this](float) {
                    StaticFunc::playSound("sorry");
                    settle();
                    changeStatus(2, true);
                },
                0.5f, "result");
        } else {
            scheduleOnce([this](float) { winStep(); }, 0.5f, "result");
        }
        scheduleAutoBet(2.0f);
        return;
    }
    shanshuoJP(2.0f);
    if (queue_.empty()) {
        eatLucky();
        return;
    }
    luckLamp_ = runTarget_;
    showGiveLights(1);
}

void SGScene::settleAsDrawn() {
    if (!playing_) return;
    runActive_ = false;
    // What is still to be shown of the play is skipped; its result stands.
    for (const char* key : {"result", "eat", "luckLoop", "autoBet"}) unschedule(key);
    luckActive_ = false;
    travelActive_ = false;
    queue_.clear();
    landPlayWin();
    settled_ = true;
}

// Two delays in a row, 0.5 and 1.5 seconds, settle the play after 2 seconds; the auto play asked
// for at 3.5 follows 1.5 seconds later. The second delay is set up only when the first one fires,
// so cancelling the play has to clear both keys.
void SGScene::eatLucky() {
    scheduleOnce(
        [this](float) {
            stopLoopSound();
            loopSound_ = StaticFunc::playSound(shop::named("luck%dlong", oneOrTwo()), true);
            scheduleOnce(
                [this](float) {
                    stopLoopSound();
                    StaticFunc::playSound(shop::named("eat%d", oneOrTwo()));
                    settle();
                    changeStatus(2, true);
                },
                1.5f, "eat");
        },
        0.5f, "luckLoop");
    scheduleAutoBet(3.5f);
}

// --- luck sequence ---

void SGScene::showGiveLights(int on) {
    // queue_ must be filled before this, as update steps the sequence only while lamps wait in it.
    luckActive_ = on != 0;
    lit_.clear();
    luckPhase_ = 0;
    luckTimer_ = 0;
    busy_ = false;
}

// Blinks the lucky lamp five times, about one second, and then clears busy_, which luckStep set
// before the call. Stopping the lamp's actions earlier would drop that last step and leave the
// sequence waiting.
void SGScene::ditPreDeng(int lamp) {
    stopLoopSound();
    loopSound_ = StaticFunc::playSound(shop::named("luck%dlong", oneOrTwo()), true);
    engine::Sprite* l = light(lamp);
    l->stopAllActions();
    l->runAction(
        engine::sequence({engine::repeat(engine::sequence({engine::hide(), engine::delay(0.1f),
                                                           engine::show(), engine::delay(0.1f)}),
                                         5),
                          engine::call([this] { busy_ = false; })}));
}

void SGScene::ditLights(int from, int to) {
    travelActive_ = true;
    travelTimer_ = 0;
    travelPos_ = from;
    travelTarget_ = to;
    // The direction is chosen so that the light does not cross the other lucky lamp: from 8 to 11
    // it counts up, from 8 to 3 down, from 20 to 11 down, and from 20 to 3 up through 23 and 0.
    const bool rightHalf = to >= 9 && to <= 19;
    clockwise_ = from == SGSceneLogic::kLuckyA ? rightHalf : !rightHalf;
}

void SGScene::travelStep(float dt) {
    if (!travelActive_) return;
    travelTimer_ += dt;
    if (static_cast<double>(travelTimer_) < 0.1) return;
    travelTimer_ = 0;
    // Puts out the lamp just left. A lamp already won may be hidden by this too, but its endless
    // blink shows it again.
    light(wrap(clockwise_ ? travelPos_ - 1 : travelPos_ + 1))->setVisible(false);
    light(travelPos_)->setVisible(true);
    if (travelPos_ == travelTarget_) {
        travelActive_ = false;
        travelPos_ = 0;
        travelTarget_ = 0;
        busy_ = false;
    }
    // This also runs on arrival; the position it leaves is overwritten by ditLights before the
    // next trip.
    travelPos_ = wrap(travelPos_ + (clockwise_ ? 1 : -1));
}

// Takes one lamp of the queue through phases 0 to 4: blink the lucky lamp, send the light, let the
// lamp join the blinking ones, play its fruit sound, remove it. Phases 0 to 2 wait for busy_,
// which the blink and the travelling light clear; phases 3 and 4 wait on luckTimer_. The lamp
// stays at the front until phase 4, so "next" is the same one throughout.
void SGScene::luckStep() {
    const int next = queue_.front();
    if (luckPhase_ == 0 && !busy_) {
        luckPhase_ = 1;
        busy_ = true;
        ditPreDeng(luckLamp_);
    } else if (luckPhase_ == 1 && !busy_) {
        luckPhase_ = 2;
        busy_ = true;
        light(luckLamp_)->stopAllActions();
        stopLoopSound();
        ditLights(luckLamp_, next);
    } else if (luckPhase_ == 2 && !busy_) {
        luckTimer_ = 0;
        luckPhase_ = 3;
        lit_.push_back(next);
        shanshuo1(lit_);
        StaticFunc::playSound("ft_da_qiang");
    } else if (luckPhase_ == 3 && luckTimer_ > 0.2f) {
        luckPhase_ = 4;
        luckTimer_ = 0;
        const int fruit = SGSceneLogic::kFruit[static_cast<std::size_t>(next)];
        StaticFunc::playSound(shop::named("fruit_%d", fruit));
    } else if (luckPhase_ == 4 && luckTimer_ > 0.2f) {
        luckPhase_ = 0;
        busy_ = false;
        queue_.pop_front();
        // The next lamp starts over from phase 0, again from the lucky lamp.
        if (!queue_.empty()) return;
        luckActive_ = false;
        if (playWin_ == 0) {
            StaticFunc::playSound("sorry");
            settle();
            changeStatus(2, true);
            scheduleAutoBet(1.5f);
        } else {
            // Kind 1 has no sound of its own.
            if (const char* sound = SGSceneLogic::luckSound(luckKind_); *sound)
                StaticFunc::playSound(sound);
            scheduleOnce([this](float) { winStep(); }, 0.5f, "result");
            scheduleAutoBet(2.0f);
        }
    }
}

// --- background reel ---

void SGScene::reelStep(float dt) {
    reelTimer_ += dt;
    if (reelTimer_ <= 65.0f) return;
    reelTimer_ = 0;
    changeLayerBG();
}

void SGScene::changeLayerBG() {
    engine::Node* strip = reelStrip();
    if (!strip) return;
    // The index moves on only when the scroll has ended. Three moves of 190 make the 570 that the
    // reset takes back, so the strip does not drift.
    strip->runAction(engine::sequence({engine::moveBy(0.5f, {0, 190}), engine::call([this] {
                                           reelIndex_ = reelIndex_ % 3 + 1;
                                           if (reelIndex_ == 1) reel_->setContentOffset({0, -570});
                                       })}));
}

// --- big/small gamble ---

void SGScene::selectSmall() {
    StaticFunc::buttonSound();
    stopLoopSound();
    loopSound_ = StaticFunc::playSound("ft_warning_1", true);
    // Must be set before randDX, which picks the range of the number by it.
    choice_ = Choice::Small;
    randDX();
}

void SGScene::selectBig() {
    StaticFunc::buttonSound();
    stopLoopSound();
    loopSound_ = StaticFunc::playSound("ft_warning_1", true);
    choice_ = Choice::Big;
    randDX();
}

void SGScene::randDX() {
    if (auto_) return;
    stopBackgroundSound();
    changeStatus(1, false);
    auto& logic = SGSceneLogic::GetInstance();
    // The dial's number is drawn now, without looking at the side: big (8 to 13) and small (1 to
    // 6) each come with the streak's odds p, 7 with what is left, so either side wins with p and
    // one draw never pays both sides.
    const float p = 1.0f / std::trunc(std::exp2(static_cast<float>(streak_ + 1)));
    const float side = logic.random();
    const double u = logic.random();
    if (side < p)
        dxTarget_ = static_cast<int>(u * 5.99 + 8.0);
    else if (side < 2 * p)
        dxTarget_ = static_cast<int>(u * 5.99 + 1.0);
    else
        dxTarget_ = 7;
    dxActive_ = true;
    gambleDrawn_ = true;
    journalTable(CoinCause::Gamble);
}

void SGScene::refreshDXScore() {
    dxDisplay_ = dxDisplay_ % 13 + 1;
    dxLabel_->setString(std::to_string(dxDisplay_));
}

void SGScene::gambleStep(float dt) {
    if (!dxActive_) return;
    const float t = dxTimer_;
    if (t < 1.5f) refreshDXScore();
    // Stops the spin four numbers early, as phases 1 to 4 each add one more: for target 2 it stops
    // at 11, then shows 12, 13, 1 and 2. The timer jumps to 2.0, which also ends the spin above.
    if (t > 1.0f && dxPhase_ == 0 && dialAhead(dxDisplay_, 4) == dxTarget_) {
        dxPhase_ = 1;
        dxTimer_ = 2.0f;
    } else if (t >= 1.5f && dxPhase_ == 0) {
        // Frames too slow for the number to pass four before the target while it spins: it
        // stops there now, and the four slow steps still end on the target.
        dxDisplay_ = dialAhead(dxTarget_, 9);
        // Nine steps ahead on a dial of 13 are four steps back: for target 2 that is 11.
        dxLabel_->setString(std::to_string(dxDisplay_));
        dxPhase_ = 1;
        dxTimer_ = 2.0f;
    } else if (t > 2.1f && dxPhase_ == 1) {
        dxPhase_ = 2;
        // Setting the timer back to the threshold gives the slow steps pauses of at least 0.2, 0.3
        // and 0.4 seconds, however long a frame was.
        dxTimer_ = 2.1f;
        refreshDXScore();
    } else if (t > 2.3f && dxPhase_ == 2) {
        dxPhase_ = 3;
        dxTimer_ = 2.3f;
        refreshDXScore();
    } else if (t > 2.6f && dxPhase_ == 3) {
        dxPhase_ = 4;
        dxTimer_ = 2.6f;
        refreshDXScore();
    } else if (t > 3.0f && dxPhase_ == 4) {
        dxPhase_ = 5;
        dxTimer_ = 3.0f;
        refreshDXScore();
        stopLoopSound();
        StaticFunc::playSound("ft_da_qiang");
    } else if (t > 3.5f && dxPhase_ == 5 && dxDisplay_ == dxTarget_) {
        dxTimer_ += dt;
        calDXResult();
        return;
    }
    dxTimer_ += dt;
}

bool SGScene::gambleWon() const {
    // Judged by the drawn number, not the displayed one, so the answer is the same while the dial
    // still turns.
    return (choice_ == Choice::Big && dxTarget_ > 7) || (choice_ == Choice::Small && dxTarget_ < 7);
}

void SGScene::calDXResult() {
    dxActive_ = false;
    // Timer and phase go back to 0 here because randDX does not reset them for the next gamble.
    dxTimer_ = 0;
    dxPhase_ = 0;
    scheduleOnce([this](float) { gambleResult(); }, 0.5f, "dxResult");
}

void SGScene::settleGamble() {
    if (dxActive_) {
        dxActive_ = false;
        dxTimer_ = 0;
        dxPhase_ = 0;
        dxDisplay_ = dxTarget_;
        dxLabel_->setString(std::to_string(dxDisplay_));
    } else if (isScheduled("dxResult")) {
        // The dial has stopped but its result is still waiting out the half second; without this
        // it would be applied a second time.
        unschedule("dxResult");
    } else {
        return;
    }
    gambleResult();
}

void SGScene::gambleResult() {
    gambleDrawn_ = false;
    if (gambleWon()) {
        StaticFunc::playSound("win");
        stopBackgroundSound();
        bgSound_ = StaticFunc::playSound(shop::named("sgj_bj%d", backgroundNumber()));
        changeStatus(1, true);
        refreshMyWinScore(winScore_);
        playWin_ = winScore_;
        streak_ += 1;
    } else {
        StaticFunc::stopEffect();
        loopSound_ = 0;
        bgSound_ = 0;
        StaticFunc::playSound("sorry");
        changeStatus(1, false);
        refreshMyWinScore(-winScore_);
        playWin_ = 0;
        streak_ = 0;
    }
    saveTable();
}

}  // namespace reef
