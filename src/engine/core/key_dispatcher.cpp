/*
 * Passes keys to listeners through one shared path: pressed and released both end in deliver,
 * while registration goes straight to the listener table. Each listener's state is checked again
 * just before its turn, since an earlier handler may have removed or disabled it.
 */
#include "engine/core/key_dispatcher.h"

namespace engine {

void KeyDispatcher::addListener(Ptr<KeyListener> listener, Node* node) {
    listeners_.add(std::move(listener), node);
}

void KeyDispatcher::addListener(Ptr<KeyListener> listener, int fixedPriority) {
    listeners_.add(std::move(listener), fixedPriority);
}

void KeyDispatcher::removeListener(KeyListener* listener) { listeners_.remove(listener); }
void KeyDispatcher::removeListenersForNode(Node* node) { listeners_.removeForNode(node); }
void KeyDispatcher::removeAll() { listeners_.removeAll(); }
std::size_t KeyDispatcher::listenerCount() const { return listeners_.count(); }

void KeyDispatcher::pressed(int code) { deliver(code, true); }
void KeyDispatcher::released(int code) { deliver(code, false); }

void KeyDispatcher::deliver(int code, bool isPress) {
    const auto list = listeners_.ordered();
    listeners_.delivering([&] {
        for (auto* e : list) {
            if (e->dead || !e->listener->enabled || !listenerActive(*e)) continue;
            // This reference keeps the listener alive even if its handler removes it.
            Ptr<KeyListener> l = e->listener;
            auto fn = isPress ? l->onPressed : l->onReleased;  // a copy: the handler may replace it
            if (!fn) continue;
            fn(code);
            // Read after the handler ran, so the handler can still change it. A listener with no
            // handler for this direction was skipped above and swallows nothing.
            if (l->swallow) break;
        }
    });
}

}  // namespace engine
