#include "engine/input/TouchDispatcher.h"

#include <algorithm>

namespace engine {

struct TouchDispatcher::Handler {
    StandardTouchDelegate* standard = nullptr;
    TargetedTouchDelegate* targeted = nullptr;
    int priority = 0;
    bool swallows = false;
    bool alive = true;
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

void TouchDispatcher::insertByPriority(std::vector<HandlerPtr>& list, HandlerPtr handler) {
    auto it = std::upper_bound(list.begin(), list.end(), handler->priority,
                               [](int p, const HandlerPtr& h) { return p < h->priority; });
    list.insert(it, std::move(handler));
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
    if (!delegate || isStandardDelegate(delegate)) return;
    auto handler = std::make_shared<Handler>();
    handler->standard = delegate;
    handler->priority = priority;
    handler->ref = dynamic_cast<Ref*>(delegate);
    if (handler->ref) handler->ref->retain();
    m_standardByDelegate[delegate] = handler.get();
    insertByPriority(m_standard, std::move(handler));
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate || isTargetedDelegate(delegate)) return;
    auto handler = std::make_shared<Handler>();
    handler->targeted = delegate;
    handler->priority = priority;
    handler->swallows = swallowsTouches;
    handler->ref = dynamic_cast<Ref*>(delegate);
    if (handler->ref) handler->ref->retain();
    insertByPriority(m_targeted, std::move(handler));
}

void TouchDispatcher::retire(std::vector<HandlerPtr>& list, size_t index) {
    HandlerPtr handler = list[index];
    list.erase(list.begin() + static_cast<long>(index));
    handler->alive = false;
    if (handler->standard) m_standardByDelegate.erase(handler->standard);
    for (Touch* touch : handler->claimed) touch->release();
    handler->claimed.clear();
    if (!handler->ref) return;
    // The delegate may be the object whose handler is running right now.
    if (m_dispatching > 0)
        m_pendingRelease.push_back(handler->ref);
    else
        handler->ref->release();
    handler->ref = nullptr;
}

void TouchDispatcher::removeDelegate(StandardTouchDelegate* delegate) {
    for (size_t i = 0; i < m_standard.size(); ++i) {
        if (m_standard[i]->standard == delegate) return retire(m_standard, i);
    }
}

void TouchDispatcher::removeDelegate(TargetedTouchDelegate* delegate) {
    for (size_t i = 0; i < m_targeted.size(); ++i) {
        if (m_targeted[i]->targeted == delegate) return retire(m_targeted, i);
    }
}

void TouchDispatcher::removeAllDelegates() {
    while (!m_standard.empty()) retire(m_standard, m_standard.size() - 1);
    while (!m_targeted.empty()) retire(m_targeted, m_targeted.size() - 1);
}

bool TouchDispatcher::isStandardDelegate(const StandardTouchDelegate* delegate) const {
    return m_standardByDelegate.count(delegate) != 0;
}

bool TouchDispatcher::isTargetedDelegate(const TargetedTouchDelegate* delegate) const {
    return std::any_of(m_targeted.begin(), m_targeted.end(),
                       [&](const HandlerPtr& h) { return h->targeted == delegate; });
}

void TouchDispatcher::updateStandardDelegate(StandardTouchDelegate* delegate) {
    // Every visible node reports itself every frame: a stamp now, the reordering once when
    // touches come (see sortStandardDelegates).
    auto found = m_standardByDelegate.find(delegate);
    if (found == m_standardByDelegate.end()) return;
    found->second->reported = ++m_reports;
    m_standardOrderStale = true;
}

void TouchDispatcher::sortStandardDelegates() {
    if (!m_standardOrderStale) return;
    m_standardOrderStale = false;
    // The order moving each reported delegate to the front of its priority would give: the
    // latest report first, then earlier ones, then the never reported in their old order.
    std::stable_sort(m_standard.begin(), m_standard.end(),
                     [](const HandlerPtr& a, const HandlerPtr& b) {
                         if (a->priority != b->priority) return a->priority < b->priority;
                         return a->reported > b->reported;
                     });
}

void TouchDispatcher::touches(TouchSet* touches, TouchPhase phase) {
    if (!m_enabled || !touches || touches->count() == 0) return;
    touches->retain();
    ++m_dispatching;
    dispatchTargeted(touches, phase);
    dispatchStandard(touches, phase);
    if (--m_dispatching == 0) {
        std::vector<Ref*> pending;
        pending.swap(m_pendingRelease);
        for (Ref* ref : pending) ref->release();
    }
    touches->release();
}

void TouchDispatcher::dispatchTargeted(TouchSet* touches, TouchPhase phase) {
    if (m_targeted.empty()) return;
    const std::vector<HandlerPtr> handlers = m_targeted;
    std::vector<Touch*> list(touches->begin(), touches->end());
    for (Touch* touch : list) touch->retain();
    for (Touch* touch : list) {
        for (const HandlerPtr& h : handlers) {
            if (!h->alive) continue;
            const bool swallows = h->swallows;
            if (phase == TouchPhase::Began) {
                if (!h->targeted->touchBegan(touch) || !h->alive) continue;
                touch->retain();
                h->claimed.push_back(touch);
            } else {
                if (!h->holds(touch)) continue;
                if (phase == TouchPhase::Moved) {
                    h->targeted->touchMoved(touch);
                } else {
                    h->unclaim(touch);
                    if (phase == TouchPhase::Ended)
                        h->targeted->touchEnded(touch);
                    else
                        h->targeted->touchCancelled(touch);
                }
            }
            if (swallows) {
                touches->removeObject(touch);
                break;
            }
        }
    }
    for (Touch* touch : list) touch->release();
}

void TouchDispatcher::dispatchStandard(TouchSet* touches, TouchPhase phase) {
    sortStandardDelegates();
    const std::vector<HandlerPtr> handlers = m_standard;
    for (const HandlerPtr& h : handlers) {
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
