#pragma once
// Runs the actions of all nodes, one step per frame, in the order the targets first got an action
// and then the order the actions were added. Actions added during update() start with the next
// frame; actions removed during it (also by the action itself) are not stepped again.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/ref.h"

namespace engine {

class Node;

class ActionManager {
  public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target`. A new target starts paused when `paused` is set. An action that
    // is running already (on any node) is not started again (logged).
    void addAction(Ptr<Action> action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, Node* target) const;
    std::size_t numberOfRunningActions(Node* target) const;
    std::size_t actionCount() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // One frame.
    void update(float dt);

  private:
    struct Entry {
        Ptr<Action> action;
        bool dead = false;  // removed; swept at the end of the frame
    };
    struct Element {
        Ptr<Node> target;  // held while it has actions
        bool paused = false;
        std::vector<Entry> actions;  // in order of arrival
        std::size_t live = 0;        // entries not dead
    };

    Element* find(Node* target) const;
    void kill(Element& e, Entry& entry);
    void sweep();

    std::unordered_map<Node*, std::unique_ptr<Element>> elements_;
    std::vector<Element*> order_;  // targets in order of their first action
    bool updating_ = false;
    bool dirty_ = false;  // something died since the last sweep
};

}  // namespace engine
