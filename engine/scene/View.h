// The drawing surface as the director sees it (a change of what it shows asks for a redraw): the
// frame (the surface, in pixels) and the design resolution (the points the game is laid out in).
// With a design resolution the design area is shown by a policy:
//   Stretch   over the whole frame, each axis on its own (the default of a bare view);
//   Letterbox scaled evenly to the largest rectangle of the design's aspect that fits,
//             centred, the rest of the frame bars of the bar colour;
//   Fill      scaled and centred as Letterbox, but the whole frame shows the world: the
//             extra width or height around the design area is drawn too (a game puts its
//             background there), so the visible rectangle reaches past the design.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Redraw.h"

namespace engine {

class View {
public:
    static View& shared();

    // Pixels.
    void setFrameSize(float width, float height) { setDrawn(m_frame, Size(width, height)); }
    const Size& getFrameSize() const { return m_frame; }

    // Points; (0, 0) for none.
    void setDesignResolutionSize(float width, float height) {
        setDrawn(m_design, Size(width, height));
    }
    const Size& getDesignResolutionSize() const { return m_design; }
    bool hasDesignResolution() const { return m_design.width > 0 && m_design.height > 0; }

    enum class Policy { Stretch, Letterbox, Fill };
    void setPolicy(Policy policy) { setDrawn(m_policy, policy); }
    Policy getPolicy() const { return m_policy; }

    // The colour the frame is cleared to: the bars of a letterboxed design. Black unless set.
    void setBarColor(const Color4B& colour) { setDrawn(m_barColor, colour); }
    const Color4B& getBarColor() const { return m_barColor; }

    // Where the design area lies: frame pixels, origin at the bottom-left (as GL counts),
    // whole pixels. The whole frame when stretched.
    Rect getDesignArea() const;
    // The part of the frame drawn into: the design area, or the whole frame when filled.
    Rect getViewport() const;
    // A frame pixel (origin top-left, y down, as a mouse reports it) to view points of the
    // design area (origin top-left, y down); outside the design area gives points outside it.
    Point convertFramePixelToPoints(const Point& pixel) const;

    // The part of the world the viewport shows: design points, origin at the design area's
    // bottom-left, y up. The design area itself unless filled.
    Rect getVisibleRect() const;

    // Frame pixels kept clear of the screen's cut-outs and rounded corners, from each edge
    // (the platform's safe-area insets); none by default. Negative values count as 0.
    void setSafeAreaInsets(float left, float top, float right, float bottom);
    // The visible rectangle less the insets, in the same points; the visible rectangle
    // when there are none.
    Rect getSafeRect() const;

    // Frame pixels per design point on each axis; 1 without a design resolution.
    float getScaleX() const {
        return hasDesignResolution() ? getDesignArea().size.width / m_design.width : 1;
    }
    float getScaleY() const {
        return hasDesignResolution() ? getDesignArea().size.height / m_design.height : 1;
    }

private:
    Size m_frame;
    Size m_design;
    Policy m_policy = Policy::Stretch;
    Color4B m_barColor = Color4B::black();
    float m_insets[4] = {0, 0, 0, 0};  // left, top, right, bottom
};

}  // namespace engine
