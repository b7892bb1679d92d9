// TzScrollBox: a fixed viewport onto a larger content area.
//
// Children given to the box go into an inner container (a TzNode the size of the
// viewport) placed at (-offset.x, offset.y): the offset grows to the right of the content
// in x and downwards through it in y. getContentSize / setContentSize are the size of the
// scrollable content; the box's own node size is the viewport. The offset is in bounds
// when 0 <= x <= content width - viewport width and likewise in y; when the content is
// smaller than the viewport, clamping gives the (negative) difference.
//
// Each frame visit clips the drawing to the viewport (Renderer::setScissor, world points,
// one point of margin on every side), hides container children lying wholly outside it
// (while increase-render is on) and sets the viewport's world rectangle as the clip state
// of the box, handed down to the content: widgets honouring the clip ignore touches that
// begin outside the visible area.
//
// Touches (standard delegate, priority kWidgetTouchPriority): a touch beginning inside the
// viewport starts a drag without being claimed, so the content sees it too; every move of
// the drag moves the content by the finger's step (without clamping) and claims the
// touches; on release the content coasts with the last step applied once per frame,
// decaying by 5 % per frame, and once both components are at most 1 point, or the offset
// is out of bounds, it glides back within bounds over 0.3 s (bounce ease). The two
// sliders show the position while made visible.
//
// Derived boxes (list, paged, table and text boxes) build on the protected members and
// the handlers below, calling the box's handlers from their own.
//
// Ownership: boxWithWidthHeight returns an auto-released box; the container and sliders
// are children of the box. Units: points. Main thread only.
#pragma once

#include "ui/Game/src/TzNode.h"

namespace TzEngine {

class TzSlider;

class TzScrollBox : public TzNode {
    DECLARE_TZ_CLASS(TzScrollBox)

    // Viewport of width x height points; null when the box cannot be built.
    static TzScrollBox* boxWithWidthHeight(unsigned width, unsigned height);

    TzScrollBox();
    ~TzScrollBox() override;

    virtual bool getScrollHorizontal() const;
    virtual void setScrollHorizontal(bool enabled);
    virtual bool getScrollVertical() const;
    virtual void setScrollVertical(bool enabled);
    virtual bool getVisibleHorizontalSlider() const;
    // Also shows or hides the slider.
    virtual void setVisibleHorizontalSlider(bool visible);
    virtual bool getVisibleVerticalSlider() const;
    virtual void setVisibleVerticalSlider(bool visible);
    virtual engine::Point getOffset() const;
    // Clamps the point into bounds, then glides there (setOffset(clamped, true)).
    virtual void setOffset(const engine::Point& offset);
    virtual unsigned getWidth() const;
    virtual unsigned getHeight() const;
    virtual bool getIncreaseRender() const;
    virtual void setIncreaseRender(bool enabled);
    // Builds the container and the sliders and sizes the box; false when the container
    // cannot be initialised. Once only (a second call fails).
    virtual bool initWithWidthHeight(unsigned width, unsigned height);

    // Applies an offset as it is (no clamping): animated, the container and the sliders
    // move there over 0.3 s (a running glide is replaced); otherwise at once (a running
    // glide is stopped).
    void setOffset(const engine::Point& offset, bool animated);
    // Stores the point clamped into bounds as the offset; moves nothing.
    void relocateOffset(const engine::Point& offset);
    // True when the offset lies within bounds.
    bool isOffsetInBounds() const;
    TzNode* getContainer() const { return m_pContainer; }
    TzSlider* getHorizontalSlider() const { return m_pHorizontalSlider; }
    TzSlider* getVerticalSlider() const { return m_pVerticalSlider; }

    // The scrollable content.
    const engine::Size& getContentSize() const override;
    // Stores the content size, resizes the sliders, then setOffset(getOffset()) (clamped,
    // gliding).
    void setContentSize(const engine::Size& size) override;

    // The container's children and lookups among them.
    engine::Array* getChildren() const override;
    TzNode* getChildByTag(int tag) override;
    // Empties the container (the sliders stay) and resets the content size to the viewport.
    void removeAllChildrenWithCleanup(bool cleanup) override;
    using TzNode::addChild;
    // Adds to the container and marks the box's children dirty, so the clip state reaches
    // the new child. The shorter forms end here.
    void addChild(TzNode* child, int zOrder, int tag) override;
    void removeChild(TzNode* child, bool cleanup) override;
    void removeChildByTag(int tag, bool cleanup) override;

    // The coasting step, scheduled every frame after a drag ends.
    void deaccelerateScrolling(float dt);

    void visit() override;

    void registerWithTouchDispatcher() override;
    void touchesBegan(engine::TouchSet* touches) override;
    void touchesMoved(engine::TouchSet* touches) override;
    void touchesEnded(engine::TouchSet* touches) override;
    void touchesCancelled(engine::TouchSet* touches) override;

protected:
    // The viewport size (the container's content size).
    engine::Size viewportSize() const;

    bool m_bScrollHorizontal = true;
    bool m_bScrollVertical = true;
    bool m_bVisibleHorizontalSlider = false;
    bool m_bVisibleVerticalSlider = false;
    engine::Point m_offset;
    unsigned m_width = 0;
    unsigned m_height = 0;
    bool m_bIncreaseRender = true;
    // Children of the box, retained: a script can remove them like any other child.
    TzNode* m_pContainer = nullptr;
    engine::Point m_lastTouch;
    engine::Size m_contentSize;
    bool m_bDragging = false;
    TzSlider* m_pHorizontalSlider = nullptr;
    TzSlider* m_pVerticalSlider = nullptr;
    engine::Point m_velocity;

private:
    bool m_bBuilt = false;
};

}  // namespace TzEngine
