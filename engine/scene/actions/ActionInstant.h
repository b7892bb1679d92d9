// Instant actions: call-backs. They run in the step their turn comes (inside a Sequence:
// the frame the previous action finishes).
//
// The member-function forms retain the call target until the action is destroyed, as a
// timer does. The std::function forms are for code that is not a Ref (script handlers).
#pragma once

#include <functional>

#include "engine/scene/Selectors.h"
#include "engine/scene/actions/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    // Calls (target->*selector)(). Null for a null target or selector.
    static CallFunc* create(Ref* target, SEL_CallFunc selector);
    static CallFunc* createWithFunction(std::function<void()> function);

    void update(float t) override;
    FiniteTimeAction* reverse() override;  // the same call
    ~CallFunc() override;

private:
    Ref* m_callTarget = nullptr;
    SEL_CallFunc m_selector = nullptr;
    std::function<void()> m_function;
};

// Calls back with the node that runs the action.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(Ref* target, SEL_CallFuncN selector);
    static CallFuncN* createWithFunction(std::function<void(Node*)> function);

    void update(float t) override;
    FiniteTimeAction* reverse() override;  // the same call
    ~CallFuncN() override;

private:
    Ref* m_callTarget = nullptr;
    SEL_CallFuncN m_selector = nullptr;
    std::function<void(Node*)> m_function;
};

}  // namespace engine
