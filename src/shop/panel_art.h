#pragma once
// Pieces the shop's panels share: pictures, buttons, picture-digit texts, notices, effects and
// the common frame (dark veil, background, frame with close button and title).

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item.h"
#include "engine/ui/sprite.h"

namespace reef::shop {

inline constexpr engine::Color3B kTextColor{100, 200, 100};

// A sprite from the named sheet frame, or from the file of that name when no frame has it.
engine::Ptr<engine::Sprite> picture(std::string_view name);
// A button with the two pictures; the handler runs when it is tapped.
engine::Ptr<engine::MenuItem> button(std::string_view normal, std::string_view pressed,
                                     std::function<void()> onTap);
// A button with its pictures; an empty disabled name means none.
engine::Ptr<engine::MenuItem> button(std::string_view normal, std::string_view pressed,
                                     std::string_view disabled,
                                     engine::MenuItem::Handler onActivate);
// A menu with its origin at (0, 0), so its items show where they are placed.
engine::Ptr<engine::Menu> menuOf(std::vector<engine::Ptr<engine::MenuItem>> items);
engine::Ptr<engine::Menu> menuOf(engine::Ptr<engine::MenuItem> item);
// Picture digits from "img/atlas_*.png" (glyphs from '0').
engine::Ptr<engine::DigitLabel> digits(std::string_view text, std::string_view font, int glyphWidth,
                                       int glyphHeight);
// A text label of the system font on `on` (draw order 3): its colour, anchor and place, wrapped
// at `width` when that is above 0.
engine::Node& caption(engine::Node& on, std::string_view words, float size, engine::Color3B colour,
                      engine::Vec2 at, engine::Vec2 anchor = {0, 0.5f}, float width = 0);
// The sentence of a key of the text table.
std::string text(std::string_view key);
// The text with its first "%d" replaced by n (a data text is never used as a format).
std::string withNumber(std::string_view textWithPlaceholder, int n);
// "fmt" with its "%d" replaced by n: picture and key names.
std::string named(std::string_view fmt, int n);
// A notice popup of a kind (1: one that closes) with the text on `parent`, draw order 1000.
engine::Node* notice(engine::Node& parent, std::string_view message, int kind = 1);
// A one-shot particle effect on `parent` that removes itself when it has run out.
engine::Node* effect(engine::Node& parent, std::string_view plist, engine::Vec2 at, int z = 1000,
                     float scale = 1.0f);
// The centre of the visible area.
engine::Vec2 visibleCentre();

// The pieces of the frame the panels share, for a panel that puts them together in its own order;
// none is added to anything yet.
// The background "common_bottom.png" just below the screen centre, added to `panel`: it stands
// on a node of its own that scales it down to fit a window too short for the whole panel (its
// title and what stands above the frame included) and refits it when the window changes shape,
// so the background's own scale is left to its pop-in.
engine::Ptr<engine::Sprite> frameBackground(engine::Node& panel);
// Where a screen point lands relative to the panel at full size: a panel drawn smaller to fit
// the window hit-tests its parts as if it were not.
engine::Vec2 atFullSize(const engine::Node& background, engine::Vec2 world);
// The frame "common_kuang.png" standing on the bottom edge of `background`.
engine::Ptr<engine::Sprite> frameBorder(const engine::Node& background);
// The close button at its place on the frame, in a menu of its own.
engine::Ptr<engine::Menu> closeMenu(std::function<void()> onClose);
// The title picture at its place on the frame.
engine::Ptr<engine::Sprite> frameTitle(std::string_view title);
// The sparkle over the title's place, which removes itself when it has run out.
engine::Ptr<engine::Node> titleShine();

// The frame the panels share, built on `panel`: a dark veil over the whole screen, the
// background just below the screen centre, and on it the frame holding the close button and the
// title picture.
struct PanelFrame {
    engine::Node* background = nullptr;
    engine::Node* frame = nullptr;
};
PanelFrame buildFrame(engine::Node& panel, std::string_view title, std::function<void()> onClose);
// The background's pop-in, relative to the scale it has: from 0.1 to 1.05 of it in 0.2 s, then to
// it in 0.1 s.
void popIn(engine::Node& node);
// "common_meinv.png" at the background's left and the box "common_tm_kuang.png" at `boxAt`.
engine::Node* addBox(engine::Node& background, engine::Vec2 boxAt);
// A touch listener on `panel` that claims every touch, so nothing below is touched.
void claimTouches(engine::Node& panel, std::function<void(engine::Vec2)> began = nullptr,
                  std::function<void(engine::Vec2)> ended = nullptr);

}  // namespace reef::shop
