/*
 * Changes a node over time and combines such actions into larger ones. The factories store the
 * parameters, startWithTarget() reads the node's state at that moment, and update() maps progress
 * from 0 to 1 onto the node. Composites turn their own progress back into seconds, work out each
 * child's local progress from that, and start and stop the children themselves. They retain their
 * children until destroyed. A callback inside a child's update may stop the whole composite, so
 * m_target is checked again after such calls.
 */
#include "engine/scene/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// Runs before anything is allocated or retained, so a bad list leaves no half-built composite
// behind.
bool validList(const std::vector<FiniteTimeAction*>& actions, const char* what) {
    ENGINE_FAIL_COND_V(actions.empty(), false, "%s: no actions", what);
    for (FiniteTimeAction* a : actions) ENGINE_FAIL_COND_V(!a, false, "%s: null action", what);
    return true;
}

// Reverses every action, or returns false when one has no reverse.
bool reverseAll(const std::vector<FiniteTimeAction*>& actions,
                std::vector<FiniteTimeAction*>& out) {
    for (FiniteTimeAction* a : actions) {
        FiniteTimeAction* r = a->reverse();
        // The reverses already in `out` are auto-released, so a caller can simply drop the list.
        if (!r) return false;
        out.push_back(r);
    }
    return true;
}
}  // namespace

// --- MoveTo / MoveBy ---

MoveTo* MoveTo::create(float duration, const Point& position) {
    MoveTo* action = autoreleased(new MoveTo());
    action->initWithDuration(duration);
    action->m_end = position;
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start rather than in create(), so the move begins wherever earlier actions left
    // the node. From x = 10 to x = 30 the delta is 20, and t = 0.25 gives x = 15.
    m_start = target->getPosition();
    m_delta = m_end - m_start;
}

void MoveTo::update(float t) {
    if (!m_target) return;
    // The last update lands on the end point itself, not on start + delta rounded.
    m_target->setPosition(t >= 1 ? m_end : m_start + m_delta * t);
}

MoveBy* MoveBy::create(float duration, const Point& delta) {
    MoveBy* action = autoreleased(new MoveBy());
    action->initWithDuration(duration);
    action->m_by = delta;
    return action;
}

// Skips MoveTo's version, which would compute the delta from an m_end that is not known yet. With
// the end point derived here, MoveTo::update() does the rest. m_by stays untouched, so each
// restart moves on by the full offset.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    m_delta = m_by;
    m_end = m_start + m_by;
}

FiniteTimeAction* MoveBy::reverse() {
    return MoveBy::create(m_duration, m_by * -1);
}

// --- ScaleTo / ScaleBy ---

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ScaleTo* action = autoreleased(new ScaleTo());
    action->initWithDuration(duration);
    action->m_endX = scaleX;
    action->m_endY = scaleY;
    return action;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    // Sets the end scale itself, so no rounding from the interpolation remains.
    if (t >= 1) {
        m_target->setScaleX(m_endX);
        m_target->setScaleY(m_endY);
        return;
    }
    m_target->setScaleX(m_startX + (m_endX - m_startX) * t);
    m_target->setScaleY(m_startY + (m_endY - m_startY) * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    ScaleBy* action = autoreleased(new ScaleBy());
    action->initWithDuration(duration);
    action->m_byX = scaleX;
    action->m_byY = scaleY;
    return action;
}

void ScaleBy::startWithTarget(Node* target) {
    // Must come first, as it reads the start scale that the end is computed from. A node at scale
    // 2 with a factor of 1.5 ends at 3, and the reverse factor 1 / 1.5 takes it back to 2.
    ScaleTo::startWithTarget(target);
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}

FiniteTimeAction* ScaleBy::reverse() {
    ENGINE_FAIL_COND_V(m_byX == 0 || m_byY == 0, nullptr, "ScaleBy: a zero scale has no reverse");
    return ScaleBy::create(m_duration, 1 / m_byX, 1 / m_byY);
}

// --- RotateTo / RotateBy ---

RotateTo* RotateTo::create(float duration, float degrees) {
    RotateTo* action = autoreleased(new RotateTo());
    action->initWithDuration(duration);
    action->m_to = degrees;
    return action;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The rotation is set from this reduced start, so it need not end on the requested number.
    // From 350 to 10 the difference is -340, which becomes 20, and the node ends at 370.
    m_start = std::fmod(target->getRotation(), 360.0f);
    m_diff = std::fmod(m_to, 360.0f) - m_start;
    if (m_diff > 180) m_diff -= 360;
    if (m_diff < -180) m_diff += 360;
}

