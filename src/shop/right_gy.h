#pragma once
// The about panel: fixed lines from the text table.

#include "engine/core/node.h"

namespace reef {

class RightGY : public engine::Node {
  public:
    // The kind is not used: the panel looks the same wherever it opens.
    static engine::Ptr<RightGY> create(int kind = 0);

    void exit();
    engine::Node* box() const { return box_; }

    RightGY() = default;

  private:
    void setup();

    engine::Node* box_ = nullptr;
};

}  // namespace reef
