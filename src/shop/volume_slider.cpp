#include "shop/volume_slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/sound_levels.h"
#include "engine/core/director.h"
#include "shop/panel_art.h"

namespace reef {

engine::Ptr<VolumeSlider> VolumeSlider::create(int level, std::function<void(int)> onChange,
                                               std::function<void(int)> onRelease) {
    // Either callback may be empty, since each is tested before its call. The starting level is
    // not reported to onChange.
    auto slider = engine::make<VolumeSlider>();
    slider->onChange_ = std::move(onChange);
    slider->onRelease_ = std::move(onRelease);
    slider->setup(level);
    return slider;
}

void VolumeSlider::setup(int level) {
    setContentSize({kRailWidth, kRailHeight});
    setAnchorPoint({0, 0.5f});
    auto rail = shop::picture("option_rail.png");
    rail->setAnchorPoint({0, 0});
    addChild(std::move(rail), 0);
    lit_ = engine::ProgressTimer::create(shop::picture("option_rail_full.png"));
    lit_->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint on the left edge and a change rate in x only make the bar fill from left to
    // right.
    lit_->setMidpoint({0, 0.5f});
    lit_->setBarChangeRate({1, 0});
    lit_->setAnchorPoint({0, 0});
    addChild(lit_, 1);
    knob_ = shop::picture("option_knob.png");
    addChild(knob_, 2);
    figure_ = engine::Label::create("", "Arail", 20);
    figure_->setColor({255, 255, 255});
    figure_->setAnchorPoint({0, 0.5f});
    figure_->setPosition(kRailWidth + 26, kRailHeight / 2);
    addChild(figure_, 2);
    // Has to follow the creation of lit_, knob_ and figure_, which setLevel uses without a check.
    setLevel(level);

    auto touches = engine::TouchListener::create();
    touches->swallow = true;
    touches->onBegan = [this](const engine::Touch& t) { return touchBegan(t); };
    touches->onMoved = [this](const engine::Touch& t) { touchMoved(t); };
    touches->onEnded = [this](const engine::Touch& t) { touchEnded(t); };
    // A cancelled touch counts as a release, so onRelease still hears the last level.
    touches->onCancelled = [this](const engine::Touch& t) { touchEnded(t); };
    engine::Director::get().touches().addListener(touches, this);
}

void VolumeSlider::setLevel(int level) {
    level_ = std::clamp(level, 0, SoundLevels::kMax);
    const float f = static_cast<float>(level_) / SoundLevels::kMax;
    lit_->setPercentage(100 * f);
    knob_->setPosition(kRailWidth * f, kRailHeight / 2);
    // A gamepad's focus rings the knob, so its A presses where the level already is.
    const engine::Size k = knob_->contentSize();
    setFocusable(true, {{knob_->positionX() - k.width / 2, knob_->positionY() - k.height / 2}, k});
    figure_->setString(std::to_string(level_));
}

int VolumeSlider::levelAt(engine::Vec2 world) const {
    const float x = convertToNodeSpace(world).x;
    // A point at x 100 gives 0.333 and so level 33; x -10 is held at 0.
    const float f = std::clamp(x / kRailWidth, 0.0f, 1.0f);
    return static_cast<int>(std::lround(f * SoundLevels::kMax));
}

bool VolumeSlider::touchBegan(const engine::Touch& touch) {
    if (!isVisible()) return false;
    const engine::Vec2 p = convertToNodeSpace(touch.location);
    // The accepted area runs from -24 to 324 across and from -24 to 46 upwards.
    if (p.x < -kReach || p.x > kRailWidth + kReach || p.y < -kReach || p.y > kRailHeight + kReach)
        return false;
    dragging_ = true;
    slideTo(levelAt(touch.location));
    return true;
}

void VolumeSlider::touchMoved(const engine::Touch& touch) {
    if (dragging_) slideTo(levelAt(touch.location));
}

void VolumeSlider::touchEnded(const engine::Touch&) {
    if (!dragging_) return;
    dragging_ = false;
    if (onRelease_) onRelease_(level_);
}

bool VolumeSlider::focusStep(engine::FocusWalk::Direction direction) {
    using D = engine::FocusWalk::Direction;
    if (direction != D::Left && direction != D::Right) return false;
    slideTo(std::clamp(level_ + (direction == D::Right ? kFocusStep : -kFocusStep), 0,
                       SoundLevels::kMax));
    if (onRelease_) onRelease_(level_);
    return true;
}

void VolumeSlider::slideTo(int level) {
    // One level covers 3 units of rail, so small moves often give the same level and must not
    // repeat the callback.
    if (level == level_) return;
    setLevel(level);
    if (onChange_) onChange_(level_);
}

}  // namespace reef
