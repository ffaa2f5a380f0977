#pragma once
// A group plays one fish script: each tick it releases the script's fish that are due, through
// its spawner, until all of them are out.

#include <vector>

#include "track/fish_group_spawner.h"
#include "track/fish_script.h"

namespace reef {

class FishGroup {
  public:
    // The spawner owns the group and outlives it. second is kept as given (the spawner passes 0).
    FishGroup(FishGroupSpawner& spawner, int scriptId, int second, int startFrameIndex);

    // One tick: releases the fish due now. False once the group has finished (one tick after its
    // last fish left): the spawner then removes it.
    bool Update();

    int scriptId() const { return scriptId_; }
    int second() const { return second_; }
    int released() const { return released_; }
    int total() const { return total_; }
    bool finished() const { return finished_; }

  private:
    int scriptId_;
    int second_;
    FishGroupSpawner* spawner_;  // not owned
    FishScript script_;
    int released_ = 0;
    int total_ = 0;
    bool finished_ = false;
    std::vector<ScriptFrame> due_;  // reused every tick
};

}  // namespace reef
