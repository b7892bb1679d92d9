// Actions that take time: moves, scales, rotations, delays and the composites (Sequence,
// Spawn, Repeat, RepeatForever). Durations in seconds, positions in the parent's points,
// angles in degrees clockwise. Every create() returns an auto-released action, or null
// (with a log line) for a null or invalid argument.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/actions/Action.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Point& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Point m_end, m_start, m_delta;
};

class MoveBy : public MoveTo {
public:
    static MoveBy* create(float duration, const Point& delta);
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() override;

private:
    Point m_by;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_endX = 1, m_endY = 1, m_startX = 1, m_startY = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() override;

private:
    float m_byX = 1, m_byY = 1;
};

// Turns the shorter way to the angle (start and target taken modulo 360).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_to = 0, m_start = 0, m_diff = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() override;

private:
    float m_by = 0, m_start = 0;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    FiniteTimeAction* reverse() override;
};

// Runs the actions one after the other. The next action starts with the time left over
// by the previous one in the same step, and instant actions run in the step their turn
// comes. Duration: the sum. The sequence retains its actions.
class Sequence : public ActionInterval {
public:
    // Null when the list is empty or holds a null action.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* reverse() override;
    ~Sequence() override;

private:
    std::vector<FiniteTimeAction*> m_actions;
    std::vector<double> m_starts;  // start time of each action, seconds
    size_t m_current = 0;
    bool m_currentStarted = false;
};

// Runs the actions together. Duration: the longest. The spawn retains its actions.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* reverse() override;
    ~Spawn() override;

private:
    std::vector<FiniteTimeAction*> m_actions;
    std::vector<bool> m_finished;
};

// Runs the action `times` times; each round restarts it from the node's state then.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* reverse() override;
    FiniteTimeAction* getInnerAction() const { return m_inner; }
    ~Repeat() override;

private:
    FiniteTimeAction* m_inner = nullptr;
    unsigned m_times = 0;
    unsigned m_completed = 0;
};

// Restarts the action whenever it finishes, carrying the leftover time; never done.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return m_inner; }
    ~RepeatForever() override;

private:
    ActionInterval* m_inner = nullptr;
};

}  // namespace engine
