/*
 * Steps the actions running on nodes, with one entry per target that lists its actions in the
 * order they were added. The manager holds a reference to each listed action and to each entry's
 * target. Removal has two stages: detach() empties the slot and queues the action, then purge()
 * compacts the lists, drops empty entries and gives the references back. During a tick the purge
 * waits until the end, so a step may add or remove actions without shifting the slots being
 * walked.
 */
#include "engine/scene/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Redraw.h"
#include "engine/scene/Node.h"
#include "engine/scene/actions/Action.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = m_index.find(target);
    return it == m_index.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    ENGINE_FAIL_COND(!action || !target, "ActionManager: null action or target");
    Entry* entry = find(target);
    if (!entry) {
        target->retain();
        // Entries live on the heap because m_index and update() keep raw pointers to them while
        // m_entries grows. `paused` counts for a new entry alone; an existing one keeps its state.
        m_entries.push_back(std::make_unique<Entry>(Entry{target, paused, {}}));
        entry = m_entries.back().get();
        m_index[target] = entry;
    }
    ENGINE_FAIL_COND(
        std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end(),
        "ActionManager: action already running");
    action->retain();
    entry->actions.push_back(action);
    // Starting comes last because it runs action code that may call back into the manager; `entry`
    // is not touched afterwards.
    action->startWithTarget(target);
}

void ActionManager::detach(Entry* entry, size_t index) {
    Action* action = entry->actions[index];
    if (!action) return;
    // The slot is emptied before stop(), so a removal made from inside it finds nothing to queue a
    // second time.
    entry->actions[index] = nullptr;
    // A composite stepping right now sees its target cleared and goes no further.
    if (action->getTarget()) action->stop();
    // The slot's reference passes to this list, which keeps the action alive until purge().
    m_released.push_back(action);
    m_needsPurge = true;
}

void ActionManager::removeAllActions() {
    for (auto& entry : m_entries) {
        for (size_t i = 0; i < entry->actions.size(); ++i) detach(entry.get(), i);
    }
    if (!m_updating) purge();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) detach(entry, i);
    if (!m_updating) purge();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // The original target is looked up because stopping an action clears its current one.
    Entry* entry = find(action->getOriginalTarget());
    if (!entry) return;
    auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it == entry->actions.end()) return;
    detach(entry, static_cast<size_t>(it - entry->actions.begin()));
    if (!m_updating) purge();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            detach(entry, i);
            // One call removes the first match in order of adding; others with the same tag keep
            // running.
            break;
        }
    }
    if (!m_updating) purge();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return nullptr;
    for (Action* action : entry->actions) {
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return 0;
    return static_cast<unsigned>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a; }));
}

void ActionManager::pauseTarget(Node* target) {
    // Without an entry nothing is remembered, and the flag is lost when the target's last action
    // is purged.
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    const Entry* entry = find(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    ENGINE_FAIL_COND(m_updating, "ActionManager: update called from inside a tick");
    m_updating = true;
    // The limits are fixed before the first step. If an entry has 2 actions and the first adds a
    // third, that one sits at index 2 and waits for the next tick.
    for (auto& entry : m_entries) entry->stepLimit = entry->actions.size();
    // Entries are not erased during the tick; new ones (stepLimit 0) wait for the next.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry* entry = m_entries[i].get();
        // The pause flag is read again before each action, so a step that pauses its own target
        // holds back the rest of the list.
        for (size_t j = 0; j < entry->stepLimit && !entry->paused; ++j) {
            Action* action = entry->actions[j];
            if (!action) continue;
            action->step(dt);
            // What an action changes need not go through a node setter (a call-back may run
            // a script), so a running action always redraws.
            requestRedraw();
            // The step may have removed the action (its slot is null then) or added more.
            if (entry->actions[j] == action && action->isDone()) {
                // Stopping first clears the target, so detach() does not stop the action again.
                action->stop();
                detach(entry, j);
            }
        }
    }
    m_updating = false;
    purge();
}

void ActionManager::purge() {
    if (!m_needsPurge) return;
    m_needsPurge = false;
    // Both lists are taken over before anything is released, since a release may destroy an object
    // whose cleanup calls back into the manager.
    std::vector<Ref*> released(m_released.begin(), m_released.end());
    m_released.clear();
    for (size_t i = 0; i < m_entries.size();) {
        Entry* entry = m_entries[i].get();
        auto& actions = entry->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (!actions.empty()) {
            ++i;
            continue;
        }
        released.push_back(entry->target);
        // The index entry goes first because erasing from m_entries frees `entry`. `i` stays put,
        // as the next entry moves into its place.
        m_index.erase(entry->target);
        m_entries.erase(m_entries.begin() + static_cast<long>(i));
    }
    // References are given back last, when the entries and the index agree again.
    for (Ref* object : released) object->release();
}

}  // namespace engine
