#include "engine/core/key_dispatcher.h"

#include <algorithm>

#include "engine/core/listener_order.h"

namespace engine {

void KeyDispatcher::addListener(Ptr<KeyListener> listener, Node* node) {
    if (!listener || !node) return;
    auto e = std::make_unique<Entry>();
    e->listener = std::move(listener);
    e->node = share(node);
    e->serial = nextSerial_++;
    entries_.push_back(std::move(e));
}

void KeyDispatcher::addListener(Ptr<KeyListener> listener, int fixedPriority) {
    if (!listener) return;
    auto e = std::make_unique<Entry>();
    e->listener = std::move(listener);
    e->priority = fixedPriority;
    e->serial = nextSerial_++;
    entries_.push_back(std::move(e));
}

void KeyDispatcher::removeListener(KeyListener* listener) {
    for (auto& e : entries_)
        if (e->listener.get() == listener) e->dead = true;
    sweep();
}

void KeyDispatcher::removeListenersForNode(Node* node) {
    for (auto& e : entries_)
        if (e->node.get() == node) e->dead = true;
    sweep();
}

void KeyDispatcher::removeAll() {
    for (auto& e : entries_) e->dead = true;
    sweep();
}

std::size_t KeyDispatcher::listenerCount() const {
    return std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->dead; });
}

void KeyDispatcher::pressed(int code) { deliver(code, true); }
void KeyDispatcher::released(int code) { deliver(code, false); }

void KeyDispatcher::deliver(int code, bool isPress) {
    std::vector<Entry*> list;
    for (auto& e : entries_)
        if (!e->dead) list.push_back(e.get());
    sortListeners(list);
    ++dispatching_;
    for (Entry* e : list) {
        if (e->dead || !e->listener->enabled || !listenerActive(*e)) continue;
        Ptr<KeyListener> l = e->listener;
        auto fn = isPress ? l->onPressed : l->onReleased;  // a copy: the handler may replace it
        if (!fn) continue;
        fn(code);
        if (l->swallow) break;
    }
    --dispatching_;
    sweep();
}

void KeyDispatcher::sweep() {
    if (dispatching_ > 0) return;
    std::vector<std::unique_ptr<Entry>> dead;
    for (auto& e : entries_)
        if (e->dead) dead.push_back(std::move(e));
    std::erase_if(entries_, [](const auto& e) { return !e; });
}

}  // namespace engine
