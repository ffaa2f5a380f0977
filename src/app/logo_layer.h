#pragma once
// The splash: a white screen with the logo. Built once per start, it climbs the first-run ladder,
// asks the server for the capture table, makes the host's start-up call, then preloads what the
// title and the hall need, one step per 0.01 s tick, and hands over to the title.

#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace reef {

class LogoLayer : public engine::Node {
  public:
    static constexpr int kLastStep = 15;  // steps 0 to 15; the tick after the last shows the title
    static constexpr float kTickInterval = 0.01f;

    // A new scene holding one splash.
    static engine::Ptr<engine::Scene> scene();
    static engine::Ptr<LogoLayer> create();

    LogoLayer() = default;

    // One tick: the step of the current count, then the count moves on.
    void updataDisplay(float dt);
    // The splash's pictures start decoding on the workers. Called as early as the program can,
    // and again by the splash once its ladder has decided the unlocked rooms.
    static void prefetchPictures();
    // The music of the hall and the splash sound list.
    static void load_sound_re();
    // Hall, coin and diamond animations, and the boss animations of the unlocked rooms.
    static void load_Animate_re();

    // The step the next tick performs.
    int stepCounter() const { return counter_; }

  private:
    void init();
    void runStep(int step);
    void finish();

    int counter_ = 0;
};

}  // namespace reef
