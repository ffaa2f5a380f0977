#pragma once
// The loading screen from the fishing scene back to the hall: the hall's music, sheet and
// animations are loaded again.

#include "app/loading_screen.h"
#include "engine/core/scene.h"

namespace reef {

class LoadRes1 : public LoadingScreen {
  public:
    static engine::Ptr<engine::Scene> scene();
    static engine::Ptr<LoadRes1> create();

    LoadRes1() = default;

  protected:
    void runStep(int c) override;
    std::vector<std::string> stepTextures() const override;
    bool leave() override;
};

}  // namespace reef
