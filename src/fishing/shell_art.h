#pragma once
// Helpers shared by the fishing scene's shell, skills and missions (their pictures and buttons
// come from shop/panel_art.h).

#include <string>
#include <string_view>

#include "engine/core/actions.h"

namespace reef {

// The animation as a running action, or a plain delay when the cache lacks it.
engine::Ptr<engine::Action> shellAnimation(std::string_view name, float fallback = 0.5f);
// A signed decimal payload; anything else counts as 0.
int payloadNumber(const std::string& payload);

}  // namespace reef
