#pragma once
// Small helpers the hall's screens share for pictures, buttons, texts and sounds.

#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item.h"
#include "engine/ui/sprite.h"

namespace reef::hall {

// A sprite from the named sheet frame, or from the file of that name when no frame has it.
engine::Ptr<engine::Sprite> picture(std::string_view name);
// A button with the two pictures (frames or files).
engine::Ptr<engine::MenuItem> button(std::string_view normal, std::string_view pressed,
                                     engine::MenuItem::Handler onActivate);
// A menu holding one item, with its origin at (0, 0) so the item's position is where it shows.
engine::Ptr<engine::Menu> menuOf(engine::Ptr<engine::MenuItem> item);
// The text of a key of the text table.
std::string text(std::string_view key);
// The text with its first "%d" replaced by the number (the text is never used as a format).
std::string withNumber(std::string_view textWithPlaceholder, int number);
// "fmt" with its "%d" replaced by n: picture and key names.
std::string named(std::string_view fmt, int n);
// Shows the notice popup of a kind on `parent` with draw order 1000.
engine::Node* notice(engine::Node& parent, std::string_view key, int kind = 1);

}  // namespace reef::hall
