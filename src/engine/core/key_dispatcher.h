#pragma once
// Delivers key presses in the same order as touches (fixed below 0, node-bound topmost first, fixed
// 0 and above). Every enabled listener hears a key unless one before it swallows. Adding or
// removing listeners from inside a handler is safe.

#include <cstddef>

#include "engine/core/listener_order.h"
#include "engine/core/touch.h"

namespace engine {

class KeyDispatcher {
  public:
    void addListener(Ptr<KeyListener> listener, Node* node);
    void addListener(Ptr<KeyListener> listener, int fixedPriority);
    void removeListener(KeyListener* listener);
    void removeListenersForNode(Node* node);
    void removeAll();
    std::size_t listenerCount() const;

    void pressed(int code);
    void released(int code);

  private:
    void deliver(int code, bool pressed);

    ListenerTable<KeyListener> listeners_;
};

}  // namespace engine
