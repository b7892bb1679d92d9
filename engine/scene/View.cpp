#include "engine/scene/View.h"

#include <algorithm>
#include <cmath>

namespace engine {

View& View::shared() {
    static View view;
    return view;
}

Rect View::getViewport() const {
    if (m_policy == Policy::Stretch || !hasDesignResolution()) {
        return Rect(0, 0, m_frame.width, m_frame.height);
    }
    const float scale = std::min(m_frame.width / m_design.width, m_frame.height / m_design.height);
    const float width = std::round(m_design.width * scale);
    const float height = std::round(m_design.height * scale);
    return Rect(std::floor((m_frame.width - width) / 2), std::floor((m_frame.height - height) / 2),
                width, height);
}

Rect View::getVisibleRect() const {
    return Rect(0, 0, m_design.width, m_design.height);
}

Point View::convertFramePixelToPoints(const Point& pixel) const {
    const Rect viewport = getViewport();
    const float top = m_frame.height - viewport.getMaxY();
    return Point((pixel.x - viewport.getMinX()) / getScaleX(), (pixel.y - top) / getScaleY());
}

}  // namespace engine