void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_diff * std::min(t, 1.0f));
}

RotateBy* RotateBy::create(float duration, float degrees) {
    RotateBy* action = autoreleased(new RotateBy());
    action->initWithDuration(duration);
    action->m_by = degrees;
    return action;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Not reduced modulo 360, and neither is m_by, so 720 degrees makes two full turns.
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_by * (t >= 1 ? 1.0f : t));
}

FiniteTimeAction* RotateBy::reverse() {
    return RotateBy::create(m_duration, -m_by);
}

// --- DelayTime ---

DelayTime* DelayTime::create(float duration) {
    DelayTime* action = autoreleased(new DelayTime());
    action->initWithDuration(duration);
    return action;
}

FiniteTimeAction* DelayTime::reverse() {
    return DelayTime::create(m_duration);
}

// --- Sequence ---

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithArray(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return createWithArray({first, second});
}

Sequence* Sequence::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    if (!validList(actions, "Sequence")) return nullptr;
    Sequence* seq = autoreleased(new Sequence());
    // Start times add up in double to keep rounding small over long lists. Durations 1, 0 and 2
    // give starts 0, 1 and 1 and a total of 3.
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        // One reference per list entry, matched by one release per entry in the destructor, even
        // when an action is listed twice.
        a->retain();
        seq->m_actions.push_back(a);
        seq->m_starts.push_back(total);
        total += a->getDuration();
    }
    seq->initWithDuration(static_cast<float>(total));
    return seq;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : m_actions) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    // Only a started action is stopped, so a second stop() or one after the last action leaves the
    // children alone.
    if (m_currentStarted && m_current < m_actions.size()) m_actions[m_current]->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

// Finishes every action whose time has passed, then updates the one that is now due. With
// durations 1 and 2, t = 0.5 means 1.5 seconds: the first action gets its final update and stops,
// and the second starts and gets 0.25.
void Sequence::update(float t) {
    if (!m_target) return;
    const bool end = t >= 1;
    const double now = end ? m_duration : std::max(0.0f, t) * double(m_duration);
    // Moves forward only: easing that swings back holds the current action at its start.
    while (m_current < m_actions.size()) {
        FiniteTimeAction* action = m_actions[m_current];
        if (!m_currentStarted) {
            // Started only when its turn comes, so it sees the node as the previous action left
            // it.
            action->startWithTarget(m_target);
            m_currentStarted = true;
        }
        const double duration = action->getDuration();
        const double local = now - m_starts[m_current];
        // At the end the times are not compared, so rounding cannot leave the last action
        // unfinished. The division needs a local time above 0 and below the duration, so a
        // zero-length action never divides by zero.
        if (!end && local + kActionTimeEpsilon < duration) {
            action->update(local <= 0 ? 0.0f : static_cast<float>(local / duration));
            return;
        }
        action->update(1);
        // stop() has already stopped the current action by then, and going on would stop it a
        // second time.
        if (!m_target) return;  // stopped from inside the call (e.g. stopAllActions)
        action->stop();
        ++m_current;
        m_currentStarted = false;
    }
}

FiniteTimeAction* Sequence::reverse() {
    std::vector<FiniteTimeAction*> reversed;
    if (!reverseAll(m_actions, reversed)) return nullptr;
    // The order is turned round as well: A, B becomes reverse of B, reverse of A.
    std::reverse(reversed.begin(), reversed.end());
    return createWithArray(reversed);
}

// --- Spawn ---

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithArray(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return createWithArray({first, second});
}

Spawn* Spawn::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    if (!validList(actions, "Spawn")) return nullptr;
    Spawn* spawn = autoreleased(new Spawn());
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        a->retain();
        spawn->m_actions.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    // Sized here as well as at the start, because stop() indexes it for every action.
    spawn->m_finished.assign(actions.size(), false);
    spawn->initWithDuration(longest);
    return spawn;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : m_actions) a->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_finished.assign(m_actions.size(), false);
    // All children start before any is updated, so each reads the node's state from before the
    // spawn.
    for (FiniteTimeAction* a : m_actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (!m_finished[i]) m_actions[i]->stop();
        m_finished[i] = true;
    }
    ActionInterval::stop();
}

