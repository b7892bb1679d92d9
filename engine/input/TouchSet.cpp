/*
 * Holds distinct touches in the order they were added, retaining each while it is a member.
 */
#include "engine/input/TouchSet.h"

#include <algorithm>

namespace engine {

TouchSet* TouchSet::create() {
    TouchSet* set = new TouchSet();
    set->autorelease();
    return set;
}

TouchSet::~TouchSet() {
    removeAllObjects();
}

bool TouchSet::containsObject(const Touch* touch) const {
    return std::find(m_touches.begin(), m_touches.end(), touch) != m_touches.end();
}

void TouchSet::addObject(Touch* touch) {
    if (!touch || containsObject(touch)) return;
    touch->retain();
    m_touches.push_back(touch);
}

void TouchSet::removeObject(Touch* touch) {
    auto it = std::find(m_touches.begin(), m_touches.end(), touch);
    if (it == m_touches.end()) return;
    // Erased before the release, which may destroy the touch.
    m_touches.erase(it);
    touch->release();
}

void TouchSet::removeAllObjects() {
    std::vector<Touch*> touches;
    // Emptied before the releases, so code they run sees an empty set and cannot disturb this
    // loop.
    touches.swap(m_touches);
    for (Touch* touch : touches) touch->release();
}

}  // namespace engine
