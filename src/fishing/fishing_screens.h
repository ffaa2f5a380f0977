#pragma once
// Makes the fishing scene (Screen::HelloWorld) and the fish guide (Panel::FishGuide) reachable
// through the scene flow.

namespace reef {

void registerFishingScreens();

}  // namespace reef
