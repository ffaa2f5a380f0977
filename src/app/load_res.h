#pragma once
// The loading screen before the fishing scene: sounds, music, the scene's sheets, animations,
// textures and the movement data.

#include "app/loading_screen.h"
#include "engine/core/scene.h"

namespace reef {

class LoadRes : public LoadingScreen {
  public:
    static engine::Ptr<engine::Scene> scene();
    static engine::Ptr<LoadRes> create();

    LoadRes() = default;

  protected:
    void runStep(int c) override;
    std::vector<std::string> stepTextures() const override;
    void prefetchData() override;
    bool leave() override;
};

}  // namespace reef
