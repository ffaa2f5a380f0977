#pragma once
// What the two loading screens share: the picture with a progress bar that fills upward and a
// glint riding up its edge, and the schedule: after 0.1 s the hall's resources are released,
// then a step runs every 0.03 s; the steps are counted 1 to 101, and the tick after the last
// hands over to the next screen.

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/progress_timer.h"
#include "engine/ui/sprite.h"

namespace reef {

class LoadingScreen : public engine::Node {
  public:
    static constexpr float kStartDelay = 0.1f;
    static constexpr float kStepInterval = 0.03f;
    static constexpr int kLastStep = 101;
    static constexpr int kBackgroundTag = 1;

    // Steps done so far (0 until the first).
    int stepCounter() const { return counter_; }
    engine::ProgressTimer* bar() const { return bar_; }
    engine::Sprite* glint() const { return glint_; }

    // The one-shot start: releases the hall's set and starts the steps.
    void delRes(float dt);
    // One tick: the next step, or the hand-over after the last.
    void loadRes(float dt);

  protected:
    LoadingScreen() = default;
    // Builds the screen and starts the schedule; called by the screens' factories.
    void init();
    // The work of step c (1 to kLastStep).
    virtual void runStep(int c) = 0;
    // The textures the steps load, in step order: decoded ahead on worker threads so that a
    // step only picks its picture up.
    virtual std::vector<std::string> stepTextures() const = 0;
    // Other data the steps read, started on a worker thread with the textures.
    virtual void prefetchData() {}
    // Changes to the next screen; false when it could not be built.
    virtual bool leave() = 0;

  private:
    int counter_ = 0;
    engine::ProgressTimer* bar_ = nullptr;  // not owned: a child of the background
    engine::Sprite* glint_ = nullptr;       // not owned: a child of the bar
};

}  // namespace reef
