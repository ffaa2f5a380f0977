#pragma once
// The game's server requests, fire-and-forget on the engine's HTTP client. Answers arrive on the
// game thread; a missing or failed answer changes nothing.

#include "core/online_services.h"

namespace reef {

class GameServer : public OnlineServices {
  public:
    void load_gailv1() override;
    void getBossPara() override;
    void getTime() override;
    void checkGG() override;
    void baidu_update() override;
    void startLoginWithType(int code) override;

    // Installs a GameServer into StaticFunc.
    static void install();
};

}  // namespace reef
