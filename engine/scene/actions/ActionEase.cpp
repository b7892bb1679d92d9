/*
 * Drives an inner interval action with bent progress: each update turns t into ease(t) and hands
 * the result on, while start and stop are forwarded as they are. The bounce classes differ in
 * their ease(), which they all derive from bounceTime(). Reversing wraps the inner action's own
 * reverse in the mirrored curve. The inner action has to be set by initWithAction() before a
 * start, stop or update, which use it directly.
 */
#include "engine/scene/actions/ActionEase.h"

#include "engine/base/Log.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action) {
    ENGINE_FAIL_COND_V(!action, false, "ActionEase: null action");
    // Paired with the release in the destructor.
    action->retain();
    m_inner = action;
    initWithDuration(action->getDuration());
    return true;
}

ActionEase::~ActionEase() {
    if (m_inner) m_inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The end points are passed through as they are, so the inner action finishes exactly.
    m_inner->update(t <= 0 ? 0.0f : t >= 1 ? 1.0f : ease(t));
}

// Four parabolas with the same steepness, each shifted so that neighbours meet at 1. At t = 1 the
// last one gives 7.5625 * (0.125 / 2.75)^2 + 0.984375 = 0.015625 + 0.984375 = 1.
float bounceTime(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

namespace {
ActionInterval* reversedInterval(ActionInterval* action) {
    FiniteTimeAction* reversed = action->reverse();
    // A null reverse passes this check and is returned as null, so callers report "no reverse"
    // without the log line.
    ENGINE_FAIL_COND_V(reversed && !dynamic_cast<ActionInterval*>(reversed), nullptr,
                       "Ease: reverse is not an interval action");
    return static_cast<ActionInterval*>(reversed);
}
}  // namespace

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    ENGINE_FAIL_COND_V(!action, nullptr, "EaseBounceIn: null action");
    EaseBounceIn* ease = new EaseBounceIn();
    ease->autorelease();
    ease->initWithAction(action);
    return ease;
}

float EaseBounceIn::ease(float t) const {
    return 1 - bounceTime(1 - t);
}

FiniteTimeAction* EaseBounceIn::reverse() {
    ActionInterval* inner = reversedInterval(m_inner);
    return inner ? EaseBounceOut::create(inner) : nullptr;
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    ENGINE_FAIL_COND_V(!action, nullptr, "EaseBounceOut: null action");
    EaseBounceOut* ease = new EaseBounceOut();
    ease->autorelease();
    ease->initWithAction(action);
    return ease;
}

float EaseBounceOut::ease(float t) const {
    return bounceTime(t);
}

FiniteTimeAction* EaseBounceOut::reverse() {
    ActionInterval* inner = reversedInterval(m_inner);
    return inner ? EaseBounceIn::create(inner) : nullptr;
}

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) {
    ENGINE_FAIL_COND_V(!action, nullptr, "EaseBounceInOut: null action");
    EaseBounceInOut* ease = new EaseBounceInOut();
    ease->autorelease();
    ease->initWithAction(action);
    return ease;
}

float EaseBounceInOut::ease(float t) const {
    // Each half squeezes a full curve into half the range: 0.25 gives (1 - 0.765625) / 2, about
    // 0.117, and 0.75 gives about 0.883. The two add up to 1, so reverse() can use this same
    // class.
    if (t < 0.5f) return (1 - bounceTime(1 - 2 * t)) * 0.5f;
    return bounceTime(2 * t - 1) * 0.5f + 0.5f;
}

FiniteTimeAction* EaseBounceInOut::reverse() {
    ActionInterval* inner = reversedInterval(m_inner);
    return inner ? EaseBounceInOut::create(inner) : nullptr;
}

}  // namespace engine
