#pragma once
// A volume slider of the settings panel: a rail, its lit part, a knob and the figure 0 to 100.
// Pressing on the rail or the knob sets the level under the finger; dragging follows it, and a
// finger past either end holds the level at that end. `onChange` hears every new level,
// `onRelease` the level when the finger lifts. A gamepad's focus rings the knob: left and right
// step the level by a tenth, told as a press and release are.

#include <functional>

#include "engine/core/node.h"
#include "engine/core/touch.h"
#include "engine/ui/focus_walk.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_timer.h"
#include "engine/ui/sprite.h"

namespace reef {

class VolumeSlider : public engine::Node, public engine::FocusWalk::Adjustable {
  public:
    static constexpr float kRailWidth = 300, kRailHeight = 22;
    static constexpr float kReach = 24;  // how far beside the rail a press still takes it
    static constexpr int kFocusStep = 10;  // a gamepad's left or right

    static engine::Ptr<VolumeSlider> create(int level, std::function<void(int)> onChange,
                                            std::function<void(int)> onRelease);

    int level() const { return level_; }
    // Moves the knob without telling anyone.
    void setLevel(int level);
    // The level a point of the scene stands for: along the rail, held to 0..100.
    int levelAt(engine::Vec2 world) const;

    bool touchBegan(const engine::Touch& touch);
    void touchMoved(const engine::Touch& touch);
    void touchEnded(const engine::Touch& touch);
    bool focusStep(engine::FocusWalk::Direction direction) override;

    VolumeSlider() = default;

  private:
    void setup(int level);
    void slideTo(int level);

    int level_ = 0;
    bool dragging_ = false;
    std::function<void(int)> onChange_, onRelease_;
    engine::Ptr<engine::ProgressTimer> lit_;
    engine::Ptr<engine::Sprite> knob_;
    engine::Ptr<engine::Label> figure_;
};

}  // namespace reef
