#pragma once
// Looks at what a scene shows the way a player does and names layout faults: walks the visible
// node tree in draw order and reports
//   - a text or button that lies partly outside the visible area,
//   - a text that runs outside the panel (picture) that holds it,
//   - two texts that overlap,
//   - a text covered by an opaque picture drawn above it,
//   - a button whose face is covered by a picture (another button's too) drawn above it,
//   - a button whose touch area overlaps another button's.
// A node that takes taps on areas of its own, or lays a picture over a button on purpose, says so
// through LayoutHints.
// Only what a player can see counts: hidden or fully transparent subtrees, nodes scaled to
// nothing, and whatever a scroll view or clipping node cuts away are left out, and everything
// drawn before the last full-screen veil, full-screen picture or modal layer (one that swallows
// every touch) is background: a panel hides the screen behind it on purpose.

#include <string>
#include <vector>

#include "engine/core/node.h"

namespace engine {

// What a node that lays itself out by hand tells the inspector, where it makes the layout.
class LayoutHints {
  public:
    // A picture (or subtree) drawn over a button on purpose, such as a paging arrow half under
    // the page it turns: that picture over that button is no finding.
    struct Overlay {
        const Node* over;
        const Node* button;
    };

    // Areas in the node's own space that take taps without a menu button (a carousel's cards):
    // checked as buttons are.
    virtual std::vector<Rect> tapAreas() const { return {}; }
    virtual std::vector<Overlay> overlays() const { return {}; }

  protected:
    ~LayoutHints() = default;
};

class LayoutInspector {
  public:
    // Slack in design units: edges may touch or overlap by this much without a finding (anti-
    // aliased edges and rounding).
    static constexpr float kSlack = 1.5f;

    // One line per fault, naming the fault and the nodes ("text 'Needs 20000 coins' ..."), for the
    // tree below `root` on a visible area of `visible` (origin at 0, 0).
    static std::vector<std::string> inspect(Node& root, Size visible);

    // How a node is named in a finding: its class, tag or name, and its text for labels, with the
    // chain of parents up to the root ("GameHallLayer > Menu#3 > MenuItem#5").
    static std::string describe(const Node& node);
};

}  // namespace engine
