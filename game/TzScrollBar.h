// TzScrollBar: a track with one draggable knob image, read and set as a fraction.
//
// The knob is a TzTile made by setImgPath with the bar's content size at that moment as
// its drawn size, so a script sizes the bar to the knob, sets the image, then sizes the bar
// to the track. The knob's position is in the tile's own coordinates, y down from the
// bar's top edge: its frame on the bar is (x, bar height - frame height - y, frame width,
// frame height). A horizontal bar moves the knob along x, a vertical one along y, and the
// knob never leaves the bar while dragged: a step that would take it past an end is
// dropped. While the knob moves under a drag, the global script function named by
// setLuaRecallFun is called with no argument, and getCurRecallTzsb() gives the bar during
// that call. Without a knob (no image, or one that does not load) the fraction operations
// and the touches do nothing. Touches: a standard delegate at kWidgetTouchPriority; a drag
// begins on the knob, claims its touches and ends only with a touch end. The node answers
// classTzNode.
//
// Units: the bar's size, the knob's position and touches in points; the tile in pixels
// (TzTile), converted with the director's content scale factor. Ownership: create() returns an
// auto-released bar; the knob tile is owned. Main thread only.
#pragma once

#include "ui/Game/src/TzNode.h"
#include "core/TzString.h"
#include "engine/base/Geometry.h"

namespace TzEngine {

class TzTile;

class TzScrollBar : public TzNode {
public:
    // Initialised (touch on) with direction TzSBHorizontal or TzSBVertical
    // (game/TzGameConstants.h); auto-released; null when init fails.
    static TzScrollBar* create(unsigned char direction);
    // The bar whose callback is running; null outside that call.
    static TzScrollBar* getCurRecallTzsb();

    TzScrollBar();
    ~TzScrollBar() override;

    // TzNode::init and touch on; false on a second call.
    bool init() override;

    // Makes the knob from the image at the relative resource path `path` (replacing a
    // previous knob): whole image, position (0, 0), drawn over the bar's current size.
    // Nothing for null, a path that does not resolve or an image that does not load.
    void setImgPath(const char* path);
    void setScrollType(unsigned char direction);
    unsigned char getScrollType() const { return m_cDirection; }
    // Places the knob at fraction f (0 = left or top end, 1 = right or bottom end) of its
    // free travel; nothing without a knob or for f outside [0, 1].
    void setPercentage(float f);
    // The knob's position as a fraction of the free travel; 0 without a knob or when the
    // knob fills the bar along its direction.
    float getPercentage() const;
    // The global function called while the knob moves; null leaves it unchanged, "" stops
    // the calls.
    void setLuaRecallFun(const char* name);

    TzTile* getKnob() const { return m_pKnob; }
    // The knob's frame on the bar, points of the bar's space (y up); empty without a knob.
    engine::Rect getKnobFrame() const;
    bool getIsDragging() const { return m_bDragging; }

    void draw() override;

    void registerWithTouchDispatcher() override;
    void touchesBegan(engine::TouchSet* touches) override;
    void touchesMoved(engine::TouchSet* touches) override;
    void touchesEnded(engine::TouchSet* touches) override;
    void touchesCancelled(engine::TouchSet* touches) override;

private:
    // Knob position and frame size in points.
    engine::Point knobPosition() const;
    engine::Size knobSize() const;
    void setKnobPosition(const engine::Point& points);

    TzTile* m_pKnob = nullptr;     // owned; its own position is where draw() puts it
    engine::Point m_knobPosition;  // points, y down from the bar's top edge
    bool m_bDragging = false;
    engine::Point m_lastPoint;
    unsigned char m_cDirection = 0;
    TzString m_strCallback;

    static TzScrollBar* s_pCurrent;
};

}  // namespace TzEngine
