#pragma once
// The busy indicator shown while a purchase or a server exchange is pending: a dark veil with a
// turning ring and a pulsing word, swallowing every touch so nothing below can be used.
// Callers add it with draw order 1000 and tag kTag, and remove it by that tag.

#include "engine/ui/layer_color.h"

namespace reef {

class Loading : public engine::LayerColor {
  public:
    static constexpr int kTag = 101;

    static engine::Ptr<Loading> create();

    Loading();

  private:
    void setup();
};

}  // namespace reef
