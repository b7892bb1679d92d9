/*
 * Lets the user drag a picture knob along one axis and reports each movement to a script function.
 * The knob's position is kept in points from the left and from the top, while its tile works in
 * pixels with y upwards; getKnobFrame does the flip for both drawing and hit tests. A picture must
 * be loaded first, because without a knob setPercentage and the drag do nothing. A drag runs from
 * touchesBegan, which needs a hit on the knob, through touchesMoved to touchesEnded.
 */
#include "game/TzScrollBar.h"

#include <cmath>

#include "ui/Game/src/TzPictureTile.h"
#include "core/TzString.h"
#include "core/TzTile.h"
#include "engine/base/Redraw.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchSet.h"
#include "engine/lua/ScriptHandler.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "game/TzGameConstants.h"

namespace TzEngine {

namespace {

// Converts points to pixels by multiplying and back by dividing; the fallback of 1 keeps knobSize
// from dividing by zero.
float contentScale() {
    const float scale = engine::Director::shared().getContentScaleFactor();
    return scale > 0 ? scale : 1;
}

const engine::Color4B kDraggedTint(123, 122, 123, 255);

}  // namespace

// Names the bar whose callback is running, for scripts that are called without arguments of their
// own choosing.
TzScrollBar* TzScrollBar::s_pCurrent = nullptr;

TzScrollBar* TzScrollBar::create(unsigned char direction) {
    TzScrollBar* bar = new TzScrollBar();
    bar->autorelease();
    if (!bar->init()) return nullptr;
    // Any value other than TzSBVertical behaves as horizontal, since the code tests only for that
    // one.
    bar->m_cDirection = direction;
    return bar;
}

TzScrollBar* TzScrollBar::getCurRecallTzsb() {
    return s_pCurrent;
}

TzScrollBar::TzScrollBar() = default;

TzScrollBar::~TzScrollBar() {
    if (s_pCurrent == this) s_pCurrent = nullptr;
    delete m_pKnob;
}

bool TzScrollBar::init() {
    if (!TzNode::init()) return false;
    setIsTouchEnabled(true);
    return true;
}

void TzScrollBar::setImgPath(const char* path) {
    if (!path) return;
    const std::unique_ptr<TzString> file = findPicture("TzScrollBar", path);
    if (!file) return;
    engine::Texture2D* texture = engine::TextureCache::shared().addImage(file->getData());
    if (!texture) return;
    const float scale = contentScale();
    // The knob takes the bar's size of this moment. Travel is the difference between the two
    // sizes, so it stays 0 until they differ.
    const engine::Size& size = getContentSize();
    TzTile* knob = new TzTile();
    knob->setTexture(texture);
    knob->setTextureRect(
        engine::Rect(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh())));
    knob->setSize(engine::Size(size.width * scale, size.height * scale));
    // The old knob goes only now, after the new one is complete; each early return above leaves it
    // in use.
    delete m_pKnob;
    m_pKnob = knob;
    m_knobPosition = engine::Point(0, 0);
}

void TzScrollBar::setScrollType(unsigned char direction) {
    engine::setDrawn(m_cDirection, direction);
}

engine::Point TzScrollBar::knobPosition() const {
    return m_knobPosition;
}

// Reads the knob without a check, so callers must make sure that there is one.
engine::Size TzScrollBar::knobSize() const {
    const float scale = contentScale();
    const engine::Rect frame = m_pKnob->getFrameRect();
    return engine::Size(frame.size.width / scale, frame.size.height / scale);
}

void TzScrollBar::setKnobPosition(const engine::Point& points) {
    engine::setDrawn(m_knobPosition, points);
}

// Flips y: in a bar 200 high with a knob 30 high, position 0 gives a frame at y = 170, the top,
// and position 50 gives y = 120.
engine::Rect TzScrollBar::getKnobFrame() const {
    if (!m_pKnob) return engine::Rect();
    const engine::Point p = knobPosition();
    const engine::Size s = knobSize();
    return engine::Rect(p.x, getContentSize().height - s.height - p.y, s.width, s.height);
}

void TzScrollBar::setPercentage(float f) {
    // Values out of range are ignored, not clamped.
    if (!m_pKnob || f < 0 || f > 1) return;
    const engine::Size& bar = getContentSize();
    const engine::Size knob = knobSize();
    engine::Point p = knobPosition();
    // A bar of 200 and a knob of 30 leave 170 points of travel, so 0.5 puts the knob at 85. The
    // script callback is not run from here.
    if (m_cDirection == TzSBVertical)
        p.y = (bar.height - knob.height) * f;
    else
        p.x = (bar.width - knob.width) * f;
    setKnobPosition(p);
}

