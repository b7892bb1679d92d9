/*
 * Wraps a callback as an action, held either as a retained target with a member-function selector
 * or as a std::function. The factories fill in just one of the two forms, and a non-null
 * m_callTarget is what later tells them apart. Progress is ignored, so every update() makes the
 * call, and whoever drives the action decides how often that happens.
 */
#include "engine/scene/actions/ActionInstant.h"

#include "engine/base/CallOut.h"
#include "engine/base/Log.h"

namespace engine {

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    ENGINE_FAIL_COND_V(!target || !selector, nullptr, "CallFunc: null target or selector");
    CallFunc* action = new CallFunc();
    action->autorelease();
    // Retained only after the checks, so a refused call leaves the target's count alone; the
    // destructor gives this reference back.
    target->retain();
    action->m_callTarget = target;
    action->m_selector = selector;
    return action;
}

CallFunc* CallFunc::createWithFunction(std::function<void()> function) {
    ENGINE_FAIL_COND_V(!function, nullptr, "CallFunc: empty function");
    CallFunc* action = new CallFunc();
    action->autorelease();
    action->m_function = std::move(function);
    return action;
}

CallFunc::~CallFunc() {
    if (m_callTarget) m_callTarget->release();
}

void CallFunc::update(float t) {
    // The callback may stop this action, which lets go of the target: callOut keeps it.
    if (m_callTarget)
        callOut(m_callTarget,
                [target = m_callTarget, selector = m_selector] { (target->*selector)(); });
    else if (m_function)
        m_function();
}

// Builds a new action of the same form, which takes its own reference to the target or its own
// copy of the function.
FiniteTimeAction* CallFunc::reverse() {
    return m_callTarget ? create(m_callTarget, m_selector) : createWithFunction(m_function);
}

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector) {
    ENGINE_FAIL_COND_V(!target || !selector, nullptr, "CallFuncN: null target or selector");
    CallFuncN* action = new CallFuncN();
    action->autorelease();
    target->retain();
    action->m_callTarget = target;
    action->m_selector = selector;
    return action;
}

CallFuncN* CallFuncN::createWithFunction(std::function<void(Node*)> function) {
    ENGINE_FAIL_COND_V(!function, nullptr, "CallFuncN: empty function");
    CallFuncN* action = new CallFuncN();
    action->autorelease();
    action->m_function = std::move(function);
    return action;
}

CallFuncN::~CallFuncN() {
    if (m_callTarget) m_callTarget->release();
}

void CallFuncN::update(float t) {
    if (m_callTarget)
        callOut(m_callTarget, [target = m_callTarget, selector = m_selector, node = m_target] {
            (target->*selector)(node);
        });
    else if (m_function)
        m_function(m_target);
}

FiniteTimeAction* CallFuncN::reverse() {
    return m_callTarget ? create(m_callTarget, m_selector) : createWithFunction(m_function);
}

}  // namespace engine
