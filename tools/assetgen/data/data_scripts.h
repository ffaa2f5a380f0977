#pragma once
// The tide formations of the track archive: 285 scripts, each a short list of timed releases of
// one fish on a formation track, shifted by an offset so that the fish together draw a shape.

#include <string>
#include <vector>

namespace assetgen::data {

enum class Formation { Line, Column, Ring, Arrow, Spiral, Grid, DoubleRing, Parade, Snake };

struct ScriptFrame {
    int flag = 1;
    int fish_type = 0;
    int frame = 1;  // tick of release, from 1
    int track_id = 0;
    int x = 0, y = 0;  // offset added to every track point
};

struct Script {
    int id = 0;
    int klass = 1;  // 1 and 2 enter the game's two random lists
    Formation formation = Formation::Line;
    std::vector<ScriptFrame> frames;
};

inline constexpr size_t kMaxScriptFrames = 32;

// One script per id of the game's script row (track/id_rows.h), in row order. Built once, then
// shared.
const std::vector<Script>& scripts();

// "1" header per script, "(flag,fish type,frame,track id,x,y)" frame lines, "?" at the end; CR LF.
std::string script_file_text(const std::vector<Script>& scripts);

}  // namespace assetgen::data
