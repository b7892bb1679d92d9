// The two kinds of touch receivers the touch dispatcher knows. Every handler does nothing
// by default. A delegate destroyed while registered is removed from the dispatcher (a Ref
// delegate is retained while registered, so that only happens to one deleted directly).
#pragma once

#include "engine/input/Touch.h"
#include "engine/input/TouchSet.h"

namespace engine {

struct TouchHandler;  // the dispatcher's record of a registered delegate

// Multi-touch: gets every touch of an event that earlier delegates left in the set. It may
// remove touches from the set to claim them; the delegates after it do not see those.
class StandardTouchDelegate {
public:
    StandardTouchDelegate() = default;
    StandardTouchDelegate(const StandardTouchDelegate&) = delete;
    StandardTouchDelegate& operator=(const StandardTouchDelegate&) = delete;
    virtual ~StandardTouchDelegate();
    virtual void touchesBegan(TouchSet* touches) {}
    virtual void touchesMoved(TouchSet* touches) {}
    virtual void touchesEnded(TouchSet* touches) {}
    virtual void touchesCancelled(TouchSet* touches) {}

private:
    friend class TouchDispatcher;
    friend struct TouchHandler;
    TouchHandler* m_touchHandler = nullptr;  // while registered
};

// Single touch: gets each touch on its own. Returning true from touchBegan claims the
// touch; only claimed touches are reported to touchMoved / touchEnded / touchCancelled.
class TargetedTouchDelegate {
public:
    TargetedTouchDelegate() = default;
    TargetedTouchDelegate(const TargetedTouchDelegate&) = delete;
    TargetedTouchDelegate& operator=(const TargetedTouchDelegate&) = delete;
    virtual ~TargetedTouchDelegate();
    virtual bool touchBegan(Touch* touch) { return false; }
    virtual void touchMoved(Touch* touch) {}
    virtual void touchEnded(Touch* touch) {}
    virtual void touchCancelled(Touch* touch) {}

private:
    friend class TouchDispatcher;
    friend struct TouchHandler;
    TouchHandler* m_touchHandler = nullptr;  // while registered
};

}  // namespace engine
