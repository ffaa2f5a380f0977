/*
 * Delivers named events to listeners in sorted order and lets callbacks change the list meanwhile.
 * Removal marks a listener dead; sweep() erases the marked ones once no dispatch is running, so
 * positions taken at the start of a dispatch hold to its end.
 */
#include "engine/core/event_bus.h"

#include <algorithm>

#include "engine/core/listener_order.h"

namespace engine {

namespace {
// Sort keys copied out of a Listener, plus its position in listeners_. The serial is the
// listener's id; ids grow, so a lower one is older.
struct Pick {
    Ptr<Node> node;
    int priority;
    std::uint64_t serial;
    std::size_t index;
};
}  // namespace

ListenerId EventBus::addListener(std::string name, Callback fn, int priority) {
    const ListenerId id = nextId_++;
    listeners_.push_back({id, std::move(name), std::move(fn), priority, nullptr, false});
    return id;
}

// A null node leaves an unbound listener with fixed priority 0.
ListenerId EventBus::addListener(std::string name, Callback fn, Node* node) {
    const ListenerId id = nextId_++;
    listeners_.push_back(
        {id, std::move(name), std::move(fn), 0, node ? share(node) : nullptr, false});
    return id;
}

void EventBus::dispatch(std::string_view name, std::string_view payloadView) {
    // Snapshot of the ids to call, in order; the vector itself may grow during the calls.
    std::vector<Pick> picks;
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        const Listener& l = listeners_[i];
        if (!l.dead && l.name == name) picks.push_back({l.node, l.priority, l.id, i});
    }
    if (picks.empty()) return;
    std::vector<Pick*> order;
    for (auto& p : picks) order.push_back(&p);
    sortListeners(order);
    // Copied, as a callback may change the text the view points to.
    const std::string payload(payloadView);
    ++dispatching_;
    for (Pick* p : order) {
        // Indices stay valid: nothing is erased while a dispatch runs.
        Listener& l = listeners_[p->index];
        // Checked right before the call, because an earlier callback may have removed this
        // listener.
        if (l.dead || !listenerActive(l)) continue;
        Callback fn = l.fn;  // the listener may remove itself (and its callback) while it runs
        // If fn adds a listener the vector may reallocate and l dangle, so l is not used past this
        // point.
        fn(payload);
    }
    --dispatching_;
    // In nested dispatches the outermost one sweeps, as it still holds indices until then.
    if (dispatching_ == 0 && dirty_) sweep();
}

void EventBus::remove(ListenerId id) {
    for (auto& l : listeners_)
        if (l.id == id && !l.dead) {
            l.dead = true;
            dirty_ = true;
        }
    if (dispatching_ == 0) sweep();
}

void EventBus::removeListeners(std::string_view name) {
    for (auto& l : listeners_)
        if (l.name == name && !l.dead) {
            l.dead = true;
            dirty_ = true;
        }
    if (dispatching_ == 0) sweep();
}

void EventBus::removeListenersForNode(Node* node) {
    for (auto& l : listeners_)
        if (l.node.get() == node && !l.dead) {
            l.dead = true;
            dirty_ = true;
        }
    if (dispatching_ == 0) sweep();
}

void EventBus::removeAll() {
    for (auto& l : listeners_) l.dead = true;
    dirty_ = true;
    if (dispatching_ == 0) sweep();
}

std::size_t EventBus::listenerCount(std::string_view name) const {
    return std::count_if(listeners_.begin(), listeners_.end(),
                         [&](const Listener& l) { return !l.dead && l.name == name; });
}

void EventBus::sweep() {
    if (!dirty_) return;
    dirty_ = false;
    // Move the dead out first: dropping a node reference may run a destructor.
    std::vector<Listener> dead;
    for (auto& l : listeners_)
        if (l.dead) dead.push_back(std::move(l));
    // The moved-out entries are destroyed on return, when the list is whole again, so a destructor
    // that removes listeners finds it consistent.
    std::erase_if(listeners_, [](const Listener& l) { return l.dead; });
}

}  // namespace engine
