// Member-function callbacks used by timers and call-back actions. A callback is a member
// function of a Ref subclass, cast to one of these types with the macros below:
//
//   schedule(schedule_selector(MyNode::tick), 0.5f);
//   CallFunc::create(this, callfunc_selector(MyNode::done));
//
// The casts are plain static_casts, so the class must derive from Ref without virtual
// inheritance.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

typedef void (Ref::*SEL_SCHEDULE)(float dt);
typedef void (Ref::*SEL_CallFunc)();
typedef void (Ref::*SEL_CallFuncN)(Node* node);

}  // namespace engine

#define schedule_selector(_SELECTOR) static_cast<::engine::SEL_SCHEDULE>(&_SELECTOR)
#define callfunc_selector(_SELECTOR) static_cast<::engine::SEL_CallFunc>(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) static_cast<::engine::SEL_CallFuncN>(&_SELECTOR)
