#pragma once
// The net that opens where a bullet hit: one, two or three nets by cannon level, each opening in
// three quick scale steps, with an explosion over the nets of the three highest levels. Purely a
// picture (which fish may be caught is the hit test's and the capture rule's business); it
// removes itself after 0.3 s.

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/sprite.h"

namespace reef {

class FishNet : public engine::Node {
  public:
    static constexpr float kLife = 0.3f;

    // A net of kind 1..15 (the bullet's level; 10 for a homing hit) at a point.
    static engine::Ptr<FishNet> create(int kind, engine::Vec2 position);

    const std::string& frameName() const { return frameName_; }
    const std::vector<engine::Ptr<engine::Sprite>>& nets() const { return nets_; }

  protected:
    FishNet() = default;

  private:
    void build(int kind);

    std::string frameName_;                          // the net picture
    std::vector<engine::Ptr<engine::Sprite>> nets_;  // one to three nets
};

}  // namespace reef
