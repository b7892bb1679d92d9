/*
 * Shows a movable container of children through a fixed viewport, with a slider per axis for
 * offset and extent. Child operations go to the container, so callers do not meet the sliders
 * among the children. A drag turns finger steps into offset changes that may pass an edge; its
 * release schedules a tick that repeats the last step, ever smaller, until it is slow or out of
 * bounds, then glides into range. The two-argument setOffset stores the offset unclamped and moves
 * container and sliders together; the one-argument form clamps first. Initialisation must succeed
 * before children are added.
 */
#include "ui/Game/src/TzScrollBox.h"

#include <algorithm>
#include <cmath>

#include "ui/Game/src/TzSlider.h"
#include "core/TzDetectLogObject.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchSet.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Actions.h"

namespace TzEngine {

IMPLEMENT_TZ_CLASS(TzScrollBox, TzNode)

namespace {

constexpr float kGlideSeconds = 0.3f;
constexpr float kCoastDecay = 0.95f;
// Tag of the glide actions, so a new offset replaces the glide still running.
constexpr int kGlideActionTag = 0x5c011;

// Slider length for a viewport extent `view` over a content extent `content`.
int sliderLength(float view, float content) {
    // Empty content has no ratio to divide by, so the slider takes the whole viewport length.
    // Otherwise a view of 100 over a content of 400 gives 100 * 100 / 400 = 25.
    if (content <= 0) return int(view);
    return int(view * view / content);
}

void moveTo(engine::Node* node, const engine::Point& target, bool animated, bool bounce) {
    // Stopped in both cases: an older glide would pull the node away from a position set directly,
    // and two glides would compete for the same node.
    node->stopActionByTag(kGlideActionTag);
    if (!animated) {
        node->setPosition(target);
        return;
    }
    engine::ActionInterval* move = engine::MoveTo::create(kGlideSeconds, target);
    engine::Action* action = bounce
                                 ? static_cast<engine::Action*>(engine::EaseBounceOut::create(move))
                                 : static_cast<engine::Action*>(move);
    action->setTag(kGlideActionTag);
    node->runAction(action);
}

}  // namespace

TzScrollBox* TzScrollBox::boxWithWidthHeight(unsigned width, unsigned height) {
    TzScrollBox* box = new TzScrollBox();
    box->autorelease();
    return box->initWithWidthHeight(width, height) ? box : nullptr;
}

TzScrollBox::TzScrollBox() = default;
TzScrollBox::~TzScrollBox() {
    // Initialisation took a reference on each part through assignRetained; a slider that was left
    // out is null.
    for (TzNode* part : {m_pContainer, static_cast<TzNode*>(m_pHorizontalSlider),
                         static_cast<TzNode*>(m_pVerticalSlider)})
        if (part) part->release();
}

bool TzScrollBox::initWithWidthHeight(unsigned width, unsigned height) {
    TZ_TRACE_SCOPE();
    ENGINE_FAIL_COND_V(m_bBuilt, false, "TzScrollBox: already initialised");
    // Made before m_bBuilt is set, so a failure here leaves the box free to be initialised again.
    TzNode* container = TzNode::node();
    ENGINE_FAIL_COND_V(!container, false, "TzScrollBox: cannot make the container");
    m_bBuilt = true;
    const float w = float(width), h = float(height);
    engine::assignRetained(m_pContainer, container);
    // The node-level add: the box's own addChild would put the container into itself.
    TzNode::addChild(container, container->getZOrder(), container->getTag());
    container->setContentSize(engine::Size(w, h));
    m_contentSize = engine::Size(w, h);

    // Without its skins a slider is left out; the box works without them.
    engine::assignRetained(m_pHorizontalSlider,
                           TzSlider::sliderWithType(SliderTypeHorizontal, int(width)));
    if (m_pHorizontalSlider) {
        m_pHorizontalSlider->setPosition(engine::Point(0, 0));
        m_pHorizontalSlider->setIsVisible(false);
        TzNode::addChild(m_pHorizontalSlider, m_pHorizontalSlider->getZOrder(),
                         m_pHorizontalSlider->getTag());
    }
    engine::assignRetained(m_pVerticalSlider,
                           TzSlider::sliderWithType(SliderTypeVertical, int(height)));
    if (m_pVerticalSlider) {
        // Anchored by its top right corner, the slider hangs from the viewport's top right, so
        // setOffset lowers it by subtracting from the height.
        m_pVerticalSlider->setAnchorPoint(engine::Point(1, 1));
        m_pVerticalSlider->setPosition(engine::Point(w, h));
        m_pVerticalSlider->setIsVisible(false);
        TzNode::addChild(m_pVerticalSlider, m_pVerticalSlider->getZOrder(),
                         m_pVerticalSlider->getTag());
    }

    // The node-level setter gives the box itself the viewport size; the box's own setContentSize
    // would change the scrolled extent and start a glide instead.
    engine::Node::setContentSize(engine::Size(w, h));
    setIsTouchEnabled(true);
    setIsRelativeAnchorPoint(true);
    setAnchorPoint(engine::Point(0, 0));
    setPosition(engine::Point(0, 0));
    m_width = width;
    m_height = height;
    return true;
}

bool TzScrollBox::getScrollHorizontal() const {
    return m_bScrollHorizontal;
}
void TzScrollBox::setScrollHorizontal(bool enabled) {
    m_bScrollHorizontal = enabled;
}
bool TzScrollBox::getScrollVertical() const {
    return m_bScrollVertical;
}
void TzScrollBox::setScrollVertical(bool enabled) {
    m_bScrollVertical = enabled;
}
bool TzScrollBox::getVisibleHorizontalSlider() const {
    return m_bVisibleHorizontalSlider;
}
bool TzScrollBox::getVisibleVerticalSlider() const {
    return m_bVisibleVerticalSlider;
}

void TzScrollBox::setVisibleHorizontalSlider(bool visible) {
    m_bVisibleHorizontalSlider = visible;
    if (m_pHorizontalSlider) m_pHorizontalSlider->setIsVisible(visible);
}

void TzScrollBox::setVisibleVerticalSlider(bool visible) {
    m_bVisibleVerticalSlider = visible;
    if (m_pVerticalSlider) m_pVerticalSlider->setIsVisible(visible);
}

unsigned TzScrollBox::getWidth() const {
    return m_width;
}
unsigned TzScrollBox::getHeight() const {
    return m_height;
}
bool TzScrollBox::getIncreaseRender() const {
    return m_bIncreaseRender;
}
void TzScrollBox::setIncreaseRender(bool enabled) {
    m_bIncreaseRender = enabled;
}

// The container has the viewport's size, not the extent of its children; width and height stand in
// while there is no container.
engine::Size TzScrollBox::viewportSize() const {
    return m_pContainer ? m_pContainer->getContentSize()
                        : engine::Size(float(m_width), float(m_height));
}

engine::Point TzScrollBox::getOffset() const {
    return m_offset;
}

void TzScrollBox::setOffset(const engine::Point& offset) {
    // Stores the clamped point in m_offset, which then becomes the target of the glide.
    relocateOffset(offset);
    setOffset(m_offset, true);
}

// With content at least as large as the viewport, each axis ends between 0 and the difference: 400
// points in a viewport of 100 allow 0 to 300.
void TzScrollBox::relocateOffset(const engine::Point& p) {
    const engine::Size view = viewportSize();
    const float maxX = m_contentSize.width - view.width;
    const float maxY = m_contentSize.height - view.height;
    // The order of the tests matters: content smaller than the viewport gives the negative
    // difference, so the content sits at the viewport's top-left corner.
    m_offset.x = p.x < 0 ? 0 : (p.x > maxX ? maxX : p.x);
    m_offset.y = p.y < 0 ? 0 : (p.y > maxY ? maxY : p.y);
}

bool TzScrollBox::isOffsetInBounds() const {
    const engine::Size view = viewportSize();
    return m_offset.x >= 0 && m_offset.x <= m_contentSize.width - view.width && m_offset.y >= 0 &&
           m_offset.y <= m_contentSize.height - view.height;
}

// m_offset takes the target at once, so during a glide getOffset answers where the container is
// going, not where it is drawn. The point is not clamped here, because dragging and coasting may
// pass an edge for a while.
void TzScrollBox::setOffset(const engine::Point& p, bool animated) {
    m_offset = p;
    // A growing x offset moves the content left and a growing y offset moves it up, hence the
    // minus on x alone.
    if (m_pContainer) moveTo(m_pContainer, engine::Point(-p.x, p.y), animated, true);

    // The sliders shrink while the content is pulled past an edge, as if the content had
    // grown by the overshoot.
    const engine::Size view = viewportSize();
    const float vw = view.width, vh = view.height;
    float ew = m_contentSize.width, eh = m_contentSize.height;
    if (p.x < 0)
        ew = m_contentSize.width - p.x;
    else if (p.x > m_contentSize.width - vw)
        ew = p.x + vw;
    if (p.y < 0)
        eh = m_contentSize.height - p.y;
    else if (p.y > m_contentSize.height - vh)
        eh = p.y + vh;
    // With a viewport of 100 over 400 points, offset 300 gives length 25 at 300 / 400 * 100 = 75,
    // flush with the end. Pulled to -50, the extent counts as 450, so the length drops to 22 and
    // the slider stays at 0.
    const int lx = sliderLength(vw, ew), ly = sliderLength(vh, eh);
    float px = ew > 0 ? std::max(p.x, 0.0f) / ew * vw : 0;
    float py = eh > 0 ? std::max(p.y, 0.0f) / eh * vh : 0;
    if (px + lx > vw) px = vw - lx;
    if (py + ly > vh) py = vh - ly;

    if (m_pHorizontalSlider) {
        moveTo(m_pHorizontalSlider, engine::Point(px, 0), animated, false);
        if (animated) {
            m_pHorizontalSlider->runActionToSize(lx, kGlideSeconds);
        } else {
            m_pHorizontalSlider->stopActionToSize();
            m_pHorizontalSlider->setSize(lx);
        }
    }
    if (m_pVerticalSlider) {
        moveTo(m_pVerticalSlider, engine::Point(vw, vh - py), animated, false);
        if (animated) {
            m_pVerticalSlider->runActionToSize(ly, kGlideSeconds);
        } else {
            m_pVerticalSlider->stopActionToSize();
            m_pVerticalSlider->setSize(ly);
        }
    }
}

const engine::Size& TzScrollBox::getContentSize() const {
    return m_contentSize;
}

// Changes the scrolled extent, not the viewport. Shrinking it can leave the offset past the new
// end, so the last call clamps it: going from 400 to 250 points in a viewport of 100, offset 300
// glides to 150.
void TzScrollBox::setContentSize(const engine::Size& size) {
    m_contentSize = size;
    const engine::Size view = viewportSize();
    if (m_pHorizontalSlider) m_pHorizontalSlider->setSize(sliderLength(view.width, size.width));
    if (m_pVerticalSlider) m_pVerticalSlider->setSize(sliderLength(view.height, size.height));
    setOffset(m_offset);
}

engine::Array* TzScrollBox::getChildren() const {
    return m_pContainer ? m_pContainer->getChildren() : nullptr;
}

TzNode* TzScrollBox::getChildByTag(int tag) {
    return m_pContainer ? m_pContainer->getChildByTag(tag) : nullptr;
}

void TzScrollBox::removeAllChildrenWithCleanup(bool cleanup) {
    if (m_pContainer) m_pContainer->removeAllChildrenWithCleanup(cleanup);
    // An extent equal to the viewport leaves 0 as the end of both axes, so the emptied box glides
    // back to its start.
    setContentSize(viewportSize());
}

void TzScrollBox::addChild(TzNode* child, int zOrder, int tag) {
    ENGINE_FAIL_COND(!child, "TzScrollBox::addChild: null child");
    ENGINE_FAIL_COND(!m_pContainer, "TzScrollBox::addChild: box not initialised");
    // The scrolled extent does not grow with the child; setContentSize has to be called to make
    // room for it.
    m_pContainer->addChild(child, zOrder, tag);
    m_bChildrenDirty = true;
}

void TzScrollBox::removeChild(TzNode* child, bool cleanup) {
    if (m_pContainer) m_pContainer->removeChild(child, cleanup);
}

void TzScrollBox::removeChildByTag(int tag, bool cleanup) {
    if (m_pContainer) m_pContainer->removeChildByTag(tag, cleanup);
}

// The velocity is in points per tick, not per second. From 20 it loses 5 percent a tick and is
// down to 1 after 59 ticks, about 380 points further on if no edge comes first.
void TzScrollBox::deaccelerateScrolling(float) {
    // A new touch or a passed edge ends the coast. The test comes before the step, so one step may
    // overshoot and the next tick glides it back.
    if (m_bDragging || !isOffsetInBounds()) {
        unschedule(schedule_selector(TzScrollBox::deaccelerateScrolling));
        setOffset(m_offset);
        return;
    }
    setOffset(engine::Point(m_offset.x + m_velocity.x, m_offset.y + m_velocity.y), false);
    m_velocity = engine::Point(m_velocity.x * kCoastDecay, m_velocity.y * kCoastDecay);
    if (std::fabs(m_velocity.x) <= 1 && std::fabs(m_velocity.y) <= 1) {
        unschedule(schedule_selector(TzScrollBox::deaccelerateScrolling));
        setOffset(m_offset);
    }
}

void TzScrollBox::visit() {
    if (!m_pContainer) return;
    const engine::Point origin = convertToWorldSpace(engine::Point(0, 0));
    // The clip is in world space, so its origin differs from the last visit once the box or a
    // parent has moved, and the children need it anew.
    if (!(origin == m_clipRect.origin)) m_bChildrenDirty = true;
    const engine::Size view = viewportSize();
    m_bClip = true;
    m_clipRect = engine::Rect(origin.x, origin.y, view.width, view.height);
    // The box hands the clip straight to the content (getChildren is the container's), and
    // the container, drawn first, hands down the same state.
    m_pContainer->m_bClip = true;
    m_pContainer->m_clipRect = m_clipRect;
    if (m_bChildrenDirty) m_pContainer->m_bChildrenDirty = true;

    engine::Renderer* renderer = engine::Renderer::current();
    const bool outerScissor = renderer && renderer->isScissorEnabled();
    // Kept so that an enclosing box gets its own scissor back after this one has drawn.
    const engine::Rect outer = renderer ? renderer->scissorRect() : engine::Rect();
    if (renderer) {
        engine::Rect scissor(origin.x - 1, origin.y - 1, view.width + 2, view.height + 2);
        // Nested boxes draw only where the outer viewport also shows.
        if (outerScissor) scissor = scissor.intersection(outer);
        renderer->setScissor(scissor);
    }

    // While this is on, the loop decides the visibility of each child on every visit, so a value
    // set elsewhere on a child lasts only until the next one.
    if (m_bIncreaseRender) {
        if (engine::Array* children = m_pContainer->getChildren()) {
            for (engine::Ref* object : *children) {
                engine::Node* child = static_cast<engine::Node*>(object);
                const engine::Rect area(child->convertToWorldSpace(engine::Point(0, 0)),
                                        child->getContentSize());
                child->setIsVisible(area.intersectsRect(m_clipRect));
            }
        }
    }

    TzNode::visit();

    if (renderer) {
        if (outerScissor)
            renderer->setScissor(outer);
        else
            renderer->clearScissor();
    }
}

void TzScrollBox::registerWithTouchDispatcher() {
    engine::TouchDispatcher::shared().addStandardDelegate(this, kWidgetTouchPriority);
}

void TzScrollBox::touchesBegan(engine::TouchSet* touches) {
    // Cleared first, so a touch that fails a test below leaves the box idle. A coast still running
    // is not stopped here: its next tick sees m_bDragging and ends it.
    m_bDragging = false;
    if (!getIsVisible() || !touches) return;
    engine::Touch* touch = touches->anyObject();
    if (!touch) return;
    const engine::Point p = convertToNodeSpace(touch->getLocation());
    const engine::Size view = viewportSize();
    if (!engine::Rect(0, 0, view.width, view.height).containsPoint(p)) return;
    m_bDragging = true;
    m_lastTouch = p;
    m_velocity = engine::Point(0, 0);
}

void TzScrollBox::touchesMoved(engine::TouchSet* touches) {
    if (!m_bDragging || !touches) return;
    engine::Touch* touch = touches->anyObject();
    if (!touch) return;
    const engine::Point p = convertToNodeSpace(touch->getLocation());
    const engine::Point previous = m_lastTouch;
    m_lastTouch = p;
    // A finger going from x 120 to 100 gives a step of +20. An axis switched off before the drag
    // keeps the zero from touchesBegan, so it neither drags nor coasts.
    if (m_bScrollHorizontal) m_velocity.x = previous.x - p.x;
    if (m_bScrollVertical) m_velocity.y = p.y - previous.y;
    setOffset(engine::Point(m_offset.x + m_velocity.x, m_offset.y + m_velocity.y), false);
    // The emptied set shows whoever reads it next that this box has taken the move.
    touches->removeAllObjects();
}

void TzScrollBox::touchesEnded(engine::TouchSet* touches) {
    if (!m_bDragging || !touches || !touches->anyObject()) return;
    // After a tap without movement the velocity is zero, so the first tick just clamps the offset
    // and unschedules itself.
    schedule(schedule_selector(TzScrollBox::deaccelerateScrolling));
    m_bDragging = false;
}

void TzScrollBox::touchesCancelled(engine::TouchSet* touches) {
    // The qualified call bypasses a subclass's own touchesEnded.
    TzScrollBox::touchesEnded(touches);
}

}  // namespace TzEngine
