#pragma once
// The announcement panel: the title and lines of the announcement last fetched from the game
// server, or a "stay tuned" sentence while none has come.

#include "engine/core/node.h"

namespace reef {

class RightGG : public engine::Node {
  public:
    // The kind is not used: the panel looks the same wherever it opens.
    static engine::Ptr<RightGG> create(int kind = 0);

    void exit();
    // The text box the lines sit on.
    engine::Node* box() const { return box_; }

    RightGG() = default;

  private:
    void setup();

    engine::Node* box_ = nullptr;
};

}  // namespace reef
