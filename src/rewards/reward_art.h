#pragma once
// The reward panels build from the shop's panel pieces (pictures, buttons, menus, texts of the
// text table, notices, the common frame), here under the names the panels use; the payout
// flourish is their own.

#include "engine/core/node.h"
#include "shop/panel_art.h"

namespace reef::rewards {

// Draw order of popups and effects over a panel.
inline constexpr int kPopupZ = 1000;

using shop::button;
using shop::menuOf;
using shop::named;
using shop::notice;
using shop::picture;
using shop::text;
using shop::withNumber;

// The coin burst of a payout at the centre of the screen, on `parent` at draw order 1000.
void payoutBurst(engine::Node& parent);

}  // namespace reef::rewards
