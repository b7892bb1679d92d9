/*
 * Keeps the clock of interval actions: starting zeroes the elapsed time, and each step adds dt and
 * hands update the elapsed share of the duration.
 */
#include "engine/scene/actions/Action.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() {
    m_target = nullptr;
}

FiniteTimeAction* FiniteTimeAction::reverse() {
    logWarning("Action: this action has no reverse");
    return nullptr;
}

void ActionInterval::initWithDuration(float seconds) {
    m_duration = std::max(0.0f, seconds);
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
}

bool ActionInterval::isDone() const {
    return m_elapsed + kActionTimeEpsilon >= m_duration;
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    // Testing for the end first keeps a zero duration away from the division below.
    if (isDone()) {
        update(1);
        return;
    }
    update(static_cast<float>(m_elapsed / m_duration));
}

}  // namespace engine
