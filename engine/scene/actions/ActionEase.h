// Easing: runs an interval action with its progress reshaped by a curve. The ease retains
// the inner action and has its duration. Bounce curves follow Robert Penner's equations;
// they stay in 0..1 but do not rise monotonically.
#pragma once

#include "engine/scene/actions/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return m_inner; }
    ~ActionEase() override;

    // The curve: progress in, eased progress out. ease(0) = 0 and ease(1) = 1 exactly.
    virtual float ease(float t) const { return t; }

protected:
    bool initWithAction(ActionInterval* action);
    ActionInterval* m_inner = nullptr;
};

class EaseBounceIn : public ActionEase {
public:
    // Null for a null action.
    static EaseBounceIn* create(ActionInterval* action);
    float ease(float t) const override;
    FiniteTimeAction* reverse() override;  // EaseBounceOut of the reversed action
};

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    float ease(float t) const override;
    FiniteTimeAction* reverse() override;  // EaseBounceIn of the reversed action
};

class EaseBounceInOut : public ActionEase {
public:
    static EaseBounceInOut* create(ActionInterval* action);
    float ease(float t) const override;
    FiniteTimeAction* reverse() override;
};

// The bounce curve itself (ease out), for tests and custom eases.
float bounceTime(float t);

}  // namespace engine
