#pragma once
// Delivers touches to touch listeners: fixed priorities below 0 first (lowest first), then
// listeners bound to nodes (topmost node first: the one drawn last), then fixed priorities 0 and
// above. A node-bound listener is skipped while its node is not running or is paused. Adding or
// removing listeners from inside a handler is safe.

#include <vector>

#include "engine/core/listener_order.h"
#include "engine/core/touch.h"

namespace engine {

class TouchDispatcher {
  public:
    void addListener(Ptr<TouchListener> listener, Node* node);
    void addListener(Ptr<TouchListener> listener, int fixedPriority);
    void removeListener(TouchListener* listener);
    void removeListenersForNode(Node* node);
    void removeAll();
    std::size_t listenerCount() const;
    // Whether an enabled listener bound to the node swallows the touches it claims.
    bool swallowsFor(const Node* node) const;

    // Design-space events of one finger.
    void began(int id, Vec2 location);
    void moved(int id, Vec2 location);
    void ended(int id, Vec2 location);
    void cancelled(int id, Vec2 location);
    // Cancels every touch in progress (the app went to the background, the scene changed).
    void cancelAll();
    bool isTouching(int id) const;
    // A modal listener is bound to a node of the running scene: a panel covers the screen.
    bool modalOpen() const;
    // The draw order (Node::globalOrder, numbered now) of the topmost shown node holding an
    // enabled modal listener, or -1: only what is drawn after it can be touched.
    int topModalOrder();

  private:
    struct Claims {
        std::vector<int> claimed;  // touch ids this listener holds
    };
    enum class Phase { Moved, Ended, Cancelled };
    void deliver(int id, Vec2 location, Phase phase);

    ListenerTable<TouchListener, Claims> listeners_;
    std::vector<Touch> touches_;  // touches in progress
};

}  // namespace engine
