#pragma once
// The announcement panel: the title and lines of the announcement last fetched from the game
// server, or a "stay tuned" sentence while none has come. The lines wrap inside the box and
// scroll when there are more than it holds.

#include "engine/core/node.h"
#include "engine/ui/scroll_view.h"

namespace reef {

class RightGG : public engine::Node {
  public:
    // The kind is not used: the panel looks the same wherever it opens.
    static engine::Ptr<RightGG> create(int kind = 0);

    void exit();
    // The text box the lines sit on.
    engine::Node* box() const { return box_; }
    // The scrolling lines; null without any.
    engine::ScrollView* body() const { return body_.get(); }

    RightGG() = default;

  private:
    void setup();

    engine::Node* box_ = nullptr;
    engine::Ptr<engine::ScrollView> body_;
};

}  // namespace reef
