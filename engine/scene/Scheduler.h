// Timers and per-frame updates, ticked once per frame by the director with the frame's dt
// (seconds).
//
// Per tick, in order: the action manager (when one is attached), the per-frame updates in
// priority order (lower first; equal priorities in the order they were scheduled), then
// the timers in the order their targets were first scheduled.
//
// Timers: interval 0 fires every tick. Interval T fires on the tick where the time
// accumulated since the last firing reaches T (within 1e-4 s, so 30 ticks of 1/30 s reach
// 1 s); the remainder is carried, so firings stay exact under a fixed dt. A timer fires at
// most once per tick; when it falls a whole interval behind, the missed firings are
// dropped. The callback's dt is the time since the timer last fired (or was scheduled).
//
// Ownership: a target is retained while it has a timer or a per-frame update scheduled.
//
// Re-entrancy: scheduling and unscheduling from inside a callback (for any target,
// including the one being called) is safe. A timer or update scheduled during a tick first
// runs on the next tick; one unscheduled during a tick does not run again. Targets are
// released after the tick, so a target may unschedule itself and keep running its callback.
//
// Cost: scheduling, unscheduling, pausing and resuming a target take O(1) for timers and
// O(log n) for updates, whatever else is scheduled, so a screen of n widgets is built and
// torn down in O(n log n).
#pragma once

#include <list>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/Selectors.h"

namespace engine {

class ActionManager;

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Schedules a timer. When the selector is already scheduled for the target, that timer
    // takes the new interval and starts counting again from now (a press timer scheduled
    // at each press runs from the latest press). `paused` applies only when the target has
    // nothing scheduled yet; otherwise the target keeps its current paused state.
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
    void unscheduleSelector(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(SEL_SCHEDULE selector, Ref* target) const;
    // Timers only; the per-frame update stays.
    void unscheduleAllSelectorsForTarget(Ref* target);

    // Calls target->update(dt) every tick. Scheduling it again changes nothing.
    void scheduleUpdateForTarget(Node* target, int priority, bool paused);
    void unscheduleUpdateForTarget(Node* target);

    // Timers, update and the paused state of the target.
    void unscheduleAllForTarget(Ref* target);
    // Everything, for every target.
    void unscheduleAll();

    // Pausing applies to the target's timers and update; it is remembered only while the
    // target has something scheduled.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    // Attached by the director; updated first each tick. Not owned.
    void setActionManager(ActionManager* manager) { m_actionManager = manager; }

    void update(float dt);
    // Ticks begun so far (update calls, counting one in progress).
    unsigned long long ticksStarted() const { return m_ticksStarted; }

private:
    struct Timer {
        SEL_SCHEDULE selector;
        double interval;
        double elapsed = 0;    // since the last firing, less carried error
        double sinceLast = 0;  // passed to the callback
        bool dead = false;
        bool fresh = false;  // scheduled during the current tick
    };
    struct TimerTarget {
        Ref* target;
        bool paused;
        std::vector<Timer> timers;
        bool unsettled = false;  // in m_unsettledTimers
    };
    using TimerTargets = std::list<TimerTarget>;
    struct UpdateEntry {
        Node* target;
        bool paused;
        bool dead = false;
        bool fresh = false;      // scheduled during the current tick
        bool unsettled = false;  // in m_unsettledUpdates
    };
    // Priority, then the order of scheduling.
    using UpdateKey = std::pair<int, unsigned long long>;
    using Updates = std::map<UpdateKey, UpdateEntry>;

    TimerTarget* findTimers(const Ref* target) const;
    UpdateEntry* findUpdate(const Ref* target) const;
    void killTimers(TimerTargets::iterator entry, SEL_SCHEDULE selector);
    void killUpdate(const Ref* target);
    void markUnsettled(TimerTargets::iterator entry);
    void markUnsettled(Updates::iterator entry);
    void purge();

    // Entries are added and removed in O(1) (timers) or O(log n) (updates); one that dies or
    // is added during a tick stays in place, marked, and is settled by purge() after the
    // tick. Outside a tick purge() runs at once and visits only the entries marked.
    TimerTargets m_timerTargets;  // first-scheduled order
    std::unordered_map<const Ref*, TimerTargets::iterator> m_timerIndex;
    std::vector<TimerTargets::iterator> m_unsettledTimers;
    Updates m_updates;
    std::unordered_map<const Ref*, Updates::iterator> m_updateIndex;  // live entries only
    std::vector<Updates::iterator> m_unsettledUpdates;
    unsigned long long m_updatesScheduled = 0;
    unsigned long long m_ticksStarted = 0;
    ActionManager* m_actionManager = nullptr;
    bool m_updating = false;
};

}  // namespace engine