float TzScrollBar::getPercentage() const {
    if (!m_pKnob) return 0;
    const engine::Size& bar = getContentSize();
    const engine::Size knob = knobSize();
    const engine::Point p = knobPosition();
    const bool vertical = m_cDirection == TzSBVertical;
    const float travel = std::fabs(vertical ? bar.height - knob.height : bar.width - knob.width);
    // Without travel there is nothing to divide by, so the answer is 0.
    if (travel == 0) return 0;
    return (vertical ? p.y : p.x) / travel;
}

void TzScrollBar::setLuaRecallFun(const char* name) {
    if (name) m_strCallback = name;
}

void TzScrollBar::draw() {
    if (m_pKnob) {
        // The tile draws y up from the bar's bottom; the knob's position counts down from
        // the top, so the tile is placed at the frame (which follows the bar's height).
        const float scale = contentScale();
        const engine::Rect frame = getKnobFrame();
        m_pKnob->setPosition(engine::Point(frame.origin.x * scale, frame.origin.y * scale));
        m_pKnob->draw();
    }
    TzNode::draw();
}

void TzScrollBar::registerWithTouchDispatcher() {
    engine::TouchDispatcher::shared().addStandardDelegate(this, kWidgetTouchPriority);
}

void TzScrollBar::touchesBegan(engine::TouchSet* touches) {
    if (!getIsTouchenabled() || !m_pKnob || !touches) return;
    engine::Touch* touch = touches->anyObject();
    if (!touch) return;
    const engine::Point p = convertToNodeSpace(touch->getLocation());
    // A touch beside the knob is left in the set for others, and the knob does not jump to it.
    if (!getKnobFrame().containsPoint(p)) return;
    // Another touch on the knob during a drag is claimed too, but does not move the drag's
    // reference point.
    if (!m_bDragging) {
        m_bDragging = true;
        m_lastPoint = p;
        m_pKnob->setColor(kDraggedTint);
    }
    touches->removeAllObjects();
}

void TzScrollBar::touchesMoved(engine::TouchSet* touches) {
    if (!getIsTouchenabled() || !m_pKnob || !m_bDragging || !touches) return;
    engine::Touch* touch = touches->anyObject();
    if (!touch) return;
    const engine::Point p = convertToNodeSpace(touch->getLocation());
    const engine::Size& bar = getContentSize();
    const engine::Size knob = knobSize();
    const engine::Point position = knobPosition();
    int dx = 0, dy = 0;
    if (m_cDirection == TzSBVertical) {
        // Node y grows upwards and the position downwards, hence the reversed difference: a finger
        // going from 120 to 110 moves the knob from 50 to 60. The cast cuts the step to whole
        // points.
        dy = int(m_lastPoint.y - p.y);
        const float y = position.y + dy;
        // A step past either end is dropped whole, not shortened: with 170 points of travel, a
        // step of 10 from 165 leaves the knob at 165.
        if (y < 0 || y > bar.height - knob.height) dy = 0;
    } else {
        dx = int(p.x - m_lastPoint.x);
        const float x = position.x + dx;
        if (x < 0 || x > bar.width - knob.width) dx = 0;
    }
    // Updated even when the step was dropped, so the next one is measured from the finger's latest
    // place.
    m_lastPoint = p;
    setKnobPosition(engine::Point(position.x + dx, position.y + dy));
    touches->removeAllObjects();
    // Runs after the new position is stored, so getPercentage called by the script already sees
    // it. A move that changes nothing makes no call.
    if ((dx != 0 || dy != 0) && !m_strCallback.isEmpty()) {
        // The callback may drop the last other reference to this bar.
        TzScrollBar* previous = s_pCurrent;
        s_pCurrent = this;
        engine::callGlobalFunction(this, m_strCallback.getData());
        // Restores the outer bar when one callback was started inside another.
        s_pCurrent = previous;
    }
}

void TzScrollBar::touchesEnded(engine::TouchSet* touches) {
    // Neither the touch switch nor the finger's place is checked, so a drag can end after touch
    // was turned off or away from the knob.
    if (!m_bDragging || !touches || !touches->anyObject()) return;
    m_bDragging = false;
    if (m_pKnob) m_pKnob->setColor(engine::Color4B::white());
    touches->removeAllObjects();
}

void TzScrollBar::touchesCancelled(engine::TouchSet*) {}

}  // namespace TzEngine
