#pragma once
// The order in which listeners hear an event: fixed priorities below 0 (lowest first), then
// node-bound listeners (topmost node first), then fixed priorities 0 and above; ties by age.
// Entries carry `node` (Ptr<Node>, null for fixed), `priority` and `serial`.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/node.h"

namespace engine {

// Gives every node of the running scene its global draw order (the director owns the scene).
void numberRunningScene();

template <class Entry>
void sortListeners(std::vector<Entry*>& entries) {
    bool anyNode = false;
    for (Entry* e : entries) anyNode = anyNode || e->node;
    if (anyNode) numberRunningScene();
    auto group = [](const Entry* e) { return e->node ? 1 : (e->priority < 0 ? 0 : 2); };
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry* a, const Entry* b) {
        const int ga = group(a), gb = group(b);
        if (ga != gb) return ga < gb;
        if (ga == 1) {
            if (a->node->globalOrder() != b->node->globalOrder())
                return a->node->globalOrder() > b->node->globalOrder();
        } else if (a->priority != b->priority) {
            return a->priority < b->priority;
        }
        return a->serial < b->serial;
    });
}

// A node-bound listener hears nothing while its node is off the running scene or paused.
template <class Entry>
bool listenerActive(const Entry& e) {
    return !e.node || (e.node->isRunning() && !e.node->isPaused());
}

struct NoListenerExtra {};

// The listeners of one input dispatcher, in order of addition; `Extra` is what the dispatcher keeps
// per listener besides. A removed entry is only marked dead; the dead are dropped once no delivery
// runs, so handlers may add and remove listeners while they are called.
template <class Listener, class Extra = NoListenerExtra>
class ListenerTable {
  public:
    struct Entry : Extra {
        Ptr<Listener> listener;
        Ptr<Node> node;  // bound node, or null for a fixed priority
        int priority = 0;
        std::uint64_t serial = 0;  // age
        bool dead = false;         // removed; dropped when no delivery runs
    };

    void add(Ptr<Listener> listener, Node* node) {
        if (!listener || !node) return;
        auto e = std::make_unique<Entry>();
        e->listener = std::move(listener);
        e->node = share(node);
        e->serial = nextSerial_++;
        entries_.push_back(std::move(e));
    }

    void add(Ptr<Listener> listener, int fixedPriority) {
        if (!listener) return;
        auto e = std::make_unique<Entry>();
        e->listener = std::move(listener);
        e->priority = fixedPriority;
        e->serial = nextSerial_++;
        entries_.push_back(std::move(e));
    }

    void remove(const Listener* listener) {
        for (auto& e : entries_)
            if (e->listener.get() == listener) e->dead = true;
        sweep();
    }

    void removeForNode(const Node* node) {
        for (auto& e : entries_)
            if (e->node.get() == node) e->dead = true;
        sweep();
    }

    void removeAll() {
        for (auto& e : entries_) e->dead = true;
        sweep();
    }

    // Whether a live listener bound to `node` passes the test.
    template <class Test>
    bool anyForNode(const Node* node, Test test) const {
        return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) {
            return !e->dead && e->node.get() == node && test(*e->listener);
        });
    }
    std::size_t count() const {
        return std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->dead; });
    }

    // Whether a live entry satisfies `test`.
    template <class Fn>
    bool any(Fn&& test) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](auto& e) { return !e->dead && test(*e); });
    }

    // The live entries in hearing order.
    std::vector<Entry*> ordered() {
        std::vector<Entry*> list;
        for (auto& e : entries_)
            if (!e->dead) list.push_back(e.get());
        sortListeners(list);
        return list;
    }

    // Runs `deliver` with the dead kept in place until the outermost delivery ends.
    template <class Fn>
    void delivering(Fn&& deliver) {
        ++dispatching_;
        deliver();
        --dispatching_;
        sweep();
    }

  private:
    void sweep() {
        if (dispatching_ > 0) return;
        // Move the dead out first: dropping a node reference may run a destructor.
        std::vector<std::unique_ptr<Entry>> dead;
        for (auto& e : entries_)
            if (e->dead) dead.push_back(std::move(e));
        std::erase_if(entries_, [](const auto& e) { return !e; });
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextSerial_ = 0;
    int dispatching_ = 0;  // nesting depth of deliveries
};

}  // namespace engine
