#pragma once
// A gamepad's way through menus and panels: the d-pad (or the stick) moves a focus from button to
// button of the running scene, and the gamepad's A presses the focused one where a finger would.
// The buttons are found on screen, not listed by hand: every enabled MenuItem of an enabled,
// running menu, and every node marked focusable (a tap target outside a menu), as far as it shows
// (hidden subtrees and what a scroll view or clipping node cuts away are left out). A touch can
// only reach what lies above the topmost modal panel, so the focus stays there too. A move goes to
// the nearest target in the pressed direction, from the rectangles as they are on screen now;
// with none that way, a list that asks for it (ScrollView::setFocusScrolling) scrolls a step.
//
// A scene that aims (a fishing room, see Scene::setAims) keeps the stick and d-pad for aiming
// until a modal panel opens over it. The focus shows once the gamepad walks and hides when the
// mouse or a finger is used.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/node.h"

namespace engine {

class Renderer;

class FocusWalk {
  public:
    enum class Direction { Left, Right, Up, Down };

    struct Target {
        Node* node;  // the MenuItem or focusable node
        Rect area;   // on screen, after clipping
    };

    static FocusWalk& get();

    // Whether the gamepad walks the focus now (rather than aiming).
    bool active() const;
    // The first move after the focus was hidden only shows it; later ones go to the nearest target
    // in `direction` and stay put when there is none.
    void move(Direction direction);
    // The point the gamepad's A touches: the middle of the focused target (the focus shows); none
    // when the screen has nothing to focus.
    std::optional<Vec2> pressPoint();
    // The mouse or a finger was used.
    void hide() { shown_ = false; }
    bool shown() const { return shown_; }
    // The focused target, kept up to date with the screen; none while hidden.
    std::optional<Target> focused();
    // Draws the focus over the frame: a glowing outline around the focused target.
    void draw(Renderer& renderer);
    // Forgets the focus (a new run or test).
    void reset();

    // What can take the focus on the running scene now, parents before their children.
    static std::vector<Target> targets();

    // A panel's close button is a MenuItem of this name: the back key (a gamepad's B) presses
    // the one of the topmost open panel.
    static constexpr std::string_view kCloseButton = "close";
    // Presses the close button of the topmost modal panel a touch can reach; false when no panel
    // is open or it has none.
    static bool closeTopPanel();

    // The outline, in design units: its gap outside the target, its bright rim, the glow beyond
    // it and the soft shine inside it.
    static constexpr float kOutlineGap = 3, kRimWidth = 4, kGlowWidth = 14, kShineWidth = 8;

    // A focusable node that takes some directions itself (a slider its left and right): true
    // when it used the step, which then does not move the focus.
    class Adjustable {
      public:
        virtual bool focusStep(Direction direction) = 0;

      protected:
        ~Adjustable() = default;
    };

  private:
    FocusWalk() = default;
    // Keeps the focus on a live target: the one held, or the one nearest to where it was.
    std::optional<Target> settle();

    // Frames a lost focus is chosen again, nearest to where it was: a panel's pop-in.
    static constexpr std::uint64_t kSettleFrames = 30;

    const Node* node_ = nullptr;     // the focused node, only compared: it may be gone
    Vec2 lastAt_;                    // the middle of the focus when last seen
    Vec2 lostAt_;                    // where it was when it was last lost
    std::uint64_t settleUntil_ = 0;  // frame count up to which it is chosen again
    bool shown_ = false;
};

}  // namespace engine
