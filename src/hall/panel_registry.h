#pragma once
// Panels the hall opens whose code lives with other parts of the game. Each part (or the app at
// start-up) registers a factory under the panel's class name; until one is registered, the
// button that opens the panel does nothing.
//
// Names used by the hall: "FreeGold", "JiNeng", "Shop", "LoginReward" (kind = the login day),
// "RightDHM", "RightGY", "RightGG".

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/node.h"

namespace reef {

class PanelRegistry {
  public:
    // Builds the panel of a kind; may yield nothing.
    using Factory = std::function<engine::Ptr<engine::Node>(int kind)>;

    // Replaces an earlier factory of the same name; an empty factory forgets the name.
    static void set(std::string_view name, Factory factory);
    static bool has(std::string_view name);
    // The new panel, or null when nothing is registered or the factory built nothing.
    static engine::Ptr<engine::Node> create(std::string_view name, int kind = 0);
    static void clear();
};

}  // namespace reef
