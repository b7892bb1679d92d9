#include "engine/input/TouchDispatcher.h"

#include <algorithm>

namespace engine {

struct TouchHandler {
    StandardTouchDelegate* standard = nullptr;
    TargetedTouchDelegate* targeted = nullptr;
    int priority = 0;
    bool swallows = false;
    bool alive = true;
    unsigned long sequence = 0;   // when it was added
    unsigned long reported = 0;   // standard only: when it was last reported, 0 never
    size_t index = 0;             // its slot in its list's entries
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
    // The delegate's pointer to this record.
    TouchHandler*& registration() const {
        return standard ? standard->m_touchHandler : targeted->m_touchHandler;
    }
};

namespace {

// Handler records come from blocks and go back to a free list, so that registering and
// removing a delegate allocate nothing, and the records of a screen made at once lie
// together in memory (removing the screen walks them in order). The blocks past the first
// go once no record is in use.
class HandlerPool {
public:
    TouchHandler* take() {
        if (m_free.empty()) grow();
        TouchHandler* handler = m_free.back();
        m_free.pop_back();
        ++m_inUse;
        return handler;
    }

    void give(TouchHandler* handler) {
        *handler = TouchHandler();
        m_free.push_back(handler);
        if (--m_inUse == 0 && m_blocks.size() > 1) {
            m_blocks.resize(1);
            m_free.clear();
            addFree(m_blocks[0].get());
        }
    }

private:
    static constexpr size_t kBlock = 256;

    void grow() {
        m_blocks.push_back(std::make_unique<TouchHandler[]>(kBlock));
        addFree(m_blocks.back().get());
    }
    // Last first, so that records are taken in address order.
    void addFree(TouchHandler* block) {
        for (size_t i = kBlock; i-- > 0;) m_free.push_back(block + i);
    }

    std::vector<std::unique_ptr<TouchHandler[]>> m_blocks;
    std::vector<TouchHandler*> m_free;
    size_t m_inUse = 0;
};

HandlerPool& handlerPool() {
    static auto* pool = new HandlerPool();  // never destroyed, like the dispatcher
    return *pool;
}

}  // namespace

void TouchDispatcher::RecycleHandler::operator()(Handler* handler) const {
    handlerPool().give(handler);
}

TouchDispatcher::HandlerPtr TouchDispatcher::makeHandler() {
    return HandlerPtr(handlerPool().take());
}

StandardTouchDelegate::~StandardTouchDelegate() {
    TouchDispatcher& dispatcher = TouchDispatcher::shared();
    if (m_touchHandler) dispatcher.remove(dispatcher.m_standard, m_touchHandler, false);
}

TargetedTouchDelegate::~TargetedTouchDelegate() {
    TouchDispatcher& dispatcher = TouchDispatcher::shared();
    if (m_touchHandler) dispatcher.remove(dispatcher.m_targeted, m_touchHandler, false);
}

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

void TouchDispatcher::add(HandlerList& list, HandlerPtr handler) {
    handler->sequence = ++m_added;
    handler->index = list.entries.size();
    if (handler->ref) handler->ref->retain();
    handler->registration() = handler.get();
    ++list.live;
    list.entries.push_back(std::move(handler));
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
    if (!delegate || isStandardDelegate(delegate)) return;
    HandlerPtr handler = makeHandler();
    handler->standard = delegate;
    handler->priority = priority;
    handler->ref = dynamic_cast<Ref*>(delegate);
    add(m_standard, std::move(handler));
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate || isTargetedDelegate(delegate)) return;
    HandlerPtr handler = makeHandler();
    handler->targeted = delegate;
    handler->priority = priority;
    handler->swallows = swallowsTouches;
    handler->ref = dynamic_cast<Ref*>(delegate);
    add(m_targeted, std::move(handler));
}

