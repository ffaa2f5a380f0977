#pragma once
// Single frames of the fishing art, for the steps that show a fish or a boss inside another
// picture (panels, banners).

#include "kit/draw.h"

namespace assetgen::art {

// Frame `frame` of the swimming animation of fish type 0..24.
Image fish_frame(int type, int frame);

}  // namespace assetgen::art
