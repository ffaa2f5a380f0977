/*
 * Builds a digit strip behind a clipping window and moves it frame by frame. start picks a speed
 * and resets the counters, then update runs the strip freely, places it three digits short of
 * digit_, slows it and finally snaps it into place. Speeds are in units per frame, while elapsed_
 * and duration_ are in seconds. setDisplayNum skips the spin and uses actions instead.
 */
#include "rewards/slots_item.h"

#include <string>

#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/ui/clipping_node.h"
#include "rewards/random_fraction.h"
#include "rewards/reward_art.h"

namespace reef {

namespace {

engine::Ptr<engine::DigitLabel> digitAt(int digit, float y) {
    auto label =
        engine::DigitLabel::create(std::to_string(digit), "img/atlas_number_vip.png", 50, 62);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(0, y);
    return label;
}

}  // namespace

engine::Ptr<SlotsItem> SlotsItem::create(float duration, int digit) {
    auto reel = engine::make<SlotsItem>();
    reel->init(duration, digit);
    return reel;
}

void SlotsItem::init(float duration, int digit) {
    duration_ = duration;
    digit_ = digit;

    auto window = rewards::picture("slots_bg.png");
    window->setOpacity(10);
    addChild(window);

    // The clip's stencil is a second sprite of the window picture, so digits show only where that
    // picture lies.
    auto clip = engine::ClippingNode::create(rewards::picture("slots_bg.png"));
    clip->setAlphaThreshold(0);
    addChild(clip, 1);
    strip_ = engine::Node::create();
    clip->addChild(strip_);
    for (int i = 0; i < 10; ++i) {
        labels_[static_cast<std::size_t>(i)] = digitAt(i, kStep * static_cast<float>(i));
        strip_->addChild(labels_[static_cast<std::size_t>(i)]);
    }
    // The wrap-around neighbours, so the window never shows a gap.
    strip_->addChild(digitAt(9, -kStep));
    // This extra 0 and the extra 9 below are not in labels_, so digitLabel never returns them.
    strip_->addChild(digitAt(0, kLoop));
    strip_->setPosition(0, -kStep * static_cast<float>(digit_));
}

float SlotsItem::stripY() const { return strip_->positionY(); }

void SlotsItem::start() {
    // update leaves this flag set when a spin ends, so it has to be cleared for the next one.
    decelerating_ = false;
    speed_ = randomFraction() * 5 + 15;
    // Over the last 60 frames the strip covers 210 units (three digits) by v t - a t^2 / 2.
    slowing_ = 2 * (60 * speed_ - 210) / 3600;
    elapsed_ = 0;
    offset_ = 0;
    strip_->setPosition(0, 0);
    spinning_ = true;
    scheduleUpdate();
}

void SlotsItem::update(float dt) {
    if (!spinning_) return;
    // Once slowing down, a short frame after a long one must not set the reel racing again.
    if (!decelerating_ && elapsed_ <= duration_ - static_cast<float>(kFramesToStop) * dt) {
        offset_ -= speed_;
        // The strip looks the same 700 units further on, so the jump is not seen: -712 becomes
        // -12.
        if (offset_ < -kLoop) offset_ += kLoop;
        strip_->setPositionY(offset_);
    } else if (!decelerating_) {
        decelerating_ = true;
        strip_->stopAllActions();
        // Three digits before the target: the slowing-down covers those three.
        offset_ = static_cast<float>((-7 - digit_) % 10) * kStep;
        // For digit 5, (-7 - 5) % 10 is -2, since % keeps the sign. The strip starts at -140, and
        // 210 more units take it to -350, where 5 shows.
        strip_->setPositionY(offset_);
    } else {
        offset_ -= speed_;
        // The speed passes through zero before the 60 frames are over: from 15 it loses about 0.38
        // a frame, so the strip overshoots after some 39 frames and runs back.
        speed_ -= slowing_;
        if (offset_ < -kLoop) offset_ += kLoop;
        strip_->setPositionY(offset_);
    }
    if (elapsed_ > duration_) {
        StaticFunc::playSound("music/laba_money.");
        elapsed_ = 0;
        // Adding up whole frames only approximates the 210 units, and frame times vary, so the
        // exact place is set here.
        strip_->setPositionY(-kStep * static_cast<float>(digit_));
        spinning_ = false;
        unscheduleUpdate();
        return;
    }
    elapsed_ += dt;
}

void SlotsItem::setDisplayNum(int digit) {
    digit_ = digit;
    StaticFunc::playSound("music/laba_money.");
    strip_->runAction(engine::moveTo(0.01f, {0, -kStep * static_cast<float>(digit)}));
    engine::DigitLabel* label = digitLabel(digit);
    // A wobble cut short could leave the label shifted, scaled or half faded, so its state is
    // reset before the new one.
    label->stopAllActions();
    label->setPosition(0, kStep * static_cast<float>(digit));
    label->setScale(1);
    label->setOpacity(0);
    label->runAction(engine::sequence({
        engine::spawn({engine::fadeIn(0.2f), engine::scaleTo(0.2f, 0.9f)}),
        engine::spawn({
            engine::sequence({
                engine::moveBy(0.05f, {0, 5}),
                engine::moveBy(0.05f, {0, -10}),
                engine::moveBy(0.05f, {0, 5}),
            }),
            engine::scaleTo(0.2f, 1.0f),
        }),
    }));
}

}  // namespace reef
