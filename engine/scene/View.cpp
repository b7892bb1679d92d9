/*
 * Fits the design area into the frame and converts between frame pixels and design points.
 * getDesignArea works from the frame, the design size and the policy; the scales, the pixel
 * conversion and the safe rectangle build on it. Nothing derived is stored, so a changed setting
 * shows in the next call.
 */
#include "engine/scene/View.h"

#include <algorithm>
#include <cmath>

namespace engine {

View& View::shared() {
    static View view;
    return view;
}

Rect View::getDesignArea() const {
    if (m_policy == Policy::Stretch || !hasDesignResolution()) {
        return Rect(0, 0, m_frame.width, m_frame.height);
    }
    // The smaller ratio makes both axes fit: a 480 x 320 design in a 1000 x 700 frame takes
    // min(2.083, 2.188), giving 1000 x 667 at (0, 16).
    const float scale = std::min(m_frame.width / m_design.width, m_frame.height / m_design.height);
    const float width = std::round(m_design.width * scale);
    const float height = std::round(m_design.height * scale);
    return Rect(std::floor((m_frame.width - width) / 2), std::floor((m_frame.height - height) / 2),
                width, height);
}

Rect View::getViewport() const {
    if (m_policy == Policy::Fill) return Rect(0, 0, m_frame.width, m_frame.height);
    return getDesignArea();
}

Point View::convertFramePixelToPoints(const Point& pixel) const {
    const Rect area = getDesignArea();
    // The area counts y from the bottom and the pixel from the top, so the offset is the bar above
    // the area: 700 - 683 = 17 in the example of getDesignArea.
    const float top = m_frame.height - area.getMaxY();
    return Point((pixel.x - area.getMinX()) / getScaleX(), (pixel.y - top) / getScaleY());
}

Rect View::getVisibleRect() const {
    if (m_policy != Policy::Fill || !hasDesignResolution())
        return Rect(0, 0, m_design.width, m_design.height);
    const Rect area = getDesignArea();
    const float sx = getScaleX(), sy = getScaleY();
    // 0 - x rather than -x: no -0 where the design touches the frame's edge.
    return Rect((0 - area.getMinX()) / sx, (0 - area.getMinY()) / sy, m_frame.width / sx,
                m_frame.height / sy);
}

void View::setSafeAreaInsets(float left, float top, float right, float bottom) {
    const float given[4] = {left, top, right, bottom};
    // NaN fails the comparison and infinity the finite test, so both become 0.
    for (int i = 0; i < 4; ++i)
        m_insets[i] = given[i] > 0 && std::isfinite(given[i]) ? given[i] : 0;
}

Rect View::getSafeRect() const {
    const Rect visible = getVisibleRect();
    if (!hasDesignResolution()) return visible;
    // The frame less the insets, in world points (y up: the bottom inset is at y 0).
    const Rect area = getDesignArea();
    const float sx = getScaleX(), sy = getScaleY();
    const float left = (m_insets[0] - area.getMinX()) / sx;
    const float bottom = (m_insets[3] - area.getMinY()) / sy;
    const float right = (m_frame.width - m_insets[2] - area.getMinX()) / sx;
    const float top = (m_frame.height - m_insets[1] - area.getMinY()) / sy;
    // Insets that overlap give an empty rectangle here, not a negative size.
    const Rect clear(left, bottom, std::max(0.f, right - left), std::max(0.f, top - bottom));
    return visible.intersection(clear);
}

}  // namespace engine
