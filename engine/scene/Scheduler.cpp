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
    return it == m_timerIndex.end() ? nullptr : it->second;
}

Scheduler::UpdateEntry* Scheduler::findUpdate(const Ref* target) {
    for (auto* list : {&m_updates, &m_pendingUpdates}) {
        for (UpdateEntry& e : *list) {
            if (e.target == target && !e.dead) return &e;
        }
    }
    return nullptr;
}

const Scheduler::UpdateEntry* Scheduler::findUpdate(const Ref* target) const {
    return const_cast<Scheduler*>(this)->findUpdate(target);
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    ENGINE_FAIL_COND(!selector || !target, "Scheduler: null selector or target");
    TimerTarget* entry = findTimers(target);
    if (!entry) {
        if (const UpdateEntry* update = findUpdate(target)) paused = update->paused;
        target->retain();
        m_timerTargets.push_back(std::make_unique<TimerTarget>(TimerTarget{target, paused, {}}));
        entry = m_timerTargets.back().get();
        m_timerIndex[target] = entry;
    }
    // Scheduled again: the same timer counts afresh from now, as a new one would.
    Timer timer{selector, std::max(0.0, double(interval))};
    timer.fresh = m_updating;
    if (m_updating) m_needsPurge = true;
    for (Timer& existing : entry->timers) {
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

void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Ref* target) {
    TimerTarget* entry = findTimers(target);
    if (!entry) return;
    for (Timer& timer : entry->timers) {
        if (timer.selector == selector && !timer.dead) timer.dead = true;
    }
    m_needsPurge = true;
    if (!m_updating) purge();
}

void Scheduler::unscheduleAllSelectorsForTarget(Ref* target) {
    TimerTarget* entry = findTimers(target);
    if (!entry) return;
    for (Timer& timer : entry->timers) timer.dead = true;
    m_needsPurge = true;
    if (!m_updating) purge();
}

void Scheduler::scheduleUpdateForTarget(Node* target, int priority, bool paused) {
    ENGINE_FAIL_COND(!target, "Scheduler: null update target");
    if (findUpdate(target)) return;
    if (const TimerTarget* timers = findTimers(target)) paused = timers->paused;
    target->retain();
    UpdateEntry entry{target, priority, paused, false};
    if (m_updating) {
        m_pendingUpdates.push_back(entry);
        m_needsPurge = true;
        return;
    }
    auto it = std::upper_bound(m_updates.begin(), m_updates.end(), priority,
                               [](int p, const UpdateEntry& e) { return p < e.priority; });
    m_updates.insert(it, entry);
}

void Scheduler::unscheduleUpdateForTarget(Node* target) {
    UpdateEntry* entry = findUpdate(target);
    if (!entry) return;
    entry->dead = true;
    m_needsPurge = true;
    if (!m_updating) purge();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    if (TimerTarget* entry = findTimers(target)) {
        for (Timer& timer : entry->timers) timer.dead = true;
    }
    if (UpdateEntry* update = findUpdate(target)) update->dead = true;
    m_needsPurge = true;
    if (!m_updating) purge();
}

void Scheduler::unscheduleAll() {
    for (auto& entry : m_timerTargets) {
        for (Timer& timer : entry->timers) timer.dead = true;
    }
    for (auto* list : {&m_updates, &m_pendingUpdates}) {
        for (UpdateEntry& e : *list) e.dead = true;
    }
    m_needsPurge = true;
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
    ENGINE_FAIL_COND(m_updating, "Scheduler: update called from inside a tick");
    m_updating = true;
    if (m_actionManager) m_actionManager->update(dt);

    // New updates wait in m_pendingUpdates, so this list keeps its size during the loop.
    for (size_t i = 0; i < m_updates.size(); ++i) {
        const UpdateEntry e = m_updates[i];
        if (!e.dead && !e.paused) e.target->update(dt);
    }

    // Entries are never erased during the tick; indices and entry pointers stay valid, but
    // references into a timer list do not survive a callback (it may schedule more).
    for (size_t i = 0; i < m_timerTargets.size(); ++i) {
        TimerTarget* entry = m_timerTargets[i].get();
        for (size_t j = 0; j < entry->timers.size() && !entry->paused; ++j) {
            Timer& timer = entry->timers[j];
            if (timer.dead || timer.fresh) continue;
            timer.elapsed += dt;
            timer.sinceLast += dt;
            if (timer.interval > 0 && timer.elapsed + kTimeEpsilon < timer.interval) continue;
            const float since = static_cast<float>(timer.sinceLast);
            timer.sinceLast = 0;
            if (timer.interval > 0) {
                timer.elapsed -= timer.interval;
                if (timer.elapsed >= timer.interval)
                    timer.elapsed = std::fmod(timer.elapsed, timer.interval);
            } else {
                timer.elapsed = 0;
            }
            callOut(entry->target, [target = entry->target, selector = timer.selector, since] {
                (target->*selector)(since);
            });
        }
    }
    m_updating = false;
    purge();
}

void Scheduler::purge() {
    if (!m_needsPurge) return;
    m_needsPurge = false;
    std::vector<Ref*> released;

    auto dead = [](const UpdateEntry& e) { return e.dead; };
    for (auto* list : {&m_updates, &m_pendingUpdates}) {
        for (const UpdateEntry& e : *list) {
            if (e.dead) released.push_back(e.target);
        }
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    }
    for (const UpdateEntry& e : m_pendingUpdates) {
        auto it = std::upper_bound(m_updates.begin(), m_updates.end(), e.priority,
                                   [](int p, const UpdateEntry& u) { return p < u.priority; });
        m_updates.insert(it, e);
    }
    m_pendingUpdates.clear();

    for (size_t i = 0; i < m_timerTargets.size();) {
        TimerTarget* entry = m_timerTargets[i].get();
        auto& timers = entry->timers;
        timers.erase(
            std::remove_if(timers.begin(), timers.end(), [](const Timer& t) { return t.dead; }),
            timers.end());
        for (Timer& timer : timers) timer.fresh = false;
        if (!timers.empty()) {
            ++i;
            continue;
        }
        released.push_back(entry->target);
        m_timerIndex.erase(entry->target);
        m_timerTargets.erase(m_timerTargets.begin() + static_cast<long>(i));
    }
    // Last: a release may free a node whose destructor reaches the scheduler again.
    for (Ref* target : released) target->release();
}

}  // namespace engine
