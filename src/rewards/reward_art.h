#pragma once
// Small helpers the reward panels share: pictures from the sheets, buttons, texts of the text
// table and the payout flourish.

#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item.h"
#include "engine/ui/sprite.h"

namespace reef::rewards {

// Draw order of popups and effects over a panel.
inline constexpr int kPopupZ = 1000;

// A sprite from the named sheet frame, or from the file of that name when no frame has it.
engine::Ptr<engine::Sprite> picture(std::string_view name);
// A button with its pictures (frames or files); an empty disabled name means none.
engine::Ptr<engine::MenuItem> button(std::string_view normal, std::string_view pressed,
                                     std::string_view disabled,
                                     engine::MenuItem::Handler onActivate);
// A menu holding one item, with its origin at (0, 0) so the item's position is where it shows.
engine::Ptr<engine::Menu> menuOf(engine::Ptr<engine::MenuItem> item);
// The text of a key of the text table.
std::string text(std::string_view key);
// The text with its first "%d" replaced by the number (the text is never used as a format).
std::string withNumber(std::string_view textWithPlaceholder, int number);
// "fmt" with its "%d" replaced by n: picture and key names.
std::string named(std::string_view fmt, int n);
// Shows the notice popup of a kind with the text on `parent` at draw order 1000; null when the
// popup could not be built.
engine::Node* notice(engine::Node& parent, std::string_view message, int kind = 1);
// The coin burst of a payout at the centre of the screen, on `parent` at draw order 1000.
void payoutBurst(engine::Node& parent);

}  // namespace reef::rewards
