// Actions change a node over time: the action manager steps every running action once per
// scheduler tick with the frame's dt (seconds).
//
// Life of an action: Node::runAction (or ActionManager::addAction) calls
// startWithTarget(node); each tick step(dt) advances it and calls update(t) with t its
// progress in 0..1; when isDone(), the manager calls stop() and drops it. One action runs
// on one target at a time. Factories return auto-released actions; the manager retains a
// running action.
//
// Timing: interval actions add the whole dt from their first step, so a 1 s action stepped
// 30 times by 1/30 s finishes on the 30th step (within 1e-4 s, which absorbs float error)
// and its final update is exactly update(1).
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Tag of an action that has none.
constexpr int kActionTagInvalid = -1;

// Shared by every time comparison of the actions, in seconds.
constexpr double kActionTimeEpsilon = 1e-4;

class Action : public Ref {
public:
    virtual void startWithTarget(Node* target);
    // Called by the manager when the action is done; also by composite actions.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Advances by dt seconds.
    virtual void step(float dt) {}
    // Applies progress t, 0..1 (easing may step outside that range).
    virtual void update(float t) {}

    Node* getTarget() const { return m_target; }
    // The node the action was started on; stays set after stop().
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;

    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kActionTagInvalid;
};

// An action with a duration in seconds (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float seconds) { m_duration = seconds; }
    // The opposite action, auto-released; null (with a log line) where there is none.
    virtual FiniteTimeAction* reverse();

protected:
    float m_duration = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    // Seconds since start.
    double getElapsed() const { return m_elapsed; }

protected:
    void initWithDuration(float seconds);

    double m_elapsed = 0;
};

// Done in the frame it starts: one step calls update(1).
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return true; }
    void step(float dt) override { update(1); }
};

}  // namespace engine
