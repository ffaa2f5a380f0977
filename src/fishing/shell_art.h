#pragma once
// Picture helpers shared by the fishing scene's shell, skills and missions: a name is a sprite
// frame when the frame cache holds it, else a package file.

#include <string>
#include <string_view>

#include "engine/core/actions.h"
#include "engine/ui/menu_item.h"
#include "engine/ui/sprite.h"

namespace reef {

engine::Ptr<engine::Sprite> shellPicture(std::string_view name);
// A button from two pictures found the same way.
engine::Ptr<engine::MenuItem> shellButton(std::string_view normal, std::string_view pressed,
                                          engine::MenuItem::Handler onActivate);
// The animation as a running action, or a plain delay when the cache lacks it.
engine::Ptr<engine::Action> shellAnimation(std::string_view name, float fallback = 0.5f);
// A signed decimal payload; anything else counts as 0.
int payloadNumber(const std::string& payload);

}  // namespace reef
