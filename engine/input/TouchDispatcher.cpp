/*
 * Delivers a set of touches to targeted delegates first and then offers what is left to standard
 * ones, walking a snapshot of each list in sorted order. Registrations are Handler entries owned
 * by a list, with a map from delegate to live entry for quick lookup. Additions are appended and
 * removals only marked, and settle() brings a list into order before it is walked. While
 * m_dispatching is above zero, removed entries and delegate releases are parked, so raw pointers
 * held by a running dispatch stay valid; the outermost touches() call frees them.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

namespace engine {

// One registration. Exactly one of standard and targeted is set, and retire() uses that to find
// the map key. An entry can outlive its registration, with alive false, until the list is
// compacted.
struct TouchDispatcher::Handler {
    StandardTouchDelegate* standard = nullptr;
    TargetedTouchDelegate* targeted = nullptr;
    int priority = 0;
    bool swallows = false;
    bool alive = true;
    unsigned long sequence = 0;   // when it was added
    unsigned long reported = 0;   // standard only: when it was last reported, 0 never
    Ref* ref = nullptr;           // the delegate as a Ref, retained; null for plain delegates
    std::vector<Touch*> claimed;  // targeted only; retained

    bool holds(const Touch* touch) const {
        return std::find(claimed.begin(), claimed.end(), touch) != claimed.end();
    }
    void unclaim(Touch* touch) {
        auto it = std::find(claimed.begin(), claimed.end(), touch);
        if (it == claimed.end()) return;
        claimed.erase(it);
        touch->release();
    }
};

TouchDispatcher& TouchDispatcher::shared() {
    // Never destroyed: delegates may still unregister while the process exits.
    static TouchDispatcher* dispatcher = new TouchDispatcher();
    return *dispatcher;
}

// Defined here because destroying the lists needs the complete Handler type.
TouchDispatcher::~TouchDispatcher() = default;

namespace {

// Entries marked removed that a list tolerates, beyond as many as are live, before it is
// compacted.
constexpr size_t kRemovedSlack = 64;

// Dispatch orders (lambdas, so that the sorts inline them).
const auto targetedBefore = [](const auto& a, const auto& b) {
    // Sequences are unique within a list, so no two entries tie and the unstable std::sort still
    // gives one fixed order.
    if (a->priority != b->priority) return a->priority < b->priority;
    return a->sequence < b->sequence;
};

// Moving each reported delegate to the front of its priority gives: the latest report
// first, then earlier ones, then the never reported in the order they were added.
const auto standardBefore = [](const auto& a, const auto& b) {
    if (a->priority != b->priority) return a->priority < b->priority;
    // With equal priorities and reports A = 1, B = 2, C = 0, the order is B, A, C.
    if (a->reported != b->reported) return a->reported > b->reported;
    return a->sequence < b->sequence;
};

}  // namespace

void TouchDispatcher::add(HandlerList& list, const void* delegate, HandlerPtr handler) {
    handler->sequence = ++m_added;
    if (handler->ref) handler->ref->retain();
    list.live[delegate] = handler.get();
    list.entries.push_back(std::move(handler));
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
    if (!delegate || isStandardDelegate(delegate)) return;
    auto handler = std::make_unique<Handler>();
    handler->standard = delegate;
    handler->priority = priority;
    // Null when the delegate is not also a Ref; such a delegate is not retained and must be
    // removed before it dies.
    handler->ref = dynamic_cast<Ref*>(delegate);
    add(m_standard, delegate, std::move(handler));
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate || isTargetedDelegate(delegate)) return;
    auto handler = std::make_unique<Handler>();
    handler->targeted = delegate;
    handler->priority = priority;
    handler->swallows = swallowsTouches;
    handler->ref = dynamic_cast<Ref*>(delegate);
    add(m_targeted, delegate, std::move(handler));
}

void TouchDispatcher::retire(HandlerList& list, Handler& handler) {
    handler.alive = false;
    // The key must be the same base pointer that was registered, since an object with several
    // bases can have a different address for each.
    list.live.erase(handler.standard ? static_cast<const void*>(handler.standard)
                                     : static_cast<const void*>(handler.targeted));
    std::vector<Touch*> claimed;
    claimed.swap(handler.claimed);
    Ref* ref = handler.ref;
    handler.ref = nullptr;
    // Releases last: they may re-enter the dispatcher and compact the list, freeing the
    // handler.
    for (Touch* touch : claimed) touch->release();
    if (!ref) return;
    // The delegate may be the object whose handler is running right now.
    if (m_dispatching > 0)
        m_pendingRelease.push_back(ref);
    else
        ref->release();
}

void TouchDispatcher::remove(HandlerList& list, const void* delegate) {
    auto found = list.live.find(delegate);
    if (found == list.live.end()) return;
    retire(list, *found->second);
    // Compacting only past this limit spreads its cost over many removals. With 10 live entries
    // the limit is 84, so it runs at 85.
    if (list.entries.size() > 2 * list.live.size() + kRemovedSlack) dropRemoved(list);
}

void TouchDispatcher::removeDelegate(StandardTouchDelegate* delegate) {
    remove(m_standard, delegate);
}

void TouchDispatcher::removeDelegate(TargetedTouchDelegate* delegate) {
    remove(m_targeted, delegate);
}

void TouchDispatcher::retireAll(HandlerList& list) {
    // Last first; a release may remove or add delegates, which this loop then also sees.
    while (!list.entries.empty()) {
        HandlerPtr handler = std::move(list.entries.back());
        list.entries.pop_back();
        // The popped entry may have been in the sorted part: when 5 ordered entries become 4,
        // ordered must fall to 4 too.
        list.ordered = std::min(list.ordered, list.entries.size());
        if (handler->alive) retire(list, *handler);
        drop(std::move(handler));
    }
}

void TouchDispatcher::removeAllDelegates() {
    retireAll(m_standard);
    retireAll(m_targeted);
}

bool TouchDispatcher::isStandardDelegate(const StandardTouchDelegate* delegate) const {
    return m_standard.live.count(delegate) != 0;
}

bool TouchDispatcher::isTargetedDelegate(const TargetedTouchDelegate* delegate) const {
    return m_targeted.live.count(delegate) != 0;
}

void TouchDispatcher::updateStandardDelegate(StandardTouchDelegate* delegate) {
    // Every visible node reports itself every frame: a stamp now, the reordering once when
    // touches come (see standardBefore).
    auto found = m_standard.live.find(delegate);
    if (found == m_standard.live.end()) return;
    found->second->reported = ++m_reports;
    m_standardOrderStale = true;
}

void TouchDispatcher::drop(HandlerPtr handler) {
    if (m_dispatching > 0) m_droppedWhileDispatching.push_back(std::move(handler));
}

void TouchDispatcher::dropRemoved(HandlerList& list) {
    std::vector<HandlerPtr>& entries = list.entries;
    size_t kept = 0;
    // Survivors of the sorted part are counted so the boundary stays right: with ordered 3,
    // entries A, removed, B, C become A, B, C with ordered 2.
    size_t keptOrdered = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i]->alive) {
            drop(std::move(entries[i]));
            continue;
        }
        if (i < list.ordered) ++keptOrdered;
        if (kept != i) entries[kept] = std::move(entries[i]);
        ++kept;
    }
    entries.erase(entries.begin() + static_cast<long>(kept), entries.end());
    list.ordered = keptOrdered;
}

template <class Before>
void TouchDispatcher::settle(HandlerList& list, Before before, bool reorderAll) {
    std::vector<HandlerPtr>& entries = list.entries;
    // Each live delegate has one entry, so a size difference means some entries are marked
    // removed.
    if (entries.size() != list.live.size()) dropRemoved(list);
    if (reorderAll) {
        // Frames that report the same nodes in the same order leave it sorted.
        if (!std::is_sorted(entries.begin(), entries.end(), before))
            std::sort(entries.begin(), entries.end(), before);
    } else if (list.ordered != entries.size()) {
        const auto added = entries.begin() + static_cast<long>(list.ordered);
        // Only the additions need sorting, as the settled part is still in order. Priorities -1, 0
        // followed by new 5, -3 sort to -3, 5 and merge into -3, -1, 0, 5.
        std::sort(added, entries.end(), before);
        std::inplace_merge(entries.begin(), added, entries.end(), before);
    }
    list.ordered = entries.size();
}

// Raw pointers survive growth or reordering of the list, since only the owning pointers move;
// drop() keeps removed entries until the outermost dispatch ends.
std::vector<TouchDispatcher::Handler*> TouchDispatcher::snapshot(const HandlerList& list) const {
    std::vector<Handler*> handlers(list.entries.size());
    std::transform(list.entries.begin(), list.entries.end(), handlers.begin(),
                   [](const HandlerPtr& h) { return h.get(); });
    return handlers;
}

void TouchDispatcher::touches(TouchSet* touches, TouchPhase phase) {
    if (!m_enabled || !touches || touches->count() == 0) return;
    touches->retain();
    ++m_dispatching;
    dispatchTargeted(touches, phase);
    dispatchStandard(touches, phase);
    if (--m_dispatching == 0) {
        m_droppedWhileDispatching.clear();
        std::vector<Ref*> pending;
        // Swapped out first because a release can run a destructor that calls back into the
        // dispatcher. The count is zero by now, so removals made there release at once.
        pending.swap(m_pendingRelease);
        for (Ref* ref : pending) ref->release();
    }
    touches->release();
}

void TouchDispatcher::dispatchTargeted(TouchSet* touches, TouchPhase phase) {
    settle(m_targeted, targetedBefore, false);
    if (m_targeted.entries.empty()) return;
    const std::vector<Handler*> handlers = snapshot(m_targeted);
    // A copy, because swallowing edits the set; each touch is retained since leaving the set drops
    // the set's reference.
    std::vector<Touch*> list(touches->begin(), touches->end());
    for (Touch* touch : list) touch->retain();
    for (Touch* touch : list) {
        for (Handler* h : handlers) {
            if (!h->alive) continue;
            const bool swallows = h->swallows;
            if (phase == TouchPhase::Began) {
                // A delegate that removed itself inside touchBegan gets no claim even if it
                // returns true: retire() has already emptied its claims and would not release this
                // one.
                if (!h->targeted->touchBegan(touch) || !h->alive) continue;
                touch->retain();
                h->claimed.push_back(touch);
            } else {
                if (!h->holds(touch)) continue;
                if (phase == TouchPhase::Moved) {
                    h->targeted->touchMoved(touch);
                } else {
                    // Unclaimed before the call, so a handler that removes its delegate or
                    // dispatches again finds the claim gone. The retain taken above keeps the
                    // touch valid.
                    h->unclaim(touch);
                    if (phase == TouchPhase::Ended)
                        h->targeted->touchEnded(touch);
                    else
                        h->targeted->touchCancelled(touch);
                }
            }
            // Without swallowing, later delegates can claim the same touch and the standard ones
            // can still see it.
            if (swallows) {
                touches->removeObject(touch);
                break;
            }
        }
    }
    for (Touch* touch : list) touch->release();
}

void TouchDispatcher::dispatchStandard(TouchSet* touches, TouchPhase phase) {
    settle(m_standard, standardBefore, m_standardOrderStale);
    // Cleared before the handlers run, so a report made by one of them reorders the list for the
    // next event.
    m_standardOrderStale = false;
    const std::vector<Handler*> handlers = snapshot(m_standard);
    for (Handler* h : handlers) {
        if (touches->count() == 0) break;
        if (!h->alive) continue;
        switch (phase) {
            case TouchPhase::Began:
                h->standard->touchesBegan(touches);
                break;
            case TouchPhase::Moved:
                h->standard->touchesMoved(touches);
                break;
            case TouchPhase::Ended:
                h->standard->touchesEnded(touches);
                break;
            case TouchPhase::Cancelled:
                h->standard->touchesCancelled(touches);
                break;
        }
    }
}

}  // namespace engine
