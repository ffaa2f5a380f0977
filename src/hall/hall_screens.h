#pragma once
// Makes the hall reachable through the scene flow.

namespace reef {

// Registers the hall screen (Screen::GameHallLayer) with the scene flow.
void registerHallScreens();

}  // namespace reef
