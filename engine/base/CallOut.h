// Calling out of native code.
//
// A script handler, a native delegate or a global script function may do anything, including
// removing the object that calls it from the tree and dropping the last reference to it.
// Every such call goes through callOut: the object is retained across the call, and the
// result tells the caller whether anything besides the call still holds the object, i.e.
// whether it may go on using it. When callOut returns false the object is already gone and
// the caller must return without touching it. A null owner (a delegate that is no Ref) has
// nothing to keep: the call runs and the result is true.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

template <typename Call>
bool callOut(Ref* owner, Call&& call) {
    if (!owner) {
        call();
        return true;
    }
    // An object in its destructor (no references left) cannot be kept: the call still runs,
    // and the caller is told not to go on.
    if (owner->retainCount() == 0) {
        call();
        return false;
    }
    owner->retain();
    call();
    const bool held = owner->retainCount() > 1;
    owner->release();
    return held;
}

}  // namespace engine
