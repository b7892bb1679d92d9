// One finger (or the mouse) between its began and ended events.
//
// Locations: getLocation() and getPreviousLocation() are world points (origin at the
// bottom-left of the design area, y up), the space nodes convert from with
// convertToNodeSpace. getLocationInView() is the host's view point (origin top-left, y down).
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    // Auto-released; both locations start at the given points.
    static Touch* create(int id, const Point& viewPoint, const Point& worldPoint);

    int getId() const { return m_id; }
    Point getLocation() const { return m_world; }
    Point getPreviousLocation() const { return m_previousWorld; }
    Point getLocationInView() const { return m_view; }
    Point getPreviousLocationInView() const { return m_previousView; }

    // Moves the touch; the current locations become the previous ones.
    void setTouchInfo(const Point& viewPoint, const Point& worldPoint);

private:
    Touch(int id, const Point& view, const Point& world);

    int m_id;
    Point m_view, m_previousView;
    Point m_world, m_previousWorld;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

}  // namespace engine
