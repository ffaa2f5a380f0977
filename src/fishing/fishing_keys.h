#pragma once
// The fishing scene's keys and wheel: the wheel and + / - step the cannon level within the room
// and what is unlocked (no wrapping round, unlike the buttons), space fires toward the pointer
// while held, 1 to 4 press the four skill buttons, G opens the fish guide. Nothing happens while
// a panel covers the scene.

namespace reef {

class HelloWorld;

// True when the key belongs to the fishing scene (handled or refused for a panel).
bool fishingKeyPressed(HelloWorld& scene, int code);
bool fishingKeyReleased(HelloWorld& scene, int code);

}  // namespace reef
