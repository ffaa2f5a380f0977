/*
 * Keeps one element per node with that node's actions, found through a hash map and walked through
 * a separate list that holds the order of arrival. Removal has two stages: kill() marks an entry
 * dead and stops its action, and sweep() erases it, so slots keep their index while update() walks
 * them. Outside update() a removal sweeps at once; inside, the sweep waits for the end of the
 * frame.
 */
#include "engine/core/action_manager.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/io/log.h"

namespace engine {

ActionManager::~ActionManager() = default;

ActionManager::Element* ActionManager::find(Node* target) const {
    auto it = elements_.find(target);
    return it == elements_.end() ? nullptr : it->second.get();
}

void ActionManager::addAction(Ptr<Action> action, Node* target, bool paused) {
    if (!action || !target) return;
    // An action runs on one node at a time; a second start would steal it from the first.
    if (action->target()) {
        log("action already running on another node: ignored");
        return;
    }
    Element* e = find(target);
    if (!e) {
        auto fresh = std::make_unique<Element>();
        // This reference keeps the node alive, so its raw address stays a valid map key until the
        // sweep.
        fresh->target = share(target);
        fresh->paused = paused;
        e = fresh.get();
        elements_.emplace(target, std::move(fresh));
        order_.push_back(e);
    }
    Action* raw = action.get();
    e->actions.push_back({std::move(action), false});
    ++e->live;
    raw->startWithTarget(target);
}

void ActionManager::kill(Element& e, Entry& entry) {
    if (entry.dead) return;
    // Marked before stop() runs, so a removal made from inside stop() returns early and live is
    // lowered once.
    entry.dead = true;
    --e.live;
    dirty_ = true;
    // Hold it: stop() may run code that drops the last other reference.
    Ptr<Action> a = entry.action;
    a->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->target()) return;
    Element* e = find(action->target());
    if (!e) return;
    // A part inside a composite has a target too but no entry here, so the search finds nothing
    // and the part runs on.
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i].action.get() == action) {
            kill(*e, e->actions[i]);
            break;
        }
    }
    if (!updating_) sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) kill(*e, e->actions[i]);
    if (!updating_) sweep();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        Entry& entry = e->actions[i];
        if (!entry.dead && entry.action->tag() == tag) {
            kill(*e, entry);
            break;
        }
    }
    if (!updating_) sweep();
}

void ActionManager::removeAllActions() {
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Element* e = order_[i];
        for (std::size_t j = 0; j < e->actions.size(); ++j) kill(*e, e->actions[j]);
    }
    if (!updating_) sweep();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (auto& entry : e->actions)
        if (!entry.dead && entry.action->tag() == tag) return entry.action.get();
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActions(Node* target) const {
    Element* e = find(target);
    return e ? e->live : 0;
}

std::size_t ActionManager::actionCount() const {
    std::size_t n = 0;
    for (Element* e : order_) n += e->live;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Read before the loop: targets that join while it runs are appended past this bound and wait
    // for the next frame.
    const std::size_t targets = order_.size();
    for (std::size_t i = 0; i < targets; ++i) {
        Element* e = order_[i];
        const std::size_t count = e->actions.size();
        // The pause flag is read again for each action, so one that pauses its own node holds back
        // those after it.
        for (std::size_t j = 0; j < count && !e->paused; ++j) {
            if (e->actions[j].dead) continue;
            // The vector may grow while the action runs: hold the action, not the slot.
            Ptr<Action> a = e->actions[j].action;
            a->step(dt);
            if (!e->actions[j].dead && a->isDone()) kill(*e, e->actions[j]);
        }
    }
    updating_ = false;
    sweep();
}

void ActionManager::sweep() {
    if (!dirty_) return;
    dirty_ = false;
    std::vector<Ptr<Node>> released;  // destroyed after the bookkeeping is consistent
    // Locals are destroyed in reverse order, so the finished actions go before the nodes they ran
    // on.
    std::vector<Ptr<Action>> finished;
    for (Element* e : order_) {
        for (auto& entry : e->actions)
            if (entry.dead) finished.push_back(std::move(entry.action));
        std::erase_if(e->actions, [](const Entry& entry) { return entry.dead; });
    }
    std::erase_if(order_, [&](Element* e) {
        if (!e->actions.empty()) return false;
        // The node reference is moved out first, because erasing the map entry destroys the
        // element that held it.
        released.push_back(std::move(e->target));
        elements_.erase(released.back().get());
        return true;
    });
}

}  // namespace engine
