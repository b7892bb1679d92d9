// The drawing surface as the director sees it: the frame (the surface, in pixels) and the
// design resolution (the points the game is laid out in). With a design resolution the
// design area is shown in the viewport: by default stretched over the whole frame, each
// axis on its own; with the letterbox policy scaled evenly to the largest rectangle of the
// design's aspect that fits, centred, the rest of the frame left black.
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

    enum class Policy { Stretch, Letterbox };
    void setPolicy(Policy policy) { m_policy = policy; }
    Policy getPolicy() const { return m_policy; }

    // Where the design area is drawn: frame pixels, origin at the bottom-left (as GL
    // counts), whole pixels. The whole frame unless letterboxed.
    Rect getViewport() const;
    // A frame pixel (origin top-left, y down, as a mouse reports it) to view points of the
    // design area (origin top-left, y down); outside the viewport gives points outside it.
    Point convertFramePixelToPoints(const Point& pixel) const;

    // The part of the world the frame shows: design points, origin at the design area's
    // bottom-left, y up. The design area itself unless a policy shows more of the world.
    Rect getVisibleRect() const;

    // Viewport pixels per design point on each axis; 1 without a design resolution.
    float getScaleX() const {
        return hasDesignResolution() ? getViewport().size.width / m_design.width : 1;
    }
    float getScaleY() const {
        return hasDesignResolution() ? getViewport().size.height / m_design.height : 1;
    }

private:
    Size m_frame;
    Size m_design;
    Policy m_policy = Policy::Stretch;
};

}  // namespace engine
