// Runs actions on nodes; the scheduler updates it first in every tick.
//
// Ownership: while a node has running actions the manager retains the node and each
// action. Removing a running action calls its stop(). Actions of one target are stepped in
// the order they were added; an action added during a tick is first stepped in the next.
//
// Re-entrancy: adding or removing actions (any target, including the action being
// stepped) from inside an action's callback is safe; a removed action is not stepped
// again, and objects are released only after the tick.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Starts the action on the target. `paused` applies only when the target has no
    // running actions; otherwise it keeps its current paused state. Adding an action that
    // is already running does nothing.
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    // The first running action with the tag; null when none.
    Action* getActionByTag(int tag, Node* target) const;
    unsigned numberOfRunningActionsInTarget(Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    void update(float dt);

private:
    struct Entry {
        Node* target;
        bool paused;
        std::vector<Action*> actions;  // null slots: removed during the tick
        size_t stepLimit = 0;          // actions present when the tick began
    };

    Entry* find(const Node* target) const;
    void detach(Entry* entry, size_t index);
    void purge();

    std::vector<std::unique_ptr<Entry>> m_entries;  // first-added order
    std::unordered_map<const Node*, Entry*> m_index;
    std::vector<Action*> m_released;  // removed during the tick, released after it
    bool m_updating = false;
    bool m_needsPurge = false;
};

}  // namespace engine
