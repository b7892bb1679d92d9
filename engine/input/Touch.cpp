/*
 * Keeps a touch's current and previous points in both coordinate spaces, starting them equal and
 * shifting them on each update.
 */
#include "engine/input/Touch.h"

namespace engine {

Touch::Touch(int id, const Point& view, const Point& world)
    : m_id(id), m_view(view), m_previousView(view), m_world(world), m_previousWorld(world) {}

Touch* Touch::create(int id, const Point& viewPoint, const Point& worldPoint) {
    Touch* touch = new Touch(id, viewPoint, worldPoint);
    touch->autorelease();
    return touch;
}

void Touch::setTouchInfo(const Point& viewPoint, const Point& worldPoint) {
    // Saved before the overwrite: moving from (1, 1) to (4, 1) leaves (1, 1) as previous.
    m_previousView = m_view;
    m_previousWorld = m_world;
    m_view = viewPoint;
    m_world = worldPoint;
}

}  // namespace engine
