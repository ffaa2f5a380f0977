#include "engine/core/touch_dispatcher.h"

#include <algorithm>

namespace engine {

namespace {
// Takes the function by value, so a handler that replaces its own callback does not destroy the
// one being run.
void call(std::function<void(const Touch&)> fn, const Touch& touch) {
    if (fn) fn(touch);
}
}  // namespace

void TouchDispatcher::addListener(Ptr<TouchListener> listener, Node* node) {
    listeners_.add(std::move(listener), node);
}

void TouchDispatcher::addListener(Ptr<TouchListener> listener, int fixedPriority) {
    listeners_.add(std::move(listener), fixedPriority);
}

void TouchDispatcher::removeListener(TouchListener* listener) { listeners_.remove(listener); }
void TouchDispatcher::removeListenersForNode(Node* node) { listeners_.removeForNode(node); }

void TouchDispatcher::removeAll() {
    // Open touches are forgotten without a cancel call; later events with their ids find nothing
    // in deliver().
    touches_.clear();
    listeners_.removeAll();
}

std::size_t TouchDispatcher::listenerCount() const { return listeners_.count(); }

bool TouchDispatcher::modalOpen() const {
    return listeners_.any([](const auto& e) {
        return e.node && e.listener->modal && e.listener->enabled && listenerActive(e);
    });
}

int TouchDispatcher::topModalOrder() {
    // A panel its screen has hidden (a parent made invisible) covers nothing.
    const auto shown = [](const Node* n) {
        for (; n; n = n->parent())
            if (!n->isVisible()) return false;
        return true;
    };
    int top = -1;
    for (const auto* e : listeners_.ordered())
        if (e->node && e->listener->modal && e->listener->enabled && listenerActive(*e) &&
            shown(e->node.get()))
            top = std::max(top, e->node->globalOrder());
    return top;
}

bool TouchDispatcher::swallowsFor(const Node* node) const {
    // A listener without onBegan cannot claim a touch, so its swallow flag alone does not count.
    return listeners_.anyForNode(
        node, [](const TouchListener& l) { return l.enabled && l.swallow && l.onBegan; });
}

bool TouchDispatcher::isTouching(int id) const {
    return std::any_of(touches_.begin(), touches_.end(),
                       [&](const Touch& t) { return t.id == id; });
}

void TouchDispatcher::began(int id, Vec2 location) {
    // A finger that never lifted (lost event): end it before starting again.
    if (isTouching(id)) cancelled(id, location);
    Touch touch{id, location, location, location};
    touches_.push_back(touch);
    listeners_.delivering([&] {
        for (auto* e : listeners_.ordered()) {
            if (e->dead || !e->listener->enabled || !listenerActive(*e) || !e->listener->onBegan)
                continue;
            // Hold the listener: its handler may remove it.
            Ptr<TouchListener> l = e->listener;
            auto onBegan = l->onBegan;  // a copy: the handler may replace it
            if (!onBegan(touch)) continue;
            // A listener removed during its own handler gets no claim even if it returned true,
            // and the touch is offered to the next one.
            if (e->dead) continue;
            e->claimed.push_back(id);
            // Only a claim swallows: if A claims without swallowing and B claims and swallows,
            // both keep the touch and C is never asked.
            if (l->swallow) break;
        }
    });
}

void TouchDispatcher::deliver(int id, Vec2 location, Phase phase) {
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; });
    if (it == touches_.end()) return;
    // The old location moves to previous first, so delta() spans one event: from x 10 to x 14 it
    // gives 4.
    it->previous = it->location;
    it->location = location;
    // Handlers get a copy, since the erase below invalidates the iterator. A finished touch leaves
    // touches_ before they run, so isTouching() is already false inside onEnded and onCancelled.
    const Touch touch = *it;
    if (phase != Phase::Moved) touches_.erase(it);
    listeners_.delivering([&] {
        for (auto* e : listeners_.ordered()) {
            auto claim = std::find(e->claimed.begin(), e->claimed.end(), id);
            if (claim == e->claimed.end()) continue;
            if (phase != Phase::Moved) e->claimed.erase(claim);
            if (e->dead) continue;
            Ptr<TouchListener> l = e->listener;
            // A claimed touch finishes with its claimer even if the node went away meanwhile, so
            // pressed states are always released; moves only go to active listeners.
            switch (phase) {
                case Phase::Moved:
                    if (listenerActive(*e)) call(l->onMoved, touch);
                    break;
                case Phase::Ended:
                    call(l->onEnded, touch);
                    break;
                case Phase::Cancelled:
                    call(l->onCancelled, touch);
                    break;
            }
            if (l->swallow) break;
        }
    });
}

void TouchDispatcher::moved(int id, Vec2 location) { deliver(id, location, Phase::Moved); }
void TouchDispatcher::ended(int id, Vec2 location) { deliver(id, location, Phase::Ended); }
void TouchDispatcher::cancelled(int id, Vec2 location) { deliver(id, location, Phase::Cancelled); }

void TouchDispatcher::cancelAll() {
    // Each cancelled() call erases from touches_, so the loop walks a copy.
    const std::vector<Touch> open = touches_;
    for (const Touch& t : open) cancelled(t.id, t.location);
}

}  // namespace engine
