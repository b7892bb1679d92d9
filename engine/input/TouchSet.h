// The touches of one event, in the order they were added. The set retains its touches.
// Delegates claim a touch by removing it from the set they were handed; later delegates
// do not see it.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

namespace engine {

class TouchSet : public Ref {
public:
    // Auto-released empty set.
    static TouchSet* create();

    unsigned count() const { return static_cast<unsigned>(m_touches.size()); }
    // The first touch; null when the set is empty.
    Touch* anyObject() const { return m_touches.empty() ? nullptr : m_touches.front(); }
    bool containsObject(const Touch* touch) const;
    // Adding a touch already in the set, or null, does nothing.
    void addObject(Touch* touch);
    void removeObject(Touch* touch);
    void removeAllObjects();

    // Do not add or remove while iterating.
    std::vector<Touch*>::const_iterator begin() const { return m_touches.begin(); }
    std::vector<Touch*>::const_iterator end() const { return m_touches.end(); }

    ~TouchSet() override;

private:
    TouchSet() = default;
    std::vector<Touch*> m_touches;
};

}  // namespace engine
