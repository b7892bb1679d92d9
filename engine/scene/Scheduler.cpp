/*
 * Runs timed and per-frame callbacks on targets it keeps retained. Timers and updates each live in
 * a node-based container with a hash index from target to entry, so iterators stay valid while
 * other entries come and go. Scheduling adds or restarts an entry; unscheduling only marks it dead
 * and queues it as unsettled. purge() then erases the dead, lets fresh entries run and releases
 * targets: at once outside a tick, after the loops of update() within one.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/base/CallOut.h"
#include "engine/base/Log.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Float dt values summed over many frames fall short of round intervals by a few ulps.
constexpr double kTimeEpsilon = 1e-4;

}  // namespace

Scheduler::~Scheduler() {
    unscheduleAll();
}

Scheduler::TimerTarget* Scheduler::findTimers(const Ref* target) const {
    auto it = m_timerIndex.find(target);
    return it == m_timerIndex.end() ? nullptr : &*it->second;
}

Scheduler::UpdateEntry* Scheduler::findUpdate(const Ref* target) const {
    auto it = m_updateIndex.find(target);
    return it == m_updateIndex.end() ? nullptr : &it->second->second;
}

// The flag keeps an entry from being queued twice: purge() erases through the stored iterators,
// and erasing the same one again would be undefined behaviour.
void Scheduler::markUnsettled(TimerTargets::iterator entry) {
    if (entry->unsettled) return;
    entry->unsettled = true;
    m_unsettledTimers.push_back(entry);
}

void Scheduler::markUnsettled(Updates::iterator entry) {
    if (entry->second.unsettled) return;
    entry->second.unsettled = true;
    m_unsettledUpdates.push_back(entry);
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    ENGINE_FAIL_COND(!selector || !target, "Scheduler: null selector or target");
    auto found = m_timerIndex.find(target);
    TimerTargets::iterator entry;
    if (found != m_timerIndex.end()) {
        entry = found->second;
    } else {
        // A target's timers and its update carry separate paused flags that must agree, so a first
        // timer copies the flag of an existing update and ignores the argument.
        if (const UpdateEntry* update = findUpdate(target)) paused = update->paused;
        target->retain();
        entry = m_timerTargets.insert(m_timerTargets.end(), TimerTarget{target, paused, {}});
        m_timerIndex.emplace(target, entry);
    }
    // Scheduled again: the same timer counts afresh from now, as a new one would.
    Timer timer{selector, std::max(0.0, double(interval))};
    // Set only within a tick, so a timer added or restarted by a callback is passed over until
    // purge() clears the flag.
    timer.fresh = m_updating;
    if (m_updating) markUnsettled(entry);
    for (Timer& existing : entry->timers) {
        // A dead timer is not revived; it waits for purge() and the new one is appended behind it.
        if (existing.selector == selector && !existing.dead) {
            existing = timer;
            return;
        }
    }
    entry->timers.push_back(timer);
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, Ref* target) const {
    const TimerTarget* entry = findTimers(target);
    if (!entry) return false;
    return std::any_of(entry->timers.begin(), entry->timers.end(),
                       [&](const Timer& t) { return t.selector == selector && !t.dead; });
}

// A null selector matches every timer of the target.
void Scheduler::killTimers(TimerTargets::iterator entry, SEL_SCHEDULE selector) {
    for (Timer& timer : entry->timers) {
        if (!selector || timer.selector == selector) timer.dead = true;
    }
    markUnsettled(entry);
}

// The index entry goes at once, though the map entry stays until purge(). A target unscheduled and
// scheduled again within one tick therefore gets a new entry with its own retain, and the dead
// entry gives up its retain separately.
void Scheduler::killUpdate(const Ref* target) {
    auto found = m_updateIndex.find(target);
    if (found == m_updateIndex.end()) return;
    found->second->second.dead = true;
    markUnsettled(found->second);
    m_updateIndex.erase(found);
}

void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Ref* target) {
    auto found = m_timerIndex.find(target);
    if (found == m_timerIndex.end()) return;
    killTimers(found->second, selector);
    if (!m_updating) purge();
}

void Scheduler::unscheduleAllSelectorsForTarget(Ref* target) {
    auto found = m_timerIndex.find(target);
    if (found == m_timerIndex.end()) return;
    killTimers(found->second, nullptr);
    if (!m_updating) purge();
}

void Scheduler::scheduleUpdateForTarget(Node* target, int priority, bool paused) {
    ENGINE_FAIL_COND(!target, "Scheduler: null update target");
    if (findUpdate(target)) return;
    if (const TimerTarget* timers = findTimers(target)) paused = timers->paused;
    target->retain();
    // The growing counter makes each key unique, so emplace inserts even when the priority is
    // already taken, and sorts the newcomer behind its equals.
    auto entry =
        m_updates.emplace(UpdateKey{priority, ++m_updatesScheduled}, UpdateEntry{target, paused})
            .first;
    m_updateIndex.emplace(target, entry);
    if (m_updating) {
        entry->second.fresh = true;
        markUnsettled(entry);
    }
}

void Scheduler::unscheduleUpdateForTarget(Node* target) {
    killUpdate(target);
    if (!m_updating) purge();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    auto found = m_timerIndex.find(target);
    if (found != m_timerIndex.end()) killTimers(found->second, nullptr);
    killUpdate(target);
    if (!m_updating) purge();
}

void Scheduler::unscheduleAll() {
    for (auto entry = m_timerTargets.begin(); entry != m_timerTargets.end(); ++entry)
        killTimers(entry, nullptr);
    // Marks the entries directly, because killUpdate() would erase from the index being walked.
    for (auto& [target, entry] : m_updateIndex) {
        entry->second.dead = true;
        markUnsettled(entry);
    }
    m_updateIndex.clear();
    if (!m_updating) purge();
}

void Scheduler::pauseTarget(Ref* target) {
    if (TimerTarget* entry = findTimers(target)) entry->paused = true;
    if (UpdateEntry* update = findUpdate(target)) update->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (TimerTarget* entry = findTimers(target)) entry->paused = false;
    if (UpdateEntry* update = findUpdate(target)) update->paused = false;
}

bool Scheduler::isTargetPaused(Ref* target) const {
    if (const TimerTarget* entry = findTimers(target)) return entry->paused;
    if (const UpdateEntry* update = findUpdate(target)) return update->paused;
    return false;
}

void Scheduler::update(float dt) {
    // A nested tick would end in purge(), which could erase the entry the outer loop is standing
    // on.
    ENGINE_FAIL_COND(m_updating, "Scheduler: update called from inside a tick");
    m_updating = true;
    ++m_ticksStarted;
    // Runs with m_updating already set, so timers and updates scheduled from here also wait for
    // the next tick.
    if (m_actionManager) m_actionManager->update(dt);

    // Nothing is erased during the tick, and neither list moves its entries when one is
    // added, so these loops survive any callback; entries added behind them are fresh.
    for (auto& [key, e] : m_updates) {
        if (!e.dead && !e.paused && !e.fresh) e.target->update(dt);
    }

    // References into a timer list do not survive a callback (it may schedule more).
    for (TimerTarget& entry : m_timerTargets) {
        // The size and the paused flag are read again on each pass: a callback may append timers,
        // or pause its own target and so hold back that target's remaining timers.
        for (size_t j = 0; j < entry.timers.size() && !entry.paused; ++j) {
            Timer& timer = entry.timers[j];
            if (timer.dead || timer.fresh) continue;
            timer.elapsed += dt;
            timer.sinceLast += dt;
            if (timer.interval > 0 && timer.elapsed + kTimeEpsilon < timer.interval) continue;
            const float since = static_cast<float>(timer.sinceLast);
            timer.sinceLast = 0;
            // With interval 0.5 and dt 0.3 the timer fires on the second tick at 0.6 and carries
            // 0.1. After a long frame that brings elapsed to 1.7, subtracting leaves 1.2 and fmod
            // leaves 0.2, so one call is made and two are dropped.
            if (timer.interval > 0) {
                timer.elapsed -= timer.interval;
                if (timer.elapsed >= timer.interval)
                    timer.elapsed = std::fmod(timer.elapsed, timer.interval);
            } else {
                timer.elapsed = 0;
            }
            // The timer's fields are settled before the call, and target and selector are captured
            // by value, since the callback may overwrite this timer or make the vector reallocate.
            callOut(entry.target, [target = entry.target, selector = timer.selector, since] {
                (target->*selector)(since);
            });
        }
    }
    // Cleared before purge(), so a destructor that unschedules during the releases has its entries
    // settled at once.
    m_updating = false;
    purge();
}

void Scheduler::purge() {
    std::vector<Ref*> released;
    for (Updates::iterator entry : m_unsettledUpdates) {
        UpdateEntry& e = entry->second;
        if (e.dead) {
            released.push_back(e.target);
            m_updates.erase(entry);
        } else {
            e.fresh = false;
            e.unsettled = false;
        }
    }
    m_unsettledUpdates.clear();

    for (TimerTargets::iterator entry : m_unsettledTimers) {
        auto& timers = entry->timers;
        timers.erase(
            std::remove_if(timers.begin(), timers.end(), [](const Timer& t) { return t.dead; }),
            timers.end());
        for (Timer& timer : timers) timer.fresh = false;
        entry->unsettled = false;
        // An entry that still has timers keeps its single retain, as when one selector was
        // unscheduled and another remains.
        if (!timers.empty()) continue;
        released.push_back(entry->target);
        // Erased before the list element, because the key is read from that element.
        m_timerIndex.erase(entry->target);
        m_timerTargets.erase(entry);
    }
    m_unsettledTimers.clear();
    // Last: a release may free a node whose destructor reaches the scheduler again.
    for (Ref* target : released) target->release();
}

}  // namespace engine
