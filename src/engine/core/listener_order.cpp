#include "engine/core/listener_order.h"

#include "engine/core/director.h"

namespace engine {

// Out of line: the dispatchers' headers hold listener tables, and the director holds them.
void numberRunningScene() { Director::get().numberSceneGraph(); }

}  // namespace engine
