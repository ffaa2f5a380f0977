#pragma once
// The notice popup every screen uses: a message on the "common_tishi_bg.png" background, '#'
// breaking the lines. It swallows every touch while it is up.
//
// Kinds: 1 a plain notice; 3 a notice whose caller adds a button row onto the background (found
// by tag 1); 2 a notice that stays until its caller removes it. Every kind but 1 carries its text
// higher to leave room for the buttons; every kind but 2 closes on a tap or after 2 s.

#include <string_view>

#include "engine/core/geometry.h"
#include "engine/core/node.h"

namespace reef {

class Gongxi : public engine::Node {
  public:
    static constexpr int kBackgroundTag = 1;
    static constexpr float kLifetime = 2.0f;  // seconds before a closing kind closes by itself
    static constexpr float kTapSlop = 8.0f;   // horizontal travel that still counts as a tap

    static engine::Ptr<Gongxi> create(std::string_view text, int kind);

    // Runs the closing animation, then removes the popup from its parent. Only the first call
    // counts, so a tap during the closing animation does not restart it.
    void exit();
    void gongxiCD(float dt);

    int kind() const { return kind_; }
    engine::Node* background() const { return getChildByTag(kBackgroundTag); }

    // Top of line j, as a fraction of the background's height, for a text holding `hashes` '#'.
    static float lineTop(int kind, int hashes, int j);

    Gongxi() = default;

  private:
    void setup(std::string_view text, int kind);

    int kind_ = 1;
    void visibleSizeChanged(engine::Size, engine::Size to) override { screen_ = to; }
    engine::Size screen_;      // visible size at creation: the layer's working area
    engine::Vec2 touchBegan_;  // where the current touch began
    bool closing_ = false;     // exit() has run
};

}  // namespace reef
