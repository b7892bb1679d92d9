// The drawing surface as the director sees it: the frame (the surface, in pixels) and the
// design resolution (the points the game is laid out in). With a design resolution the
// whole design area is stretched over the frame, each axis on its own.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class View {
public:
    static View& shared();

    // Pixels.
    void setFrameSize(float width, float height) { m_frame = Size(width, height); }
    const Size& getFrameSize() const { return m_frame; }

    // Points; (0, 0) for none.
    void setDesignResolutionSize(float width, float height) { m_design = Size(width, height); }
    const Size& getDesignResolutionSize() const { return m_design; }
    bool hasDesignResolution() const { return m_design.width > 0 && m_design.height > 0; }

    // Frame pixels per design point on each axis; 1 without a design resolution.
    float getScaleX() const { return hasDesignResolution() ? m_frame.width / m_design.width : 1; }
    float getScaleY() const { return hasDesignResolution() ? m_frame.height / m_design.height : 1; }

private:
    Size m_frame;
    Size m_design;
};

}  // namespace engine
