// The two kinds of touch receivers the touch dispatcher knows. Every handler does nothing
// by default.
#pragma once

#include "engine/input/Touch.h"
#include "engine/input/TouchSet.h"

namespace engine {

// Multi-touch: gets every touch of an event that earlier delegates left in the set. It may
// remove touches from the set to claim them; the delegates after it do not see those.
class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void touchesBegan(TouchSet* touches) {}
    virtual void touchesMoved(TouchSet* touches) {}
    virtual void touchesEnded(TouchSet* touches) {}
    virtual void touchesCancelled(TouchSet* touches) {}
};

// Single touch: gets each touch on its own. Returning true from touchBegan claims the
// touch; only claimed touches are reported to touchMoved / touchEnded / touchCancelled.
class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    virtual bool touchBegan(Touch* touch) { return false; }
    virtual void touchMoved(Touch* touch) {}
    virtual void touchEnded(Touch* touch) {}
    virtual void touchCancelled(Touch* touch) {}
};

}  // namespace engine