void TouchDispatcher::retire(HandlerList& list, Handler& handler, bool releaseDelegate) {
    handler.alive = false;
    handler.registration() = nullptr;
    --list.live;
    std::vector<Touch*> claimed;
    claimed.swap(handler.claimed);
    Ref* ref = releaseDelegate ? handler.ref : nullptr;
    drop(std::move(list.entries[handler.index]));  // the handler may be gone from here on
    // Releases last: they may re-enter the dispatcher.
    for (Touch* touch : claimed) touch->release();
    if (!ref) return;
    // The delegate may be the object whose handler is running right now.
    if (m_dispatching > 0)
        m_pendingRelease.push_back(ref);
    else
        ref->release();
}

void TouchDispatcher::remove(HandlerList& list, Handler* handler, bool releaseDelegate) {
    if (!handler) return;
    retire(list, *handler, releaseDelegate);
    if (list.entries.size() > 2 * list.live + kRemovedSlack) dropRemoved(list);
}

void TouchDispatcher::removeDelegate(StandardTouchDelegate* delegate) {
    if (delegate) remove(m_standard, delegate->m_touchHandler, true);
}

void TouchDispatcher::removeDelegate(TargetedTouchDelegate* delegate) {
    if (delegate) remove(m_targeted, delegate->m_touchHandler, true);
}

void TouchDispatcher::retireAll(HandlerList& list) {
    // Last first; a release may remove or add delegates, which this loop then also sees.
    while (!list.entries.empty()) {
        if (list.entries.back()) {
            retire(list, *list.entries.back(), true);
            continue;
        }
        list.entries.pop_back();
        list.ordered = std::min(list.ordered, list.entries.size());
    }
}

void TouchDispatcher::removeAllDelegates() {
    retireAll(m_standard);
    retireAll(m_targeted);
}

bool TouchDispatcher::isStandardDelegate(const StandardTouchDelegate* delegate) const {
    return delegate && delegate->m_touchHandler;
}

bool TouchDispatcher::isTargetedDelegate(const TargetedTouchDelegate* delegate) const {
    return delegate && delegate->m_touchHandler;
}

void TouchDispatcher::updateStandardDelegate(StandardTouchDelegate* delegate) {
    // Every visible node reports itself every frame: a stamp now, the reordering once when
    // touches come (see standardBefore).
    if (!delegate || !delegate->m_touchHandler) return;
    delegate->m_touchHandler->reported = ++m_reports;
    m_standardOrderStale = true;
}

void TouchDispatcher::drop(HandlerPtr handler) {
    if (m_dispatching > 0) m_droppedWhileDispatching.push_back(std::move(handler));
}

void TouchDispatcher::dropRemoved(HandlerList& list) {
    std::vector<HandlerPtr>& entries = list.entries;
    size_t kept = 0;
    size_t keptOrdered = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i]) continue;
        if (i < list.ordered) ++keptOrdered;
        if (kept != i) {
            entries[kept] = std::move(entries[i]);
            entries[kept]->index = kept;
        }
        ++kept;
    }
    entries.resize(kept);
    list.ordered = keptOrdered;
}

template <class Before>
void TouchDispatcher::settle(HandlerList& list, Before before, bool reorderAll) {
    std::vector<HandlerPtr>& entries = list.entries;
    if (entries.size() != list.live) dropRemoved(list);
    bool moved = false;
    if (reorderAll) {
        // Frames that report the same nodes in the same order leave it sorted.
        if (!std::is_sorted(entries.begin(), entries.end(), before)) {
            std::sort(entries.begin(), entries.end(), before);
            moved = true;
        }
    } else if (list.ordered != entries.size()) {
        const auto added = entries.begin() + static_cast<long>(list.ordered);
        std::sort(added, entries.end(), before);
        std::inplace_merge(entries.begin(), added, entries.end(), before);
        moved = true;
    }
    if (moved) {
        for (size_t i = 0; i < entries.size(); ++i) entries[i]->index = i;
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
