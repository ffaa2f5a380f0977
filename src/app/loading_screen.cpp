/*
 * Shows a loading picture with a progress bar and drives a derived screen's work from a timer.
 * init builds the nodes and arms a one-shot delay; delRes then releases resources, starts the
 * prefetching and sets up the repeating loadRes tick, which calls runStep for each count and
 * finally leave. init has to run before any tick, because loadRes uses bar_ and glint_ without
 * checking them.
 */
#include "app/loading_screen.h"

#include <chrono>
#include <cstdint>

#include "core/static_func.h"
#include "engine/core/director.h"
#include "engine/io/log.h"
#include "engine/res/texture_cache.h"

namespace reef {

void LoadingScreen::init() {
    const engine::Size v = engine::Director::get().visibleSize();
    fillVisibleArea();
    counter_ = 0;

    auto bg = engine::Sprite::create("begin/LOADING.zeq");
    bg->setPosition(v.width / 2, v.height / 2);
    bg->setHeightShare(0.5f);
    addChild(bg, 0, kBackgroundTag);

    auto bar = engine::ProgressTimer::create(engine::Sprite::create("begin/begin_logo.zeq"));
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint({0.5f, 0});
    bar->setBarChangeRate({0, 1});
    bar->setPercentage(0);
    bar->setPosition(512, 464);
    bg->addChild(bar);
    bar_ = bar.get();

    auto glint = engine::Sprite::createWithFrame("loading_guang.png");
    glint->setPosition(285, 0);
    bar->addChild(glint);
    glint_ = glint.get();

    scheduleOnce([this](float dt) { delRes(dt); }, kStartDelay, "delRes");
}

void LoadingScreen::delRes(float) {
    StaticFunc::removeSouce(1);
    // After the release, so that a texture released here is decoded again ahead of its step.
    engine::TextureCache::get().prefetch(stepTextures());
    prefetchData();
    schedule([this](float dt) { loadRes(dt); }, kStepInterval, engine::kRepeatForever, 0,
             "loadRes");
}

void LoadingScreen::loadRes(float) {
    // Tested before the counter moves, so count 101 still runs as a step and the tick after it
    // leaves. The schedule is cancelled first, so leave is called once.
    if (counter_ >= kLastStep) {
        unscheduleAllCallbacks();
        stopAllActions();
        if (leave()) removeAllChildren();
        return;
    }
    const int c = ++counter_;
    const auto fc = static_cast<float>(c);
    bar_->setPercentage(fc);
    // At step 50 the glint sits at height 100 with scale 0.75 and opacity 155. At step 101 the
    // opacity is 53, so the cast never gets a negative number.
    glint_->setPosition(285, 2 * fc);
    glint_->setScale(1 - fc / 200);
    glint_->setOpacity(static_cast<std::uint8_t>(255 - 2 * c));
    const auto start = std::chrono::steady_clock::now();
    runStep(c);
    // A step longer than its slot stalls the bar: worth a line when tuning the loading.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms > kStepInterval * 1000) {
        engine::log("loading step %d took %.0f ms (slot %.0f ms)", c, ms, kStepInterval * 1000);
    }
}

}  // namespace reef
