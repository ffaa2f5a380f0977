#pragma once
// Makes the fishing scene reachable through the scene flow (Screen::HelloWorld).

namespace reef {

void registerFishingScreens();

}  // namespace reef
