#pragma once
// What a fish group needs from the spawner that owns it: a way to put one fish on a track.

namespace reef {

class FishGroupSpawner {
  public:
    // Sends a fish of fishType along the small track trackId, every point shifted by the offset.
    virtual void GroupAddTrackFish(int fishType, bool forward, int trackId, float offsetX,
                                   float offsetY) = 0;

  protected:
    ~FishGroupSpawner() = default;
};

}  // namespace reef
