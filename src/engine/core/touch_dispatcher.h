#pragma once
// Delivers touches to touch listeners: fixed priorities below 0 first (lowest first), then
// listeners bound to nodes (topmost node first: the one drawn last), then fixed priorities 0 and
// above. A node-bound listener is skipped while its node is not running or is paused. Adding or
// removing listeners from inside a handler is safe.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/touch.h"

namespace engine {

class Node;

class TouchDispatcher {
  public:
    void addListener(Ptr<TouchListener> listener, Node* node);
    void addListener(Ptr<TouchListener> listener, int fixedPriority);
    void removeListener(TouchListener* listener);
    void removeListenersForNode(Node* node);
    void removeAll();
    std::size_t listenerCount() const;

    // Design-space events of one finger.
    void began(int id, Vec2 location);
    void moved(int id, Vec2 location);
    void ended(int id, Vec2 location);
    void cancelled(int id, Vec2 location);
    // Cancels every touch in progress (the app went to the background, the scene changed).
    void cancelAll();
    bool isTouching(int id) const;

  private:
    struct Entry {
        Ptr<TouchListener> listener;
        Ptr<Node> node;  // bound node, or null for a fixed priority
        int priority = 0;
        std::uint64_t serial = 0;  // age
        std::vector<int> claimed;  // touch ids this listener holds
        bool dead = false;
    };
    enum class Phase { Moved, Ended, Cancelled };
    std::vector<Entry*> ordered();
    void deliver(int id, Vec2 location, Phase phase);
    Entry* find(TouchListener* listener);
    void sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<Touch> touches_;  // touches in progress
    std::uint64_t nextSerial_ = 0;
    int dispatching_ = 0;
};

}  // namespace engine
