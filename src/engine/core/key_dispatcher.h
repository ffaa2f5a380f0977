#pragma once
// Delivers key presses in the same order as touches (fixed below 0, node-bound topmost first, fixed
// 0 and above). Every enabled listener hears a key unless one before it swallows. Adding or
// removing listeners from inside a handler is safe.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/touch.h"

namespace engine {

class Node;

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
    struct Entry {
        Ptr<KeyListener> listener;
        Ptr<Node> node;
        int priority = 0;
        std::uint64_t serial = 0;
        bool dead = false;
    };
    void deliver(int code, bool pressed);
    void sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextSerial_ = 0;
    int dispatching_ = 0;
};

}  // namespace engine
