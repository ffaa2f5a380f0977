#pragma once
// Custom events by name with a text payload. Listeners are asked in this order: fixed priorities
// below 0 (lowest first), then listeners bound to nodes (topmost node first), then fixed
// priorities 0 and above (lowest first); ties go by age. A node-bound listener is skipped while its
// node is not running or is paused, and goes away with the node's clean-up. Adding and removing
// listeners (any of them, all of them) from inside a dispatch is safe: a removed listener is not
// called again, a listener added during a dispatch hears the next one.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Node;

using ListenerId = std::uint64_t;

class EventBus {
  public:
    using Callback = std::function<void(const std::string& payload)>;

    ListenerId addListener(std::string name, Callback fn, int priority = 1);
    ListenerId addListener(std::string name, Callback fn, Node* node);
    void dispatch(std::string_view name, std::string_view payload = "");
    void remove(ListenerId id);
    void removeListeners(std::string_view name);
    void removeListenersForNode(Node* node);
    void removeAll();
    // Live listeners for `name`.
    std::size_t listenerCount(std::string_view name) const;

  private:
    struct Listener {
        ListenerId id = 0;
        std::string name;
        Callback fn;
        int priority = 0;   // fixed priority; unused when bound to a node
        Ptr<Node> node;     // bound node, or null
        bool dead = false;  // removed; swept when no dispatch runs
    };
    void sweep();

    std::vector<Listener> listeners_;  // in order of addition
    ListenerId nextId_ = 1;
    int dispatching_ = 0;  // nesting depth of dispatch()
    bool dirty_ = false;
};

}  // namespace engine
