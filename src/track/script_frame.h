#pragma once
// Data of the fish scripts: timed frames that each release one fish on a small track.

namespace reef {

struct ScriptFrame {
    bool flag = false;  // read from the file; nothing uses it
    int frame = 0;      // tick (from 1) at which the fish is released
    int trackId = 0;    // small track walked forward
    int fishType = 0;   // may be redrawn at load
    int offsetX = 0;    // added to every track point of the fish
    int offsetY = 0;
};

// One entry of the class lists of scripts.
struct RandScriptInfo {
    int scriptId = 0;
    int fishType = 0;  // type of the script's last frame line as written
};

}  // namespace reef
