// Offers touch events to registered delegates.
//
// Order for one event (one TouchSet, one phase):
//   1. Targeted delegates, lower priority value first (equal priorities in the order they
//      were added), each touch of the set on its own. A delegate that claims a touch in
//      touchBegan gets that touch's later events; when it swallows touches, a touch it
//      claimed (or, in later phases, holds) is removed from the set and goes to no other
//      delegate.
//   2. Standard delegates, lower priority value first, all handed the same mutable set.
//      Equal priorities: a new delegate goes after the others; updateStandardDelegate
//      moves one to the front, so the delegate reported last in a frame is offered the
//      set first. Dispatch stops as soon as the set is empty.
//
// The set passed to touches() is mutated. Adding or removing delegates from inside a
// handler is safe: a delegate added during an event is offered the next event; a delegate
// removed during an event is not called again.
//
// Delegates that are also Refs are retained while registered. Adding and removing a
// delegate take constant time (amortised), however many are registered: a delegate keeps
// a pointer to its record, so removing one looks nothing up.
#pragma once

#include <memory>
#include <vector>

#include "engine/input/TouchDelegate.h"

namespace engine {

class TouchDispatcher {
public:
    static TouchDispatcher& shared();
    ~TouchDispatcher();

    // Registering a delegate that is already registered (of the same kind) does nothing.
    void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
    void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(StandardTouchDelegate* delegate);
    void removeDelegate(TargetedTouchDelegate* delegate);
    void removeAllDelegates();

    // Moves a registered standard delegate to the front of those of its priority. Unknown
    // delegates are ignored. Constant time: called for every visible node every frame.
    void updateStandardDelegate(StandardTouchDelegate* delegate);

    bool isStandardDelegate(const StandardTouchDelegate* delegate) const;
    bool isTargetedDelegate(const TargetedTouchDelegate* delegate) const;
    size_t delegateCount() const { return m_standard.live + m_targeted.live; }

    // When disabled, touches() does nothing (the director stays touchable by default).
    void setDispatchEvents(bool on) { m_enabled = on; }
    bool isDispatchEvents() const { return m_enabled; }

    void touches(TouchSet* touches, TouchPhase phase);

private:
    friend class StandardTouchDelegate;
    friend class TargetedTouchDelegate;
    using Handler = TouchHandler;
    // Gives a record back to the pool it came from (TouchDispatcher.cpp).
    struct RecycleHandler {
        void operator()(Handler* handler) const;
    };
    using HandlerPtr = std::unique_ptr<Handler, RecycleHandler>;
    static HandlerPtr makeHandler();

    // The delegates of one kind. Removing one frees its record and leaves its slot empty
    // (constant time); a new one is appended. settle() drops the empty slots and merges the
    // new ones in before a dispatch; the empty ones are also dropped once they outnumber
    // the live ones.
    struct HandlerList {
        std::vector<HandlerPtr> entries;  // [0, ordered) as last settled, then additions
        size_t ordered = 0;
        size_t live = 0;
    };

    void add(HandlerList& list, HandlerPtr handler);
    void remove(HandlerList& list, Handler* handler, bool releaseDelegate);
    void retire(HandlerList& list, Handler& handler, bool releaseDelegate);
    void retireAll(HandlerList& list);
    void drop(HandlerPtr handler);
    void dropRemoved(HandlerList& list);
    template <class Before>
    void settle(HandlerList& list, Before before, bool reorderAll);
    std::vector<Handler*> snapshot(const HandlerList& list) const;
    void dispatchTargeted(TouchSet* touches, TouchPhase phase);
    void dispatchStandard(TouchSet* touches, TouchPhase phase);

    HandlerList m_standard;
    HandlerList m_targeted;
    unsigned long m_added = 0;    // sequence of additions: insertion order among equals
    unsigned long m_reports = 0;  // sequence of updateStandardDelegate calls
    bool m_standardOrderStale = false;
    std::vector<Ref*> m_pendingRelease;                 // delegates removed while dispatching
    std::vector<HandlerPtr> m_droppedWhileDispatching;  // a dispatch may still visit them
    int m_dispatching = 0;
    bool m_enabled = true;
};

}  // namespace engine