// Each child's progress is the shared time divided by its own duration. With durations 1 and 4, t
// = 0.5 means 2 seconds: the first child finishes and the second gets 0.5. A finished child is not
// updated again, even if easing swings back.
void Spawn::update(float t) {
    if (!m_target) return;
    const bool end = t >= 1;
    const double now = end ? m_duration : std::max(0.0f, t) * double(m_duration);
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i]) continue;
        FiniteTimeAction* action = m_actions[i];
        const double duration = action->getDuration();
        if (!end && now + kActionTimeEpsilon < duration) {
            action->update(static_cast<float>(now / duration));
        } else {
            // Set before the final update: if a callback in it stops the spawn, stop() skips this
            // child, and the call below stops it once.
            m_finished[i] = true;
            action->update(1);
            action->stop();
        }
        if (!m_target) return;  // stopped from inside the call
    }
}

FiniteTimeAction* Spawn::reverse() {
    std::vector<FiniteTimeAction*> reversed;
    if (!reverseAll(m_actions, reversed)) return nullptr;
    return createWithArray(reversed);
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    ENGINE_FAIL_COND_V(!action, nullptr, "Repeat: null action");
    Repeat* repeat = autoreleased(new Repeat());
    action->retain();
    repeat->m_inner = action;
    repeat->m_times = times;
    // Zero times gives a zero duration, and the inner action is then never started.
    repeat->initWithDuration(action->getDuration() * times);
    return repeat;
}

Repeat::~Repeat() {
    if (m_inner) m_inner->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    if (m_times > 0) m_inner->startWithTarget(target);
}

void Repeat::stop() {
    // Fewer completed rounds than m_times means one is still open. Marking all as completed
    // afterwards keeps a second stop() away from the inner action.
    if (m_completed < m_times) m_inner->stop();
    m_completed = m_times;
    ActionInterval::stop();
}

// Closes every round that has passed, then updates the open one. With 3 rounds of 2 seconds, t =
// 0.75 means 4.5 seconds: two rounds are done and the third gets 0.25. A zero-length inner action
// runs all its rounds in one update.
void Repeat::update(float t) {
    if (!m_target) return;
    const bool end = t >= 1;
    const double now = end ? m_duration : std::max(0.0f, t) * double(m_duration);
    const double round = m_inner->getDuration();
    while (m_completed < m_times) {
        const double local = now - m_completed * round;
        if (!end && local + kActionTimeEpsilon < round) {
            m_inner->update(local <= 0 ? 0.0f : static_cast<float>(local / round));
            return;
        }
        m_inner->update(1);
        if (!m_target) return;  // stopped from inside the call
        m_inner->stop();
        // No restart after the last round, since nothing would stop it again.
        if (++m_completed < m_times) m_inner->startWithTarget(m_target);
    }
}

FiniteTimeAction* Repeat::reverse() {
    FiniteTimeAction* inner = m_inner->reverse();
    return inner ? Repeat::create(inner, m_times) : nullptr;
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action) {
    ENGINE_FAIL_COND_V(!action, nullptr, "RepeatForever: null action");
    RepeatForever* repeat = autoreleased(new RepeatForever());
    action->retain();
    repeat->m_inner = action;
    return repeat;
}

RepeatForever::~RepeatForever() {
    if (m_inner) m_inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    Action::stop();
}

// Passes on raw time instead of progress, as an endless action has no total duration to take a
// fraction of. One call restarts the inner action at most once.
void RepeatForever::step(float dt) {
    if (!m_target) return;
    m_inner->step(dt);
    if (!m_inner->isDone() || !m_target) return;
    // Taken before the restart, while the elapsed time is still that of the finished round. With a
    // duration of 1 and 1.2 elapsed, the new round is stepped by 0.2, so the rhythm does not
    // drift.
    const double leftover = m_inner->getElapsed() - m_inner->getDuration();
    m_inner->stop();
    m_inner->startWithTarget(m_target);
    // A zero-length round would spin forever on its own leftover.
    if (leftover > 0 && m_inner->getDuration() > 0) m_inner->step(static_cast<float>(leftover));
}

}  // namespace engine
