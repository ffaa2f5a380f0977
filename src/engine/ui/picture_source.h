#pragma once
// Where a named picture comes from: a sprite frame of that name when one is cached, else the
// picture file of that name (whole texture). nullptr and a log line when neither exists.

#include <string_view>

#include "engine/res/sprite_frame.h"

namespace engine {

Ptr<SpriteFrame> pictureByName(std::string_view name);

// Texture coordinate of a picture pixel (x right, y down from the frame's top-left), honouring a
// frame stored turned in its texture.
Vec2 frameUv(const SpriteFrame& frame, Vec2 picturePixel);

}  // namespace engine
