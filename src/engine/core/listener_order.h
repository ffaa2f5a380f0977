#pragma once
// The order in which listeners hear an event: fixed priorities below 0 (lowest first), then
// node-bound listeners (topmost node first), then fixed priorities 0 and above; ties by age.
// Entries carry `node` (Ptr<Node>, null for fixed), `priority` and `serial`.

#include <algorithm>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/node.h"

namespace engine {

template <class Entry>
void sortListeners(std::vector<Entry*>& entries) {
    bool anyNode = false;
    for (Entry* e : entries) anyNode = anyNode || e->node;
    if (anyNode) Director::get().numberSceneGraph();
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

}  // namespace engine
